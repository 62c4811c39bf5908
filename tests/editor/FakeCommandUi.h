#pragma once

#include <optional>

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "editor/CommandUi.h"

// Answers the commands' questions from what a test put in, and records what
// was asked, so that no modal dialog opens during a test.
class TFakeCommandUi : public TCommandUi {
public:
    std::optional<QString> openAnswer;
    std::optional<QString> saveAnswer;
    std::optional<QString> textAnswer;
    std::optional<QColor> colorAnswer;
    std::optional<QString> linksAnswer;
    std::optional<QString> eMailAnswer;

    QStringList promptCaptions;
    QStringList promptLabels;
    QStringList promptInitialTexts;
    QList<QUrl> openedUrls;
    bool browserStarts = true;  // what the desktop answers when asked to open an address
    int fileDialogs = 0;
    QStringList dialogFolders;     // the folder each file dialog started in, in order
    QStringList dialogs;           // the dialogs and boxes shown, in order
    QList<const QWidget*> owners;  // the window each question was asked over, in order

    std::optional<QString> AskOpenFileName(QWidget* owner, const QString& folder) override {
        owners.append(owner);
        dialogFolders.append(folder);
        ++fileDialogs;
        return openAnswer;
    }
    std::optional<QString> AskSaveFileName(QWidget* owner, const QString& folder) override {
        owners.append(owner);
        dialogFolders.append(folder);
        ++fileDialogs;
        return saveAnswer;
    }
    std::optional<QString> AskText(QWidget* owner, const QString& caption, const QString& label,
                                   const QString& initial) override {
        owners.append(owner);
        promptCaptions.append(caption);
        promptLabels.append(label);
        promptInitialTexts.append(initial);
        return textAnswer;
    }
    std::optional<QColor> AskColor(QWidget*, const QColor&) override { return colorAnswer; }
    bool OpenUrl(const QUrl& url) override {
        openedUrls.append(url);
        return browserStarts;
    }
    std::optional<QString> AskLinks(const TPropStorMan&, QWidget* owner) override {
        owners.append(owner);
        dialogs.append(QStringLiteral("DlgLinks"));
        return linksAnswer;
    }
    std::optional<QString> AskEMail(const TPropStorMan&, QWidget* owner) override {
        owners.append(owner);
        dialogs.append(QStringLiteral("DlgEMail"));
        return eMailAnswer;
    }
    void ShowAbout(QWidget* owner, const TAddresses&) override {
        owners.append(owner);
        dialogs.append(QStringLiteral("About"));
    }
};
