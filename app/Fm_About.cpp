/*
 * Builds, fills and shows the modal About box. The constructor lays out the form, puts the
 * translated captions on it and then lets FormCreate add the values behind them. CreateAboutBox
 * adds the title font, and ShowAboutBox picks the screen and runs the box. A mouse release that
 * reaches the box closes it, while the two link buttons open their targets and leave it open.
 */
#include "app/Fm_About.h"

#include <QDesktopServices>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>

#include "app/AboutInfo.h"
#include "app/TextTable.h"
#include "app/U_Cmn_Files.h"
#include "app/Version.h"
#include "ui_Fm_About.h"

namespace {

constexpr int kTitleIndent = 30;
constexpr int kDbClientFontPixels = 9;
const QString kTitleFontFamily = QStringLiteral("Monotype Corsiva");

// The second icon name serves themes that lack the first.
QIcon WebLinkIcon() {
    return QIcon::fromTheme(QStringLiteral("internet-web-browser"),
                            QIcon::fromTheme(QStringLiteral("applications-internet")));
}

QIcon MailLinkIcon() {
    return QIcon::fromTheme(QStringLiteral("mail-message-new"));
}

// The box's translatable texts. The maker's name and the addresses are never
// translated.
const TTextRows<Ui::TFmAbout, TFmAbout> kTexts(
    QStringLiteral("FmAbout"),
    {
        {1, "About ...", [](Ui::TFmAbout&, TFmAbout& b, const QString& t) { b.setWindowTitle(t); }},
        {2, "Version",
         [](Ui::TFmAbout& f, TFmAbout&, const QString& t) { f.lbl_Version->setText(t); }},
        {3, "Build", [](Ui::TFmAbout& f, TFmAbout&, const QString& t) { f.lbl_Build->setText(t); }},
        {4, "DB Client",
         [](Ui::TFmAbout& f, TFmAbout&, const QString& t) { f.lbl_DBClient->setText(t); }},
        {5, "Made by",
         [](Ui::TFmAbout& f, TFmAbout&, const QString& t) { f.lbl_LeadIn->setText(t); }},
        {6, "Mail Support",
         [](Ui::TFmAbout& f, TFmAbout&, const QString& t) { f.lbl_Mail->setText(t); }},
    });

}  // namespace

TFmAbout::TFmAbout(const TAddresses& addresses, QWidget* parent, const TTextLookup& lookup)
    : TFmBase_Modal(parent), ui_(std::make_unique<Ui::TFmAbout>()) {
    // The form is built inside the panel, not on the box itself, so its window title ends up on
    // the panel and is copied from there below.
    ui_->setupUi(ClientPanel());
    // Done before the box is shown, because changing a window flag hides a visible window.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // The About box keeps its own caption instead of the application's title.
    setWindowTitle(ClientPanel()->windowTitle());
    LogoLabel()->setIndent(kTitleIndent);

    // The product version sits inside the title, along its bottom edge.
    auto* titleLayout = new QVBoxLayout(LogoLabel());
    titleLayout->setContentsMargins(0, 0, 0, 0);
    titleLayout->addStretch();
    titleLayout->addWidget(ui_->lbl_Product);

    QFont clientFont = ui_->lbl_DBClient->font();
    clientFont.setPixelSize(kDbClientFontPixels);
    ui_->lbl_DBClient->setFont(clientFont);

    // These lines keep a released mouse button to themselves, so it never
    // reaches the box, which would close.
    for (QLabel* line : {ui_->lbl_Product, ui_->lbl_Version, ui_->lbl_Build, ui_->lbl_DBClient}) {
        line->setAttribute(Qt::WA_NoMousePropagation);
    }

    ui_->lbl_Link->setIcon(WebLinkIcon());
    ui_->lbl_Mail->setIcon(MailLinkIcon());
    // The lambdas read the targets at the click, so it does no harm that FormCreate sets them only
    // later.
    connect(ui_->lbl_Link, &QPushButton::clicked, this, [this] { OpenLink(siteTarget_); });
    connect(ui_->lbl_Mail, &QPushButton::clicked, this, [this] { OpenLink(mailTarget_); });

    // This order matters: FormCreate reads the captions back from the labels and appends the
    // values. Applied afterwards, the texts would replace "caption with value" by the bare
    // caption.
    ApplyTexts(lookup);
    FormCreate(addresses);
}

// Defined here, where Ui::TFmAbout is a complete type, as the unique_ptr needs to delete it.
TFmAbout::~TFmAbout() = default;

const TTextTable& TFmAbout::Texts() {
    return kTexts;
}

void TFmAbout::ApplyTexts(const TTextLookup& lookup) {
    kTexts.Apply(lookup, *ui_, *this);
}

void TFmAbout::FormCreate(const TAddresses& addresses) {
    const QString productName = QStringLiteral(QUILLORA_PRODUCT_NAME);
    LogoLabel()->setText(productName);
    ui_->lbl_Product->setText(QStringLiteral(QUILLORA_PRODUCT_VERSION));
    ui_->lbl_Version->setText(
        CaptionWithValue(ui_->lbl_Version->text(), QStringLiteral(QUILLORA_FILE_VERSION)));
    ui_->lbl_Build->setText(
        CaptionWithValue(ui_->lbl_Build->text(), FormatBuildTime(ImageLinkTime(ExecutablePath()))));

    siteTarget_ = QUrl(addresses.MakerSite);
    ui_->lbl_Link->setToolTip(addresses.MakerSite);
    mailTarget_ = SupportMailUrl(addresses.SupportMail, productName);
    ui_->lbl_Mail->setToolTip(addresses.SupportMail);

    // Without a version the line keeps its bare caption and is not shown from here.
    if (const auto version = FindDbClientVersion(ProgramFolder())) {
        ui_->lbl_DBClient->setText(CaptionWithValue(ui_->lbl_DBClient->text(), *version));
        ui_->lbl_DBClient->show();
    }
}

// The button is not looked at, so a release of the right or middle one closes the box too.
void TFmAbout::mouseReleaseEvent(QMouseEvent* event) {
    // Releases on the background, the logo, the title and the bottom strip
    // arrive here; the lines and links above keep theirs.
    event->accept();
    EOnMouseUp();
}

void TFmAbout::EOnMouseUp() {
    close();
}

void TFmAbout::OpenLink(const QUrl& target) {
    QDesktopServices::openUrl(target);
}

// The box has no parent to free it: a caller that never shows it must delete it.
TFmAbout* CreateAboutBox(const TAddresses& addresses, const TTextLookup& lookup) {
    auto* box = new TFmAbout(addresses, nullptr, lookup);
    // Changing a copy of the label's font replaces the family alone and keeps its size and weight.
    QFont titleFont = box->LogoLabel()->font();
    titleFont.setFamily(kTitleFontFamily);
    box->LogoLabel()->setFont(titleFont);
    return box;
}

// The parent only decides the screen and may be null; it does not become the owner.
void ShowAboutBox(QWidget* parent, const TAddresses& addresses, const TTextLookup& lookup) {
    TFmAbout* box = CreateAboutBox(addresses, lookup);
    if (parent != nullptr) {
        box->setScreen(parent->screen());
    }
    // The pointer must not be used after this call.
    box->exec();  // frees the box once it has closed (WA_DeleteOnClose)
}
