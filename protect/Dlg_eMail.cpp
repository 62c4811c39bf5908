#include "protect/Dlg_eMail.h"

#include <QKeyEvent>

#include "app/DialogSupport.h"
#include "protect/LinkProtection.h"
#include "ui_Dlg_eMail.h"

TDlgEMail::TDlgEMail(const TPropStorMan& store, QWidget* parent)
    : TProtectionDialog(store, kSection, parent), ui_(std::make_unique<Ui::TDlgEMail>()) {
    ui_->setupUi(this);
    SetUpCheckBoxes(ui_->chk_Protect, ui_->chk_Aggresive, ui_->edt_EMail);
    new TKeyPreview(this, [this](QKeyEvent* event) { FormKeyDown(event); });
    connect(ui_->btn_Ok, &QPushButton::clicked, this, [this] { ProcessEMail(); });
    connect(ui_->btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TDlgEMail::~TDlgEMail() = default;

void TDlgEMail::ProcessEMail() {
    eMailResult_ = ::ProcessEMail(ui_->edt_EMail->text(), ui_->chk_Protect->isChecked(),
                                  ui_->chk_Aggresive->isChecked());
    accept();
}

void TDlgEMail::FormKeyDown(QKeyEvent* event) {
    // The buttons do not act on Enter themselves (no auto-default), so the
    // key, which goes on to the focused control, closes nothing a second time.
    if (IsEnterKey(event)) {
        ui_->btn_Ok->click();
    }
}

std::optional<QString> ExecuteDlgEMail(const TPropStorMan& store, QWidget* parent) {
    TDlgEMail dialog(store, parent);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.EMailResult();
}
