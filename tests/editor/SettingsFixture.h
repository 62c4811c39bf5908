#pragma once

#include <QDockWidget>
#include <QFile>
#include <QMenu>
#include <QToolBar>

#include "app/IniFile.h"
#include "tests/editor/MainWindowFixture.h"

inline const QString kSettings = QStringLiteral("quillora.ini");
inline const QString kDefaults = QStringLiteral("quillora.defaults");
inline const QString kAutoSaveKey =
    QStringLiteral("Dock_Menu.tbar_Menu.mnu_Options.mnu_Opt_AutoSave.<P>.Checked");

// Whole runs of the program over one program folder with the shipped data:
// each Start() is a new data module and main window, each Stop() their end.
class Settings : public MainWindowFixture {
protected:
    Settings() : MainWindowFixture(true) {}

    void Stop() {
        fm_.reset();
        dm_.reset();
    }
    void Restart() {
        Stop();
        Start();
    }

    TIniFile Stored(const QString& name) const { return TIniFile::Read(folder_.File(name)); }
    bool Exists(const QString& name) const { return QFile::exists(folder_.File(name)); }

    QAction* ThemeItem(const QString& name) const {
        for (QAction* item : Find<QMenu>("mnu_View_Themes")->actions()) {
            if (item->text() == name) {
                return item;
            }
        }
        ADD_FAILURE() << name.toStdString();
        return nullptr;
    }
    // The Languages submenu as it is when it opens.
    QList<QAction*> LanguageItems() const {
        auto* menu = Find<QMenu>("mnu_View_Languages");
        emit menu->aboutToShow();
        return menu->actions();
    }
    QString MenuTitle(const char* name) const { return Find<QMenu>(name)->title(); }
    QToolBar* Bar(const char* name) const { return Find<QToolBar>(name); }
    QDockWidget* Panel(const char* name) const { return Find<QDockWidget>(name); }
};
