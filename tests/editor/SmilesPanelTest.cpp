/*
 * Drives the dock panel that offers smiles by collection, and checks what a click does to the
 * message, the table of smile codes and the preview. A test triggers the vis_Smiles item, which
 * shows the panel and makes its frame, then clicks a picture and reads back the memo and the
 * preview document. The frame exists only while the panel is shown, so the tests look it up
 * afresh. The last two tests delete a collection's table to follow a failed showing and the retry
 * after it.
 */
#include <QComboBox>
#include <QDockWidget>
#include <QFile>
#include <QPixmap>
#include <QTextDocument>

#include "markup/Frm_Html.h"
#include "smiles/Frm_Smiles.h"
#include "tests/editor/MainWindowFixture.h"

namespace {

// The Smiles panel in the main window, over the shipped collections.
class SmilesPanel : public MainWindowFixture {
protected:
    QDockWidget* Panel() const { return Find<QDockWidget>("pnl_Smiles"); }
    // qobject_cast passes null through, so this is null while there is no frame; Choose() and the
    // clicks need the panel shown first.
    TFrmSmiles* Frame() const { return qobject_cast<TFrmSmiles*>(fm_->SmilesFrame()); }

    void Choose(const QString& collection) const {
        QComboBox* list = Frame()->cmb_Collection;
        // findText gives -1 for a name that is not listed, and that leaves the box with nothing
        // chosen instead of failing here.
        list->setCurrentIndex(list->findText(collection));
    }

    // The picture the preview shows for an image source.
    QSize PreviewPicture(const QString& source) const {
        // A resource that is absent or holds no pixmap comes out as a null QPixmap of size 0 by 0,
        // so a match with 20 by 20 also proves a picture was found.
        return fm_->FrmPreview()
            ->html_Viewer->document()
            ->resource(QTextDocument::ImageResource, QUrl(source))
            .value<QPixmap>()
            .size();
    }
};

}  // namespace

TEST_F(SmilesPanel, ShowingThePanelMakesTheFrameAndHidingItDiscardsIt) {
    Item("vis_Smiles")->trigger();
    ASSERT_NE(Frame(), nullptr);
    EXPECT_EQ(Panel()->widget(), Frame());
    EXPECT_EQ(Frame()->cmb_Collection->currentText(), QStringLiteral("Extra"));
    // Moving off the first collection gives the check after reopening its force: a frame kept
    // alive would still say Korvane.
    Choose(QStringLiteral("Korvane"));

    Panel()->close();
    EXPECT_EQ(fm_->SmilesFrame(), nullptr);
    // A fresh frame starts again with the first collection.
    Item("vis_Smiles")->trigger();
    ASSERT_NE(Frame(), nullptr);
    EXPECT_EQ(Frame()->cmb_Collection->currentText(), QStringLiteral("Extra"));
    EXPECT_TRUE(recorder_.Errors().isEmpty()) << recorder_.Errors().join(u'\n').toStdString();
}

TEST_F(SmilesPanel, AForumSmileReplacesTheSelectionByItsCodeAndThePreviewShowsIt) {
    Memo()->SetText(QStringLiteral("say hello there"));
    // Positions 4 to 8 hold "hello". The six characters of ":wink:" replace them, so the caret
    // ends at 4 + 6 = 10.
    Memo()->SetSelStart(4);
    Memo()->SetSelLength(5);
    Item("vis_Smiles")->trigger();
    Choose(QStringLiteral("Korvane"));

    ASSERT_TRUE(
        ClickImage(Frame()->FrmHtml->html_Viewer, QStringLiteral("smiles\\Korvane\\wink.gif")));
    EXPECT_EQ(Memo()->Text(), QStringLiteral("say :wink: there"));
    EXPECT_EQ(Memo()->SelStart(), 10);
    EXPECT_EQ(dm_->str_Smiles().Value(QStringLiteral("wink")),
              QStringLiteral("[img]wink.gif[/img]"));
    EXPECT_TRUE(fm_->PreviewDocument().contains(QStringLiteral("<img src=\"wink.gif\"")));
    EXPECT_EQ(PreviewPicture(QStringLiteral("wink.gif")), QSize(20, 20));

    // The second click finds no selection, so the code goes in at the caret. The count taken here
    // shows that a code already in the table is not added twice.
    const qsizetype known = dm_->str_Smiles().Count();
    ASSERT_TRUE(
        ClickImage(Frame()->FrmHtml->html_Viewer, QStringLiteral("smiles\\Korvane\\wink.gif")));
    EXPECT_EQ(Memo()->Text(), QStringLiteral("say :wink::wink: there"));
    EXPECT_EQ(dm_->str_Smiles().Count(), known);
    EXPECT_EQ(dm_->str_Smiles().Lines().filter(QStringLiteral("wink")),
              QStringList({QStringLiteral("wink=[img]wink.gif[/img]")}));
    EXPECT_TRUE(recorder_.Errors().isEmpty()) << recorder_.Errors().join(u'\n').toStdString();
}

// The forum shows each code of its own collection as the smile's picture, so
// the preview does from the start: typed by hand, in any letter case, and in
// the message the next start restores, with the panel never opened.
TEST_F(SmilesPanel, ForumSmileCodesPreviewAsPicturesWithoutThePanel) {
    Memo()->SetText(QStringLiteral(":Wink: :COOL: :nosuchsmile:"));
    const QString& document = fm_->PreviewDocument();
    EXPECT_TRUE(
        document.contains(QStringLiteral("<img src=\"wink.gif\" border=0> "
                                         "<img src=\"cool.gif\" border=0> :nosuchsmile:")))
        << document.toStdString();
    EXPECT_EQ(PreviewPicture(QStringLiteral("cool.gif")), QSize(20, 20));
    EXPECT_EQ(fm_->SmilesFrame(), nullptr);

    // Both objects are gone before the file is written, so nothing they might save on the way out
    // can replace it. Start() comes last because it restores that file.
    fm_.reset();
    dm_.reset();
    folder_.Write(QStringLiteral("message.txt"), Utf16File(QStringLiteral("back :sad:")));
    Start();
    EXPECT_TRUE(fm_->PreviewDocument().contains(QStringLiteral("back <img src=\"sad.gif\"")))
        << fm_->PreviewDocument().toStdString();
    EXPECT_TRUE(recorder_.Errors().isEmpty()) << recorder_.Errors().join(u'\n').toStdString();
}

TEST_F(SmilesPanel, AnotherCollectionsSmileInsertsItsAddressWhichThePreviewShowsFromTheFolder) {
    Memo()->SetText(QString());
    // Kept to compare whole after the click: a smile inserted by its address must leave the table
    // of codes as it was.
    const QStringList smiles = dm_->str_Smiles().Lines();
    Item("vis_Smiles")->trigger();
    ASSERT_TRUE(
        ClickImage(Frame()->FrmHtml->html_Viewer, QStringLiteral("smiles\\Extra\\pizza.gif")));
    const QString address = QStringLiteral("http://img.korvane.example/extra/pizza.gif");
    EXPECT_EQ(Memo()->Text(), QStringLiteral("[img]%1[/img]").arg(address));
    EXPECT_EQ(dm_->str_Smiles().Lines(), smiles);
    EXPECT_EQ(PreviewPicture(address), QSize(20, 20));
}

TEST_F(SmilesPanel, ATableThatCannotBeReadLeavesThePanelEmptyUntilItIsShownAgain) {
    const QString table = folder_.File(QStringLiteral("smiles/Extra.csv"));
    const QByteArray bytes = folder_.Read(QStringLiteral("smiles/Extra.csv"));
    QFile::remove(table);
    Item("vis_Smiles")->trigger();
    EXPECT_TRUE(Panel()->isVisible());
    EXPECT_EQ(fm_->SmilesFrame(), nullptr);
    EXPECT_EQ(
        recorder_.Errors(),
        QStringList(
            {QStringLiteral("Cannot open file \"%1\". No such file or directory").arg(table)}));

    folder_.Write(QStringLiteral("smiles/Extra.csv"), bytes);
    // The panel is still visible after the failure, so it is closed first; triggering the item now
    // would hide it instead of trying again.
    Panel()->close();
    Item("vis_Smiles")->trigger();
    EXPECT_NE(Frame(), nullptr);
}

// A panel shown without the item (as the restored layout shows it at start)
// whose frame fails to start stays shown and empty; the item shows that, and
// each click toggles the panel, every showing trying again.
TEST_F(SmilesPanel, AfterAFailedStartTheItemFollowsThePanelAndTheNextShowingRetries) {
    const QByteArray bytes = folder_.Read(QStringLiteral("smiles/Extra.csv"));
    QFile::remove(folder_.File(QStringLiteral("smiles/Extra.csv")));
    QAction* item = Item("vis_Smiles");
    // show() goes past the item, so its checked state below can only come from following the
    // panel.
    Panel()->show();
    ASSERT_EQ(recorder_.Errors().size(), 1);
    EXPECT_EQ(fm_->SmilesFrame(), nullptr);
    EXPECT_TRUE(Panel()->isVisible());
    EXPECT_TRUE(item->isChecked());

    folder_.Write(QStringLiteral("smiles/Extra.csv"), bytes);
    item->trigger();
    EXPECT_FALSE(Panel()->isVisible());
    EXPECT_FALSE(item->isChecked());
    item->trigger();
    EXPECT_TRUE(Panel()->isVisible());
    EXPECT_TRUE(item->isChecked());
    EXPECT_NE(Frame(), nullptr);
    EXPECT_EQ(recorder_.Errors().size(), 1);
}
