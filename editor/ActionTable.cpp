#include "editor/ActionTable.h"

namespace {

using K = TActionKind;

std::vector<TActionRow> MakeTable() {
    using namespace ActionCategory;
    const QString none;
    // clang-format off
    return {
        {"act_Edit_Undo",      K::Undo,      kEdit,     "&Undo",              "Undo|Reverts the last action",                          "Ctrl+Z",     "edit-undo",                 0, none},
        {"act_Exit",           K::Exit,      none,      "E&xit",              "Exit|Quits the application",                            none,         "application-exit",          0, none},
        {"act_Edit_Cut",       K::Cut,       kEdit,     "Cu&t",               "Cut|Cuts the selection and puts it on the Clipboard",   "Ctrl+X",     "edit-cut",                  0, none},
        {"act_Edit_Copy",      K::Copy,      kEdit,     "&Copy",              "Copy|Copies the selection and puts it on the Clipboard", "Ctrl+C",    "edit-copy",                 0, none},
        {"act_Edit_Paste",     K::Paste,     kEdit,     "&Paste",             "Paste|Inserts Clipboard contents",                      "Ctrl+V",     "edit-paste",                0, none},
        {"act_Edit_Delete",    K::Delete,    kEdit,     "&Delete",            "Delete|Erases the selection",                           none,         "edit-delete",               0, none},
        {"act_Edit_SelectAll", K::SelectAll, kEdit,     "Select &All",        "Select All|Selects the entire document",                "Ctrl+A",     "edit-select-all",           0, none},
        {"act_File_New",       K::Command,   kFile,     "New",                "New|Creates new message",                               "Ctrl+N",     "document-new",              0, none},
        {"act_File_Open",      K::FileOpen,  kFile,     "&Open...",           "Open|Loads saved message",                              "Ctrl+O",     "document-open",             0, none},
        {"act_File_Save",      K::FileSaveAs, kFile,    "Save &As...",        "Save As|Writes message to file",                        "Ctrl+S",     "document-save-as",          0, none},
        {"act_Fmt_Bold",       K::Command,   kFormat,   "Bold",               none,                                                    "Ctrl+B",     "format-text-bold",          0, none},
        {"act_Fmt_Italic",     K::Command,   kFormat,   "Italic",             none,                                                    "Ctrl+I",     "format-text-italic",        0, none},
        {"act_Fmt_Underline",  K::Command,   kFormat,   "Underline",          none,                                                    "Ctrl+U",     "format-text-underline",     0, none},
        {"act_Fmt_Striked",    K::Command,   kFormat,   "Strikethrough",      none,                                                    "Ctrl+Alt+S", "format-text-strikethrough", 0, none},
        {"act_Fmt_Small",      K::Command,   kFormat,   "Small",              none,                                                    none,         "format-font-size-less",     0, none},
        {"act_Fmt_Lower",      K::Command,   kFormat,   "Subscript",          none,                                                    none,         "format-text-subscript",     0, none},
        {"act_Fmt_Upper",      K::Command,   kFormat,   "Superscript",        none,                                                    none,         "format-text-superscript",   0, none},
        {"act_Fmt_Center",     K::Command,   kFormat,   "Center",             none,                                                    "Ctrl+E",     "format-justify-center",     0, none},
        {"act_Fmt_Code",       K::Command,   kFormat,   "Code",               none,                                                    none,         "format-text-code",          0, none},
        {"act_Fmt_Quote",      K::Command,   kFormat,   "Quote",              none,                                                    none,         "format-text-blockquote",    0, none},
        {"act_Fmt_Plain",      K::Command,   kFormat,   "Plain",              "Plain (No Codes)",                                      none,         "text-plain",                0, none},
        {"act_Ins_Line",       K::Command,   kInsert,   "Line",               none,                                                    none,         "insert-horizontal-rule",    1, none},
        {"act_Ins_Break",      K::Command,   kInsert,   "Break",              none,                                                    none,         "insert-page-break",         2, none},
        {"act_Ins_Bullet",     K::Command,   kInsert,   "Bullet",             none,                                                    none,         "format-list-unordered",     3, none},
        {"act_Ins_Link",       K::Command,   kInsert,   "Link",               none,                                                    none,         "insert-link",               0, none},
        {"act_Ins_eMail",      K::Command,   kInsert,   "eMail",              none,                                                    none,         "mail-message-new",          0, none},
        {"act_Ins_Image",      K::Command,   kInsert,   "Image",              none,                                                    none,         "insert-image",              0, none},
        {"act_Spec_Links",     K::Command,   kSpecials, "Multiple Links",     none,                                                    none,         "link",                      0, none},
        {"act_Spec_Spam",      K::Command,   kSpecials, "eMail AntiSpam",     none,                                                    none,         "mail-mark-junk",            0, none},
        {"act_About",          K::Command,   none,      "&About ...",         none,                                                    none,         "help-about",                0, none},
        {"act_Lnk_Forum",      K::BrowseUrl, none,      "Support Forum ...",  "Browse URL",                                            none,         "globe",                     0, "/topic.cgi?forum=5&topic=10992"},
        {"act_Lnk_Developers", K::BrowseUrl, none,      "For Developers ...", "Browse URL",                                            none,         "globe",                     0, "/topic.cgi?forum=35&topic=28418"},
        {"act_Fmt_Hide",       K::Command,   kFormat,   "Hide",               "Hidden text",                                           none,         "view-hidden",               0, none},
        {"act_Spec_Browser",   K::Command,   kSpecials, "Preview in browser", "Opens message preview in default browser",              none,         "internet-web-browser",      0, none},
    };
    // clang-format on
}

}  // namespace

const std::vector<TActionRow>& ActionTable() {
    static const std::vector<TActionRow> table = MakeTable();
    return table;
}

const TActionRow* FindActionRow(const QString& objectName) {
    for (const TActionRow& row : ActionTable()) {
        if (row.objectName == objectName) {
            return &row;
        }
    }
    return nullptr;
}

QString ShortHint(const QString& hint) {
    const qsizetype bar = hint.indexOf(u'|');
    return bar < 0 ? hint : hint.left(bar);
}

QString LongHint(const QString& hint) {
    const qsizetype bar = hint.indexOf(u'|');
    return bar < 0 ? hint : hint.mid(bar + 1);
}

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
