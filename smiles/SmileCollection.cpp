/*
 * Turns the records of a collection's table into what the panel needs: column names, a file path,
 * group captions, an HTML page and the text a click inserts. The functions keep nothing between
 * calls and work only on their arguments. The picture file name ties them together: SmilesPage
 * writes it into each image source, ClickedPictureFile cuts it back out of the clicked reference,
 * and SmileCode with SmileMarkup, or ImageTagFor, makes message text of it. A table without
 * records is answered before a column is asked for, so it needs no columns.
 */
#include "smiles/SmileCollection.h"

#include <QHash>

#include "app/AppError.h"
#include "smiles/CollectionTable.h"

namespace {

// The style sheet's link stands in a head of its own: Qt's HTML reader takes an
// unclosed <link> for a container of everything after it and shows nothing.
const QString kPageHead = QStringLiteral(
    "<head><link rel=\"stylesheet\" href=\"Korvane.css\" type=\"text/css\"></head>"
    "<body bgcolor=\"#ffffff\" alink=\"#333333\" vlink=\"#333333\" link=\"#333333\" "
    "topmargin=\"5\" leftmargin=\"0\">"
    "<table align=center width=\"100%\" border=\"0\" cellspacing=\"1\" cellpadding=\"1\" "
    "bgcolor=#999999>");
const QString kPageEnd = QStringLiteral("</table>");
// The backslashes are what ClickedPictureFile cuts at, so the two must change together. The quoted
// attributes rely on SmilesPage escaping what it puts in.
const QString kRowTemplate = QStringLiteral(
    "<tr bgcolor=#FFFFFF class=dats align=center><td><img src=\"smiles\\%1\\%2\" title=\"%3\" "
    "border=0></td></tr>");

}  // namespace

QString GroupColumn(const QString& language) {
    return QStringLiteral("Group.") + language;
}

QString NameColumn(const QString& language) {
    return QStringLiteral("Name.") + language;
}

// No separator is added after programFolder, so it must already end in one.
QString CollectionTablePath(const QString& programFolder, const QString& collection) {
    return programFolder + QStringLiteral("smiles/") + collection + QStringLiteral(".csv");
}

QString PictureFileName(const QString& link) {
    if (!link.contains(QStringLiteral("://"))) {
        return link + QStringLiteral(".gif");
    }
    // A Link ending in "/" gives an empty name, as the cut falls past its last character.
    return link.mid(link.lastIndexOf(u'/') + 1);
}

// The same path as in kRowTemplate, but without HTML escaping.
QString PictureReference(const QString& collection, const QString& pictureFile) {
    return QStringLiteral("smiles\\") + collection + u'\\' + pictureFile;
}

QString ClickedPictureFile(const QString& reference) {
    // In "smiles\Set\grin.gif" the last backslash is at 10, so the name starts at 11. With neither
    // mark both searches give -1 and the whole reference is kept.
    const qsizetype cut = qMax(reference.lastIndexOf(u'\\'), reference.lastIndexOf(u':'));
    return reference.mid(cut + 1);
}

QString SmileCode(const QString& pictureFile) {
    const qsizetype dot = pictureFile.lastIndexOf(u'.');
    // "a.b.gif" gives "a.b", and ".gif" gives an empty code.
    return dot < 0 ? pictureFile : pictureFile.left(dot);
}

QString SmileMarkup(const QString& pictureFile) {
    return QStringLiteral("[img]") + pictureFile + QStringLiteral("[/img]");
}

TNameValueList ForumSmileMap(const TCollectionTable& table) {
    TNameValueList smiles;
    if (table.RecordCount() == 0) {
        return smiles;
    }
    const qsizetype linkColumn = table.Column(kLinkColumn);
    for (qsizetype r = 0; r < table.RecordCount(); ++r) {
        const QString link = table.Value(r, linkColumn);
        const QString picture = PictureFileName(link);
        const QString code = SmileCode(picture);
        // An empty Link becomes the picture ".gif", whose code is empty as well.
        if (!link.isEmpty() && !code.isEmpty()) {
            smiles.SetValue(code, SmileMarkup(picture));
        }
    }
    return smiles;
}

QStringList CollectionGroups(const TCollectionTable& table, const QString& language) {
    QStringList groups;
    if (table.RecordCount() == 0) {
        return groups;
    }
    const qsizetype column = table.Column(GroupColumn(language));
    // The smiles of each group so far, by its case-folded name: looking each
    // record's group up in the list would take time quadratic in the number
    // of groups.
    QHash<QString, qsizetype> smiles;
    for (qsizetype r = 0; r < table.RecordCount(); ++r) {
        const QString group = table.Value(r, column);
        // A name not met before is inserted with a count of 0, which marks its first record.
        qsizetype& count = smiles[group.toCaseFolded()];
        if (count == 0) {
            groups.append(group);
        }
        // The count rises before the test, so the 1000th smile passes and the 1001st raises.
        if (++count > kMaxGroupSmiles) {
            RaiseCannotOpenFile(table.Path(),
                                QStringLiteral("A group of the table has more than %1 smiles; the "
                                               "panel shows at most %1 in a group.")
                                    .arg(kMaxGroupSmiles));
        }
    }
    // Tested after the loop, so that the message can give the full number of groups.
    if (groups.size() > kMaxGroups) {
        RaiseCannotOpenFile(table.Path(),
                            QStringLiteral("The table has %1 groups; the panel shows at most %2.")
                                .arg(groups.size())
                                .arg(kMaxGroups));
    }
    return groups;
}

QString SmilesPage(const TCollectionTable& table, const QString& collection, const QString& group,
                   const QString& language) {
    QString page = kPageHead;
    if (table.RecordCount() > 0) {
        const qsizetype groupColumn = table.Column(GroupColumn(language));
        const QString escapedCollection = collection.toHtmlEscaped();
        // Asked for at the first smile of the group, as the rows need them.
        qsizetype linkColumn = -1;
        qsizetype nameColumn = -1;
        for (qsizetype r = 0; r < table.RecordCount(); ++r) {
            // Ignores letter case as CollectionGroups does, or records spelled unlike the caption
            // would be missing from the page.
            if (table.Value(r, groupColumn).compare(group, Qt::CaseInsensitive) != 0) {
                continue;
            }
            if (linkColumn < 0) {
                linkColumn = table.Column(kLinkColumn);
                nameColumn = table.Column(NameColumn(language));
            }
            // One arg call with three texts fills the places in a single pass, so a "%1" inside a
            // smile's name stays as it is.
            page += kRowTemplate.arg(escapedCollection,
                                     PictureFileName(table.Value(r, linkColumn)).toHtmlEscaped(),
                                     table.Value(r, nameColumn).toHtmlEscaped());
        }
    }
    return page + kPageEnd;
}

QString EmptySmilesPage() {
    return kPageHead + kPageEnd;
}

QString ImageTagFor(const TCollectionTable& table, const QString& pictureFile) {
    // Every Link contains the empty name: it would pick the first record.
    if (pictureFile.isEmpty() || table.RecordCount() == 0) {
        return {};
    }
    const qsizetype linkColumn = table.Column(kLinkColumn);
    for (qsizetype r = 0; r < table.RecordCount(); ++r) {
        const QString link = table.Value(r, linkColumn);
        if (link.contains(pictureFile, Qt::CaseSensitive)) {
            return QStringLiteral("[img]") + link + QStringLiteral("[/img]");
        }
    }
    // EOnImageClick inserts nothing on an empty tag.
    return {};
}
