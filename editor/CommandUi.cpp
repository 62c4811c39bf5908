/*
 * Puts the commands' questions to the user in modal dialogs and hands addresses to the desktop. A
 * question blocks until its dialog closes, and a cancel comes back as an empty optional, which
 * callers can tell from an empty answer. Wording is looked up in the translator at each call, so a
 * change of language shows in the next dialog. A browser that fails to start after OpenUrl has
 * answered true is reported later, through the callback given to the launcher.
 */
#include "editor/CommandUi.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>

#include "app/AppError.h"
#include "app/DialogSupport.h"
#include "app/Fm_About.h"
#include "app/Translator.h"
#include "editor/DesktopLauncher.h"
#include "editor/Dm_Main.h"
#include "protect/Dlg_Links.h"
#include "protect/Dlg_eMail.h"

namespace {

class TDesktopCommandUi : public TCommandUi {
public:
    // The callback captures this. That holds because launcher_ is a member and ends with the
    // object, and because a QObject member keeps the class from being copied or moved.
    explicit TDesktopCommandUi(const TTranslator& translator)
        : translator_(translator),
          launcher_(TDesktopLauncher::DesktopProgram(),
                    [this](const QUrl& url, int status) { ReportBrowserFailed(url, status); }) {}

    std::optional<QString> AskOpenFileName(QWidget* parent, const QString& folder) override {
        QFileDialog dialog(parent, OpenTitle(), folder);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilter(
            translator_.Text(TDmMain::Texts(), kOpenFilterNumber, kMessageFileFilter));
        dialog.setDefaultSuffix(kMessageFileSuffix);
        // An accepted dialog without a file counts as cancelled, so constFirst is not reached on
        // an empty list.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return std::nullopt;
        }
        return dialog.selectedFiles().constFirst();
    }

    std::optional<QString> AskSaveFileName(QWidget* parent, const QString& folder) override {
        QFileDialog dialog(parent, SaveAsTitle(), folder);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilter(
            translator_.Text(TDmMain::Texts(), kSaveFilterNumber, kMessageFileFilter));
        // A name typed without an extension gets this one: "notes" comes back as "notes.txt".
        dialog.setDefaultSuffix(kMessageFileSuffix);
        // The dialog itself confirms overwriting; a Save dialog makes new
        // files without asking.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return std::nullopt;
        }
        return dialog.selectedFiles().constFirst();
    }

    std::optional<QString> AskText(QWidget* parent, const QString& caption, const QString& label,
                                   const QString& initial) override {
        const std::unique_ptr<QInputDialog> dialog =
            MakeTextPrompt(parent, caption, label, initial);
        if (dialog->exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        // An empty field closed with OK comes back as an empty string, not as none.
        return dialog->textValue();
    }

    std::optional<QColor> AskColor(QWidget* parent, const QColor& initial) override {
        const QColor chosen = QColorDialog::getColor(initial, parent);
        // getColor answers a cancel with an invalid colour.
        return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
    }

    // Through the desktop's launcher, which says how it ended; where there is
    // none, Qt finds a browser of its own.
    bool OpenUrl(const QUrl& url) override {
        return launcher_.Program().isEmpty() ? QDesktopServices::openUrl(url) : launcher_.Open(url);
    }

    std::optional<QString> AskLinks(const TPropStorMan& store, QWidget* parent) override {
        return ExecuteDlgLinks(store, parent, translator_.Lookup(TDlgLinks::Texts()));
    }

    std::optional<QString> AskEMail(const TPropStorMan& store, QWidget* parent) override {
        return ExecuteDlgEMail(store, parent, translator_.Lookup(TDlgEMail::Texts()));
    }

    void ShowAbout(QWidget* parent, const TAddresses& addresses) override {
        ShowAboutBox(parent, addresses, translator_.Lookup(TFmAbout::Texts()));
    }

private:
    // Called from the launcher's timer, when OpenUrl has long returned, so the failure is reported
    // here and not thrown.
    void ReportBrowserFailed(const QUrl& url, int status) const {
        // One arg call with three texts fills the markers in a single pass. Chained calls would
        // search the inserted address too, and take the start of a "%2F" in it for the marker %2.
        ReportError(translator_.Text(TDmMain::Texts(), kBrowserFailedNumber, kBrowserFailedText)
                        .arg(url.toDisplayString(QUrl::PreferLocalFile),
                             QFileInfo(launcher_.Program()).fileName(), QString::number(status)));
    }

    // The titles the file dialogs carry on their own, in Qt's words for the
    // interface language.
    static QString OpenTitle() { return QCoreApplication::translate("QFileDialog", "Open"); }
    static QString SaveAsTitle() { return QCoreApplication::translate("QFileDialog", "Save As"); }

    const TTranslator& translator_;
    TDesktopLauncher launcher_;
};

}  // namespace

std::unique_ptr<TCommandUi> MakeDesktopCommandUi(const TTranslator& translator) {
    return std::make_unique<TDesktopCommandUi>(translator);
}
