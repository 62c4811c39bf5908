/*
 * Drives the table size picker with synthetic mouse and key events and checks what reaches the
 * builder frame. A test calls Open, points or types, and lets Closed confirm that the popup has
 * gone before it reads the builder's fields. Accepting a pick triggers the item, whose handler
 * creates the frame if there is none, and then the picked counts are written into it. The picker
 * and the frame are held by QPointer, so they read as null once the widgets are destroyed.
 */
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include "tables/Fm_TblSelect.h"
#include "tables/Frm_Tables.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/TestSupport.h"

namespace {

// A window with a Table button whose item, when triggered, brings up a
// builder frame the way the main window does; the picker drops down from it.
class FmTblSelect : public ::testing::Test {
protected:
    void SetUp() override {
        host_ = std::make_unique<QWidget>();
        host_->setGeometry(100, 100, 400, 300);
        item_ = new QAction(QStringLiteral("Table"), host_.get());
        button_ = new QToolButton(host_.get());
        button_->setDefaultAction(item_);
        button_->setGeometry(50, 10, 60, 22);
        QObject::connect(item_, &QAction::triggered, host_.get(), [this] {
            ++triggered_;
            if (frame_ == nullptr) {
                // The frame is a child of the host, so resetting host_ deletes it and clears
                // frame_.
                frame_ = new TFrmTables(host_.get());
            }
            // Taken at the moment of the trigger, so a test can tell whether the counts were
            // written before or after it.
            rowsWhenTriggered_ = frame_->RowsEdit()->value();
        });
        host_->show();
        host_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(host_.get()));
    }

    void TearDown() override {
        // The picker goes before the host and the frame it works with. After a normal close the
        // pointer is null and the delete does nothing.
        delete picker_.data();
        host_.reset();
    }

    void Open(const TTextLookup& lookup = {}) {
        // The lambda reads frame_ when it is called, not now, so the picker also finds a frame
        // that its own trigger has just created.
        picker_ = new TFmTblSelect([this] { return frame_.data(); }, host_.get(), lookup);
        picker_->ShowForItem(host_.get(), item_);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(picker_.data()));
        ASSERT_EQ(QApplication::activePopupWidget(), picker_.data());
    }

    // The pointer moves over the picker with no button held.
    void Hover(QPoint at) const {
        QMouseEvent move(QEvent::MouseMove, at, picker_->mapToGlobal(at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers at once, so the caption and the picked counts can be checked on the
        // next line.
        QApplication::sendEvent(picker_.data(), &move);
    }

    void Keys(std::initializer_list<Qt::Key> keys) const {
        for (Qt::Key key : keys) {
            QTest::keyClick(picker_.data(), key);
        }
    }

    // Closed, and gone once deferred deletions have run.
    bool Closed() const {
        if (picker_ != nullptr && picker_->isVisible()) {
            return false;
        }
        // Deferred deletions wait for an event loop to return, which does not happen in the middle
        // of a test, so they are sent by hand. A picker that is hidden but not deleted still
        // counts as not closed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return picker_.isNull();
    }

    QString Caption() const { return picker_->State().Caption(); }

    ErrorRecorder recorder_;
    std::unique_ptr<QWidget> host_;
    QAction* item_ = nullptr;
    QToolButton* button_ = nullptr;
    QPointer<TFrmTables> frame_;
    QPointer<TFmTblSelect> picker_;
    int triggered_ = 0;
    // Rows are held between 1 and 100, so -1 means that the item has not been triggered.
    int rowsWhenTriggered_ = -1;
};

TEST_F(FmTblSelect, OpensUnderTheButtonAsAFreshGridOfFiveByFour) {
    Open();
    // The button is at (50, 10) and 22 high, so the picker starts at (50, 32) in the host.
    EXPECT_EQ(picker_->pos(), button_->mapToGlobal(QPoint(0, button_->height())));
    // Each column or row takes 17 pixels: 5 columns and 4 pixels of edge make 89. The height of 95
    // is 4 rows, 68 pixels, and 27 for the edge and the caption band.
    EXPECT_EQ(picker_->size(), QSize(89, 95));
    EXPECT_EQ(Caption(), QStringLiteral("Cancel"));
    EXPECT_EQ(picker_->State().ShownColumns(), 5);
    EXPECT_EQ(picker_->State().ShownRows(), 4);
    EXPECT_TRUE(picker_->windowFlags().testFlag(Qt::FramelessWindowHint));

    // A release of the button that opened it, away from the picker, does not close it.
    QTest::mouseRelease(picker_.data(), Qt::LeftButton, {}, QPoint(20, -10));
    EXPECT_TRUE(picker_->isVisible());
    EXPECT_EQ(triggered_, 0);
}

TEST_F(FmTblSelect, PaintsTheMarkedBlockUnderThePointer) {
    Open();
    const QColor highlight = picker_->palette().color(QPalette::Highlight);
    // Each call paints the picker afresh, so the colour belongs to the current state.
    const auto colourAt = [&](QPoint p) { return QColor(picker_->grab().toImage().pixel(p)); };
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 5; ++c) {
            const QRect cell = TTblSelState::CellRect(c, r);
            EXPECT_EQ(colourAt(cell.center()), QColor(Qt::white)) << c << "," << r;
            EXPECT_EQ(colourAt(cell.topLeft()), highlight) << "outline " << c << "," << r;
        }
    }
    // At 17 pixels a cell, x 40 falls in the third column and y 25 in the second row; the caption
    // names rows first.
    Hover(QPoint(40, 25));
    EXPECT_EQ(Caption(), QStringLiteral("2 by 3 Table"));
    const QImage picture = picker_->grab().toImage();
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 5; ++c) {
            const QColor fill(picture.pixel(TTblSelState::CellRect(c, r).center()));
            // The comparison reads as (r < 2 && c < 3) ? highlight : white, so the block is the
            // top left two rows of three cells.
            EXPECT_EQ(fill, r < 2 && c < 3 ? highlight : QColor(Qt::white)) << c << "," << r;
        }
    }
    // The space between cells and the border stay as they were.
    EXPECT_EQ(QColor(picture.pixel(18, 10)), QColor(Qt::white));
    EXPECT_EQ(QColor(picture.pixel(0, 0)), highlight);
}

TEST_F(FmTblSelect, ReleaseOnACellClicksTheItemThenFillsTheBuilder) {
    Open();
    Hover(QPoint(40, 25));
    QTest::mouseClick(picker_.data(), Qt::LeftButton, {}, QPoint(40, 25));
    EXPECT_TRUE(Closed());
    EXPECT_EQ(triggered_, 1);
    ASSERT_NE(frame_, nullptr);
    // The builder came up before its fields were set.
    EXPECT_EQ(rowsWhenTriggered_, 3);
    EXPECT_EQ(frame_->RowsEdit()->value(), 2);
    EXPECT_EQ(frame_->ColumnsEdit()->value(), 3);
    // Three empty cells in a row are parted by two [tab], and the second row begins with [tr] on a
    // new line.
    EXPECT_EQ(frame_->BuildTable(), QStringLiteral("[table][tab][tab]\r\n[tr][tab][tab][/table]"));
}

TEST_F(FmTblSelect, ReleaseInTheCaptionBandOnlyCloses) {
    Open();
    // A block is marked first, so that the next move shows the band clearing it.
    Hover(QPoint(40, 25));
    Hover(QPoint(40, 80));
    EXPECT_EQ(Caption(), QStringLiteral("Cancel"));
    QTest::mouseClick(picker_.data(), Qt::LeftButton, {}, QPoint(40, 80));
    EXPECT_TRUE(Closed());
    EXPECT_EQ(triggered_, 0);
}

TEST_F(FmTblSelect, KeysPickGrowAndAccept) {
    const struct {
        const char* name;
        std::initializer_list<Qt::Key> keys;
        QSize size;
        int rows;
        int columns;
    } cases[] = {
        {"Enter at once", {}, QSize(89, 95), 1, 1},
        {"right then down", {Qt::Key_Right, Qt::Key_Down}, QSize(89, 95), 1, 1},
        {"five rows",
         {Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down},
         QSize(89, 112),
         5,
         1},
        {"six columns",
         {Qt::Key_Down, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right,
          Qt::Key_Right},
         QSize(106, 95),
         1,
         6},
    };
    // Right adds a column and Down a row, counted from none: Right and five times Down give 5 rows
    // by 1 column. The cases share one frame, created by the first trigger, so each must overwrite
    // the counts of the one before.
    for (const auto& c : cases) {
        Open();
        Keys(c.keys);
        // The sixth column widens 89 to 106 and the fifth row raises 95 to 112, 17 pixels either
        // way.
        EXPECT_EQ(picker_->size(), c.size) << c.name;
        Keys({Qt::Key_Return});
        EXPECT_TRUE(Closed()) << c.name;
        ASSERT_NE(frame_, nullptr);
        EXPECT_EQ(frame_->RowsEdit()->value(), c.rows) << c.name;
        EXPECT_EQ(frame_->ColumnsEdit()->value(), c.columns) << c.name;
    }
    // Four triggers for four cases: Enter at once goes through the item as well, although no cell
    // was picked.
    EXPECT_EQ(triggered_, 4);
}

TEST_F(FmTblSelect, DraggingIntoTheBandGrowsTheGrid) {
    Open();
    // The press lands in the fourth row. With the button held, y 75 is past the last row and adds
    // a fifth, where a plain hover in the band would turn the caption to Cancel.
    QTest::mousePress(picker_.data(), Qt::LeftButton, {}, QPoint(40, 54));
    QTest::mouseMove(picker_.data(), QPoint(40, 68));
    QTest::mouseMove(picker_.data(), QPoint(40, 75));
    EXPECT_EQ(picker_->size(), QSize(89, 112));
    EXPECT_EQ(picker_->State().ShownRows(), 5);
    // Leaving the picker during the drag keeps what is picked.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(picker_.data(), &leave);
    // The grid has grown, so the same point now lies in the fifth row and adds no sixth.
    QTest::mouseMove(picker_.data(), QPoint(40, 75));
    EXPECT_EQ(Caption(), QStringLiteral("5 by 3 Table"));
    QTest::mouseRelease(picker_.data(), Qt::LeftButton, {}, QPoint(40, 75));
    EXPECT_TRUE(Closed());
    ASSERT_NE(frame_, nullptr);
    EXPECT_EQ(frame_->RowsEdit()->value(), 5);
    EXPECT_EQ(frame_->ColumnsEdit()->value(), 3);
}

TEST_F(FmTblSelect, WaysOfCancellingLeaveTheBuilderUntouched) {
    frame_ = new TFrmTables(host_.get());
    // 4 differs from both the default of 3 and the 2 rows hovered below, so a pick that got
    // through would show here.
    frame_->RowsEdit()->setValue(4);
    const std::function<void()> ways[] = {
        [this] { Keys({Qt::Key_Escape}); },
        // A click on another part of the window.
        [this] { QTest::mouseClick(host_->windowHandle(), Qt::LeftButton, {}, QPoint(300, 250)); },
        // Another window activated.
        [] {
            QWidget other;
            other.show();
            other.activateWindow();
            // The window has to become active before it goes out of scope, as its activation is
            // what closes the picker.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        },
    };
    for (const auto& cancel : ways) {
        Open();
        // Something is marked each time, so that there is a pick for the cancelling to drop.
        Hover(QPoint(40, 25));
        cancel();
        EXPECT_TRUE(Closed());
    }
    EXPECT_EQ(triggered_, 0);
    EXPECT_EQ(frame_->RowsEdit()->value(), 4);
    EXPECT_EQ(frame_->ColumnsEdit()->value(), 3);
}

TEST_F(FmTblSelect, RightButtonIsIgnoredAndLeavingResets) {
    Open();
    Hover(QPoint(40, 25));
    QTest::mouseClick(picker_.data(), Qt::RightButton, {}, QPoint(40, 25));
    EXPECT_TRUE(picker_->isVisible());
    EXPECT_EQ(triggered_, 0);
    // The marked block outlasts the ignored click, and the leave event below then has something to
    // reset.
    EXPECT_EQ(Caption(), QStringLiteral("2 by 3 Table"));

    QEvent leave(QEvent::Leave);
    // No button is held here, so leaving clears the pick; during a drag the same event keeps it.
    QApplication::sendEvent(picker_.data(), &leave);
    EXPECT_EQ(Caption(), QStringLiteral("Cancel"));
    EXPECT_EQ(picker_->State().PickedRows(), 0);
    EXPECT_TRUE(picker_->isVisible());
}

TEST_F(FmTblSelect, StaysOnTheScreenWhenThereIsNoRoomBelow) {
    const QRect screen = host_->screen()->availableGeometry();
    // The button ends 32 pixels below the host's top, which leaves about 8 pixels under it for a
    // picker 95 high.
    host_->move(host_->x(), screen.bottom() - 40);
    // Lets the move take effect before the button's place on the screen is used.
    QCoreApplication::processEvents();
    Open();
    const QPoint buttonTopLeft = button_->mapToGlobal(QPoint(0, 0));
    // QRect::bottom() is the last row inside the rectangle, so one more is the first row below:
    // the picker rests right on the button.
    EXPECT_EQ(picker_->geometry().bottom() + 1, buttonTopLeft.y());
    EXPECT_EQ(picker_->x(), buttonTopLeft.x());
    EXPECT_TRUE(screen.contains(picker_->geometry()));
}

// 2 by 120 asked for with the keys: the grid stops at 100 columns, the
// caption says so in full, and the builder gets what the caption showed.
TEST_F(FmTblSelect, APickPastTheLimitGivesTheBuilderWhatTheCaptionShowed) {
    Open();
    // One column and two rows; the 119 presses that follow ask for column 120.
    Keys({Qt::Key_Right, Qt::Key_Down, Qt::Key_Down});
    for (int i = 0; i < 119; ++i) {
        Keys({Qt::Key_Right});
    }
    EXPECT_EQ(Caption(), QStringLiteral("2 by 100 Table (100 at most)"));
    EXPECT_EQ(picker_->State().ShownColumns(), TFrmTables::kMaxCount);
    Keys({Qt::Key_Return});
    EXPECT_TRUE(Closed());
    ASSERT_NE(frame_, nullptr);
    EXPECT_EQ(frame_->RowsEdit()->value(), 2);
    EXPECT_EQ(frame_->ColumnsEdit()->value(), TFrmTables::kMaxCount);
}

// A caption wider than the grid below it widens the window rather than
// being cut at both ends; the captions come in the interface language.
TEST_F(FmTblSelect, TheCaptionFitsAndFollowsTheLanguage) {
    const QHash<int, QString> german = {{1, QStringLiteral("Abbrechen")},
                                        {2, QStringLiteral("Tabelle %1 × %2")},
                                        {3, QStringLiteral("Tabelle %1 × %2 (höchstens %3)")}};
    // Numbers 1 to 3 stand for the cancel text, the size, and the size at the limit. In the last
    // two, %1 takes the rows and %2 the columns.
    Open([&](int number, const QString&) { return german.value(number); });
    EXPECT_EQ(Caption(), QStringLiteral("Abbrechen"));
    Keys({Qt::Key_Right, Qt::Key_Down});
    EXPECT_EQ(Caption(), QStringLiteral("Tabelle 1 × 1"));
    for (int i = 0; i < 120; ++i) {
        Keys({Qt::Key_Down});
    }
    EXPECT_EQ(Caption(), QStringLiteral("Tabelle 100 × 1 (höchstens 100)"));
    const int textWidth = picker_->fontMetrics().horizontalAdvance(Caption());
    // The text needs the margin and one pixel more on each side.
    EXPECT_GE(picker_->width(), textWidth + 2 * (TTblSelState::kCaptionMargin + 1));
    // The window widens by whole columns, so the width without its 4 pixels of edge stays a
    // multiple of the pitch, as 85 is 5 times 17.
    EXPECT_EQ((picker_->width() - 4) % TTblSelState::kPitch, 0);
    EXPECT_EQ(picker_->size(), picker_->State().Size());
}

}  // namespace
