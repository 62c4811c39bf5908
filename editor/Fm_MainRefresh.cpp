// The way from a change of the text to what it causes: the auto-save of the
// message and the preview's refresh, and how their failures are shown.
#include <algorithm>

#include <QTextCursor>
#include <QTextDocument>

#include "editor/Dm_Main.h"
#include "editor/Fm_Main.h"
#include "editor/MessageBuffer.h"
#include "editor/MessageKeeper.h"
#include "editor/MessageLength.h"
#include "editor/NoticeBar.h"
#include "editor/StatusBar.h"
#include "markup/Frm_Html.h"
#include "markup/PreviewRefresh.h"
#include "ui_Fm_Main.h"

void TFmMain::EOnChange() {
    // The text is read once for every step.
    const QString text = ui_->memo_Main->Text();
    if (ui_->mnu_Opt_AutoSave->isChecked()) {
        message_->AutoSave(text);
    }
    // Where the caret stands after the change is where the edit landed.
    const QTextCursor caret = ui_->memo_Main->textCursor();
    const int characters = std::max(1, ui_->memo_Main->document()->characterCount() - 1);
    previewRefresh_->Refresh(text, dm_.PreviewBuilder(), double(caret.position()) / characters);
    status_->ShowLength(ForumLength(text));
}

// The caret's place as the status bar shows it: lines and columns from 1.
void TFmMain::ShowCaretPosition() {
    const QTextCursor caret = ui_->memo_Main->textCursor();
    status_->ShowPosition(caret.blockNumber() + 1, caret.positionInBlock() + 1);
}

const QString& TFmMain::PreviewDocument() const {
    return FrmPreview_->Document();
}

void TFmMain::ShowPreviewState() {
    const TRepeatedFailure& failure = previewRefresh_->Failure();
    status_->ShowPreviewState(failure.Failing(), failure.LastError());
    notices_->SetFailure(TNoticeBar::TTopic::Preview,
                         failure.Failing() ? failure.LastError() : QString());
}

// The auto-save's failure shows while AutoSave is on, until a write succeeds.
void TFmMain::ShowAutoSaveState() {
    const TAutoSaver& saver = message_->AutoSaver();
    const bool on = ui_->mnu_Opt_AutoSave->isChecked();
    const bool failing = on && saver.Failing();
    status_->ShowAutoSaveState(on, failing, saver.LastError());
    notices_->SetFailure(TNoticeBar::TTopic::AutoSave, failing ? saver.LastError() : QString());
}
