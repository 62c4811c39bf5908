#include <QMenu>
#include <QTextCursor>

#include "app/Translator.h"
#include "app/U_Cmn_Files.h"
#include "editor/Dm_Main.h"
#include "editor/Fm_Main.h"
#include "editor/MessageBuffer.h"
#include "editor/SpellingMenu.h"
#include "ui_Fm_Main.h"

// The main window's part in highlighting and spell checking: the spelling
// object on the editor, its submenu under Options, and the editor's context
// menu with the misspelled word's items.

namespace {

// Dictionaries beside the program come before the system's.
const QString kDictionaryFolder = QStringLiteral("dictionaries");
// The personal word list, beside the settings file.
const QString kPersonalWordsExt = QStringLiteral("dic");

}  // namespace

void TFmMain::SetUpSpelling() {
    TSpelling::Setup setup;
    setup.dictionaryFolders = QStringList{ProgramFolder() + kDictionaryFolder};
    setup.dictionaryFolders += TSpellChecker::SystemFolders();
    setup.personalFile = ProgramFileWithExt(kPersonalWordsExt);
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
