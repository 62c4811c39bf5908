#include <QMenu>
#include <QTextCursor>

#include "app/DataPaths.h"
#include "app/Translator.h"
#include "editor/Dm_Main.h"
#include "editor/Fm_Main.h"
#include "editor/MessageBuffer.h"
#include "editor/SpellingMenu.h"
#include "ui_Fm_Main.h"

// The main window's part in highlighting and spell checking: the spelling
// object on the editor, its submenu under Options, and the editor's context
// menu with the misspelled word's items.

void TFmMain::SetUpSpelling() {
    TSpelling::Setup setup;
    // Dictionaries delivered with the program come before the system's.
    setup.dictionaryFolders = QStringList{DataPath(TDataFile::DictionariesFolder)};
    setup.dictionaryFolders += TSpellChecker::SystemFolders();
    setup.personalFile = DataPath(TDataFile::PersonalWords);
    setup.interfaceLanguage = [this] { return LanguageName(); };
    setup.isSmileName = [this](std::string_view name) {
        return dm_.str_Smiles().Contains(QString::fromUtf8(name.data(), qsizetype(name.size())));
    };
    setup.startLater = true;  // FormShow starts it
    spelling_ = new TSpelling(ui_->memo_Main, std::move(setup), this);
    ui_->mnu_Options->addSeparator();
    ui_->mnu_Options->addMenu(spelling_->Menu());
    dm_.Translator().Register(spelling_, TSpelling::Texts(),
                              [this](const TTextLookup& lookup) { spelling_->ApplyTexts(lookup); });
    connect(&dm_.Translator(), &TTranslator::LanguageChanged, spelling_,
            &TSpelling::EOnLanguageChanged);
}

void TFmMain::ShowEditorMenu(const QPoint& at) {
    TMessageBuffer* memo = ui_->memo_Main;
    spelling_->PrepareContextMenu(pop_Editor, memo->cursorForPosition(at).position());
    pop_Editor->popup(memo->mapToGlobal(at));
}
