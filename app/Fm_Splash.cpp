#include "app/Fm_Splash.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <QWindow>

#include "app/AppResources.h"
#include "ui_Fm_Splash.h"

namespace {

constexpr int kFormFontPixels = 11;
constexpr int kTitleFontPixels = 24;
constexpr int kLogoFontPixels = 24;
constexpr qreal kOpacity = 230.0 / 255.0;
const QColor kFrameColour(128, 128, 128);
// How long showing waits at most for the desktop to map the window before it
// paints anyway.
constexpr int kExposeTimeOut = 500;

void SetPixelSize(QWidget* widget, int pixels) {
    QFont font = widget->font();
    font.setPixelSize(pixels);
    widget->setFont(font);
}

}  // namespace

TFmSplash::TFmSplash(const QString& caption, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint),
      ui_(std::make_unique<Ui::TFmSplash>()) {
    InitAppResources();
    ui_->setupUi(this);
    setFixedSize(size());
    setWindowOpacity(kOpacity);

    SetPixelSize(this, kFormFontPixels);
    SetPixelSize(ui_->lbl_Application, kTitleFontPixels);
    SetPixelSize(ui_->lbl_Logo, kLogoFontPixels);
    ui_->lbl_Application->setContentsMargins(20, 0, 20, 0);
    ui_->lbl_Logo->setContentsMargins(3, 7, 3, 0);

    ui_->lbl_Application->setText(caption.isEmpty() ? QApplication::applicationDisplayName()
                                                    : caption);
    setWindowTitle(ui_->lbl_Application->text());
}

TFmSplash::~TFmSplash() = default;

void TFmSplash::ShowAndPaint() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    show();
    // The loop does not run yet: give the desktop a moment to map the window,
    // then paint it and push the picture out at once.
    const QDeadlineTimer deadline(kExposeTimeOut);
    while (windowHandle() != nullptr && !windowHandle()->isExposed() && !deadline.hasExpired()) {
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(5);
    }
    repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFmSplash::paintEvent(QPaintEvent*) {
    // Only the frame around the panels is grey; the bottom panel keeps the
    // theme's own colours.
    QPainter painter(this);
    painter.fillRect(rect(), kFrameColour);
}
