#include "editor/LanguagesMenu.h"

#include <QAction>
#include <QActionGroup>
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
    if (translator_.ScanFolder(folder)) {
        translator_.SwitchToIndex(tag_);
    }
}

void TLanguagesMenu::Rebuild() {
    menu_->clear();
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
    const int index = int(menu_->actions().indexOf(item));
    translator_.SwitchToIndex(index);
    // Kept only once the switch has worked, so that a file that fails is not
    // tried again at the next start.
    tag_ = index;
}
