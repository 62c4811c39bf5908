#pragma once

#include <functional>
#include <memory>

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

#include "app/NameValueList.h"
#include "app/TextLookup.h"
#include "app/TextTable.h"

// One entry of the language list: a Windows language identifier and the
// language file registered for it (empty for the built-in language).
struct TLanguage {
    int langId = 0;
    QString file;
};

// The interface languages: the built-in English and the language files found
// in the languages folder, the current one among them, the translatable
// constants, and the translation units (windows, dialogs, frames) that take
// their texts from the current language.
class QTranslator;

class TTranslator : public QObject {
    Q_OBJECT
public:
    // English (United States), the language of the built-in texts.
    static constexpr int kBuiltInLangId = 1033;
    // The language name of the built-in language.
    static inline const QString kBuiltInName = QStringLiteral("English");

    explicit TTranslator(QObject* parent = nullptr);
    ~TTranslator() override;

    // A translatable constant and its built-in text.
    void AddConstant(const QString& name, const QString& english);
    // The constant's text in the current language, its name's letter case
    // ignored, bound as Text's; raises Constant "NAME" not found for a name never added.
    QString Constant(const QString& name) const;
    // The constants with their built-in texts, in the order they were added.
    const TNameValueList& BuiltInConstants() const { return builtInConstants_; }

    // Index 0 is the built-in language; the registered files follow in the
    // order they were registered.
    const QList<TLanguage>& Languages() const { return languages_; }
    int CurrentLangId() const { return current_.langId; }
    int CurrentIndex() const;
    // "English" for the built-in language, else the current language file's
    // name without folder and extension (it selects the language columns of
    // the smile collection tables).
    QString LanguageName() const;

    // Registers the "*.lng" files of folder (sub-folders are not entered) by
    // the identifier in each file's header, in name order: a file for an
    // identifier already registered takes that entry's place, a file for the
    // built-in identifier (1033) or with none (0) adds nothing. True when at
    // least one file gave an identifier.
    bool ScanFolder(const QString& folder);

    // Switches to the language at index of the list; an index outside the
    // list means the built-in language.
    void SwitchToIndex(int index);
    // Switches to langId: its registered file, or the built-in language when
    // no file is registered for it. Nothing happens when it is current
    // already. A file that cannot be read or used stops the switch with an
    // AppError ("Loading translations failed." and "Line N: ..." for a file
    // that does not parse) and the current language stays. Qt's own texts
    // (standard dialogs, key names) follow where Qt ships the language.
    void SwitchTo(int langId);

    // The text of number in the unit of texts in the current language;
    // english when the language gives none. Line breaks come as "\n", as
    // widgets take them, and a text longer than a caption shows is cut
    // (BoundCaption).
    QString Text(const TTextTable& texts, int number, const QString& english) const;
    // A lookup for the unit of texts that reads the current language at
    // each call: for a window made for one use, or one that takes up a
    // switch itself.
    TTextLookup Lookup(const TTextTable& texts) const;

    // A translation unit that lives on: apply gives unit the texts of its
    // table, at once and again after every switch, until unit is destroyed.
    using TApplyTexts = std::function<void(const TTextLookup&)>;
    void Register(QObject* unit, const TTextTable& texts, TApplyTexts apply);

signals:
    // Raised after each switch, once every registered unit has its texts.
    void LanguageChanged();

private:
    struct Unit {
        QPointer<QObject> object;
        QString section;
        TApplyTexts apply;
    };
    struct Current {
        int langId = kBuiltInLangId;
        QString file;
        QHash<QString, QMap<int, QString>> units;
        TNameValueList constants;
    };

    QString SectionText(const QString& section, int number, const QString& english) const;
    TTextLookup SectionLookup(const QString& section) const;
    void ApplyToUnits();
    void UseQtTexts(int langId);

    QList<TLanguage> languages_;
    Current current_;
    TNameValueList builtInConstants_;
    QList<Unit> units_;
    std::unique_ptr<QTranslator> qtTexts_;
};
