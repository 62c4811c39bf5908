#include <gtest/gtest.h>
#include <memory>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include "tables/Frm_Tables.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/TestSupport.h"

namespace {

// Types text of any script, one key per character.
void TypeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// A builder frame in a window of the docked panel's width, shown and active.
class FrmTables : public ::testing::Test {
protected:
    void SetUp() override { Make({}); }

    void Make(TTextLookup lookup) {
        frame_ = std::make_unique<TFrmTables>(nullptr, std::move(lookup));
        frame_->resize(196, 360);
        frame_->show();
        frame_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame_.get()));
    }

    template <typename T>
    T* Find(const char* name) const {
        T* found = frame_->findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QTableView* Grid() const { return Find<QTableView>("grid_Table"); }
    QSpinBox* Rows() const { return Find<QSpinBox>("edt_Tbl_Rows"); }
    QSpinBox* Cols() const { return Find<QSpinBox>("edt_Tbl_Cols"); }
    QComboBox* Type() const { return Find<QComboBox>("cmb_Tbl_Type"); }
    bool Shown(const char* name) const { return Find<QWidget>(name)->isVisible(); }

    // Types text into a spin box the way a user does, ending with Enter.
    static void TypeInto(QSpinBox* spin, const QString& text) {
        spin->setFocus();
        spin->selectAll();
        QTest::keyClicks(spin, text);
        QTest::keyClick(spin, Qt::Key_Return);
    }

    // Clicks a cell and types text into its editor.
    void TypeIntoCell(int row, int column, const QString& text) const {
        QTableView* grid = Grid();
        const QRect cell = grid->visualRect(grid->model()->index(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(qobject_cast<QLineEdit*>(editor), nullptr) << "no editor in the cell";
        TypeText(editor, text);
    }

    // What one click of "Insert Table >>" hands back.
    QString Insert() const {
        QSignalSpy inserted(frame_.get(), &TFrmTables::InsertText);
        QTest::mouseClick(Find<QPushButton>("btn_InsertTable"), Qt::LeftButton);
        EXPECT_EQ(inserted.count(), 1);
        return inserted.isEmpty() ? QString() : inserted.first().first().toString();
    }

    QModelIndex Current() const { return Grid()->currentIndex(); }

    // The note under the fields; empty while it is hidden.
    QString Note() const {
        auto* note = Find<QLabel>("lbl_Tbl_Note");
        return note->isVisible() ? note->text() : QString();
    }

    ErrorRecorder recorder_;
    std::unique_ptr<TFrmTables> frame_;
};

TEST_F(FrmTables, FreshFrameIsAThreeByThreeTableWithEverythingShown) {
    EXPECT_EQ(Rows()->value(), 3);
    EXPECT_EQ(Cols()->value(), 3);
    EXPECT_EQ(Grid()->model()->rowCount(), 3);
    EXPECT_EQ(Grid()->model()->columnCount(), 3);
    EXPECT_FALSE(frame_->ListMode());
    for (const char* name : {"tbar_Table_Caption", "cmb_Tbl_Type", "lbl_Tbl_Cols", "edt_Tbl_Cols",
                             "lbl_Tbl_Rows", "edt_Tbl_Rows"}) {
        EXPECT_TRUE(Shown(name)) << name;
    }
    EXPECT_EQ(Find<QLabel>("lbl_Tbl_Caption")->text(), QStringLiteral("Caption"));
    EXPECT_EQ(Find<QLabel>("lbl_Tbl_Rows")->text(), QStringLiteral("Rows"));
    EXPECT_EQ(Find<QLabel>("lbl_Tbl_Cols")->text(), QStringLiteral("Columns"));
    EXPECT_EQ(Find<QPushButton>("btn_InsertTable")->text(), QStringLiteral("Insert Table >>"));
    EXPECT_EQ(Find<QPushButton>("btn_InsertTable")->height(), 35);
    EXPECT_EQ(Type()->currentText(), QStringLiteral("Bulleted"));
    EXPECT_EQ(Type()->itemText(1), QStringLiteral("Numbered"));
    EXPECT_EQ(Type()->itemText(2), QStringLiteral("Alphabetic"));
    // The fixed row and column are thin strips above and left of the cells.
    EXPECT_EQ(Grid()->horizontalHeader()->height(), 5);
    EXPECT_EQ(Grid()->verticalHeader()->width(), 5);
    EXPECT_EQ(Grid()->columnWidth(2), 55);
    EXPECT_EQ(Insert(),
              QStringLiteral("[table][tab][tab]\r\n[tr][tab][tab]\r\n[tr][tab][tab][/table]"));
}

TEST_F(FrmTables, ListModeThenTableModeKeepsOneColumn) {
    frame_->SetListMode(true);
    EXPECT_TRUE(frame_->ListMode());
    EXPECT_EQ(Cols()->value(), 1);
    EXPECT_EQ(Grid()->model()->columnCount(), 1);
    EXPECT_EQ(Grid()->columnWidth(0), 110);
    EXPECT_TRUE(Shown("tbar_Table_Caption"));
    EXPECT_TRUE(Shown("cmb_Tbl_Type"));
    EXPECT_TRUE(Shown("edt_Tbl_Rows"));
    EXPECT_FALSE(Shown("lbl_Tbl_Cols"));
    EXPECT_FALSE(Shown("edt_Tbl_Cols"));
    // The button says what it inserts.
    EXPECT_EQ(Find<QPushButton>("btn_InsertTable")->text(), QStringLiteral("Insert List >>"));

    frame_->SetListMode(false);
    EXPECT_FALSE(frame_->ListMode());
    EXPECT_EQ(Find<QPushButton>("btn_InsertTable")->text(), QStringLiteral("Insert Table >>"));
    EXPECT_EQ(Cols()->value(), 1);
    EXPECT_EQ(Grid()->columnWidth(0), 55);
    EXPECT_FALSE(Shown("tbar_Table_Caption"));
    EXPECT_FALSE(Shown("cmb_Tbl_Type"));
    EXPECT_TRUE(Shown("lbl_Tbl_Cols"));
    EXPECT_TRUE(Shown("edt_Tbl_Cols"));
    // New columns come at the table width too.
    TypeInto(Cols(), QStringLiteral("2"));
    EXPECT_EQ(Grid()->columnWidth(1), 55);
}

TEST_F(FrmTables, CountsBelowOneBecomeOneAndTheGridFollowsTheFields) {
    const struct {
        const char* typed;
        int value;
    } cases[] = {{"5", 5}, {"0", 1}, {"-4", 1}, {"7", 7}, {"100", 100}, {"1", 1}};
    for (QSpinBox* spin : {Rows(), Cols()}) {
        for (const auto& c : cases) {
            TypeInto(spin, QString::fromLatin1(c.typed));
            EXPECT_EQ(spin->value(), c.value) << spin->objectName().toStdString() << " " << c.typed;
            const int count =
                spin == Rows() ? Grid()->model()->rowCount() : Grid()->model()->columnCount();
            EXPECT_EQ(count, c.value);
        }
    }
    // The arrow below 1 comes back to 1; a value from outside is held to the bound.
    QTest::keyClick(Rows(), Qt::Key_Down);
    EXPECT_EQ(Rows()->value(), 1);
    Rows()->setValue(250);
    EXPECT_EQ(Rows()->value(), TFrmTables::kMaxCount);
    EXPECT_EQ(Grid()->model()->rowCount(), TFrmTables::kMaxCount);
}

TEST_F(FrmTables, TypedCellsBecomeTheTableUnicodeIncluded) {
    TypeInto(Rows(), QStringLiteral("2"));
    TypeInto(Cols(), QStringLiteral("2"));
    TypeIntoCell(0, 0, QStringLiteral(" Привет "));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("b"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("c"));
    const QString expected = QStringLiteral("[table]Привет[tab]b\r\n[tr]c[tab][/table]");
    EXPECT_EQ(Insert(), expected);
    // Inserting changes nothing: the same grid gives the same text again.
    EXPECT_EQ(Insert(), expected);
}

TEST_F(FrmTables, CellTextsOutliveASmallerGrid) {
    TypeIntoCell(2, 2, QStringLiteral("kept"));
    // Set from outside (as the picker does) while the cell is still being edited.
    Rows()->setValue(1);
    Cols()->setValue(1);
    EXPECT_EQ(Insert(), QStringLiteral("[table][/table]"));
    TypeInto(Rows(), QStringLiteral("3"));
    TypeInto(Cols(), QStringLiteral("3"));
    EXPECT_EQ(Grid()->model()->index(2, 2).data().toString(), QStringLiteral("kept"));
}

TEST_F(FrmTables, ListModeBuildsTheListFromCaptionTypeAndFirstColumn) {
    TypeIntoCell(0, 1, QStringLiteral("second column"));
    frame_->SetListMode(true);
    TypeInto(Rows(), QStringLiteral("2"));
    QTest::keyClicks(Find<QLineEdit>("edt_Table_Caption"), QStringLiteral("  Steps "));
    TypeIntoCell(0, 0, QStringLiteral("one"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("two"));

    const struct {
        int type;
        const char* opening;
    } types[] = {{1, "[list=1]"}, {2, "[list=a]"}, {0, "[list]"}};
    for (const auto& t : types) {
        Type()->setCurrentIndex(t.type);
        EXPECT_EQ(Insert(), QString::fromLatin1(t.opening) +
                                QStringLiteral("Steps\r\n[*]one\r\n[*]two\r\n[/list]"));
    }
}

TEST_F(FrmTables, TabStepsThroughTheCellsAndNeverLeavesTheGrid) {
    TypeInto(Rows(), QStringLiteral("2"));
    TypeInto(Cols(), QStringLiteral("2"));
    TypeIntoCell(0, 0, QStringLiteral("a"));
    const std::pair<int, int> forward[] = {{0, 1}, {1, 0}, {1, 1}, {1, 1}, {1, 1}};
    for (const auto& [row, column] : forward) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(Current(), Grid()->model()->index(row, column));
        EXPECT_TRUE(Grid()->isAncestorOf(QApplication::focusWidget()))
            << "Tab left the grid at " << row << "," << column;
        EXPECT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
    }
    const std::pair<int, int> backward[] = {{1, 0}, {0, 1}, {0, 0}, {0, 0}};
    for (const auto& [row, column] : backward) {
        // Shift+Tab arrives as Backtab.
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_Backtab, QString(),
                            Qt::ShiftModifier);
        EXPECT_EQ(Current(), Grid()->model()->index(row, column));
        EXPECT_TRUE(Grid()->isAncestorOf(QApplication::focusWidget()));
    }
    // What was typed before stepping on is in the cell.
    EXPECT_EQ(Grid()->model()->index(0, 0).data().toString(), QStringLiteral("a"));

    // A range of cells can be selected.
    const QRect last = Grid()->visualRect(Grid()->model()->index(1, 1));
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, Qt::ShiftModifier, last.center());
    EXPECT_EQ(Grid()->selectionModel()->selectedIndexes().size(), 4);
}

TEST_F(FrmTables, TextsComeFromTheLookupAndTheTypeKeepsItsPosition) {
    const QHash<int, QString> german = {{1, QStringLiteral("Titel")},
                                        {4, QStringLiteral("Tabelle einfügen >>")},
                                        {5, QStringLiteral("Punkte")},
                                        {6, QStringLiteral("Nummeriert")}};
    Type()->setCurrentIndex(1);
    frame_->ApplyTexts([&](int number, const QString&) { return german.value(number); });
    EXPECT_EQ(Find<QLabel>("lbl_Tbl_Caption")->text(), QStringLiteral("Titel"));
    EXPECT_EQ(Find<QPushButton>("btn_InsertTable")->text(), QStringLiteral("Tabelle einfügen >>"));
    // Where the lookup has nothing the English stays.
    EXPECT_EQ(Find<QLabel>("lbl_Tbl_Rows")->text(), QStringLiteral("Rows"));
    EXPECT_EQ(Type()->itemText(0), QStringLiteral("Punkte"));
    EXPECT_EQ(Type()->itemText(2), QStringLiteral("Alphabetic"));
    EXPECT_EQ(Type()->currentText(), QStringLiteral("Nummeriert"));
    frame_->SetListMode(true);
    EXPECT_TRUE(Insert().startsWith(QStringLiteral("[list=1]")));

    // A frame made with a lookup starts in that language and takes it up
    // again when the language changes.
    QString language = QStringLiteral("de");
    Make([&](int number, const QString& english) {
        return language == QStringLiteral("de") && number == 2 ? QStringLiteral("Zeilen") : english;
    });
    EXPECT_EQ(Find<QLabel>("lbl_Tbl_Rows")->text(), QStringLiteral("Zeilen"));
    language = QStringLiteral("en");
    frame_->EOnLanguageChanged();
    EXPECT_EQ(Find<QLabel>("lbl_Tbl_Rows")->text(), QStringLiteral("Rows"));
}

// The fields show their limits, and a number typed past the upper one is
// not cut to its first digits (150 became 15) but held to the limit, with a
// note that stays until neither count is at the limit.
TEST_F(FrmTables, ANumberTypedAboveTheLimitBecomesTheLimitAndTheNoteSaysSo) {
    const QString limitNote = QStringLiteral("At most 100 rows and 100 columns.");
    for (QSpinBox* spin : {Rows(), Cols()}) {
        EXPECT_EQ(spin->maximum(), TFrmTables::kMaxCount);
        EXPECT_EQ(spin->toolTip(), QStringLiteral("From 1 to 100"));
    }
    EXPECT_TRUE(Note().isEmpty());
    const struct {
        bool intoRows;  // else into Columns
        const char* typed;
        int rows;
        int columns;
        bool noted;
    } steps[] = {
        {true, "99", 99, 3, false},
        {true, "150", 100, 3, true},
        {false, "7", 100, 7, true},
        {true, "5", 5, 7, false},
        {false, "100", 5, 100, false},
        {false, "9999", 5, 100, true},
        // Below 1 is 1, and says nothing.
        {false, "-150", 5, 1, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.typed);
        TypeInto(step.intoRows ? Rows() : Cols(), QString::fromLatin1(step.typed));
        EXPECT_EQ(Rows()->value(), step.rows);
        EXPECT_EQ(Cols()->value(), step.columns);
        EXPECT_EQ(Grid()->model()->rowCount(), step.rows);
        EXPECT_EQ(Grid()->model()->columnCount(), step.columns);
        EXPECT_EQ(Note(), step.noted ? limitNote : QString());
    }
}

// What Qt's line edit cuts at 32,767 characters, the caption and the cells
// take whole.
TEST_F(FrmTables, APasteIntoTheCaptionOrACellIsTakenWhole) {
    const QString pasted = QString(40000, u'w') + QStringLiteral("end");
    QApplication::clipboard()->setText(pasted);
    TypeIntoCell(0, 0, QString());
    QTest::keySequence(QApplication::focusWidget(), QKeySequence::Paste);
    EXPECT_TRUE(Insert().startsWith(QStringLiteral("[table]") + pasted + QStringLiteral("[tab]")));

    frame_->SetListMode(true);
    auto* caption = Find<QLineEdit>("edt_Table_Caption");
    caption->setFocus();
    QTest::keySequence(caption, QKeySequence::Paste);
    EXPECT_EQ(Insert(), QStringLiteral("[list]") + pasted + QStringLiteral("\r\n[*]") + pasted +
                            QStringLiteral("\r\n[*]\r\n[*]\r\n[/list]"));
}

// A smaller grid, from the fields or from the picker, keeps the texts of the
// cells it no longer shows and the inserted table leaves them out; the note
// counts them until the grid grows back over them.
TEST_F(FrmTables, TextsOutsideASmallerGridAreCountedUntilItGrowsBack) {
    TypeIntoCell(0, 2, QStringLiteral("right"));
    TypeIntoCell(2, 2, QStringLiteral("corner"));
    TypeIntoCell(2, 0, QStringLiteral("bottom"));
    EXPECT_TRUE(Note().isEmpty());
    const struct {
        int rows;
        int columns;
        const char* note;
    } sizes[] = {
        {3, 2, "Hidden cells with text: 2. They come back when the grid grows."},
        {2, 2, "Hidden cells with text: 3. They come back when the grid grows."},
        {2, 3, "Hidden cells with text: 2. They come back when the grid grows."},
        {3, 3, ""},
    };
    for (const auto& size : sizes) {
        // Set from outside, as the picker does.
        Rows()->setValue(size.rows);
        Cols()->setValue(size.columns);
        EXPECT_EQ(Note(), QString::fromLatin1(size.note)) << size.rows << " x " << size.columns;
    }
    EXPECT_EQ(
        Insert(),
        QStringLiteral("[table][tab][tab]right\r\n[tr][tab][tab]\r\n[tr]bottom[tab][tab]corner["
                       "/table]"));
}

}  // namespace
