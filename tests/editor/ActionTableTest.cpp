/*
 * Checks the editor's table of commands against a list written out by hand, then the actions the
 * data module builds from that table. Position ties the three together: entry i of the expected
 * list, of ActionTable() and of aLst_Main() must be the same command, so adding, removing or
 * moving a command means changing the expected list in step. Smaller tests cover how a hint splits
 * into its two texts and which word a tag stands for.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QIcon>
#include <QKeySequence>

#include "editor/ActionTable.h"
#include "editor/Dm_Main.h"
#include "tests/support/TestSupport.h"

namespace {

// One expected row, held as plain C strings and turned into Qt strings only when compared.
struct Expected {
    const char* name;
    // The displayed name of the category; the table's own value goes through CategoryName before
    // the comparison.
    const char* category;
    const char* caption;
    // Holds one key only. Further keys of a command, such as Ctrl+Y for Redo, are checked in the
    // test of the actions.
    const char* shortcut;
    // Differs from 0 only for the three commands that insert a fixed word: 1, 2 and 3 lead to hr,
    // br and * through InsertWordForTag.
    int tag;
    // The text before the bar becomes the tooltip and the text after it the status text; a hint
    // without a bar serves as both.
    const char* hint;
};

// The commands as the editor documents them, in list order.
const Expected kExpected[] = {
    {"act_Edit_Undo", "Edit", "&Undo", "Ctrl+Z", 0, "Undo|Reverts the last action"},
    {"act_Edit_Redo", "Edit", "&Redo", "Ctrl+Shift+Z", 0, "Redo|Repeats the last undone action"},
    {"act_Exit", "", "E&xit", "", 0, "Exit|Quits the application"},
    {"act_Edit_Cut", "Edit", "Cu&t", "Ctrl+X", 0,
     "Cut|Cuts the selection and puts it on the Clipboard"},
    {"act_Edit_Copy", "Edit", "&Copy", "Ctrl+C", 0,
     "Copy|Copies the selection and puts it on the Clipboard"},
    {"act_Edit_Paste", "Edit", "&Paste", "Ctrl+V", 0, "Paste|Inserts Clipboard contents"},
    {"act_Edit_Delete", "Edit", "&Delete", "", 0, "Delete|Erases the selection"},
    {"act_Edit_SelectAll", "Edit", "Select &All", "Ctrl+A", 0,
     "Select All|Selects the entire document"},
    {"act_File_New", "File", "New", "Ctrl+N", 0, "New|Creates new message"},
    {"act_File_Open", "File", "&Open...", "Ctrl+O", 0, "Open|Loads saved message"},
    {"act_File_Save", "File", "&Save", "Ctrl+S", 0, "Save|Writes message to its file"},
    {"act_File_SaveAs", "File", "Save &As...", "Ctrl+Shift+S", 0, "Save As|Writes message to file"},
    {"act_Fmt_Bold", "Format", "&Bold", "Ctrl+B", 0, ""},
    {"act_Fmt_Italic", "Format", "&Italic", "Ctrl+I", 0, ""},
    {"act_Fmt_Underline", "Format", "&Underline", "Ctrl+U", 0, ""},
    {"act_Fmt_Striked", "Format", "Stri&kethrough", "Ctrl+Alt+S", 0, ""},
    {"act_Fmt_Small", "Format", "&Small", "", 0, ""},
    {"act_Fmt_Lower", "Format", "Subscrip&t", "", 0, ""},
    {"act_Fmt_Upper", "Format", "Sup&erscript", "", 0, ""},
    {"act_Fmt_Center", "Format", "Ce&nter", "Ctrl+E", 0, ""},
    {"act_Fmt_Code", "Format", "&Code", "", 0, ""},
    {"act_Fmt_Quote", "Format", "&Quote", "", 0, ""},
    {"act_Fmt_Plain", "Format", "&Plain", "", 0, "Plain (No Codes)"},
    {"act_Ins_Line", "Insert", "&Line", "", 1, ""},
    {"act_Ins_Break", "Insert", "B&reak", "", 2, ""},
    {"act_Ins_Bullet", "Insert", "B&ullet", "", 3, ""},
    {"act_Ins_Link", "Insert", "Lin&k", "", 0, ""},
    {"act_Ins_eMail", "Insert", "e&Mail", "", 0, ""},
    {"act_Ins_Image", "Insert", "&Image", "", 0, ""},
    {"act_Spec_Links", "Specials", "Multiple Links", "", 0, ""},
    {"act_Spec_Spam", "Specials", "eMail AntiSpam", "", 0, ""},
    {"act_About", "", "&About ...", "", 0, ""},
    {"act_Lnk_Forum", "", "Support Forum ...", "", 0, "Browse URL"},
    {"act_Lnk_Developers", "", "For Developers ...", "", 0, "Browse URL"},
    {"act_Fmt_Hide", "Format", "&Hide", "", 0, "Hidden text"},
    {"act_Spec_Browser", "Specials", "Preview in browser", "", 0,
     "Opens message preview in default browser"},
    {"act_Edit_Find", "Edit", "&Find...", "Ctrl+F", 0, "Find|Searches the message for a text"},
    {"act_Edit_Replace", "Edit", "R&eplace...", "Ctrl+H", 0,
     "Replace|Replaces a text of the message with another"},
    {"act_Edit_FindNext", "Edit", "Find &Next", "F3", 0, "Find Next|Goes to the next match"},
    {"act_Edit_FindPrev", "Edit", "Find Pre&vious", "Shift+F3", 0,
     "Find Previous|Goes to the previous match"},
    {"act_View_ZoomIn", "", "Zoom &In", "Ctrl++", 0,
     "Zoom In|Shows the text of the editor or the preview larger"},
    {"act_View_ZoomOut", "", "Zoom &Out", "Ctrl+-", 0,
     "Zoom Out|Shows the text of the editor or the preview smaller"},
    {"act_View_ZoomReset", "", "&Reset Zoom", "Ctrl+0", 0,
     "Reset Zoom|Shows the text of the editor or the preview at its normal size"},
};

}  // namespace

TEST(ActionTable, ListsEveryCommandInOrderWithItsCategoryCaptionShortcutTagAndHint) {
    const std::vector<TActionRow>& table = ActionTable();
    // Must stop the test on a mismatch, because the loop uses one index for both lists and could
    // run past the end of the shorter one.
    ASSERT_EQ(table.size(), std::size(kExpected));
    for (size_t i = 0; i < table.size(); ++i) {
        // Adds the command's name to any failure in this round, which would otherwise show only
        // the differing values.
        SCOPED_TRACE(kExpected[i].name);
        EXPECT_EQ(table[i].objectName, QLatin1String(kExpected[i].name));
        EXPECT_EQ(CategoryName(table[i].category), QLatin1String(kExpected[i].category));
        EXPECT_EQ(table[i].caption, QLatin1String(kExpected[i].caption));
        EXPECT_EQ(table[i].shortcut, QLatin1String(kExpected[i].shortcut));
        EXPECT_EQ(table[i].tag, kExpected[i].tag);
        EXPECT_EQ(table[i].hint, QLatin1String(kExpected[i].hint));
    }
}

TEST(ActionTable, HintSplitsIntoTooltipAndStatusText) {
    EXPECT_EQ(ShortHint(QStringLiteral("Cut|Cuts it")), QStringLiteral("Cut"));
    EXPECT_EQ(LongHint(QStringLiteral("Cut|Cuts it")), QStringLiteral("Cuts it"));
    // Without a bar, both functions return the whole hint.
    EXPECT_EQ(ShortHint(QStringLiteral("Plain (No Codes)")), QStringLiteral("Plain (No Codes)"));
    EXPECT_EQ(LongHint(QStringLiteral("Plain (No Codes)")), QStringLiteral("Plain (No Codes)"));
    // Only the first bar separates; later ones belong to the long text.
    EXPECT_EQ(LongHint(QStringLiteral("a|b|c")), QStringLiteral("b|c"));
}

TEST(ActionTable, InsertWordsByTag) {
    EXPECT_EQ(InsertWordForTag(1), QStringLiteral("hr"));
    EXPECT_EQ(InsertWordForTag(2), QStringLiteral("br"));
    EXPECT_EQ(InsertWordForTag(3), QStringLiteral("*"));
    // 0 is the tag of the commands that insert no fixed word and 4 lies just past the last known
    // tag; both give an empty word and no error.
    EXPECT_TRUE(InsertWordForTag(0).isEmpty());
    EXPECT_TRUE(InsertWordForTag(4).isEmpty());
}

TEST(DmMainActions, EachActionCarriesItsRowWithAThemeIcon) {
    // Made before the data module so that errors reported while it is being built are recorded
    // too; the last check of this test relies on that.
    ErrorRecorder recorder;
    TempProgramFolder folder;
    TDmMain dm;
    // Stops the test on a mismatch, since the loop below indexes kExpected by the length of the
    // action list.
    ASSERT_EQ(static_cast<size_t>(dm.aLst_Main().size()), std::size(kExpected));
    for (qsizetype i = 0; i < dm.aLst_Main().size(); ++i) {
        const QAction* action = dm.aLst_Main()[i];
        const Expected& e = kExpected[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(action->objectName(), QLatin1String(e.name));
        EXPECT_EQ(action->text(), QLatin1String(e.caption));
        // For an action with several keys, shortcut() returns the first, so Redo and Zoom In match
        // their rows here; their full key lists are compared after the loop.
        EXPECT_EQ(action->shortcut(), QKeySequence(QLatin1String(e.shortcut)));
        EXPECT_FALSE(action->icon().isNull());
        // An icon can be non-null and still have no image to draw, so a pixmap of a concrete size
        // is requested as well.
        EXPECT_FALSE(action->icon().pixmap(16, 16).isNull());
        const QString hint = QLatin1String(e.hint);
        // The tooltip is compared only for rows with a hint, because Qt derives one from the
        // action's text when none is set. The status text has no such fallback and must stay
        // empty.
        if (!hint.isEmpty()) {
            EXPECT_EQ(action->toolTip(), ShortHint(hint));
            EXPECT_EQ(action->statusTip(), LongHint(hint));
        } else {
            EXPECT_TRUE(action->statusTip().isEmpty());
        }
    }
    // Redo answers the key of either convention.
    EXPECT_EQ(dm.Action(TActionId::EditRedo)->shortcuts(),
              (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Shift+Z")),
                                   QKeySequence(QStringLiteral("Ctrl+Y"))}));
    // Zoom In answers Ctrl++ and, where "+" needs Shift, Ctrl+=.
    EXPECT_EQ(dm.Action(TActionId::ViewZoomIn)->shortcuts(),
              (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl++")),
                                   QKeySequence(QStringLiteral("Ctrl+="))}));
    // Finds the action by its object name; its hint has no bar, so the status text is the whole
    // hint.
    EXPECT_EQ(dm.Action(QStringLiteral("act_Fmt_Plain"))->statusTip(),
              QStringLiteral("Plain (No Codes)"));
    // An unknown name gives a null pointer and reports nothing, as the check of the recorder after
    // it confirms, so callers have to test the result.
    EXPECT_EQ(dm.Action(QStringLiteral("nothing")), nullptr);
    EXPECT_TRUE(recorder.Errors().isEmpty());
}
