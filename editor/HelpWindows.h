#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QWidget;

// A command and the keys that run it, as the list of keyboard shortcuts shows it.
struct TShortcutRow {
    QString command;  // the caption without its access-key mark
    QString keys;     // every sequence, as the platform writes them, comma-separated
};

// Every action among actions that has keys, in their order, once each.
QList<TShortcutRow> ShortcutRows(const QList<QAction*>& actions);

// The two windows of the Help menu that stand beside the message without
// taking its place: the list of keyboard shortcuts and the welcome text. Each
// is a window of its own, not modal, made once and brought forward again.
class THelpWindows : public QObject {
    Q_OBJECT
public:
    explicit THelpWindows(QWidget* owner);

    // Lists the keys of actions under title.
    void ShowShortcuts(const QList<QAction*>& actions, const QString& title);
    // Shows the message file readMe read as a message is; raises AppError
    // when it cannot be read.
    void ShowWelcome(const QString& readMe, const QString& title);

    // The column headings of the list, in the interface language.
    void SetCommandHeading(const QString& text);
    void SetKeysHeading(const QString& text);

    QWidget* ShortcutsWindow() const { return shortcuts_; }
    QWidget* WelcomeWindow() const { return welcome_; }

private:
    void ShowHeadings();

    QWidget* owner_;
    QString commandHeading_ = QStringLiteral("Command");
    QString keysHeading_ = QStringLiteral("Keys");
    QPointer<QWidget> shortcuts_;
    QPointer<QWidget> welcome_;
};
