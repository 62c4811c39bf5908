#pragma once

#include <memory>
#include <optional>

#include <QColor>
#include <QString>
#include <QUrl>

class QWidget;
class TPropStorMan;
class TTranslator;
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

// The desktop's dialogs and handlers, in the current language of translator,
// which outlives them.
std::unique_ptr<TCommandUi> MakeDesktopCommandUi(const TTranslator& translator);

// The filter and default extension of the message file dialogs.
inline const QString kMessageFileFilter = QStringLiteral("Text files (*.txt)");
inline const QString kMessageFileSuffix = QStringLiteral("txt");
// The numbers of the two dialogs' filters among the data module's texts.
constexpr int kOpenFilterNumber = 50;
constexpr int kSaveFilterNumber = 51;
// Asked before Save As makes a file that does not exist; %1 is its name.
inline const QString kConfirmCreateText =
    QStringLiteral("%1\nThis file does not exist.\nDo you want to create it?");
constexpr int kConfirmCreateNumber = 54;
