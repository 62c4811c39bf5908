/*
 * Keeps the list of interface languages and serves texts from the current one, falling back to the
 * built-in English text by text. ScanFolder takes just the identifier from each file to fill the
 * list; SwitchTo parses the chosen file, replaces current_ in one move, swaps Qt's translator,
 * gives the living units their texts and then raises LanguageChanged. Lookups read current_ when
 * they are called, so a kept lookup follows later switches.
 */
#include "app/Translator.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/AppError.h"
#include "app/Caption.h"
#include "app/FileIo.h"
#include "app/LanguageNames.h"
#include "app/LngFile.h"

namespace {

// A text of the language file as widgets take it: line breaks as "\n", and
// no longer than a caption shows.
QString ForWidgets(QString text) {
    return BoundCaption(text.replace(QLatin1String("\r\n"), QLatin1String("\n")));
}

}  // namespace

TTranslator::TTranslator(QObject* parent) : QObject(parent) {
    // The built-in language holds index 0 from the start, with an empty file; CurrentIndex falls
    // back to that index.
    languages_.append({kBuiltInLangId, QString()});
}

TTranslator::~TTranslator() {
    // Qt keeps a plain pointer to an installed translator, so it is taken out before qtTexts_
    // deletes it.
    if (qtTexts_ != nullptr && QCoreApplication::instance() != nullptr) {
        QCoreApplication::removeTranslator(qtTexts_.get());
    }
}

void TTranslator::AddConstant(const QString& name, const QString& english) {
    builtInConstants_.SetValue(name, english);
}

QString TTranslator::Constant(const QString& name) const {
    // A name found just in the language file still raises the error; AddConstant must come first.
    if (!builtInConstants_.Contains(name)) {
        throw AppError(QStringLiteral("Constant \"%1\" not found").arg(name));
    }
    // A language file that leaves a constant out gives it in English, as it
    // does for the texts of the units.
    const qsizetype index = current_.constants.IndexOf(name);
    return ForWidgets(index >= 0 ? current_.constants.Entries()[index].value
                                 : builtInConstants_.Value(name));
}

int TTranslator::CurrentIndex() const {
    for (qsizetype i = 0; i < languages_.size(); ++i) {
        if (languages_[i].langId == current_.langId) {
            return int(i);
        }
    }
    return 0;
}

QString TTranslator::LanguageName() const {
    return current_.file.isEmpty() ? kBuiltInName : QFileInfo(current_.file).completeBaseName();
}

bool TTranslator::ScanFolder(const QString& folder) {
    bool found = false;
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("*.lng")}, QDir::Files, QDir::Name);
    for (const QFileInfo& info : files) {
        int langId = 0;
        try {
            langId = ReadLngLangId(ReadFileBytes(info.filePath()));
        } catch (const AppError&) {
            // A file that cannot be read names no language.
        }
        if (langId == 0) {
            continue;
        }
        // Set before the built-in check, so a folder holding just a file for 1033 gives true
        // though the list does not grow.
        found = true;
        if (langId == kBuiltInLangId) {
            continue;
        }
        auto same = std::find_if(languages_.begin(), languages_.end(),
                                 [langId](const TLanguage& l) { return l.langId == langId; });
        // An earlier entry keeps its index and gets the newer path: if a.lng and b.lng both give
        // 1031, the list has one entry, for b.lng.
        if (same != languages_.end()) {
            same->file = info.filePath();
        } else {
            languages_.append({langId, info.filePath()});
        }
    }
    return found;
}

void TTranslator::SwitchToIndex(int index) {
    const bool inList = index >= 0 && index < languages_.size();
    SwitchTo(inList ? languages_[index].langId : kBuiltInLangId);
}

void TTranslator::SwitchTo(int langId) {
    // Starts as the built-in language with no file, which is what stays when no registered file
    // matches.
    Current target;
    for (const TLanguage& language : languages_) {
        if (language.langId == langId && !language.file.isEmpty()) {
            target.langId = langId;
            target.file = language.file;
        }
    }
    // The file is compared too: after ScanFolder gave the current language another file, the same
    // langId loads it.
    if (target.langId == current_.langId && target.file == current_.file) {
        return;
    }
    if (!target.file.isEmpty()) {
        TLngParseResult parsed = ParseLngBytes(ReadFileBytes(target.file));
        if (parsed.error) {
            throw AppError(QStringLiteral("Loading translations failed.\nLine %1: %2")
                               .arg(parsed.error->line)
                               .arg(parsed.error->message));
        }
        target.units = std::move(parsed.file.units);
        target.constants = std::move(parsed.file.constants);
    }
    // Reading and parsing can throw, so current_ is replaced only after both are done; the units
    // and LanguageChanged come later because they read it.
    current_ = std::move(target);
    UseQtTexts(current_.langId);
    ApplyToUnits();
    emit LanguageChanged();
}

QString TTranslator::Text(const TTextTable& texts, int number, const QString& english) const {
    return SectionText(texts.Section(), number, english);
}

QString TTranslator::SectionText(const QString& section, int number, const QString& english) const {
    const auto unit = current_.units.constFind(section);
    if (unit == current_.units.constEnd()) {
        return english;
    }
    const auto text = unit->constFind(number);
    return text == unit->constEnd() ? english : ForWidgets(*text);
}

TTextLookup TTranslator::Lookup(const TTextTable& texts) const {
    return SectionLookup(texts.Section());
}

TTextLookup TTranslator::SectionLookup(const QString& section) const {
    // Holds a guarded pointer and its own copy of the section: called after the translator is
    // gone, it gives the English.
    return [translator = QPointer<const TTranslator>(this), section](int number,
                                                                     const QString& english) {
        return translator ? translator->SectionText(section, number, english) : english;
    };
}

void TTranslator::Register(QObject* unit, const TTextTable& texts, TApplyTexts apply) {
    // Applied before it is appended: a unit registered while ApplyToUnits runs gets its texts here
    // and is not in the list copied there, so it takes them once.
    apply(Lookup(texts));
    units_.append({unit, texts.Section(), std::move(apply)});
}

// Qt's texts in the language, from the translations Qt installs: the
// standard dialogs' buttons and the names of keys in shortcuts ("Strg+Z").
void TTranslator::UseQtTexts(int langId) {
    if (QCoreApplication::instance() == nullptr) {
        return;
    }
    // The former translator goes first, so a language without Qt texts does not keep those of the
    // one before.
    if (qtTexts_ != nullptr) {
        QCoreApplication::removeTranslator(qtTexts_.get());
        qtTexts_.reset();
    }
    const QString locale = LocaleNameOfLangId(langId);
    if (langId == kBuiltInLangId || locale.isEmpty()) {
        return;
    }
    auto texts = std::make_unique<QTranslator>();
    if (texts->load(QLocale(locale), QStringLiteral("qtbase"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(texts.get());
        qtTexts_ = std::move(texts);
    }
}

void TTranslator::ApplyToUnits() {
    units_.removeIf([](const Unit& unit) { return unit.object.isNull(); });
    // A unit may make or destroy others while it takes its texts.
    const QList<Unit> units = units_;
    for (const Unit& unit : units) {
        // Checked again because an earlier unit's apply may have destroyed this one after the list
        // was cleaned.
        if (!unit.object.isNull()) {
            unit.apply(SectionLookup(unit.section));
        }
    }
}
