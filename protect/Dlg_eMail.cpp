/*
 * Turns one typed address into message text through a modal dialog. OK, by click or by Enter, ends
 * in the member ProcessEMail, which stores the text made by the free function of that name and
 * then accepts. ExecuteDlgEMail returns that text only for an accepted dialog. The base class
 * looks after the check boxes and the first focus.
 */
#include "protect/Dlg_eMail.h"

#include <QKeyEvent>

#include "app/DialogSupport.h"
#include "app/TextTable.h"
#include "protect/LinkProtection.h"
#include "ui_Dlg_eMail.h"

namespace {

// The dialog's translatable texts; its buttons keep theirs.
const TTextRows<Ui::TDlgEMail, TDlgEMail> kTexts(
    TDlgEMail::kSection,
    {
        {1, "Insert eMail ...",
         [](Ui::TDlgEMail&, TDlgEMail& d, const QString& t) { d.setWindowTitle(t); }},
        {2, "Protect eMail",
         [](Ui::TDlgEMail& f, TDlgEMail&, const QString& t) { f.chk_Protect->setText(t); }},
        {3, "Aggresive protection!",
         [](Ui::TDlgEMail& f, TDlgEMail&, const QString& t) { f.chk_Aggresive->setText(t); }},
        {4, "Inserts image instead",
         [](Ui::TDlgEMail& f, TDlgEMail&, const QString& t) { f.chk_Aggresive->setToolTip(t); }},
    });

}  // namespace

TDlgEMail::TDlgEMail(const TPropStorMan& store, QWidget* parent, const TTextLookup& lookup)
    : TProtectionDialog(store, kSection, parent), ui_(std::make_unique<Ui::TDlgEMail>()) {
    ui_->setupUi(this);
    KeepAnyLength(ui_->edt_EMail);
    ApplyTexts(lookup);
    // Hands over widgets made by setupUi, and has to run before the dialog is shown, because the
    // base class uses all three pointers then.
    SetUpCheckBoxes(ui_->chk_Protect, ui_->chk_Aggresive, ui_->edt_EMail);
    new TKeyPreview(this, [this](QKeyEvent* event) { FormKeyDown(event); });
    connect(ui_->btn_Ok, &QPushButton::clicked, this, [this] { ProcessEMail(); });
    connect(ui_->btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TDlgEMail::~TDlgEMail() = default;

const TTextTable& TDlgEMail::Texts() {
    return kTexts;
}

void TDlgEMail::ApplyTexts(const TTextLookup& lookup) {
    kTexts.Apply(lookup, *ui_, *this);
}

void TDlgEMail::ProcessEMail() {
    // The address goes in untrimmed, so a blank typed before or after it ends up in the result.
    eMailResult_ = ::ProcessEMail(ui_->edt_EMail->text(), ui_->chk_Protect->isChecked(),
                                  ui_->chk_Aggresive->isChecked());
    accept();
}

void TDlgEMail::FormKeyDown(QKeyEvent* event) {
    // The buttons do not act on Enter themselves (no auto-default), so the
    // key, which goes on to the focused control, closes nothing a second time.
    if (IsEnterKey(event)) {
        // Goes through the button, so that Enter takes the same path as a mouse click; a disabled
        // button would ignore both.
        ui_->btn_Ok->click();
    }
}

std::optional<QString> ExecuteDlgEMail(const TPropStorMan& store, QWidget* parent,
                                       const TTextLookup& lookup) {
    TDlgEMail dialog(store, parent, lookup);
    if (dialog.exec() != QDialog::Accepted) {
        // Nothing is returned only for a dialog that was not accepted; OK on an empty field
        // returns a present but empty text.
        return std::nullopt;
    }
    return dialog.EMailResult();
}
