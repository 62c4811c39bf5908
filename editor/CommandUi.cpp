#include "editor/CommandUi.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>

#include "app/DialogSupport.h"
#include "app/Fm_About.h"
#include "protect/Dlg_Links.h"
#include "protect/Dlg_eMail.h"

namespace {

class TDesktopCommandUi : public TCommandUi {
public:
    std::optional<QString> AskOpenFileName(QWidget* parent) override {
        QFileDialog dialog(parent, QStringLiteral("Open"));
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilter(kMessageFileFilter);
        dialog.setDefaultSuffix(kMessageFileSuffix);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return std::nullopt;
        }
        return dialog.selectedFiles().constFirst();
    }

    std::optional<QString> AskSaveFileName(QWidget* parent) override {
        QFileDialog dialog(parent, QStringLiteral("Save As"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilter(kMessageFileFilter);
        dialog.setDefaultSuffix(kMessageFileSuffix);
        // The dialog itself confirms overwriting; creating a file that does not
        // exist yet is confirmed here, and "No" goes back to the dialog.
        while (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
            const QString path = dialog.selectedFiles().constFirst();
            if (QFileInfo::exists(path) ||
                ConfirmCreate(dialog.isVisible() ? &dialog : parent, path)) {
                return path;
            }
        }
        return std::nullopt;
    }

    std::optional<QString> AskText(QWidget* parent, const QString& caption, const QString& label,
                                   const QString& initial) override {
        const std::unique_ptr<QInputDialog> dialog =
            MakeTextPrompt(parent, caption, label, initial);
        if (dialog->exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        return dialog->textValue();
    }

    std::optional<QColor> AskColor(QWidget* parent, const QColor& initial) override {
        const QColor chosen = QColorDialog::getColor(initial, parent);
        return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
    }

    bool OpenUrl(const QUrl& url) override { return QDesktopServices::openUrl(url); }

    std::optional<QString> AskLinks(const TPropStorMan& store, QWidget* parent) override {
        return ExecuteDlgLinks(store, parent);
    }

    std::optional<QString> AskEMail(const TPropStorMan& store, QWidget* parent) override {
        return ExecuteDlgEMail(store, parent);
    }

    void ShowAbout(QWidget* parent, const TAddresses& addresses) override {
        ShowAboutBox(parent, addresses);
    }

private:
    static bool ConfirmCreate(QWidget* parent, const QString& path) {
        const QString text =
            QStringLiteral("%1\nThis file does not exist.\nDo you want to create it?")
                .arg(QFileInfo(path).fileName());
        return QMessageBox::question(parent, QStringLiteral("Save As"), text) == QMessageBox::Yes;
    }
};

}  // namespace

std::unique_ptr<TCommandUi> MakeDesktopCommandUi() {
    return std::make_unique<TDesktopCommandUi>();
}
