/*
 * Builds the fixed-size window that derived dialogs fill and decides what its keys do. The
 * constructor sets up the generated form, the logo strip and a key preview that hands key presses
 * to FormKeyDown, which ends the dialog through accept or reject. keyPressEvent then swallows the
 * same keys when the focused control passes them on, so that one press gives one result.
 */
#include "app/Fm_Base_Modal.h"

#include <QApplication>
#include <QIcon>
#include <QKeyEvent>

#include "app/AppResources.h"
#include "app/DialogSupport.h"
#include "ui_Fm_Base_Modal.h"

namespace {

// An alpha of 230 out of 255, about 0.90.
constexpr double kOpacity = 230 / 255.0;
constexpr int kLogoFontPixels = 21;
constexpr int kLogoPictureSize = 48;

}  // namespace

TFmBase_Modal::TFmBase_Modal(QWidget* parent)
    : QDialog(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      base_(std::make_unique<Ui::TFmBase_Modal>()) {
    InitAppResources();
    base_->setupUi(this);
    // Closing deletes the object, so it has to be created with new, and a pointer to it must not
    // be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(kClientWidth, kClientHeight);
    // Takes effect only where the desktop composes windows.
    setWindowOpacity(kOpacity);
    base_->pnl_Logo->setBackgroundRole(QPalette::Base);
    base_->img_Logo->setPixmap(
        QIcon(kAppLogoResource).pixmap(QSize(kLogoPictureSize, kLogoPictureSize)));
    QFont logoFont = base_->lbl_Logo->font();
    logoFont.setPixelSize(kLogoFontPixels);
    base_->lbl_Logo->setFont(logoFont);
    new TKeyPreview(this, [this](QKeyEvent* event) { FormKeyDown(event); });
    setWindowTitle(QApplication::applicationName());
}

TFmBase_Modal::~TFmBase_Modal() = default;

QLabel* TFmBase_Modal::LogoImage() const {
    return base_->img_Logo;
}

QLabel* TFmBase_Modal::LogoLabel() const {
    return base_->lbl_Logo;
}

QWidget* TFmBase_Modal::ClientPanel() const {
    return base_->pnl_Client;
}

void TFmBase_Modal::FormKeyDown(QKeyEvent* event) {
    if (IsEnterKey(event)) {
        accept();
    } else if (event->key() == Qt::Key_Escape) {
        reject();
    }
}

void TFmBase_Modal::showEvent(QShowEvent* event) {
    // Comes before the base class call because QDialog::showEvent picks a position itself for a
    // dialog that nothing has moved yet.
    CenterOnScreen(this);
    QDialog::showEvent(event);
}

void TFmBase_Modal::keyPressEvent(QKeyEvent* event) {
    // FormKeyDown has dealt with these already; QDialog would act on them a
    // second time.
    if (IsEnterKey(event) || event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
