/*
 * Checks what the data module has ready once it is constructed: settings file name, tag catalogue,
 * list of smile collections and smile map. Each test lays out a temporary program folder first and
 * then creates the module, because that is when the folder is read. Missing files must leave empty
 * lists and no reported error.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "editor/Dm_Main.h"
#include "tests/support/TestSupport.h"

TEST(DmMainCreation, NamesTheSettingsFileLoadsTheCatalogueAndListsCollections) {
    ErrorRecorder recorder;
    TempProgramFolder folder;
    folder.Write(QStringLiteral("tags/Korvane.ini"), "[ACTIONS]\nact_Fmt_Bold=b\n");
    folder.MakeFolder(QStringLiteral("smiles/Forum"));
    // Neither the hidden folder nor the csv file beside the collections may appear in the list,
    // which names visible folders only.
    folder.MakeFolder(QStringLiteral("smiles/.svn"));
    folder.Write(QStringLiteral("smiles/Forum.csv"), "x");

    TDmMain dm;
    EXPECT_EQ(DmMain(), &dm);
    EXPECT_EQ(dm.PropStorMan().FileName(), folder.File(QStringLiteral("quillora.ini")));
    EXPECT_EQ(dm.str_Tags().TagForCommand(QStringLiteral("act_Fmt_Bold")), QStringLiteral("b"));
    EXPECT_EQ(dm.str_Collections(), QStringList{QStringLiteral("Forum")});
    EXPECT_TRUE(dm.str_Smiles().IsEmpty());
    EXPECT_TRUE(recorder.Errors().isEmpty());
}

TEST(DmMainCreation, MissingCatalogueAndSmilesFolderGiveEmptyListsSilently) {
    ErrorRecorder recorder;
    TempProgramFolder folder;
    TDmMain dm;
    EXPECT_TRUE(dm.str_Tags().Actions().IsEmpty());
    EXPECT_TRUE(dm.str_Collections().isEmpty());
    EXPECT_TRUE(recorder.Errors().isEmpty());
}

// The forum's own collection is read once at creation into the smile map; a
// table that cannot be read leaves the map empty and the start quiet.
TEST(DmMainCreation, TheSmileMapHoldsTheForumsCollectionFromTheStart) {
    ErrorRecorder recorder;
    TempProgramFolder folder;
    folder.MakeFolder(QStringLiteral("smiles/Korvane"));
    folder.Write(QStringLiteral("smiles/Korvane.csv"),
                 "Group.English;Name.English;Link\r\nFaces;Wink;wink\r\nFaces;Cat;cat\r\n");
    {
        TDmMain dm;
        // Code and picture name both come from the Link column, so the row "Faces;Wink;wink"
        // becomes wink=[img]wink.gif[/img]. The lines keep the order of the table.
        EXPECT_EQ(dm.str_Smiles().Lines(), QStringList({QStringLiteral("wink=[img]wink.gif[/img]"),
                                                        QStringLiteral("cat=[img]cat.gif[/img]")}));
    }
    QFile::remove(folder.File(QStringLiteral("smiles/Korvane.csv")));
    {
        // A second module is needed because the table is read at creation.
        TDmMain dm;
        EXPECT_TRUE(dm.str_Smiles().IsEmpty());
    }
    EXPECT_TRUE(recorder.Errors().isEmpty()) << recorder.Errors().join(u'\n').toStdString();
}

// The picture last clicked for a code is the one the preview shows, whatever
// the letter case of the code.
TEST(DmMainSmileMap, SettingACodeAgainReplacesItsMarkup) {
    ErrorRecorder recorder;
    TempProgramFolder folder(true);
    TDmMain dm;
    dm.SetSmile(QStringLiteral("smile"), QStringLiteral("[img]smile.gif[/img]"));
    dm.SetSmile(QStringLiteral("Smile"), QStringLiteral("[img]smile.png[/img]"));

    EXPECT_EQ(dm.str_Smiles().Value(QStringLiteral("SMILE")),
              QStringLiteral("[img]smile.png[/img]"));
    // The filter catches the old and the new picture alike, so a single hit proves that the entry
    // was replaced and not added. It keeps the first spelling of the code, "smile", with the later
    // markup.
    EXPECT_EQ(dm.str_Smiles().Lines().filter(QStringLiteral("smile.")),
              QStringList{QStringLiteral("smile=[img]smile.png[/img]")});
    const QString document = dm.BuildPreview(QStringLiteral(":smile:"));
    EXPECT_TRUE(document.contains(QStringLiteral("<img src=\"smile.png\"")))
        << document.toStdString();
    EXPECT_FALSE(document.contains(QStringLiteral("smile.gif"))) << document.toStdString();
    EXPECT_TRUE(recorder.Errors().isEmpty());
}
