#pragma once

#include <QObject>
#include <QString>

class QAction;
class QActionGroup;
class QMenu;
class TTranslator;

// The language the user chose last, as the settings keep it: its index in
// the language list (the menu's Tag), and which language that was, its file's
// name (empty for the built-in language) and its identifier, so that it is
// found again when files added or removed have moved it in the list.
struct TLanguageChoice {
    int tag = 0;
    QString file;
    int langId = 0;  // 0: not known, as in settings kept before these were
};

// The Languages submenu (mnu_View_Languages), filled afresh each time it
// opens: one radio item per entry of the language list, named as the system
// names the language, the current one ticked. A click switches the interface
// language and makes it the choice.
class TLanguagesMenu : public QObject {
    Q_OBJECT
public:
    TLanguagesMenu(QMenu* menu, TTranslator& translator);

    int Tag() const { return choice_.tag; }
    const TLanguageChoice& Choice() const { return choice_; }
    void SetChoice(const TLanguageChoice& choice) { choice_ = choice; }
    // Registers the language files of folder and, where there are any,
    // switches to the chosen language: the file of that name, else a file
    // for its identifier; only a choice kept without these goes by its index.
    // A chosen language that is not there (an index beyond the list too)
    // means the built-in one, and the choice is kept for a later run.
    void SwitchToChosen(const QString& folder);

private:
    void Rebuild();
    void Choose(QAction* item);
    // Where the choice stands in the language list now; -1 when it is gone.
    int FindChosen() const;
    TLanguageChoice ChoiceOf(int index) const;

    QMenu* menu_;
    TTranslator& translator_;
    QActionGroup* items_ = nullptr;
    TLanguageChoice choice_;
};
