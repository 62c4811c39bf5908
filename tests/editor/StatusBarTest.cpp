#include <QLabel>

#include "app/Translator.h"
#include "editor/StatusBar.h"
#include "tests/editor/MainWindowFixture.h"

namespace {

using StatusBar = MainWindowFixture;

}  // namespace

// Where the caret is, how long the message is as the forum counts it, the
// editor's zoom and whether the message is being kept, each at a glance.
TEST_F(StatusBar, FollowsTheCaretTheLengthTheZoomAndTheAutoSave) {
    TStatusBar& status = fm_->Status();
    QTest::keyClicks(Memo(), QStringLiteral("ab"));
    QTest::keyClick(Memo(), Qt::Key_Return);
    QTest::keyClicks(Memo(), QStringLiteral("cde"));
    EXPECT_EQ(status.PositionLabel()->text(), QStringLiteral("Ln 2, Col 4"));
    EXPECT_EQ(status.LengthLabel()->text(), QStringLiteral("7 characters"));
    QTest::keyClick(Memo(), Qt::Key_Home);
    EXPECT_EQ(status.PositionLabel()->text(), QStringLiteral("Ln 2, Col 1"));
    QTest::keyClick(Memo(), Qt::Key_Backspace);
    EXPECT_EQ(status.LengthLabel()->text(), QStringLiteral("5 characters"));
    EXPECT_EQ(status.PositionLabel()->text(), QStringLiteral("Ln 1, Col 3"));

    EXPECT_EQ(status.ZoomLabel()->text(), QStringLiteral("Zoom 100%"));
    dm_->Action(TActionId::ViewZoomIn)->trigger();
    EXPECT_EQ(status.ZoomLabel()->text(), QStringLiteral("Zoom %1%").arg(fm_->EditorZoom()));
    EXPECT_GT(fm_->EditorZoom(), 100);

    EXPECT_EQ(status.AutoSaveStateLabel()->text(), QStringLiteral("AutoSave on"));
    Item("mnu_Opt_AutoSave")->trigger();
    EXPECT_EQ(status.AutoSaveStateLabel()->text(), QStringLiteral("AutoSave off"));

    // The texts follow the interface language.
    dm_->Translator().SwitchTo(1031);
    EXPECT_EQ(status.PositionLabel()->text(), QStringLiteral("Z. 1, Sp. 3"));
    EXPECT_EQ(status.LengthLabel()->text(), QStringLiteral("5 Zeichen"));
}
