#pragma once

#include <QObject>
#include <QString>

class QAction;
class QActionGroup;
class QMenu;
class TTranslator;

// The Languages submenu (mnu_View_Languages), filled afresh each time it
// opens: one radio item per entry of the language list, named as the system
// names the language, the current one ticked. A click switches the interface
// language; the index chosen last is the menu's Tag, which the settings keep.
class TLanguagesMenu : public QObject {
    Q_OBJECT
public:
    TLanguagesMenu(QMenu* menu, TTranslator& translator);

    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }
    // Registers the language files of folder and, where there are any,
    // switches to the language at Tag; an index beyond the list means the
    // built-in language.
    void SwitchToChosen(const QString& folder);

private:
    void Rebuild();
    void Choose(QAction* item);

    QMenu* menu_;
    TTranslator& translator_;
    QActionGroup* items_ = nullptr;
    int tag_ = 0;
};
