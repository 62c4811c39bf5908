#pragma once

#include <memory>
#include <optional>

#include <QString>

#include "app/TextLookup.h"
#include "protect/ProtectionDialog.h"

class TTextTable;

namespace Ui {
class TDlgLinks;
}

// The multiple-links dialog: a list of links, one per line, becomes message
// text in which links are disguised (protected or drag-and-drop friendly).
// Its check boxes keep their states in the section "DlgLinks".
class TDlgLinks : public TProtectionDialog {
    Q_OBJECT
public:
    // The section of its settings, and of its texts in a language file.
    static inline const QString kSection = QStringLiteral("DlgLinks");

    // lookup gives the texts of the interface language; without one they
    // stay English.
    explicit TDlgLinks(const TPropStorMan& store, QWidget* parent = nullptr,
                       const TTextLookup& lookup = {});
    ~TDlgLinks() override;

    // The text made by the last OK; empty before.
    const QString& LinksResult() const { return linksResult_; }

    // The translatable texts, in the dialog's section.
    static const TTextTable& Texts();
    void ApplyTexts(const TTextLookup& lookup);

private:
    // The OK button's handler: makes LinksResult, then closes with OK.
    void ProcessLinks();

    std::unique_ptr<Ui::TDlgLinks> ui_;
    QString linksResult_;
};

// The Multiple Links command's dialog: created for this one use, shown
// modally over parent (may be null), with its check boxes read from and saved
// to store. Returns LinksResult when closed with OK, nothing when closed with
// Cancel, Escape or the window's close button.
std::optional<QString> ExecuteDlgLinks(const TPropStorMan& store, QWidget* parent,
                                       const TTextLookup& lookup = {});
