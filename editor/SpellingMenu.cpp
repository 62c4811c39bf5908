/*
 * Ties the spell checker, the highlighter that marks its findings and the menus for both to one
 * message buffer. The choice is kept apart from the dictionary it leads to: UseLanguage turns
 * choice_ into a code, hands it to the checker and ticks the matching item. With a late start
 * nothing is loaded until Start, and the dictionary is then taken by TakeDictionary, either on a
 * notice from the reading thread or because a context menu cannot wait. Each word accepted or
 * dictionary taken has to be followed by a recheck, or the old marks would stay in the text.
 */
#include "editor/SpellingMenu.h"

#include <algorithm>

#include <QAction>
#include <QActionGroup>
#include <QLocale>
#include <QMenu>
#include <QTextCursor>
#include <QTextDocument>

#include "app/AppError.h"
#include "app/TextTable.h"
#include "editor/MessageBuffer.h"

// The numbers are the ones language files know the texts by: a number is
// never reused, and a new text takes the next free one.

namespace {

using S = TSpellingTexts;

const TTextRows<S> kTexts(
    QStringLiteral("Spelling"),
    {
        {1, "&Spelling", [](S& s, const QString& t) { s.menuTitle = t; }},
        {2, "Off", [](S& s, const QString& t) { s.offItem = t; }},
        {3, "No dictionary installed", [](S& s, const QString& t) { s.noDictionary = t; }},
        {4, "Add to Dictionary", [](S& s, const QString& t) { s.addItem = t; }},
        {5, "Ignore", [](S& s, const QString& t) { s.ignoreItem = t; }},
        {6, "No suggestions", [](S& s, const QString& t) { s.noSuggestions = t; }},
    });

// A dictionary by the language and country its code names, as their own
// speakers write them.
QString DictionaryName(const QString& code) {
    // QLocale falls back to the C locale for a code it does not know, so such a dictionary is
    // listed by its bare code. "de_DE" becomes "Deutsch (Deutschland)".
    const QLocale locale(code);
    if (locale.language() == QLocale::C) {
        return code;
    }
    QString name = locale.nativeLanguageName();
    const QString territory = locale.nativeTerritoryName();
    // A language name that already holds the territory does not get it a second time.
    if (!territory.isEmpty() && !name.contains(territory)) {
        name += QStringLiteral(" (") + territory + u')';
    }
    return name.isEmpty() ? code : name;
}

}  // namespace

// checker_ is built from setup_, not from the parameter, which has been moved from by then. The
// menu is built before UseLanguage because that only ticks items already there.
TSpelling::TSpelling(TMessageBuffer* memo, Setup setup, QObject* parent)
    : QObject(parent), memo_(memo), setup_(std::move(setup)), checker_(setup_.dictionaryFolders) {
    checker_.SetPersonalFile(setup_.personalFile);
    highlighter_ =
        std::make_unique<TMarkupHighlighter>(memo->document(), &checker_, setup_.isSmileName);
    connect(memo, &TMessageBuffer::BulkEdit, highlighter_.get(), &TMarkupHighlighter::StandAside);
    // The buffer is the submenu's parent and so owns it; this object keeps a plain pointer.
    mnu_Opt_Spelling = new QMenu(memo);
    mnu_Opt_Spelling->setObjectName(QStringLiteral("mnu_Opt_Spelling"));
    kTexts.Apply({}, texts_);
    RebuildMenu();
    if (!setup_.startLater) {
        started_ = true;
        UseLanguage();
    }
}

// Members go in reverse order of declaration, so the highlighter, which holds a pointer to the
// checker, goes before it.
TSpelling::~TSpelling() = default;

const TTextTable& TSpelling::Texts() {
    return kTexts;
}

void TSpelling::ApplyTexts(const TTextLookup& lookup) {
    kTexts.Apply(lookup, texts_);
    mnu_Opt_Spelling->setTitle(texts_.menuTitle);
    // Items hold copies of the texts, so new texts need new items; the ticks are set again from
    // the checker's language.
    RebuildMenu();
}

// A code whose dictionary has since been removed falls back to the automatic choice. Before Start
// only choice_ is recorded, as UseLanguage returns early.
void TSpelling::SetChoice(const QString& choice) {
    const bool known = choice == kOff || checker_.Installed().contains(choice);
    choice_ = known ? choice : kAutomatic;
    UseLanguage();
}

void TSpelling::EOnLanguageChanged() {
    if (choice_ == kAutomatic) {
        UseLanguage();
    }
}

void TSpelling::Start() {
    if (started_) {
        return;
    }
    // Set first, since UseLanguage does nothing while this is false.
    started_ = true;
    UseLanguage(true);
}

void TSpelling::BeginReading() {
    checker_.BeginReading();
}

void TSpelling::WaitForDictionary() {
    TakeDictionary(true);
}

void TSpelling::TakeDictionary(bool wait) {
    // False when there is nothing to take, so a notice that arrives after a context menu already
    // waited for the dictionary does no second recheck.
    if (checker_.TakeLoaded(wait)) {
        highlighter_->RecheckSpelling();
    }
}

void TSpelling::UseLanguage(bool inBackground) {
    if (!started_) {
        return;
    }
    // Stays empty for kOff, and an empty code is what turns the checker off.
    QString code;
    if (choice_ == kAutomatic) {
        const QString language =
            setup_.interfaceLanguage ? setup_.interfaceLanguage() : QStringLiteral("English");
        code = TSpellChecker::DefaultLanguage(language, checker_.Installed());
    } else if (choice_ != kOff) {
        code = choice_;
    }
    if (inBackground) {
        // Checking was off and stays off until the dictionary is there; the
        // text is checked then. The notice is dropped if this object goes
        // first.
        checker_.LoadLanguage(code, [this] {
            // The callback runs on the reading thread, while the checker and highlighter belong to
            // this object's thread, so the work is queued there.
            QMetaObject::invokeMethod(
                this, [this] { TakeDictionary(false); }, Qt::QueuedConnection);
        });
    } else {
        // An unchanged generation means the checker's answers still hold and the marks can stay.
        const int generation = checker_.Generation();
        checker_.SetLanguage(code);
        if (checker_.Generation() != generation) {
            highlighter_->RecheckSpelling();
        }
    }
    // Only the ticks change: the item that chose is still being triggered.
    const QString ticked = checker_.Language().isEmpty() ? kOff : checker_.Language();
    for (QAction* item : mnu_Opt_Spelling->actions()) {
        if (item->isCheckable()) {
            // setChecked emits toggled but not triggered, so this does not lead back into
            // SetChoice.
            item->setChecked(item->data().toString() == ticked);
        }
    }
}

void TSpelling::RebuildMenu() {
    mnu_Opt_Spelling->clear();
    // clear() removes the actions but not the group, which is a child of the menu and would
    // otherwise pile up with each rebuild.
    delete languageItems_;
    languageItems_ = new QActionGroup(mnu_Opt_Spelling);
    const QStringList installed = checker_.Installed();
    if (installed.isEmpty()) {
        QAction* none = mnu_Opt_Spelling->addAction(texts_.noDictionary);
        none->setObjectName(QStringLiteral("mnu_Spell_None"));
        none->setEnabled(false);
        return;
    }
    const auto addItem = [this](const QString& text, const QString& choice, bool checked) {
        QAction* item = mnu_Opt_Spelling->addAction(text);
        item->setCheckable(true);
        item->setChecked(checked);
        // UseLanguage finds the item to tick by this value.
        item->setData(choice);
        languageItems_->addAction(item);
        connect(item, &QAction::triggered, this,
                GuardedSlot([this, choice](auto&&...) { SetChoice(choice); }));
        return item;
    };
    for (const QString& code : installed) {
        addItem(DictionaryName(code), code, checker_.Language() == code);
    }
    mnu_Opt_Spelling->addSeparator();
    addItem(texts_.offItem, kOff, checker_.Language().isEmpty())
        ->setObjectName(QStringLiteral("mnu_Spell_Off"));
}

void TSpelling::PrepareContextMenu(QMenu* menu, int position) {
    // A word right-clicked while the dictionary is still read is checked
    // with it.
    TakeDictionary(true);
    // The items are children of the menu they were put in. If that menu is gone, so are they, and
    // the QPointer gives null, which delete accepts.
    for (const QPointer<QAction>& item : std::as_const(wordItems_)) {
        delete item.data();
    }
    wordItems_.clear();
    // A menu used again already has the submenu and must not get it twice.
    if (!menu->actions().contains(mnu_Opt_Spelling->menuAction())) {
        menu->addSeparator();
        menu->addMenu(mnu_Opt_Spelling);
    }
    highlighter_->CheckLineNow(position);
    const std::optional<TTextSpan> span = highlighter_->MisspelledAt(position);
    if (!span) {
        return;
    }
    QTextCursor cursor(memo_->document());
    // The span counts from the start of the document here, not of the line: start 12 and length 4
    // select positions 12 to 16.
    cursor.setPosition(span->start);
    cursor.setPosition(span->start + span->length, QTextCursor::KeepAnchor);
    const QString word = cursor.selectedText();
    // Never null, as the menu holds at least the submenu by now. Everything is inserted before
    // this one action, so the new items stand in the order they are added.
    QAction* before = menu->actions().value(0);
    const auto add = [&](const QString& text) {
        auto* item = new QAction(text, menu);
        menu->insertAction(before, item);
        wordItems_.append(item);
        return item;
    };
    const QStringList suggestions = checker_.Suggestions(word, kMostSuggestions);
    for (const QString& suggestion : suggestions) {
        QAction* item = add(suggestion);
        QFont font = item->font();
        font.setBold(true);
        item->setFont(font);
        // The slot runs after this call has returned, so it keeps copies, and Replace compares the
        // word again.
        const int start = span->start;
        const int length = span->length;
        connect(item, &QAction::triggered, this,
                GuardedSlot([this, start, length, word, suggestion](auto&&...) {
                    Replace(start, length, word, suggestion);
                }));
    }
    if (suggestions.isEmpty()) {
        add(texts_.noSuggestions)->setEnabled(false);
    }
    // Separators are remembered too, so that they go with the word's items next time.
    wordItems_.append(menu->insertSeparator(before));
    QAction* addWord = add(texts_.addItem);
    addWord->setObjectName(QStringLiteral("mnu_Spell_Add"));
    connect(addWord, &QAction::triggered, this, GuardedSlot([this, word](auto&&...) {
                checker_.AddToPersonal(word);
                highlighter_->RecheckSpelling();
            }));
    QAction* ignore = add(texts_.ignoreItem);
    ignore->setObjectName(QStringLiteral("mnu_Spell_Ignore"));
    connect(ignore, &QAction::triggered, this, GuardedSlot([this, word](auto&&...) {
                checker_.Ignore(word);
                highlighter_->RecheckSpelling();
            }));
    wordItems_.append(menu->insertSeparator(before));
}

// Through the buffer, so that the replacement is one undo step and one
// change; nothing when the word is no longer where the menu found it.
void TSpelling::Replace(int start, int length, const QString& word, const QString& replacement) {
    QTextCursor cursor = memo_->textCursor();
    // characterCount() includes the final paragraph end, so the last valid position is one less.
    // If the text has shrunk to "abc", a word once at 10 gives 3 for both ends, an empty selection
    // that does not match.
    cursor.setPosition(std::min(start, memo_->document()->characterCount() - 1));
    cursor.setPosition(std::min(start + length, memo_->document()->characterCount() - 1),
                       QTextCursor::KeepAnchor);
    if (cursor.selectedText() != word) {
        return;
    }
    // The cursor so far was a copy; the user's own moves only once the word has matched.
    memo_->setTextCursor(cursor);
    memo_->ReplaceSelection(replacement);
}

void TSpelling::SetColors(const TMarkupColors& colors) {
    highlighter_->SetColors(colors);
}
