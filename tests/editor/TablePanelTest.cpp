/*
 * Drives the list and table builder from the main window with menu items, mouse and keys, then
 * checks the builder's state or the message text. While the panel stays open, one frame serves
 * both modes, so the tests compare its pointer before and after a command. The picker is a popup
 * under the Table button, and the size chosen in it ends up in the builder's row and column boxes.
 */
#include <QApplication>
#include <QDockWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStyleOptionToolButton>

#include "editor/MenuBar.h"
#include "tables/Fm_TblSelect.h"
#include "tables/Frm_Tables.h"
#include "tests/editor/MainWindowFixture.h"
#include "tests/support/DialogDriver.h"

namespace {

// The List and Table items, the Table button's arrow and the builder panel in
// the main window.
class TablePanel : public MainWindowFixture {
protected:
    QDockWidget* Panel() const { return Find<QDockWidget>("pnl_Table"); }
    TFrmTables* Builder() const { return qobject_cast<TFrmTables*>(fm_->TablesFrame()); }

    // Presses the arrow part of the Table button, the way a user opens the picker.
    TFmTblSelect* OpenPicker() const {
        // The arrow is not a widget of its own, so its place comes from the style. The option has
        // to name the menu part and the popup feature, or the style may report no separate arrow
        // area to press.
        TSplitButton* button = fm_->TableButton();
        QStyleOptionToolButton option;
        option.initFrom(button);
        option.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
        option.features = QStyleOptionToolButton::MenuButtonPopup;
        const QRect arrow = button->style()->subControlRect(QStyle::CC_ToolButton, &option,
                                                            QStyle::SC_ToolButtonMenu, button);
        QTest::mousePress(button, Qt::LeftButton, {}, arrow.center());
        QTest::mouseRelease(button, Qt::LeftButton, {}, arrow.center());
        // Null when no popup opened or when it is of another type, so callers assert on the result
        // before using it.
        return qobject_cast<TFmTblSelect*>(QApplication::activePopupWidget());
    }
};

TEST_F(TablePanel, ListAndTableShowThePanelAndSwitchTheSameFrame) {
    Item("mnu_List")->trigger();
    EXPECT_TRUE(Panel()->isVisible());
    TFrmTables* builder = Builder();
    ASSERT_NE(builder, nullptr);
    EXPECT_EQ(Panel()->widget(), builder);
    EXPECT_TRUE(builder->ListMode());
    EXPECT_EQ(builder->ColumnsEdit()->value(), 1);

    builder->RowsEdit()->setValue(5);
    Item("mnu_Table")->trigger();
    // The same pointer proves the mode changed in place, which is why the 5 rows and the list's
    // single column are still there below.
    EXPECT_EQ(Builder(), builder);
    EXPECT_FALSE(builder->ListMode());
    EXPECT_EQ(builder->RowsEdit()->value(), 5);
    EXPECT_EQ(builder->ColumnsEdit()->value(), 1);

    // Closing the panel discards the frame; showing it again makes a fresh one.
    Panel()->close();
    EXPECT_EQ(fm_->TablesFrame(), nullptr);
    Item("mnu_Table")->trigger();
    // Fetched anew, since the earlier pointer belongs to the discarded frame. The 3 by 3 size
    // shows that nothing of the old 5 by 1 was carried over.
    ASSERT_NE(Builder(), nullptr);
    EXPECT_EQ(Builder()->RowsEdit()->value(), 3);
    EXPECT_EQ(Builder()->ColumnsEdit()->value(), 3);
}

TEST_F(TablePanel, InsertPutsTheMarkupInPlaceOfTheSelection) {
    Memo()->SetText(QStringLiteral("before XYZ after"));
    // Offset 7 is just past "before ", and three characters cover "XYZ".
    Memo()->SetSelStart(7);
    Memo()->SetSelLength(3);
    Item("mnu_Table")->trigger();
    Builder()->RowsEdit()->setValue(1);
    Builder()->ColumnsEdit()->setValue(2);
    QTest::mouseClick(Builder()->findChild<QPushButton*>(QStringLiteral("btn_InsertTable")),
                      Qt::LeftButton);
    EXPECT_EQ(Memo()->Text(), QStringLiteral("before [table][tab][/table] after"));
    // The caret lands right after the closing tag: 7 for "before ", 7 for "[table]", 5 for "[tab]"
    // and 8 for "[/table]" make 27. One row of two columns needs a single "[tab]".
    EXPECT_EQ(Memo()->SelStart(), 27);
    EXPECT_TRUE(fm_->PreviewDocument().contains(QStringLiteral("<table")));
    EXPECT_TRUE(recorder_.Errors().isEmpty());
}

TEST_F(TablePanel, ArrowOpensThePickerWhoseSizeGoesToTheBuilder) {
    // The panel is up in list mode; the picker switches that same frame.
    Item("mnu_List")->trigger();
    TFrmTables* builder = Builder();

    TFmTblSelect* picker = OpenPicker();
    ASSERT_NE(picker, nullptr);
    TSplitButton* button = fm_->TableButton();
    EXPECT_EQ(picker->pos(), button->mapToGlobal(QPoint(0, button->height())));
    // The press must bring up the picker in place of the button's own menu, not both.
    EXPECT_FALSE(button->menu()->isVisible());
    EXPECT_EQ(picker->State().Caption(), QStringLiteral("Cancel"));

    // This point lies in the third column and second row of the picker, hence 2 rows and 3 columns
    // below.
    QTest::mouseMove(picker, QPoint(40, 25));
    QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(40, 25));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(Builder(), builder);
    EXPECT_FALSE(builder->ListMode());
    EXPECT_EQ(builder->RowsEdit()->value(), 2);
    EXPECT_EQ(builder->ColumnsEdit()->value(), 3);
}

TEST_F(TablePanel, CancelledPickerLeavesThePanelAlone) {
    TFmTblSelect* picker = OpenPicker();
    ASSERT_NE(picker, nullptr);
    QTest::keyClick(picker, Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_FALSE(Panel()->isVisible());
    // Cancelling must not even create the frame, so the Enter case that follows starts without a
    // builder.
    EXPECT_EQ(fm_->TablesFrame(), nullptr);

    // Enter at once opens the builder with a one by one table.
    picker = OpenPicker();
    ASSERT_NE(picker, nullptr);
    QTest::keyClick(picker, Qt::Key_Return);
    ASSERT_NE(Builder(), nullptr);
    EXPECT_EQ(Builder()->RowsEdit()->value(), 1);
    EXPECT_EQ(Builder()->ColumnsEdit()->value(), 1);
}

}  // namespace
