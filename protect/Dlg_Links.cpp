#include "protect/Dlg_Links.h"

#include "protect/LinkProtection.h"
#include "ui_Dlg_Links.h"

TDlgLinks::TDlgLinks(const TPropStorMan& store, QWidget* parent)
    : TProtectionDialog(store, kSection, parent), ui_(std::make_unique<Ui::TDlgLinks>()) {
    ui_->setupUi(this);
    SetUpCheckBoxes(ui_->chk_Protect, ui_->chk_Friendly, ui_->memo_Links);
    connect(ui_->btn_Ok, &QPushButton::clicked, this, [this] { ProcessLinks(); });
    connect(ui_->btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TDlgLinks::~TDlgLinks() = default;

void TDlgLinks::ProcessLinks() {
    linksResult_ = ::ProcessLinks(ui_->memo_Links->toPlainText(), ui_->chk_Protect->isChecked(),
                                  ui_->chk_Friendly->isChecked());
    accept();
}

std::optional<QString> ExecuteDlgLinks(const TPropStorMan& store, QWidget* parent) {
    TDlgLinks dialog(store, parent);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.LinksResult();
}
