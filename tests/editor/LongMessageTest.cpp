#include <QFile>

#include "editor/NoticeBar.h"
#include "markup/PreviewDocument.h"
#include "markup/PreviewRefresh.h"
#include "tests/editor/MainWindowFixture.h"

namespace {

// A message just long enough for the preview to be built in the background,
// ending in marker.
QString LongMessage(const QString& marker) {
    const QString line = QStringLiteral("a line of the long message, [b]bold[/b] here\n");
    QString text;
    text.reserve(TPreviewRefresh::kBackgroundFrom + line.size() + marker.size());
    while (text.size() < TPreviewRefresh::kBackgroundFrom) {
        text += line;
    }
    return text + marker;
}

class LongMessageWindow : public MainWindowFixture {};

}  // namespace

TEST_F(LongMessageWindow, EveryChangeIsStillSavedAndPreviewed) {
    const QString text = LongMessage(QStringLiteral("firstend"));
    Memo()->SetText(text);
    Memo()->moveCursor(QTextCursor::End);
    QTest::keyClicks(Memo(), QStringLiteral("zq"));
    const QString typed = Memo()->Text();
    ASSERT_TRUE(typed.endsWith(QStringLiteral("firstendzq")));
    EXPECT_EVENTUALLY(fm_->PreviewDocument().contains(QStringLiteral("firstendzq")));
    EXPECT_EVENTUALLY(AutoSaved() == Utf16File(typed));
    EXPECT_FALSE(fm_->PreviewRefresh().Failure().Failing());
    EXPECT_TRUE(recorder_.Errors().isEmpty());
}

// A document built for an older text never replaces that of a newer one,
// whichever is ready first.
TEST_F(LongMessageWindow, AStaleDocumentIsNeverShown) {
    Memo()->SetText(LongMessage(QStringLiteral("olderend")));
    Memo()->SetText(QStringLiteral("short and newer"));  // built at once
    fm_->PreviewRefresh().FlushPreview();
    EXPECT_TRUE(fm_->PreviewDocument().contains(QStringLiteral("short and newer")));
    EXPECT_FALSE(fm_->PreviewDocument().contains(QStringLiteral("olderend")));

    Memo()->SetText(LongMessage(QStringLiteral("secondend")));
    Memo()->SetText(LongMessage(QStringLiteral("thirdend")));
    fm_->PreviewRefresh().FlushPreview();
    EXPECT_TRUE(fm_->PreviewDocument().contains(QStringLiteral("thirdend")));
    EXPECT_TRUE(recorder_.Errors().isEmpty());
}

// A build that fails in the background is shown as one at once is: above the
// editor and in the preview, without a box.
TEST_F(LongMessageWindow, ABackgroundBuildThatFailsShowsTheNotice) {
    ASSERT_TRUE(QFile::remove(folder_.File(kPreviewTemplateFile)));
    Memo()->SetText(LongMessage(QStringLiteral("end")));
    fm_->PreviewRefresh().FlushPreview();
    EXPECT_TRUE(fm_->PreviewRefresh().Failure().Failing());
    EXPECT_TRUE(fm_->PreviewDocument().contains(QStringLiteral("The preview cannot be shown.")));
    EXPECT_EVENTUALLY(fm_->NoticeBar()->isVisible());
    EXPECT_TRUE(recorder_.Errors().isEmpty());
}
