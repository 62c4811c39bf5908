/*
 * Checks that the language template built by the program and the translations it ships cover the
 * same texts. The first test parses the template back and compares it with the registered units
 * and the built-in constants. The other two compare it with the shipped files, once from the
 * template to the translations and once the other way, so a text lacking on either side fails.
 * Each test parses its own input and shares no state with the others.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "app/LngFile.h"
#include "editor/Dm_Main.h"
#include "editor/LanguageTemplate.h"
#include "tests/support/TestSupport.h"

namespace {

// A file that does not open is recorded as a failure but does not stop the caller, which then goes
// on with an empty array.
QByteArray ShippedFile(const QString& name) {
    QFile file(SourceDataFolder() + QStringLiteral("languages/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

}  // namespace

TEST(LanguageTemplate, ListsEveryUnitAndConstantWithNumbersUniqueInTheirSection) {
    const TLngParseResult parsed = ParseLngText(LanguageTemplate());
    ASSERT_FALSE(parsed.error);
    EXPECT_EQ(parsed.file.langId, 1033);
    for (const TTextUnit& unit : TranslationUnits()) {
        SCOPED_TRACE(unit.section.toStdString());
        const QMap<int, QString> written = parsed.file.units.value(unit.section);
        // The parsed map keeps one text for each number, so a repeated number shrinks it: texts
        // numbered 1, 2 and 2 leave two entries against three.
        EXPECT_EQ(written.size(), unit.texts.size()) << "a number is used twice";
        for (const TTextEntry& text : unit.texts) {
            EXPECT_GT(text.number, 0);
            EXPECT_EQ(written.value(text.number), text.english) << text.number;
        }
    }
    EXPECT_EQ(parsed.file.constants, TDmMain::BuiltInConstants());
}

// The shipped translations are complete: every text the template lists, and
// every constant, in UTF-8 with a byte-order mark under the right identifier.
TEST(LanguageTemplate, ShippedLanguagesTranslateEverythingTheTemplateLists) {
    const TLngParseResult templ = ParseLngText(LanguageTemplate());
    const struct {
        const char* file;
        int langId;
    } shipped[] = {{"Deutsch.lng", 1031}, {"Russian.lng", 1049}};
    for (const auto& language : shipped) {
        SCOPED_TRACE(language.file);
        const QByteArray bytes = ShippedFile(QString::fromLatin1(language.file));
        // The mark is looked for in the raw bytes, before they are parsed and turned into strings.
        EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
        const TLngParseResult parsed = ParseLngBytes(bytes);
        ASSERT_FALSE(parsed.error) << parsed.error->message.toStdString();
        EXPECT_EQ(parsed.file.langId, language.langId);
        for (auto unit = templ.file.units.cbegin(); unit != templ.file.units.cend(); ++unit) {
            const QMap<int, QString> translated = parsed.file.units.value(unit.key());
            for (auto text = unit->cbegin(); text != unit->cend(); ++text) {
                // For a number the translation lacks, value() gives an empty string, so a missing
                // text and a blank one fail by the same check.
                EXPECT_FALSE(translated.value(text.key()).trimmed().isEmpty())
                    << unit.key().toStdString() << " " << text.key();
            }
        }
        for (const auto& constant : templ.file.constants.Entries()) {
            EXPECT_FALSE(parsed.file.constants.Value(constant.name).isEmpty())
                << constant.name.toStdString();
        }
    }
}

// Every unit registers itself with its table of texts: a unit whose table
// were missing from the program would leave texts of the shipped languages
// that the template does not list.
TEST(LanguageTemplate, ListsEveryTextTheShippedLanguagesTranslate) {
    const TLngParseResult templ = ParseLngText(LanguageTemplate());
    for (const char* file : {"Deutsch.lng", "Russian.lng"}) {
        SCOPED_TRACE(file);
        const TLngParseResult parsed = ParseLngBytes(ShippedFile(QString::fromLatin1(file)));
        ASSERT_FALSE(parsed.error);
        for (auto unit = parsed.file.units.cbegin(); unit != parsed.file.units.cend(); ++unit) {
            // An unknown section ends the test here; going on would report each of its texts as
            // well.
            ASSERT_TRUE(templ.file.units.contains(unit.key())) << unit.key().toStdString();
            const QMap<int, QString> listed = templ.file.units.value(unit.key());
            for (auto text = unit->cbegin(); text != unit->cend(); ++text) {
                EXPECT_TRUE(listed.contains(text.key()))
                    << unit.key().toStdString() << " " << text.key();
            }
        }
    }
}
