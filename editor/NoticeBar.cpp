/*
 * Keeps a wording and an error for each topic in separate maps and rebuilds the label and the
 * bar's visibility from them after every change, so the two may arrive in either order.
 */
#include "editor/NoticeBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStringList>

TNoticeBar::TNoticeBar(QWidget* parent) : QFrame(parent), label_(new QLabel(this)) {
    setObjectName(QStringLiteral("pnl_Notice"));
    setFrameShape(QFrame::StyledPanel);
    setFocusPolicy(Qt::NoFocus);
    // The colours of a tooltip stand out from the editor in every theme.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    setForegroundRole(QPalette::ToolTipText);
    label_->setObjectName(QStringLiteral("lbl_Notice"));
    label_->setWordWrap(true);
    label_->setForegroundRole(QPalette::ToolTipText);
    // The path and the reason can be copied, but the label never holds the keyboard.
    label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label_->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 3, 6, 3);
    layout->addWidget(label_);
    // Hidden explicitly, the bar does not appear along with its parent; it waits for the first
    // error.
    hide();
}

void TNoticeBar::SetWording(TTopic topic, const QString& wording) {
    wordings_.insert(topic, wording);
    ShowNotices();
}

void TNoticeBar::SetFailure(TTopic topic, const QString& error) {
    if (error.isEmpty()) {
        errors_.remove(topic);
    } else {
        errors_.insert(topic, error);
    }
    ShowNotices();
}

void TNoticeBar::ShowNotices() {
    label_->setText(Text());
    setVisible(!errors_.isEmpty());
}

QString TNoticeBar::Text() const {
    QStringList lines;
    // QMap goes by key, so the auto-save's line stands above the preview's whichever failed first.
    for (auto it = errors_.cbegin(); it != errors_.cend(); ++it) {
        // A topic without a wording shows its bare error. With "Not saved: %1" and "disk full" the
        // line reads "Not saved: disk full".
        const QString wording = wordings_.value(it.key(), QStringLiteral("%1"));
        lines.append(wording.arg(it.value()));
    }
    return lines.join(u'\n');
}
