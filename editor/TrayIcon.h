#pragma once

#include <functional>

#include <QList>
#include <QObject>

class QAction;
class QMenu;
class QSystemTrayIcon;
class QWidget;

// The main window's place in the notification area: the icon TrayIcon with
// its menu pop_Tray (Show, the items of the Help menu, Exit). Minimising the
// window hides it into the tray, only where the desktop has one, so that the
// window can never become unreachable; a click on the icon or Show brings it
// back and hides the icon.
class TTrayIcon : public QObject {
    Q_OBJECT
public:
    struct Parts {
        QWidget* window = nullptr;
        QAction* showItem = nullptr;  // mnu_Tray_Show
        QAction* exitItem = nullptr;  // mnu_Tray_Exit
        QList<QAction*> helpItems;    // what grp_Help shows
    };

    // The icon takes the window's icon; the window owns what is made here.
    explicit TTrayIcon(const Parts& parts);

    QSystemTrayIcon* TrayIcon() const { return TrayIcon_; }
    QMenu* TrayMenu() const { return pop_Tray; }

    // Whether the desktop offers a notification area; the platform's answer
    // unless a test puts in its own.
    void SetAvailability(std::function<bool()> available) { available_ = std::move(available); }

    // Whether minimising hides the window in the tray (Options' Minimise to
    // Tray); off, it keeps its task bar entry.
    void SetMinimizeToTray(bool on) { minimizeToTray_ = on; }
    // The window's state has changed: once minimised, it goes into the tray.
    void WindowStateChanged();
    // The window comes back when it is minimised or in the tray; an open
    // window, even a covered one, is left where it is.
    void RestoreMinimised();

private:
    void MinimizeToTray();
    void ShowFromTray();
    void Exit();

    QWidget* window_;
    QSystemTrayIcon* TrayIcon_;
    QMenu* pop_Tray;
    bool minimizeToTray_ = true;
    std::function<bool()> available_;
};
