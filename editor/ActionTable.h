#pragma once

#include <vector>

#include <QString>
#include <QStringList>

// What an action does when it is run: the program's own commands go through
// the data module's EOnExecute; the others are ready-made behaviours.
enum class TActionKind {
    Command,
    Undo,
    Exit,
    Cut,
    Copy,
    Paste,
    Delete,
    SelectAll,
    FileOpen,
    FileSaveAs,
    BrowseUrl,
};

// One row of the action list. Menus, toolbars and the data module all read
// this table, so a command has one caption, hint, shortcut and icon everywhere.
struct TActionRow {
    QString objectName;
    TActionKind kind;
    QString category;  // compared as a fixed text by EOnExecute; never translated
    QString caption;   // "&" marks the access key
    QString hint;      // "short|long"; a hint without "|" serves for both
    QString shortcut;  // QKeySequence portable text; empty for none
    QString iconName;  // freedesktop icon theme name
    int tag;
    QString urlPath;  // browse actions: appended to the forum server's address
};

// Every action of aLst_Main, in list order.
const std::vector<TActionRow>& ActionTable();

// The row named objectName, or null.
const TActionRow* FindActionRow(const QString& objectName);

// The tooltip part of a hint (before "|", or the whole hint).
QString ShortHint(const QString& hint);
// The status bar part of a hint (after "|", or the whole hint).
QString LongHint(const QString& hint);

// The categories that EOnExecute branches on.
namespace ActionCategory {
inline const QString kEdit = QStringLiteral("Edit");
inline const QString kFile = QStringLiteral("File");
inline const QString kFormat = QStringLiteral("Format");
inline const QString kInsert = QStringLiteral("Insert");
inline const QString kSpecials = QStringLiteral("Specials");
}  // namespace ActionCategory

// The words the Insert commands put in brackets, indexed by the action's tag
// (1 to 3); empty for any other tag.
QString InsertWordForTag(int tag);
