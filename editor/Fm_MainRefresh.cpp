// The way from a change of the text to what it causes: the auto-save of the
// message and the preview's refresh, and how their failures are shown.
#include <QTimer>

#include "app/AppError.h"
#include "editor/Dm_Main.h"
#include "editor/Fm_Main.h"
#include "editor/MessageBuffer.h"
#include "editor/MessageKeeper.h"
#include "editor/StatusBar.h"
#include "markup/Frm_Html.h"
#include "markup/PreviewRefresh.h"
#include "ui_Fm_Main.h"

void TFmMain::EOnChange() {
    // The text is read once for both steps.
    const QString text = ui_->memo_Main->Text();
    if (ui_->mnu_Opt_AutoSave->isChecked()) {
        message_->AutoSave(text);
    }
    previewRefresh_->Refresh(text, dm_.PreviewBuilder());
}

const QString& TFmMain::PreviewDocument() const {
    return FrmPreview_->Document();
}

void TFmMain::ShowPreviewState() {
    const TRepeatedFailure& failure = previewRefresh_->Failure();
    status_->ShowPreviewState(failure.Failing(), failure.LastError());
}

void TFmMain::ReportAfterThisEvent(const QString& text) {
    // Queued on the window: a report still pending when the window goes is
    // dropped with it.
    QTimer::singleShot(0, this, [text] { ReportError(text); });
}
