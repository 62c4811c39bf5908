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

    // A file to read a message from, the dialog starting in folder (the
    // dialog's own choice when empty); none when cancelled.
    virtual std::optional<QString> AskOpenFileName(QWidget* parent, const QString& folder) = 0;
    // A file to write the message to, the overwrite confirmed already; none
    // when cancelled.
    virtual std::optional<QString> AskSaveFileName(QWidget* parent, const QString& folder) = 0;
    // A one-line text prompt titled caption, with label above the field and
    // initial in it; none when cancelled.
    virtual std::optional<QString> AskText(QWidget* parent, const QString& caption,
                                           const QString& label, const QString& initial) = 0;
    // The system colour dialog; none when cancelled.
    virtual std::optional<QColor> AskColor(QWidget* parent, const QColor& initial) = 0;
    // Hands an address or a file to the desktop's handler; false when none
    // could be started. A handler that starts and then fails to start a
    // browser is reported later, by the desktop's side itself.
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
// Said when no web browser could be started for an address or a file (%1),
// and when the desktop's launcher (%2) started but ended with an error (its
// exit status %3): what happened, and what the user can do.
inline const QString kNoBrowserText = QStringLiteral(
    "No web browser could be started for \"%1\".\nOpen it in a web browser yourself, or "
    "install a web browser and make it the desktop's default.");
constexpr int kNoBrowserNumber = 69;
inline const QString kBrowserFailedText = QStringLiteral(
    "The desktop could not start a web browser for \"%1\" (%2 ended with status %3).\nOpen "
    "it in a web browser yourself, or choose a default web browser in the desktop's settings.");
constexpr int kBrowserFailedNumber = 70;
