/*
 * Checks the smile collections in the source data folder against what the panel, the preview and
 * the forum need from them. Each table is opened and read in three languages, and its Links are
 * turned into picture names whose files are then loaded and examined. One set of picture names
 * spans both collections, so a name used twice fails even across folders. Two pictures in the
 * cache folder must pass the same examination.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QSet>

#include "app/Addresses.h"
#include "app/U_Cmn_Files.h"
#include "smiles/CollectionTable.h"
#include "smiles/SmileCollection.h"
#include "tests/support/TestSupport.h"

namespace {

const QStringList kLanguages = {QStringLiteral("English"), QStringLiteral("Deutsch"),
                                QStringLiteral("Russian")};

// A small picture on a transparent background, as the page and the preview
// show smiles.
void ExpectSmilePicture(const QString& path) {
    const QImage picture(path);
    // A picture that cannot be loaded ends this helper only, and the caller goes on to the next
    // one.
    ASSERT_FALSE(picture.isNull()) << path.toStdString();
    EXPECT_EQ(QFileInfo(path).suffix(), QStringLiteral("gif"));
    EXPECT_EQ(picture.size(), QSize(20, 20)) << path.toStdString();
    // Both flags must end up set: a fully opaque picture has no transparent background, and a
    // fully transparent one shows nothing. Pixels with an alpha between 0 and 255 set neither.
    bool transparent = false;
    bool opaque = false;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            transparent = transparent || qAlpha(picture.pixel(x, y)) == 0;
            opaque = opaque || qAlpha(picture.pixel(x, y)) == 255;
        }
    }
    EXPECT_TRUE(transparent && opaque) << path.toStdString();
}

}  // namespace

TEST(ShippedCollections, EveryRecordNamesItsPictureInEveryLanguage) {
    const QString data = SourceDataFolder();
    QStringList collections;
    ListSubFolders(data + QStringLiteral("smiles/"), collections);
    // Sorting makes the comparison independent of the order in which the folders are listed.
    collections.sort();
    ASSERT_EQ(collections, QStringList({QStringLiteral("Extra"), QStringLiteral("Korvane")}));

    QSet<QString> pictures;  // the preview finds a picture by its file name alone
    for (const QString& collection : collections) {
        SCOPED_TRACE(collection.toStdString());
        TCollectionTable table;
        table.Open(CollectionTablePath(data, collection));
        EXPECT_TRUE(table.Path().endsWith(collection + QStringLiteral(".csv")));
        const qsizetype link = table.Column(kLinkColumn);
        for (const QString& language : kLanguages) {
            const qsizetype group = table.Column(GroupColumn(language));
            const qsizetype name = table.Column(NameColumn(language));
            EXPECT_GE(CollectionGroups(table, language).size(), 4);
            for (qsizetype r = 0; r < table.RecordCount(); ++r) {
                EXPECT_FALSE(table.Value(r, group).isEmpty()) << r;
                EXPECT_FALSE(table.Value(r, name).isEmpty()) << r;
            }
        }
        for (qsizetype r = 0; r < table.RecordCount(); ++r) {
            const QString picture = PictureFileName(table.Value(r, link));
            EXPECT_FALSE(pictures.contains(picture)) << picture.toStdString();
            pictures.insert(picture);
            ExpectSmilePicture(data + QStringLiteral("smiles/%1/%2").arg(collection, picture));
            if (collection == kForumCollection) {
                // Links here are bare words, to which .gif is added for the file name; a slash
                // would make it point into a subfolder.
                EXPECT_FALSE(table.Value(r, link).contains(u'/')) << r;
            } else {
                // A click inserts the address, and the preview shows it from the
                // local file named by its last segment.
                EXPECT_TRUE(table.Value(r, link).startsWith(TAddresses().ImageServerBase + u'/'))
                    << r;
                // The tag comes from the first Link that contains the file name. This therefore
                // also fails when an earlier address contains a later picture's name, as
                // bigcat.gif contains cat.gif.
                EXPECT_EQ(ImageTagFor(table, picture),
                          QStringLiteral("[img]%1[/img]").arg(table.Value(r, link)));
            }
        }
        EXPECT_GE(table.RecordCount(), collection == kForumCollection ? 30 : 20);
    }
    // The set holds the names of both collections by now, so either may supply these.
    for (const char* code : {"smile", "wink", "sad", "biggrin", "cool", "tongue", "cry", "angry"}) {
        EXPECT_TRUE(pictures.contains(QString::fromUtf8(code) + QStringLiteral(".gif"))) << code;
    }
}

TEST(ShippedCollections, TheCacheHoldsTheConvertersTwoSmilesInTheSameStyle) {
    for (const char* name : {"cache/smile.gif", "cache/sad.gif"}) {
        ExpectSmilePicture(SourceDataFolder() + QString::fromUtf8(name));
    }
}
