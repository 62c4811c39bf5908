#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

class Hunspell;

// A stretch of a line: start and length in UTF-16 units.
struct TTextSpan {
    int start = 0;
    int length = 0;
    bool operator==(const TTextSpan& other) const {
        return start == other.start && length == other.length;
    }
};

// The words of a line that spelling looks at. roles holds the converter's
// markup roles (markup/converter/LineScan.h), one per UTF-16 unit of line:
// any role but hidden text keeps a word out, and so do addresses and e-mail
// addresses the forum leaves as typed, the names of tags it does not know,
// and words with digits in them.
std::vector<TTextSpan> WordsToCheck(const QString& line, const std::vector<std::uint16_t>& roles);

// Hunspell with the dictionary of one language, the user's personal word
// list and the words ignored for this run. Words are handed to Hunspell in
// the dictionary's own encoding.
class TSpellChecker {
public:
    // folders: where "CODE.aff" and "CODE.dic" pairs are looked for, the
    // first folder that has a code winning.
    explicit TSpellChecker(QStringList folders);
    ~TSpellChecker();
    TSpellChecker(const TSpellChecker&) = delete;
    TSpellChecker& operator=(const TSpellChecker&) = delete;

    // The folders the dictionaries of the system are installed in.
    static QStringList SystemFolders();

    // The language codes ("de_DE", "en_US" ...) of the dictionaries in the
    // folders, sorted.
    QStringList Installed() const;

    // The language the interface language suggests (English: en_US, Deutsch:
    // de_DE, Russian: ru_RU), else another installed dictionary of the same
    // language, else English, else the first one installed; empty with none
    // installed.
    static QString DefaultLanguage(const QString& interfaceLanguage, const QStringList& installed);

    // Loads the dictionary of code; an empty code, or one not installed or
    // not loadable, turns checking off and gives false (true for empty).
    // A dictionary still being read for LoadLanguage is waited for first.
    bool SetLanguage(const QString& code);
    // As SetLanguage, but the dictionary is read later, for a start that
    // must not wait for it: on a thread of its own from BeginReading() on, or
    // at once by whatever waits for it. Checking stays off, every word
    // counting as right, until TakeLoaded takes the dictionary. loaded runs
    // on the reading thread once the dictionary is read; it may only post to
    // the thread that owns the checker.
    bool LoadLanguage(const QString& code, std::function<void()> loaded);
    void BeginReading();
    // Takes the dictionary LoadLanguage reads once it is there, or waits for
    // it when wait is set; true when it took one (checking is on from then).
    bool TakeLoaded(bool wait);
    bool Loading() const { return loading_.valid(); }
    // The dictionary in use, or the one on its way; empty when checking is off.
    QString Language() const { return language_; }
    bool Active() const { return hunspell_ != nullptr; }

    // The personal word list, one word a line in UTF-8; read at once (a
    // missing file is an empty list) and written whole by AddToPersonal.
    void SetPersonalFile(const QString& path);

    // True when the word is spelled right, or checking is off.
    bool IsCorrect(const QString& word) const;
    QStringList Suggestions(const QString& word, int most) const;
    // Accepts word from now on and appends it to the personal file; raises
    // AppError when the file cannot be written (the word stays accepted).
    void AddToPersonal(const QString& word);
    // Accepts word until the program ends.
    void Ignore(const QString& word);

    // Changes each time what IsCorrect answers may change.
    int Generation() const { return generation_; }

private:
    std::optional<bool> Switch(const QString& code, QString& aff, QString& dic);
    bool FindDictionary(const QString& code, QString& aff, QString& dic) const;
    void Use(std::unique_ptr<Hunspell> hunspell);
    void JoinReader();
    QByteArray ToDictionary(const QString& word) const;
    QString FromDictionary(const std::string& bytes) const;
    void Changed();

    QStringList folders_;
    QString language_;
    QByteArray encoding_;
    std::unique_ptr<Hunspell> hunspell_;
    std::packaged_task<std::unique_ptr<Hunspell>()> reading_;  // until it begins
    std::future<std::unique_ptr<Hunspell>> loading_;
    // Joined when the checker goes, so that it never outlives the checker.
    std::thread reader_;
    QString personalFile_;
    QStringList personalWords_;  // as the file keeps them, in order
    QSet<QString> accepted_;     // personal and ignored words
    mutable QHash<QString, bool> known_;
    int generation_ = 0;
};
