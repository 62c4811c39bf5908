#pragma once

#include <QString>
#include <QStringList>

#include "app/NameValueList.h"

class TCollectionTable;

// What the smiles panel makes of a collection and its table: the files it
// names, the groups and the page it shows, and what a click on a picture puts
// into the message. Nothing here needs a widget.

// The forum's own collection: its smiles go into the message as codes.
inline const QString kForumCollection = QStringLiteral("Korvane");
inline const QString kLinkColumn = QStringLiteral("Link");

// "Group." and "Name." followed by the language name.
QString GroupColumn(const QString& language);
QString NameColumn(const QString& language);

// The program folder, "smiles/", the collection's name and ".csv".
QString CollectionTablePath(const QString& programFolder, const QString& collection);

// The picture file of a Link: Link followed by ".gif" when it holds no
// "://", else the part of Link after its last "/".
QString PictureFileName(const QString& link);

// How the panel's page names a picture: "smiles\", the collection, "\" and
// the picture file name, relative to the program folder.
QString PictureReference(const QString& collection, const QString& pictureFile);

// The picture file name of a reference as the page wrote it: the part after
// its last backslash or colon.
QString ClickedPictureFile(const QString& reference);

// The smile code of a picture of the forum's collection: the file name
// without its extension (only the part after the last dot goes).
QString SmileCode(const QString& pictureFile);
// What the preview shows for that code: "[img]", the file name, "[/img]".
QString SmileMarkup(const QString& pictureFile);

// The smile map of the forum's own collection, in table order: each record's
// code with the markup of its picture, as a click on that picture sets them;
// of two records with one code (letter case ignored) the later counts. A
// record whose Link names no picture (empty, or ending in "/") gives none.
// Raises AppError when the table has records but no Link column.
TNameValueList ForumSmileMap(const TCollectionTable& table);

// The most groups, and the most smiles in one group, of a collection that the
// panel shows. A tab bar lays all its tabs out again at every tab it is given,
// so a thousand tabs take seconds to make; and the view takes some 0.2 ms to
// lay out a smile's row of a page. Real collections hold a few groups of some
// dozens of smiles.
inline constexpr qsizetype kMaxGroups = 200;
inline constexpr qsizetype kMaxGroupSmiles = 1000;

// The groups of a table in the order of their first record; names that
// differ only in letter case are one group, captioned as first written.
// Raises AppError when the table has records but no Group column for the
// language, and, naming the table's file, when it has more than kMaxGroups
// groups or a group of more than kMaxGroupSmiles smiles.
QStringList CollectionGroups(const TCollectionTable& table, const QString& language);

// The page of one group: the page head, then one table row per smile of the
// group (compared without regard to letter case), in table order, showing its
// picture titled with its name; the collection name, the picture file name
// and the smile's name are HTML-escaped. Raises AppError naming a column the
// group's records need and the table lacks.
QString SmilesPage(const TCollectionTable& table, const QString& collection, const QString& group,
                   const QString& language);

// The page of no smiles: the page head alone.
QString EmptySmilesPage();

// What a click on a picture of a collection other than the forum's inserts:
// "[img]", Link, "[/img]" for the first record whose Link contains the
// picture file name (case-sensitive); empty when none does, and for an
// empty picture file name.
QString ImageTagFor(const TCollectionTable& table, const QString& pictureFile);
