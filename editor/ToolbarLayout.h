#pragma once

#include <QList>
#include <QString>

#include "app/IniFile.h"

class QDockWidget;
class QMainWindow;
class QToolBar;

// The main window's layout keeper: the items of the toolbars with their
// shortcuts, where each toolbar and panel is and whether it is shown, and the
// sizes of the docks, kept in the settings file in readable sections (the
// theme switcher keeps the theme's name beside them, in [ExtraOptions]):
//   [Items]              Count, then "0", "1", ...: toolbar,item,shortcut
//                        (item "-" is a separator, shortcut "0" none)
//   [Layouts]            Count, then "0": the layout names (only LastLayout)
//   [LastLayout @ NAME]  per toolbar and panel: Visible, Dock (Top, Bottom,
//                        Left, Right or Floating), LastDock, Row, Position,
//                        and FloatLeft/FloatTop/FloatWidth/FloatHeight while
//                        it floats
//   [LastLayout @ ExtraOptions]  the docks' sizes (Dock_T1, Dock_L, Dock_R,
//                        Dock_B, Dock_T2, Dock_B2), and Qt's exact placement
//                        (State, CentreState) beside them
// Loading takes the exact placement when this Qt accepts it, and the
// readable keys otherwise; anything unreadable is passed over.
class TCustomizer {
public:
    struct Parts {
        // The window that holds the toolbars and the side panels.
        QMainWindow* window = nullptr;
        // The window inside it that holds the panels of the central band.
        QMainWindow* centre = nullptr;
        QList<QToolBar*> toolbars;
        QList<QDockWidget*> panels;
    };

    explicit TCustomizer(Parts parts) : parts_(std::move(parts)) {}

    // Writes the layout into ini.
    void Save(TIniFile& ini) const;
    // Puts the layout of ini back.
    void Load(const TIniFile& ini) const;

private:
    void SaveItems(TIniFile& ini) const;
    void SaveToolbar(TIniFile& ini, QToolBar* bar) const;
    void SavePanel(TIniFile& ini, QDockWidget* panel) const;
    void SaveDockSizes(TIniFile& ini) const;

    void LoadItems(const TIniFile& ini) const;
    void LoadToolbarPlaces(const TIniFile& ini) const;
    void LoadPanelPlaces(const TIniFile& ini) const;
    void LoadDockSizes(const TIniFile& ini) const;
    bool LoadExactPlacement(const TIniFile& ini) const;
    void LoadVisibility(const TIniFile& ini) const;

    QMainWindow* OwnerOf(QDockWidget* panel) const;

    Parts parts_;
};
