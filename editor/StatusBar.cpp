/*
 * Fills the status bar: a hint on the left that gives way when space is short, and permanent
 * labels for states and counts. Values and their translated texts arrive separately and in either
 * order, so both are stored and a label is redrawn when one of them changes. Hints and file
 * notices share one label, and notice_ says which notice, if any, it shows.
 */
#include "editor/StatusBar.h"

#include <QLabel>
#include <QPainter>
#include <QStatusBar>
#include <QStyle>

namespace {

// The hint label: the text is cut with an ellipsis at the end rather than
// widening the window.
class TElidedLabel : public QLabel {
public:
    explicit TElidedLabel(QWidget* parent) : QLabel(parent) {
        // Ignoring the width hint keeps a long text from setting a minimum width for the window.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect area = contentsRect();
        // Cut anew at each paint, so text() keeps the whole hint and a wider window shows more of
        // it.
        style()->drawItemText(
            &painter, area, Qt::AlignVCenter | Qt::AlignLeft, palette(), isEnabled(),
            fontMetrics().elidedText(text(), Qt::ElideRight, area.width()), foregroundRole());
    }
};

QLabel* StateLabel(QStatusBar* bar, const QString& name) {
    auto* label = new QLabel(bar);
    label->setObjectName(name);
    bar->addPermanentWidget(label);
    return label;
}

}  // namespace

TStatusBar::TStatusBar(QStatusBar* bar)
    : QObject(bar),
      lbl_AutoHint(new TElidedLabel(bar)),
      autoSaveState_(StateLabel(bar, QStringLiteral("lbl_AutoSaveState"))),
      previewState_(StateLabel(bar, QStringLiteral("lbl_PreviewState"))),
      position_(StateLabel(bar, QStringLiteral("lbl_Position"))),
      length_(StateLabel(bar, QStringLiteral("lbl_Length"))),
      zoom_(StateLabel(bar, QStringLiteral("lbl_Zoom"))) {
    // Show writes through these pointers, so they must be set before any state or text arrives.
    autoSave_.label = autoSaveState_;
    preview_.label = previewState_;
    lbl_AutoHint->setObjectName(QStringLiteral("lbl_AutoHint"));
    bar->addWidget(lbl_AutoHint, 1);
}

void TStatusBar::ShowHint(const QString& hint) {
    // Forgets the notice, or a later change of its text would write it over this hint.
    notice_ = nullptr;
    lbl_AutoHint->setText(hint);
    lbl_AutoHint->update();
}

void TStatusBar::ShowMissingTags(const QString& catalogueFile) {
    ShowNotice(missingTags_, catalogueFile);
}

void TStatusBar::ShowPreviousKept(const QString& keptAs) {
    ShowNotice(previousKept_, keptAs);
}

void TStatusBar::ShowNotice(TNotice& notice, const QString& file) {
    notice.file = file;
    // Points at one of the two notice members, so that a new text can be filled with the same file
    // name.
    notice_ = &notice;
    ShowNotice();
}

void TStatusBar::ShowNotice() {
    if (notice_ != nullptr) {
        lbl_AutoHint->setText(notice_->text.arg(notice_->file));
    }
}

void TStatusBar::ShowAutoSaveState(bool on, bool failing, const QString& error) {
    autoSaveOn_ = on;
    // A failure counts only while auto-save is on; with it off, the label gives the off text even
    // if failing is passed as true.
    autoSave_.failing = on && failing;
    autoSave_.error = error;
    ShowAutoSave();
}

// A failure says so; otherwise the label says whether the message is kept.
void TStatusBar::ShowAutoSave() {
    // Show blanks the label when nothing fails, so the on or off text has to be set after it.
    Show(autoSave_);
    if (!autoSave_.failing) {
        autoSaveState_->setText(autoSaveOn_ ? autoSaveOnText_ : autoSaveOffText_);
    }
}

// Until the window has given the texts, the counts wait for them.
void TStatusBar::ShowPosition(int line, int column) {
    line_ = line;
    column_ = column;
    if (!positionText_.isEmpty()) {
        // The line fills the lowest-numbered marker and the column the next: "%1:%2" with 3 and 14
        // gives "3:14".
        position_->setText(positionText_.arg(line_).arg(column_));
    }
}

void TStatusBar::ShowLength(qsizetype characters) {
    characters_ = characters;
    if (!lengthText_.isEmpty()) {
        length_->setText(lengthText_.arg(characters_));
    }
}

void TStatusBar::ShowZoom(int percent) {
    zoomPercent_ = percent;
    if (!zoomText_.isEmpty()) {
        zoom_->setText(zoomText_.arg(zoomPercent_));
    }
}

// Passes the stored values through again; a count whose text is still empty is skipped.
void TStatusBar::ShowCounts() {
    ShowPosition(line_, column_);
    ShowLength(characters_);
    ShowZoom(zoomPercent_);
}

void TStatusBar::SetPositionText(const QString& text) {
    positionText_ = text;
    ShowCounts();
}

void TStatusBar::SetLengthText(const QString& text) {
    lengthText_ = text;
    ShowCounts();
}

void TStatusBar::SetZoomText(const QString& text) {
    zoomText_ = text;
    ShowCounts();
}

void TStatusBar::SetAutoSaveOnText(const QString& text) {
    autoSaveOnText_ = text;
    ShowAutoSave();
}

void TStatusBar::SetAutoSaveOffText(const QString& text) {
    autoSaveOffText_ = text;
    ShowAutoSave();
}

void TStatusBar::ShowPreviewState(bool failing, const QString& error) {
    preview_.failing = failing;
    preview_.error = error;
    Show(preview_);
}

void TStatusBar::Show(const TFailureState& state) {
    state.label->setText(state.failing ? state.text : QString());
    state.label->setToolTip(state.failing ? state.error : QString());
}

void TStatusBar::SetAutoSaveFailedText(const QString& text) {
    autoSave_.text = text;
    // Show alone would leave the label empty when auto-save is not failing.
    ShowAutoSave();
}

void TStatusBar::SetPreviewFailedText(const QString& text) {
    preview_.text = text;
    Show(preview_);
}

void TStatusBar::SetMissingTagsText(const QString& text) {
    missingTags_.text = text;
    // Redraws whichever notice is up; a plain hint stays, as notice_ is null then.
    ShowNotice();
}

void TStatusBar::SetPreviousKeptText(const QString& text) {
    previousKept_.text = text;
    ShowNotice();
}
