/*
 * Holds the fixed list of the editor's commands and answers lookups on it. MakeTable writes out
 * the rows, ActionTable builds them on first use and keeps them, and the two row lookups search
 * that one list, by id or by object name, and hand out a reference or pointer into it. The
 * remaining functions work on single fields of a row: a category becomes its name, a hint is cut
 * at its bar into a short and a long part, and an Insert tag becomes a word. Nothing here changes
 * a row once the list is built.
 */
#include "editor/ActionTable.h"

#include <algorithm>

namespace {

using K = TActionKind;
using C = TActionCategory;
using I = TActionId;

// Each row gives the fields of TActionRow by position, so the columns must follow the order of the
// struct, and a field inserted in its middle shifts the rest of each row. altShortcut comes last
// and has a default, so a row gives it only when there is a second key, as EditRedo does with
// Ctrl+Y; such a row must still fill urlPath before it. The rows stand in the order of TActionId,
// though the lookups below search and do not index by it.
std::vector<TActionRow> MakeTable() {
    // A null string for the hint, shortcut and urlPath columns where a row has nothing to give; it
    // tests as empty. The tag column uses 0 for the same purpose, because InsertWordForTag knows
    // just 1 to 3: InsLine has 1 and yields hr, while InsLink has 0 and yields an empty word.
    const QString none;
    // clang-format off
    return {
        {I::EditUndo,      "act_Edit_Undo",      K::Undo,       C::Edit,     "&Undo",              "Undo|Reverts the last action",                           "Ctrl+Z",     "edit-undo",                 0, none},
        {I::EditRedo,      "act_Edit_Redo",      K::Redo,       C::Edit,     "&Redo",              "Redo|Repeats the last undone action",                    "Ctrl+Shift+Z", "edit-redo",               0, none, "Ctrl+Y"},
        {I::Exit,          "act_Exit",           K::Exit,       C::None,     "E&xit",              "Exit|Quits the application",                             none,         "application-exit",          0, none},
        {I::EditCut,       "act_Edit_Cut",       K::Cut,        C::Edit,     "Cu&t",               "Cut|Cuts the selection and puts it on the Clipboard",    "Ctrl+X",     "edit-cut",                  0, none},
        {I::EditCopy,      "act_Edit_Copy",      K::Copy,       C::Edit,     "&Copy",              "Copy|Copies the selection and puts it on the Clipboard", "Ctrl+C",     "edit-copy",                 0, none},
        {I::EditPaste,     "act_Edit_Paste",     K::Paste,      C::Edit,     "&Paste",             "Paste|Inserts Clipboard contents",                       "Ctrl+V",     "edit-paste",                0, none},
        {I::EditDelete,    "act_Edit_Delete",    K::Delete,     C::Edit,     "&Delete",            "Delete|Erases the selection",                            none,         "edit-delete",               0, none},
        {I::EditSelectAll, "act_Edit_SelectAll", K::SelectAll,  C::Edit,     "Select &All",        "Select All|Selects the entire document",                 "Ctrl+A",     "edit-select-all",           0, none},
        {I::FileNew,       "act_File_New",       K::Command,    C::File,     "New",                "New|Creates new message",                                "Ctrl+N",     "document-new",              0, none},
        {I::FileOpen,      "act_File_Open",      K::FileOpen,   C::File,     "&Open...",           "Open|Loads saved message",                               "Ctrl+O",     "document-open",             0, none},
        {I::FileSave,      "act_File_Save",      K::FileSave,   C::File,     "&Save",              "Save|Writes message to its file",                        "Ctrl+S",     "document-save",             0, none},
        {I::FileSaveAs,    "act_File_SaveAs",    K::FileSaveAs, C::File,     "Save &As...",        "Save As|Writes message to file",                         "Ctrl+Shift+S", "document-save-as",        0, none},
        {I::FmtBold,       "act_Fmt_Bold",       K::Command,    C::Format,   "&Bold",              none,                                                     "Ctrl+B",     "format-text-bold",          0, none},
        {I::FmtItalic,     "act_Fmt_Italic",     K::Command,    C::Format,   "&Italic",            none,                                                     "Ctrl+I",     "format-text-italic",        0, none},
        {I::FmtUnderline,  "act_Fmt_Underline",  K::Command,    C::Format,   "&Underline",         none,                                                     "Ctrl+U",     "format-text-underline",     0, none},
        {I::FmtStriked,    "act_Fmt_Striked",    K::Command,    C::Format,   "Stri&kethrough",     none,                                                     "Ctrl+Alt+S", "format-text-strikethrough", 0, none},
        {I::FmtSmall,      "act_Fmt_Small",      K::Command,    C::Format,   "&Small",             none,                                                     none,         "format-font-size-less",     0, none},
        {I::FmtLower,      "act_Fmt_Lower",      K::Command,    C::Format,   "Subscrip&t",         none,                                                     none,         "format-text-subscript",     0, none},
        {I::FmtUpper,      "act_Fmt_Upper",      K::Command,    C::Format,   "Sup&erscript",       none,                                                     none,         "format-text-superscript",   0, none},
        {I::FmtCenter,     "act_Fmt_Center",     K::Command,    C::Format,   "Ce&nter",            none,                                                     "Ctrl+E",     "format-justify-center",     0, none},
        {I::FmtCode,       "act_Fmt_Code",       K::Command,    C::Format,   "&Code",              none,                                                     none,         "format-text-code",          0, none},
        {I::FmtQuote,      "act_Fmt_Quote",      K::Command,    C::Format,   "&Quote",             none,                                                     none,         "format-text-blockquote",    0, none},
        {I::FmtPlain,      "act_Fmt_Plain",      K::Command,    C::Format,   "&Plain",             "Plain (No Codes)",                                       none,         "text-plain",                0, none},
        {I::InsLine,       "act_Ins_Line",       K::Command,    C::Insert,   "&Line",              none,                                                     none,         "insert-horizontal-rule",    1, none},
        {I::InsBreak,      "act_Ins_Break",      K::Command,    C::Insert,   "B&reak",             none,                                                     none,         "insert-page-break",         2, none},
        {I::InsBullet,     "act_Ins_Bullet",     K::Command,    C::Insert,   "B&ullet",            none,                                                     none,         "format-list-unordered",     3, none},
        {I::InsLink,       "act_Ins_Link",       K::Command,    C::Insert,   "Lin&k",              none,                                                     none,         "insert-link",               0, none},
        {I::InsEMail,      "act_Ins_eMail",      K::Command,    C::Insert,   "e&Mail",             none,                                                     none,         "mail-message-new",          0, none},
        {I::InsImage,      "act_Ins_Image",      K::Command,    C::Insert,   "&Image",             none,                                                     none,         "insert-image",              0, none},
        {I::SpecLinks,     "act_Spec_Links",     K::Command,    C::Specials, "Multiple Links",     none,                                                     none,         "link",                      0, none},
        {I::SpecSpam,      "act_Spec_Spam",      K::Command,    C::Specials, "eMail AntiSpam",     none,                                                     none,         "mail-mark-junk",            0, none},
        {I::About,         "act_About",          K::Command,    C::None,     "&About ...",         none,                                                     none,         "help-about",                0, none},
        {I::LnkForum,      "act_Lnk_Forum",      K::BrowseUrl,  C::None,     "Support Forum ...",  "Browse URL",                                             none,         "globe",                     0, "/topic.cgi?forum=5&topic=10992"},
        {I::LnkDevelopers, "act_Lnk_Developers", K::BrowseUrl,  C::None,     "For Developers ...", "Browse URL",                                             none,         "globe",                     0, "/topic.cgi?forum=35&topic=28418"},
        {I::FmtHide,       "act_Fmt_Hide",       K::Command,    C::Format,   "&Hide",              "Hidden text",                                            none,         "view-hidden",               0, none},
        {I::SpecBrowser,   "act_Spec_Browser",   K::Command,    C::Specials, "Preview in browser", "Opens message preview in default browser",               none,         "internet-web-browser",      0, none},
        {I::EditFind,      "act_Edit_Find",      K::WindowCommand, C::Edit,  "&Find...",           "Find|Searches the message for a text",                   "Ctrl+F",     "edit-find",                 0, none},
        {I::EditReplace,   "act_Edit_Replace",   K::WindowCommand, C::Edit,  "R&eplace...",        "Replace|Replaces a text of the message with another",    "Ctrl+H",     "edit-find-replace",         0, none},
        {I::EditFindNext,  "act_Edit_FindNext",  K::WindowCommand, C::Edit,  "Find &Next",         "Find Next|Goes to the next match",                       "F3",         "go-down-search",            0, none},
        {I::EditFindPrev,  "act_Edit_FindPrev",  K::WindowCommand, C::Edit,  "Find Pre&vious",     "Find Previous|Goes to the previous match",               "Shift+F3",   "go-up-search",              0, none},
        {I::ViewZoomIn,    "act_View_ZoomIn",    K::WindowCommand, C::None,  "Zoom &In",           "Zoom In|Shows the text of the editor or the preview larger", "Ctrl++", "zoom-in",                   0, none, "Ctrl+="},
        {I::ViewZoomOut,   "act_View_ZoomOut",   K::WindowCommand, C::None,  "Zoom &Out",          "Zoom Out|Shows the text of the editor or the preview smaller", "Ctrl+-", "zoom-out",                0, none},
        {I::ViewZoomReset, "act_View_ZoomReset", K::WindowCommand, C::None,  "&Reset Zoom",        "Reset Zoom|Shows the text of the editor or the preview at its normal size", "Ctrl+0", "zoom-original", 0, none},
    };
    // clang-format on
}

}  // namespace

// Returns the same vector on each call. It is const and is not altered after it is built, so
// references and pointers to its rows stay valid until static objects are destroyed at exit.
const std::vector<TActionRow>& ActionTable() {
    // A static local is initialised on the first call, and C++ makes that initialisation
    // thread-safe. Code that runs while other static objects are being set up can therefore ask
    // for the table too, whatever the order of the files.
    static const std::vector<TActionRow> table = MakeTable();
    return table;
}

// Searches from the top, so the position of a row does not matter, and of two rows with one id the
// first would win. The reference points into the static table, so the caller does not own the row.
const TActionRow& ActionRow(TActionId id) {
    const std::vector<TActionRow>& table = ActionTable();
    // The iterator is dereferenced with no test for the end, so the id must have a row. A new
    // enumerator in TActionId needs its row in MakeTable in the same change.
    return *std::find_if(table.begin(), table.end(),
                         [id](const TActionRow& row) { return row.id == id; });
}

// Compares whole names with regard to case: act_Edit_Undo finds the first row, act_edit_undo finds
// nothing. A name, unlike an id, may well be unknown, so the caller must test the result for null.
const TActionRow* FindActionRow(const QString& objectName) {
    // Bound by reference because the address of the row is returned; the address of a copy would
    // dangle once the loop is left.
    for (const TActionRow& row : ActionTable()) {
        if (row.objectName == objectName) {
            return &row;
        }
    }
    return nullptr;
}

// The switch names each category and has no default label, so a compiler with switch warnings on
// can point out one added later without a name. The words are written out apart from the
// enumerators, so renaming an enumerator does not change the name returned.
QString CategoryName(TActionCategory category) {
    switch (category) {
        case TActionCategory::Edit:
            return QStringLiteral("Edit");
        case TActionCategory::File:
            return QStringLiteral("File");
        case TActionCategory::Format:
            return QStringLiteral("Format");
        case TActionCategory::Insert:
            return QStringLiteral("Insert");
        case TActionCategory::Specials:
            return QStringLiteral("Specials");
        case TActionCategory::None:
            break;
    }
    // Reached for None, which rows such as Exit, About and the zoom commands carry.
    return QString();
}

// Cuts at the first bar: in "Undo|Reverts the last action" it is at index 4, and left(4) gives
// "Undo". Without a bar indexOf gives -1 and the hint comes back whole, as with "Browse URL". An
// empty hint, such as that of FmtBold, takes the same path and stays empty; the caption is not put
// in its place.
QString ShortHint(const QString& hint) {
    const qsizetype bar = hint.indexOf(u'|');
    return bar < 0 ? hint : hint.left(bar);
}

// Makes the same cut as ShortHint and keeps the other side: with the bar at index 4, mid(5) steps
// over it and gives "Reverts the last action". A second bar would stay in the result, and a hint
// that ends in its bar gives an empty string, not the short part.
QString LongHint(const QString& hint) {
    const qsizetype bar = hint.indexOf(u'|');
    return bar < 0 ? hint : hint.mid(bar + 1);
}

// The numbers are tied to the tag column of MakeTable, 1 on InsLine, 2 on InsBreak and 3 on
// InsBullet, so a change on one side needs the same change on the other. The words come without
// their brackets.
QString InsertWordForTag(int tag) {
    switch (tag) {
        case 1:
            return QStringLiteral("hr");
        case 2:
            return QStringLiteral("br");
        case 3:
            return QStringLiteral("*");
        default:
            return QString();
    }
}
