#pragma once

#include <memory>
#include <optional>

#include <QColor>
#include <QString>
#include <QUrl>

class QWidget;
class TPropStorMan;
struct TAddresses;

// The modal questions the commands ask and the desktop services they call.
// The program uses the desktop's dialogs; tests put in their own answers.
class TCommandUi {
public:
    virtual ~TCommandUi() = default;

    // A file to read a message from; none when cancelled.
    virtual std::optional<QString> AskOpenFileName(QWidget* parent) = 0;
    // A file to write the message to, with the overwrite (and create)
    // confirmations already given; none when cancelled.
    virtual std::optional<QString> AskSaveFileName(QWidget* parent) = 0;
    // A one-line text prompt titled caption, with label above the field and
    // initial in it; none when cancelled.
    virtual std::optional<QString> AskText(QWidget* parent, const QString& caption,
                                           const QString& label, const QString& initial) = 0;
    // The system colour dialog; none when cancelled.
    virtual std::optional<QColor> AskColor(QWidget* parent, const QColor& initial) = 0;
    // Hands an address or a file to the desktop's handler; false when none
    // could be started.
    virtual bool OpenUrl(const QUrl& url) = 0;

    // The multiple-links and the e-mail protection dialogs, each made for one
    // use; the text to insert when closed with OK, none otherwise.
    virtual std::optional<QString> AskLinks(const TPropStorMan& store, QWidget* parent) = 0;
    virtual std::optional<QString> AskEMail(const TPropStorMan& store, QWidget* parent) = 0;
    // The About box, shown modally.
    virtual void ShowAbout(QWidget* parent, const TAddresses& addresses) = 0;
};

// The desktop's dialogs and handlers.
std::unique_ptr<TCommandUi> MakeDesktopCommandUi();

// The filter and default extension of the message file dialogs.
inline const QString kMessageFileFilter = QStringLiteral("Text files (*.txt)");
inline const QString kMessageFileSuffix = QStringLiteral("txt");
