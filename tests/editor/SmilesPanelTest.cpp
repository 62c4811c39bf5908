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
    TFrmSmiles* Frame() const { return qobject_cast<TFrmSmiles*>(fm_->SmilesFrame()); }

    void Choose(const QString& collection) const {
        QComboBox* list = Frame()->cmb_Collection;
        list->setCurrentIndex(list->findText(collection));
    }

    // The picture the preview shows for an image source.
    QSize PreviewPicture(const QString& source) const {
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
    Memo()->SetSelStart(4);
    Memo()->SetSelLength(5);
    Item("vis_Smiles")->trigger();
    Choose(QStringLiteral("Korvane"));

    ASSERT_TRUE(
        ClickImage(Frame()->FrmHtml->html_Viewer, QStringLiteral("smiles\\Korvane\\wink.gif")));
    EXPECT_EQ(Memo()->Text(), QStringLiteral("say :wink: there"));
    EXPECT_EQ(Memo()->SelStart(), 10);
    EXPECT_EQ(dm_->str_Smiles().Lines(), QStringList({QStringLiteral("wink=[img]wink.gif[/img]")}));
    EXPECT_TRUE(fm_->PreviewDocument().contains(QStringLiteral("<img src=\"wink.gif\"")));
    EXPECT_EQ(PreviewPicture(QStringLiteral("wink.gif")), QSize(20, 20));

    ASSERT_TRUE(
        ClickImage(Frame()->FrmHtml->html_Viewer, QStringLiteral("smiles\\Korvane\\wink.gif")));
    EXPECT_EQ(Memo()->Text(), QStringLiteral("say :wink::wink: there"));
    EXPECT_EQ(dm_->str_Smiles().Count(), 1);
    EXPECT_TRUE(recorder_.Errors().isEmpty()) << recorder_.Errors().join(u'\n').toStdString();
}

TEST_F(SmilesPanel, AnotherCollectionsSmileInsertsItsAddressWhichThePreviewShowsFromTheFolder) {
    Memo()->SetText(QString());
    Item("vis_Smiles")->trigger();
    ASSERT_TRUE(
        ClickImage(Frame()->FrmHtml->html_Viewer, QStringLiteral("smiles\\Extra\\pizza.gif")));
    const QString address = QStringLiteral("http://img.korvane.example/extra/pizza.gif");
    EXPECT_EQ(Memo()->Text(), QStringLiteral("[img]%1[/img]").arg(address));
    EXPECT_TRUE(dm_->str_Smiles().IsEmpty());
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
    Panel()->close();
    Item("vis_Smiles")->trigger();
    EXPECT_NE(Frame(), nullptr);
}
