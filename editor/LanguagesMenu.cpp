/*
 * Fills a submenu from the translator's language list and finds the user's kept choice again after
 * that list has changed. An action's position in the menu is also its index in the list, which is
 * how a click reaches the right language. SetChoice has to come before SwitchToChosen, which looks
 * the choice up in the newly scanned list.
 */
#include "editor/LanguagesMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QFileInfo>
#include <QMenu>

#include "app/AppError.h"
#include "app/LanguageNames.h"
#include "app/Translator.h"

namespace {

// A language name longer than this is cut in the menu.
constexpr int kMaxLanguageNameLength = 255;

}  // namespace

TLanguagesMenu::TLanguagesMenu(QMenu* menu, TTranslator& translator)
    : QObject(menu), menu_(menu), translator_(translator) {
    connect(menu, &QMenu::aboutToShow, this, GuardedSlot([this](auto&&...) { Rebuild(); }));
}

void TLanguagesMenu::SwitchToChosen(const QString& folder) {
    if (!translator_.ScanFolder(folder)) {
        return;
    }
    const int index = FindChosen();
    translator_.SwitchToIndex(index);
    // Takes the entry's present index, so that a language that moved from 2 to 3 is kept as 3.
    if (index >= 0) {
        choice_ = ChoiceOf(index);
    }
}

TLanguageChoice TLanguagesMenu::ChoiceOf(int index) const {
    const TLanguage& language = translator_.Languages().at(index);
    return {index, QFileInfo(language.file).fileName(), language.langId};
}

int TLanguagesMenu::FindChosen() const {
    const QList<TLanguage>& languages = translator_.Languages();
    // With a tag of 2 and two languages, 2 < 2 fails and the result is -1.
    if (choice_.file.isEmpty() && choice_.langId == 0) {
        return choice_.tag < languages.size() ? choice_.tag : -1;
    }
    for (qsizetype i = 0; i < languages.size(); ++i) {
        if (!choice_.file.isEmpty() && QFileInfo(languages[i].file).fileName() == choice_.file) {
            return int(i);
        }
    }
    // Reached when no file name matches, or at once when the choice has none; the first entry with
    // the identifier wins.
    for (qsizetype i = 0; i < languages.size(); ++i) {
        if (languages[i].langId == choice_.langId) {
            return int(i);
        }
    }
    return -1;
}

void TLanguagesMenu::Rebuild() {
    menu_->clear();
    // The group is a child of the menu, but clear() removes only actions, so old groups would pile
    // up.
    delete items_;
    items_ = new QActionGroup(menu_);
    const QList<TLanguage>& languages = translator_.Languages();
    for (qsizetype i = 0; i < languages.size(); ++i) {
        QAction* item =
            menu_->addAction(LanguageDisplayName(languages[i].langId).left(kMaxLanguageNameLength));
        item->setCheckable(true);
        item->setChecked(i == translator_.CurrentIndex());
        items_->addAction(item);
        connect(item, &QAction::triggered, this,
                GuardedSlot([this, item](auto&&...) { Choose(item); }));
    }
}

void TLanguagesMenu::Choose(QAction* item) {
    // Holds only while Rebuild adds one action per language, in list order, and nothing else.
    const int index = int(menu_->actions().indexOf(item));
    translator_.SwitchToIndex(index);
    // Kept only once the switch has worked, so that a file that fails is not
    // tried again at the next start.
    choice_ = ChoiceOf(index);
}
