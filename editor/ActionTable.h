#pragma once

#include <vector>

#include <QString>
#include <QStringList>

// What an action does when it is run: the program's own commands go through
// the data module's EOnExecute; the others are ready-made behaviours.
enum class TActionKind {
    Command,
    Undo,
    Redo,
    Exit,
    Cut,
    Copy,
    Paste,
    Delete,
    SelectAll,
    FileOpen,
    // Writes to the message's file, and asks as FileSaveAs while it has none.
    FileSave,
    FileSaveAs,
    BrowseUrl,
    // Carried out by the main window, which owns what they work on (the find
    // bar, the zoom of the editor and the preview).
    WindowCommand,
};

// Every action of the list, in list order; code names an action by its id,
// the action's objectName is its documented name.
enum class TActionId {
    EditUndo,
    EditRedo,
    Exit,
    EditCut,
    EditCopy,
    EditPaste,
    EditDelete,
    EditSelectAll,
    FileNew,
    FileOpen,
    FileSave,
    FileSaveAs,
    FmtBold,
    FmtItalic,
    FmtUnderline,
    FmtStriked,
    FmtSmall,
    FmtLower,
    FmtUpper,
    FmtCenter,
    FmtCode,
    FmtQuote,
    FmtPlain,
    InsLine,
    InsBreak,
    InsBullet,
    InsLink,
    InsEMail,
    InsImage,
    SpecLinks,
    SpecSpam,
    About,
    LnkForum,
    LnkDevelopers,
    FmtHide,
    SpecBrowser,
    EditFind,
    EditReplace,
    EditFindNext,
    EditFindPrev,
    ViewZoomIn,
    ViewZoomOut,
    ViewZoomReset,
};

// The categories that EOnExecute branches on.
enum class TActionCategory { None, Edit, File, Format, Insert, Specials };

// A category's documented name ("Format" ...); empty for None. Never translated.
QString CategoryName(TActionCategory category);

// One row of the action list. Menus, toolbars and the data module all read
// this table, so a command has one caption, hint, shortcut and icon everywhere.
struct TActionRow {
    TActionId id;
    QString objectName;
    TActionKind kind;
    TActionCategory category;
    QString caption;   // "&" marks the access key
    QString hint;      // "short|long"; a hint without "|" serves for both
    QString shortcut;  // QKeySequence portable text; empty for none
    QString iconName;  // freedesktop icon theme name
    int tag;
    QString urlPath;                  // browse actions: appended to the forum server's address
    QString altShortcut = QString();  // a second key for the same command; empty for none
};

// Every action of aLst_Main, in list order.
const std::vector<TActionRow>& ActionTable();

// The row of an action.
const TActionRow& ActionRow(TActionId id);
// The row named objectName, or null.
const TActionRow* FindActionRow(const QString& objectName);

// The tooltip part of a hint (before "|", or the whole hint).
QString ShortHint(const QString& hint);
// The status bar part of a hint (after "|", or the whole hint).
QString LongHint(const QString& hint);

// The words the Insert commands put in brackets, indexed by the action's tag
// (1 to 3); empty for any other tag.
QString InsertWordForTag(int tag);
