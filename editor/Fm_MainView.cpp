/*
 * Connects the find bar and the two zoom levels to the commands, the mouse wheel and the settings.
 * Commands arrive at EOnExecute, which picks the view by keyboard focus, while the wheel acts on
 * the view it turns over. Both end in SetEditorZoom or SetPreviewZoom, which record the level and
 * show it; saving reads the recorded levels, and loading goes through the same two setters.
 */
#include <QAction>
#include <QApplication>
#include <QMenu>

#include "app/AppError.h"
#include "app/Fonts.h"
#include "app/PropStorMan.h"
#include "editor/ActionTable.h"
#include "editor/Dm_Main.h"
#include "editor/Fm_Main.h"
#include "editor/Frm_Find.h"
#include "editor/StatusBar.h"
#include "editor/WheelZoom.h"
#include "editor/ZoomLevels.h"
#include "markup/Frm_Html.h"
#include "ui_Fm_Main.h"

// The main window's find bar and zoom: the commands that drive them, the
// wheel over the editor and the preview, and the find options and the two
// zoom levels that last between runs.

namespace {

// Loading and saving share these names. Renaming one leaves the stored value unfound, and the
// setting falls back to its first-run value.
const QString kZoomSection = QStringLiteral("Zoom");
const QString kEditorZoomKey = QStringLiteral("Editor");
const QString kPreviewZoomKey = QStringLiteral("Preview");
const QString kFindSection = QStringLiteral("Find");
const QString kMatchCaseKey = QStringLiteral("MatchCase");
const QString kWholeWordsKey = QStringLiteral("WholeWords");
const QString kWrapAroundKey = QStringLiteral("WrapAround");

}  // namespace

TFrmFind* TFmMain::FindBar() const {
    return ui_->pnl_Find;
}

void TFmMain::SetUpFindAndZoom() {
    Ui::TFmMain& f = *ui_;
    f.pnl_Find->SetEditor(f.memo_Main);
    TFrmFind* bar = f.pnl_Find;
    dm_.Translator().Register(bar, TFrmFind::Texts(),
                              [bar](const TTextLookup& lookup) { bar->ApplyTexts(lookup); });
    for (const TActionRow& row : ActionTable()) {
        // Rows of other kinds are not connected here.
        if (row.kind == TActionKind::WindowCommand) {
            QAction* action = dm_.Action(row.id);
            connect(action, &QAction::triggered, this,
                    GuardedSlot([this, action](auto&&...) { EOnExecute(action); }));
        }
    }
    // The viewport is watched because a scrolling view receives its wheel events there. The level
    // is read when the wheel turns, so steps add to the current zoom.
    new TWheelZoom(f.memo_Main->viewport(),
                   [this](int steps) { SetEditorZoom(ZoomBySteps(editorZoom_, steps)); });
    new TWheelZoom(FrmPreview_->html_Viewer->viewport(),
                   [this](int steps) { SetPreviewZoom(ZoomBySteps(previewZoom_, steps)); });
}

void TFmMain::EOnExecute(QAction* sender) {
    const TActionRow* row = FindActionRow(sender->objectName());
    if (row == nullptr) {
        return;
    }
    TFrmFind* bar = ui_->pnl_Find;
    // Anything but focus inside the preview counts as the editor, the find bar included.
    const bool preview = PreviewHasFocus();
    const int zoom = preview ? previewZoom_ : editorZoom_;
    // Starts equal to the current level, so the find commands change no zoom below.
    int newZoom = zoom;
    switch (row->id) {
        case TActionId::EditFind:
            bar->Open(false);
            break;
        case TActionId::EditReplace:
            bar->Open(true);
            break;
        case TActionId::EditFindNext:
            bar->FindNext();
            break;
        case TActionId::EditFindPrev:
            bar->FindPrevious();
            break;
        case TActionId::ViewZoomIn:
            newZoom = ZoomBySteps(zoom, 1);
            break;
        case TActionId::ViewZoomOut:
            newZoom = ZoomBySteps(zoom, -1);
            break;
        case TActionId::ViewZoomReset:
            newZoom = kNormalZoom;
            break;
        default:
            break;
    }
    if (newZoom != zoom) {
        preview ? SetPreviewZoom(newZoom) : SetEditorZoom(newZoom);
    }
}

bool TFmMain::PreviewHasFocus() const {
    const QWidget* focus = QApplication::focusWidget();
    // No focus widget, as when another application is active, means false.
    return focus != nullptr && FrmPreview_->isAncestorOf(focus);
}

void TFmMain::SetEditorZoom(int percent) {
    editorZoom_ = percent;
    // Scaled from the base font, not the one now shown, so levels do not compound: with a 10 point
    // base, 150 gives 15 and a following 120 gives 12, not 18.
    QFont font = EditorFont();
    // Qt reports a pixel size of -1 for a font set in points. Pixel sizes are whole and must be
    // above zero, hence the rounding and the minimum of 1; 13 pixels at 110 percent give 14.
    if (font.pixelSize() > 0) {
        font.setPixelSize(qMax(1, qRound(font.pixelSize() * percent / 100.0)));
    } else {
        font.setPointSizeF(font.pointSizeF() * percent / 100.0);
    }
    ui_->memo_Main->setFont(font);
    // The status bar shows the editor's level only; SetPreviewZoom leaves it alone.
    status_->ShowZoom(percent);
}

void TFmMain::SetPreviewZoom(int percent) {
    previewZoom_ = percent;
    FrmPreview_->SetZoom(percent);
}

// A value missing from the file is the first run's, so that the defaults
// file of a version without these brings them back too.
void TFmMain::FindAndZoomLoad(const TIniFile& ini) {
    SetEditorZoom(ZoomFromText(ini.Value(kZoomSection, kEditorZoomKey)));
    SetPreviewZoom(ZoomFromText(ini.Value(kZoomSection, kPreviewZoomKey)));
    // A default-made set of choices supplies the fallbacks, so the first-run values are defined in
    // one place.
    const TFindChoices first;
    const auto read = [&ini](const QString& key, bool fallback) {
        return TPropStorMan::ToBool(ini.Value(kFindSection, key), fallback);
    };
    ui_->pnl_Find->SetChoices({read(kMatchCaseKey, first.matchCase),
                               read(kWholeWordsKey, first.wholeWords),
                               read(kWrapAroundKey, first.wrapAround)});
}

void TFmMain::FindAndZoomSave(TIniFile& ini) const {
    ini.SetValue(kZoomSection, kEditorZoomKey, QString::number(editorZoom_));
    ini.SetValue(kZoomSection, kPreviewZoomKey, QString::number(previewZoom_));
    // The bar itself holds the current choices; the window keeps no copy.
    const TFindChoices choices = ui_->pnl_Find->Choices();
    ini.SetValue(kFindSection, kMatchCaseKey, TPropStorMan::FromBool(choices.matchCase));
    ini.SetValue(kFindSection, kWholeWordsKey, TPropStorMan::FromBool(choices.wholeWords));
    ini.SetValue(kFindSection, kWrapAroundKey, TPropStorMan::FromBool(choices.wrapAround));
}
