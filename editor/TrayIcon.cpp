/*
 * Swaps the main window for a tray icon and back. WindowStateChanged queues MinimizeToTray, which
 * hides the window and shows the icon; ShowFromTray does the reverse. Icon clicks, the menu and
 * RestoreMinimised lead to ShowFromTray, while Exit hides the icon and closes the window.
 */
#include "editor/TrayIcon.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

#include "app/AppError.h"

TTrayIcon::TTrayIcon(const Parts& parts)
    : QObject(parts.window),
      window_(parts.window),
      TrayIcon_(new QSystemTrayIcon(parts.window->windowIcon(), parts.window)),
      pop_Tray(new QMenu(parts.window)),
      available_(&QSystemTrayIcon::isSystemTrayAvailable) {
    pop_Tray->setObjectName(QStringLiteral("pop_Tray"));
    QFont bold = parts.showItem->font();
    bold.setBold(true);
    parts.showItem->setFont(bold);
    pop_Tray->addAction(parts.showItem);
    pop_Tray->addSeparator();
    pop_Tray->addActions(parts.helpItems);
    pop_Tray->addSeparator();
    pop_Tray->addAction(parts.exitItem);

    TrayIcon_->setObjectName(QStringLiteral("TrayIcon"));
    TrayIcon_->setContextMenu(pop_Tray);
    connect(TrayIcon_, &QSystemTrayIcon::activated, this,
            GuardedSlot([showItem = parts.showItem](QSystemTrayIcon::ActivationReason reason) {
                // A plain click triggers the action instead of calling ShowFromTray, so anything
                // else connected to the action runs too.
                if (reason == QSystemTrayIcon::Trigger) {
                    showItem->trigger();
                }
            }));
    connect(parts.showItem, &QAction::triggered, this,
            GuardedSlot([this](auto&&...) { ShowFromTray(); }));
    connect(parts.exitItem, &QAction::triggered, this, GuardedSlot([this](auto&&...) { Exit(); }));
}

void TTrayIcon::WindowStateChanged() {
    if (window_->isMinimized() && minimizeToTray_ && available_()) {
        // Hiding waits for the event loop, so the state change is finished first; with this as
        // context, the call is dropped if the object is destroyed before then.
        QTimer::singleShot(0, this, [this] { MinimizeToTray(); });
    }
}

void TTrayIcon::MinimizeToTray() {
    // The window may have been restored since the call was queued.
    if (!window_->isMinimized()) {
        return;
    }
    window_->hide();
    TrayIcon_->show();
}

void TTrayIcon::RestoreMinimised() {
    // Before its first showing the window is hidden too, but not in the tray:
    // it shows itself when the loop runs.
    const bool inTray = window_->isHidden() && TrayIcon_->isVisible();
    if (window_->isMinimized() || inTray) {
        ShowFromTray();
    }
}

void TTrayIcon::ShowFromTray() {
    // Clears just the minimised bit, so a maximised window comes back maximised.
    window_->setWindowState((window_->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window_->show();
    window_->raise();
    window_->activateWindow();
    TrayIcon_->hide();
}

void TTrayIcon::Exit() {
    minimizeToTray_ = false;
    TrayIcon_->hide();
    // A window hidden in the tray ends no event loop by closing.
    if (window_->close()) {
        QCoreApplication::quit();
    }
}
