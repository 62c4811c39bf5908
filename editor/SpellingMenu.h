#pragma once

#include <functional>
#include <memory>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "app/TextLookup.h"
#include "editor/MarkupHighlighter.h"
#include "editor/SpellChecker.h"

class QAction;
class QActionGroup;
class QMenu;
class TMessageBuffer;
class TTextTable;

// The menu items' texts in the interface language.
struct TSpellingTexts {
    QString menuTitle;     // the Spelling submenu
    QString offItem;       // the choice that turns checking off
    QString noDictionary;  // the one item when no dictionary is installed
    QString addItem;       // a misspelled word's items in the context menu
    QString ignoreItem;
    QString noSuggestions;
};

// Markup highlighting and spell checking of the message buffer, with what
// the user reaches of them: the misspelled word's items at the top of the
// editor's context menu, and the "Spelling" submenu (mnu_Opt_Spelling) that
// picks the dictionary or turns checking off.
class TSpelling : public QObject {
    Q_OBJECT
public:
    // The choice that follows the interface language, and the one that
    // turns checking off, as Choice() gives them.
    static inline const QString kAutomatic = QString();
    static inline const QString kOff = QStringLiteral("Off");

    struct Setup {
        QStringList dictionaryFolders;
        QString personalFile;  // the user's own words
        std::function<QString()> interfaceLanguage;
        ib2html::LineScanner::SmileNames isSmileName;
        // Checking starts only with Start(), its dictionary read on a thread
        // of its own; otherwise the constructor starts it and waits for it.
        bool startLater = false;
    };

    TSpelling(TMessageBuffer* memo, Setup setup, QObject* parent);
    ~TSpelling() override;

    QMenu* Menu() const { return mnu_Opt_Spelling; }
    TMarkupHighlighter* Highlighter() const { return highlighter_.get(); }
    TSpellChecker& Checker() { return checker_; }

    // Puts the items for the misspelled word at position (a document
    // position) at the top of menu, in place of those put there before, and
    // the Spelling submenu at its end.
    void PrepareContextMenu(QMenu* menu, int position);

    // kAutomatic, kOff or a dictionary's code; a code not installed counts
    // as kAutomatic.
    QString Choice() const { return choice_; }
    void SetChoice(const QString& choice);
    // The interface language changed: an automatic choice follows it.
    void EOnLanguageChanged();
    // Turns checking on with the dictionary chosen by now, read later: on
    // a thread of its own from BeginReading() on, or at once by whatever needs
    // it first. The text is checked once it is there.
    void Start();
    void BeginReading();
    // Takes the dictionary Start() chose, reading it here if need be.
    void WaitForDictionary();

    void SetColors(const TMarkupColors& colors);

    // The translatable texts (section "Spelling"), and setting them.
    static const TTextTable& Texts();
    void ApplyTexts(const TTextLookup& lookup);

    // The most suggestions the context menu offers.
    static constexpr int kMostSuggestions = 7;

private:
    void UseLanguage(bool inBackground = false);
    void TakeDictionary(bool wait);
    void RebuildMenu();
    void Replace(int start, int length, const QString& word, const QString& replacement);

    TMessageBuffer* memo_;
    Setup setup_;
    TSpellChecker checker_;
    std::unique_ptr<TMarkupHighlighter> highlighter_;
    QMenu* mnu_Opt_Spelling = nullptr;
    QActionGroup* languageItems_ = nullptr;
    QList<QPointer<QAction>> wordItems_;
    QString choice_ = kAutomatic;
    bool started_ = false;
    TSpellingTexts texts_;
};
