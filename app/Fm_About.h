#pragma once

#include <memory>

#include <QUrl>

#include "app/Addresses.h"
#include "app/Fm_Base_Modal.h"
#include "app/TextLookup.h"

class QMouseEvent;
class TTextTable;

namespace Ui {
class TFmAbout;
}

// The About box: the product's name and version, the file version and the
// build time, the database client library's version when one lies in the
// program folder, and links to the maker's web site and support mail. A
// mouse button released on its background, logo, title or bottom strip closes
// it; the version, build and client lines and the two links do not.
class TFmAbout : public TFmBase_Modal {
    Q_OBJECT
public:
    // lookup gives the texts of the interface language (without one they stay
    // English); they are in place before the values are added to them.
    explicit TFmAbout(const TAddresses& addresses, QWidget* parent = nullptr,
                      const TTextLookup& lookup = {});
    ~TFmAbout() override;

    // The translatable texts (section "FmAbout").
    static const TTextTable& Texts();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ApplyTexts(const TTextLookup& lookup);
    void FormCreate(const TAddresses& addresses);
    void EOnMouseUp();
    // Hands a link's target to the desktop's handler (browser or mail program).
    void OpenLink(const QUrl& target);

    std::unique_ptr<Ui::TFmAbout> ui_;
    QUrl siteTarget_;
    QUrl mailTarget_;
};

// Creates the About box for one showing, without owner: its title label in
// the font "Monotype Corsiva" (the desktop substitutes a face it has), the
// addresses of its two links from addresses. It frees itself when it closes.
// Raises AppError when the executable, whose build time it shows, cannot be
// read.
TFmAbout* CreateAboutBox(const TAddresses& addresses, const TTextLookup& lookup = {});

// The About command: creates the About box, shows it modally on parent's
// screen (parent may be null) and returns once it has closed; the box is gone
// by then.
void ShowAboutBox(QWidget* parent, const TAddresses& addresses, const TTextLookup& lookup = {});
