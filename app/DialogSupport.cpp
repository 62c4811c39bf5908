#include "app/DialogSupport.h"

#include <algorithm>
#include <limits>

#include <QApplication>
#include <QFontMetrics>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QScreen>
#include <QWidget>

#include "app/Fonts.h"

namespace {

constexpr int kPromptMinWidth = 300;
// What a title bar takes besides its text: the icon, the close button and
// the margins, with room to spare for a larger title font.
constexpr int kTitleBarChrome = 120;

}  // namespace

TKeyPreview::TKeyPreview(QWidget* window, Handler handler)
    : QObject(window), window_(window), handler_(std::move(handler)) {
    // Only the application sees a key press before the focused control does.
    qApp->installEventFilter(this);
}

bool TKeyPreview::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    // A key press the focused control leaves alone travels on to its parents
    // and passes this filter once more at each of them; only the first
    // delivery counts.
    QWidget* focus = window_->focusWidget();
    QWidget* keyTarget = focus != nullptr ? focus : window_;
    if (watched == keyTarget) {
        handler_(static_cast<QKeyEvent*>(event));
    }
    return false;
}

void CenterOnScreen(QWidget* window) {
    const QScreen* screen = window->screen();
    if (screen == nullptr) {
        return;
    }
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

void KeepAnyLength(QLineEdit* edit) {
    edit->setMaxLength(std::numeric_limits<int>::max());
}

bool IsEnterKey(const QKeyEvent* event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

Qt::WindowFlags FixedSizeWindowFlags(Qt::WindowType kind) {
    return kind | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
           Qt::WindowCloseButtonHint;
}

std::unique_ptr<QInputDialog> MakeTextPrompt(QWidget* parent, const QString& caption,
                                             const QString& label, const QString& initial) {
    auto dialog = std::make_unique<QInputDialog>(parent, FixedSizeWindowFlags());
    dialog->setFont(DialogFont());
    dialog->setWindowTitle(caption);
    dialog->setInputMode(QInputDialog::TextInput);
    dialog->setLabelText(label);
    dialog->setTextValue(initial);
    // Title bars are drawn in a larger font than the dialog's; measured in
    // the application's font with a margin, the caption is never cut.
    const QFontMetrics title(QApplication::font());
    const int width =
        std::max(kPromptMinWidth, title.horizontalAdvance(caption) * 5 / 4 + kTitleBarChrome);
    // The dialog's own layout would set the limits anew when it is shown.
    const int height = dialog->sizeHint().height();
    dialog->layout()->setSizeConstraint(QLayout::SetNoConstraint);
    dialog->setFixedSize(width, height);
    return dialog;
}
