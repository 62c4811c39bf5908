/*
 * Runs the multiple-links dialog from opening to result. The constructor fills the form and wires
 * its buttons, while the base class restores and saves the two check boxes. OK passes the memo's
 * text and both box states to the free function ProcessLinks and stores what comes back.
 * ExecuteDlgLinks wraps one modal use and hands that text to its caller.
 */
#include "protect/Dlg_Links.h"

#include "app/TextTable.h"
#include "protect/LinkProtection.h"
#include "ui_Dlg_Links.h"

namespace {

// The dialog's translatable texts; its buttons keep theirs.
const TTextRows<Ui::TDlgLinks, TDlgLinks> kTexts(
    TDlgLinks::kSection,
    {
        {1, "Insert Link(s) ...",
         [](Ui::TDlgLinks&, TDlgLinks& d, const QString& t) { d.setWindowTitle(t); }},
        {2, "Protect links ...",
         [](Ui::TDlgLinks& f, TDlgLinks&, const QString& t) { f.chk_Protect->setText(t); }},
        {3, "DragDrop friendly protection",
         [](Ui::TDlgLinks& f, TDlgLinks&, const QString& t) { f.chk_Friendly->setText(t); }},
        {4, "Using _http instead of hxxp, etc",
         [](Ui::TDlgLinks& f, TDlgLinks&, const QString& t) { f.chk_Friendly->setToolTip(t); }},
    });

}  // namespace

TDlgLinks::TDlgLinks(const TPropStorMan& store, QWidget* parent, const TTextLookup& lookup)
    : TProtectionDialog(store, kSection, parent), ui_(std::make_unique<Ui::TDlgLinks>()) {
    ui_->setupUi(this);
    // Must follow setupUi, since the rows write to widgets that it creates.
    ApplyTexts(lookup);
    SetUpCheckBoxes(ui_->chk_Protect, ui_->chk_Friendly, ui_->memo_Links);
    connect(ui_->btn_Ok, &QPushButton::clicked, this, [this] { ProcessLinks(); });
    connect(ui_->btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Defaulted here, where Ui::TDlgLinks is a complete type; the header only declares it, and
// unique_ptr cannot delete an incomplete type.
TDlgLinks::~TDlgLinks() = default;

const TTextTable& TDlgLinks::Texts() {
    return kTexts;
}

void TDlgLinks::ApplyTexts(const TTextLookup& lookup) {
    kTexts.Apply(lookup, *ui_, *this);
}

void TDlgLinks::ProcessLinks() {
    // The leading :: selects the free function; the bare name would find this member, which takes
    // no arguments.
    linksResult_ = ::ProcessLinks(ui_->memo_Links->toPlainText(), ui_->chk_Protect->isChecked(),
                                  ui_->chk_Friendly->isChecked());
    // Comes after the result is stored, because accept ends exec and the caller then reads
    // LinksResult.
    accept();
}

std::optional<QString> ExecuteDlgLinks(const TPropStorMan& store, QWidget* parent,
                                       const TTextLookup& lookup) {
    TDlgLinks dialog(store, parent, lookup);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.LinksResult();
}
