#pragma once

#include <memory>
#include <optional>

#include <QString>

#include "app/TextLookup.h"
#include "protect/ProtectionDialog.h"

class QKeyEvent;
class TTextTable;

namespace Ui {
class TDlgEMail;
}

// The e-mail protection dialog: an address becomes message text that does not
// write it plainly (an image drawn by the forum, or a spaced at-sign). Enter
// acts as the Ok button wherever the focus is. Its check boxes keep their
// states in the section "DlgEMail".
class TDlgEMail : public TProtectionDialog {
    Q_OBJECT
public:
    // The section of its settings, and of its texts in a language file.
    static inline const QString kSection = QStringLiteral("DlgEMail");

    // lookup gives the texts of the interface language; without one they
    // stay English.
    explicit TDlgEMail(const TPropStorMan& store, QWidget* parent = nullptr,
                       const TTextLookup& lookup = {});
    ~TDlgEMail() override;

    // The text made by the last OK; empty before.
    const QString& EMailResult() const { return eMailResult_; }

    // The translatable texts, in the dialog's section.
    static const TTextTable& Texts();
    void ApplyTexts(const TTextLookup& lookup);

private:
    // The OK button's handler: makes EMailResult, then closes with OK.
    void ProcessEMail();
    // Sees every key press before the focused control.
    void FormKeyDown(QKeyEvent* event);

    std::unique_ptr<Ui::TDlgEMail> ui_;
    QString eMailResult_;
};

// The eMail AntiSpam command's dialog: created for this one use, shown
// modally over parent (may be null), with its check boxes read from and saved
// to store. Returns EMailResult when closed with OK (the Ok button or Enter),
// nothing when closed with Cancel, Escape or the window's close button.
std::optional<QString> ExecuteDlgEMail(const TPropStorMan& store, QWidget* parent,
                                       const TTextLookup& lookup = {});
