#include "editor/SpellChecker.h"

#include <algorithm>
#include <chrono>
#include <hunspell.hxx>
#include <optional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>
#include <QStringEncoder>

#include "app/AppError.h"
#include "app/FileIo.h"
#include "markup/converter/LineScan.h"

namespace {

// A personal word list larger than this is not read.
constexpr qint64 kMaxPersonalFile = 4 * 1024 * 1024;

bool IsWordUnit(QChar c) {
    return c.isLetterOrNumber() || c.isMark();
}

bool IsApostrophe(QChar c) {
    return c == u'\'' || c == u'\u2019';
}

// Addresses are left alone whether or not the forum makes links of them, and
// so are file and host names ("pic.gif", "example.org"): a dot between two
// letters.
bool LooksLikeAddress(QStringView chunk) {
    if (chunk.contains(u'@') || chunk.contains(u"://")) {
        return true;
    }
    for (qsizetype i = chunk.indexOf(u'.'); i > 0 && i + 1 < chunk.size();
         i = chunk.indexOf(u'.', i + 1)) {
        if (chunk[i - 1].isLetterOrNumber() && chunk[i + 1].isLetter()) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::vector<TTextSpan> WordsToCheck(const QString& line, const std::vector<std::uint16_t>& roles) {
    std::vector<TTextSpan> words;
    const int size = int(line.size());
    const auto plain = [&roles](int i) {
        return std::size_t(i) >= roles.size() || (roles[i] & ~ib2html::kHiddenRole) == 0;
    };
    int i = 0;
    while (i < size) {
        if (line[i].isSpace()) {
            ++i;
            continue;
        }
        if (!plain(i)) {
            ++i;
            continue;
        }
        // A run of plain text without spaces: a word or an address.
        int chunkEnd = i;
        while (chunkEnd < size && !line[chunkEnd].isSpace() && plain(chunkEnd)) {
            ++chunkEnd;
        }
        if (LooksLikeAddress(QStringView(line).mid(i, chunkEnd - i))) {
            i = chunkEnd;
            continue;
        }
        while (i < chunkEnd) {
            if (!IsWordUnit(line[i]) || !plain(i)) {
                ++i;
                continue;
            }
            int end = i;
            bool digits = false;
            while (end < chunkEnd && plain(end)) {
                if (IsWordUnit(line[end])) {
                    digits = digits || line[end].isDigit();
                    ++end;
                } else if (IsApostrophe(line[end]) && end + 1 < chunkEnd &&
                           line[end + 1].isLetter() && plain(end + 1)) {
                    ++end;
                } else {
                    break;
                }
            }
            // A word right after "[" or "[/" is a tag's name, typed or not.
            const bool tagName = (i > 0 && line[i - 1] == u'[') ||
                                 (i > 1 && line[i - 1] == u'/' && line[i - 2] == u'[');
            if (!digits && !tagName) {
                words.push_back({i, end - i});
            }
            i = end;
        }
    }
    return words;
}

TSpellChecker::TSpellChecker(QStringList folders) : folders_(std::move(folders)) {}

TSpellChecker::~TSpellChecker() {
    JoinReader();
}

QStringList TSpellChecker::SystemFolders() {
    return {QStringLiteral("/usr/share/hunspell"), QStringLiteral("/usr/share/myspell/dicts")};
}

QStringList TSpellChecker::Installed() const {
    QStringList codes;
    for (const QString& folder : folders_) {
        const QDir dir(folder);
        for (const QFileInfo& aff : dir.entryInfoList({QStringLiteral("*.aff")}, QDir::Files)) {
            const QString code = aff.completeBaseName();
            // A code that only links to another dictionary of the folder
            // (de_BE to de_DE) would list the same words twice.
            const QFileInfo target(aff.canonicalFilePath());
            const bool alias =
                aff.isSymLink() && target.dir() == dir && target.completeBaseName() != code &&
                QFileInfo(dir.filePath(target.completeBaseName() + QStringLiteral(".dic")))
                    .isFile();
            if (!alias && !codes.contains(code) &&
                QFileInfo(dir.filePath(code + QStringLiteral(".dic"))).isFile()) {
                codes.append(code);
            }
        }
    }
    codes.sort();
    return codes;
}

QString TSpellChecker::DefaultLanguage(const QString& interfaceLanguage,
                                       const QStringList& installed) {
    static const QHash<QString, QString> kByInterface = {
        {QStringLiteral("english"), QStringLiteral("en_US")},
        {QStringLiteral("deutsch"), QStringLiteral("de_DE")},
        {QStringLiteral("russian"), QStringLiteral("ru_RU")},
    };
    const QString wanted = kByInterface.value(interfaceLanguage.toLower(), QStringLiteral("en_US"));
    // The language asked for, else English, each in the country asked for
    // first; else whatever there is.
    for (const QString& choice : {wanted, QStringLiteral("en_US")}) {
        if (installed.contains(choice)) {
            return choice;
        }
        for (const QString& code : installed) {
            if (code.startsWith(choice.left(3))) {
                return code;
            }
        }
    }
    return installed.value(0);
}

bool TSpellChecker::SetLanguage(const QString& code) {
    QString aff;
    QString dic;
    if (const std::optional<bool> done = Switch(code, aff, dic)) {
        return *done;
    }
    Use(std::make_unique<Hunspell>(QFile::encodeName(aff).constData(),
                                   QFile::encodeName(dic).constData()));
    return true;
}

bool TSpellChecker::LoadLanguage(const QString& code, std::function<void()> loaded) {
    QString aff;
    QString dic;
    if (const std::optional<bool> done = Switch(code, aff, dic)) {
        return *done;
    }
    reading_ = std::packaged_task<std::unique_ptr<Hunspell>()>(
        [aff = QFile::encodeName(aff), dic = QFile::encodeName(dic), loaded = std::move(loaded)] {
            auto hunspell = std::make_unique<Hunspell>(aff.constData(), dic.constData());
            if (loaded) {
                loaded();
            }
            return hunspell;
        });
    loading_ = reading_.get_future();
    return true;
}

void TSpellChecker::BeginReading() {
    if (reading_.valid()) {
        JoinReader();
        reader_ = std::thread(std::move(reading_));
    }
}

bool TSpellChecker::TakeLoaded(bool wait) {
    if (!loading_.valid()) {
        return false;
    }
    if (reading_.valid()) {
        if (!wait) {
            return false;
        }
        // Not begun yet: read here and now.
        std::packaged_task<std::unique_ptr<Hunspell>()> reading = std::move(reading_);
        reading();
    } else if (!wait && loading_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        return false;
    }
    try {
        Use(loading_.get());
    } catch (...) {
        // A dictionary that could not be read leaves checking off, as a
        // missing one does.
        language_.clear();
        return false;
    }
    return true;
}

void TSpellChecker::JoinReader() {
    if (reader_.joinable()) {
        reader_.join();
    }
}

// Drops the dictionary in use unless it is code's, and finds code's files;
// gives what setting the language gives where there is nothing to read.
std::optional<bool> TSpellChecker::Switch(const QString& code, QString& aff, QString& dic) {
    // One dictionary is read at a time, and never beside one being dropped.
    TakeLoaded(true);
    if (code == language_ && (code.isEmpty() || hunspell_ != nullptr)) {
        return hunspell_ != nullptr || code.isEmpty();
    }
    hunspell_.reset();
    language_.clear();
    encoding_.clear();
    Changed();
    if (code.isEmpty() || !FindDictionary(code, aff, dic)) {
        return code.isEmpty();
    }
    language_ = code;
    return std::nullopt;
}

bool TSpellChecker::FindDictionary(const QString& code, QString& aff, QString& dic) const {
    for (const QString& folder : folders_) {
        aff = QDir(folder).filePath(code + QStringLiteral(".aff"));
        dic = QDir(folder).filePath(code + QStringLiteral(".dic"));
        if (QFileInfo(aff).isFile() && QFileInfo(dic).isFile()) {
            return true;
        }
    }
    return false;
}

void TSpellChecker::Use(std::unique_ptr<Hunspell> hunspell) {
    hunspell_ = std::move(hunspell);
    encoding_ = QByteArray::fromStdString(hunspell_->get_dict_encoding());
    // Hunspell spells some encodings in its own way ("ISO8859-1",
    // "microsoft-cp1251").
    if (encoding_.startsWith("ISO8859-")) {
        encoding_.insert(3, '-');
    } else if (encoding_.compare("microsoft-cp1251", Qt::CaseInsensitive) == 0) {
        encoding_ = "windows-1251";
    }
    for (const QString& word : std::as_const(accepted_)) {
        hunspell_->add(ToDictionary(word).toStdString());
    }
    Changed();
}

void TSpellChecker::SetPersonalFile(const QString& path) {
    personalFile_ = path;
    if (!QFileInfo(path).isFile()) {
        return;
    }
    const QString text = QString::fromUtf8(ReadFileBytes(path, kMaxPersonalFile));
    for (QStringView line : QStringView(text).split(u'\n')) {
        const QString word = line.trimmed().toString();
        if (!word.isEmpty() && !personalWords_.contains(word)) {
            personalWords_.append(word);
        }
        if (!word.isEmpty() && !accepted_.contains(word)) {
            accepted_.insert(word);
            if (hunspell_ != nullptr) {
                hunspell_->add(ToDictionary(word).toStdString());
            }
        }
    }
    Changed();
}

bool TSpellChecker::IsCorrect(const QString& word) const {
    if (hunspell_ == nullptr || accepted_.contains(word)) {
        return true;
    }
    const auto found = known_.constFind(word);
    if (found != known_.constEnd()) {
        return *found;
    }
    const QByteArray bytes = ToDictionary(word);
    // A word the dictionary's encoding cannot hold is of another alphabet:
    // the dictionary has nothing to say about it.
    const bool correct = bytes.isEmpty() || hunspell_->spell(bytes.toStdString());
    known_.insert(word, correct);
    return correct;
}

QStringList TSpellChecker::Suggestions(const QString& word, int most) const {
    QStringList result;
    if (hunspell_ == nullptr) {
        return result;
    }
    const QByteArray bytes = ToDictionary(word);
    if (bytes.isEmpty()) {
        return result;
    }
    for (const std::string& s : hunspell_->suggest(bytes.toStdString())) {
        if (result.size() >= most) {
            break;
        }
        result.append(FromDictionary(s));
    }
    return result;
}

void TSpellChecker::AddToPersonal(const QString& word) {
    if (word.isEmpty() || personalWords_.contains(word)) {
        return;
    }
    Ignore(word);
    personalWords_.append(word);
    if (personalFile_.isEmpty()) {
        return;
    }
    // The whole list, replacing the file at once: a failed write keeps the
    // words saved before.
    WriteFileAtomically(personalFile_, (personalWords_.join(u'\n') + u'\n').toUtf8());
}

void TSpellChecker::Ignore(const QString& word) {
    if (word.isEmpty() || accepted_.contains(word)) {
        return;
    }
    accepted_.insert(word);
    if (hunspell_ != nullptr) {
        hunspell_->add(ToDictionary(word).toStdString());
    }
    Changed();
}

// Empty when the encoding cannot hold every character of word.
QByteArray TSpellChecker::ToDictionary(const QString& word) const {
    if (encoding_.isEmpty() || encoding_.compare("UTF-8", Qt::CaseInsensitive) == 0) {
        return word.toUtf8();
    }
    QStringEncoder encoder(encoding_.constData(), QStringConverter::Flag::Stateless);
    if (!encoder.isValid()) {
        return word.toUtf8();
    }
    QByteArray bytes = encoder.encode(word);
    // A character the encoding lacks may come out as a stand-in without an
    // error: the round trip tells.
    return encoder.hasError() || FromDictionary(bytes.toStdString()) != word ? QByteArray() : bytes;
}

QString TSpellChecker::FromDictionary(const std::string& bytes) const {
    const QByteArray data = QByteArray::fromStdString(bytes);
    if (encoding_.isEmpty() || encoding_.compare("UTF-8", Qt::CaseInsensitive) == 0) {
        return QString::fromUtf8(data);
    }
    QStringDecoder decoder(encoding_.constData());
    return decoder.isValid() ? decoder.decode(data) : QString::fromUtf8(data);
}

void TSpellChecker::Changed() {
    known_.clear();
    ++generation_;
}
