#include "protect/Dlg_Links.h"

#include "protect/LinkProtection.h"
#include "ui_Dlg_Links.h"

namespace {

// The dialog's translatable texts: number in the section (never reused), the
// built-in English and where the text goes.
struct TDialogText {
    int number;
    const char* english;
    void (*apply)(Ui::TDlgLinks& f, TDlgLinks& dialog, const QString& text);
};

const TDialogText kTexts[] = {
    {1, "Insert Link(s) ...",
     [](Ui::TDlgLinks&, TDlgLinks& d, const QString& t) { d.setWindowTitle(t); }},
    {2, "Protect links ...",
     [](Ui::TDlgLinks& f, TDlgLinks&, const QString& t) { f.chk_Protect->setText(t); }},
    {3, "DragDrop friendly protection",
     [](Ui::TDlgLinks& f, TDlgLinks&, const QString& t) { f.chk_Friendly->setText(t); }},
    {4, "Using _http instead of hxxp, etc",
     [](Ui::TDlgLinks& f, TDlgLinks&, const QString& t) { f.chk_Friendly->setToolTip(t); }},
};

}  // namespace

TDlgLinks::TDlgLinks(const TPropStorMan& store, QWidget* parent, const TTextLookup& lookup)
    : TProtectionDialog(store, kSection, parent), ui_(std::make_unique<Ui::TDlgLinks>()) {
    ui_->setupUi(this);
    ApplyTexts(lookup);
    SetUpCheckBoxes(ui_->chk_Protect, ui_->chk_Friendly, ui_->memo_Links);
    connect(ui_->btn_Ok, &QPushButton::clicked, this, [this] { ProcessLinks(); });
    connect(ui_->btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TDlgLinks::~TDlgLinks() = default;

QList<TTextEntry> TDlgLinks::Texts() {
    return TextEntries(kTexts);
}

void TDlgLinks::ApplyTexts(const TTextLookup& lookup) {
    for (const TDialogText& row : kTexts) {
        row.apply(*ui_, *this, LookUpText(lookup, row.number, QString::fromUtf8(row.english)));
    }
}

void TDlgLinks::ProcessLinks() {
    linksResult_ = ::ProcessLinks(ui_->memo_Links->toPlainText(), ui_->chk_Protect->isChecked(),
                                  ui_->chk_Friendly->isChecked());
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
