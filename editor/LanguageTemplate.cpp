#include "editor/LanguageTemplate.h"

#include <cstdio>

#include "app/AppError.h"
#include "app/FileIo.h"
#include "app/Fm_About.h"
#include "app/LngFile.h"
#include "app/Translator.h"
#include "editor/Dm_Main.h"
#include "editor/Fm_Main.h"
#include "editor/Frm_Find.h"
#include "editor/SpellingMenu.h"
#include "protect/Dlg_Links.h"
#include "protect/Dlg_eMail.h"
#include "smiles/Frm_Smiles.h"
#include "tables/Fm_TblSelect.h"
#include "tables/Frm_Tables.h"

QList<TTextUnit> TranslationUnits() {
    return {
        {QStringLiteral("FmMain"), TFmMain::Texts()},
        {QStringLiteral("DmMain"), TDmMain::Texts()},
        {TDlgLinks::kSection, TDlgLinks::Texts()},
        {TDlgEMail::kSection, TDlgEMail::Texts()},
        {TFmAbout::kSection, TFmAbout::Texts()},
        {TFrmFind::kSection, TFrmFind::Texts()},
        {TSpelling::kSection, TSpelling::Texts()},
        {TFmTblSelect::kSection, TFmTblSelect::Texts()},
        // The frames give their texts as they take them.
        RecordTexts(TFrmSmiles::kTextSection,
                    [](const TTextLookup& lookup) {
                        TFrmSmiles frame({}, {}, [] { return TTranslator::kBuiltInName; });
                        frame.ApplyTexts(lookup);
                    }),
        RecordTexts(TFrmTables::kSection,
                    [](const TTextLookup& lookup) { TFrmTables(nullptr).ApplyTexts(lookup); }),
    };
}

QString LanguageTemplate() {
    const QStringList comment = {
        QStringLiteral("Interface language file of Korvane Quillora."),
        QStringLiteral("Save it as languages/NAME.lng beside the program, NAME being the word"),
        QStringLiteral("that selects the language columns of the smile collections (Deutsch ...)."),
        QStringLiteral("LANGID is the Windows language identifier: 1031 German, 1049 Russian ..."),
        QStringLiteral("Translate the text after each \"=\"; a text left out stays English."),
        QStringLiteral("\\n is a line break, \\t a tab, \\\\ a backslash, \\32 a space at an end."),
    };
    const TNameValueList header({{QStringLiteral("LANGID"), QStringLiteral("1033")}});
    return WriteLngText(comment, header, TranslationUnits(), TDmMain::BuiltInConstants());
}

int WriteLanguageTemplate(const QString& path) {
    const QByteArray bytes = QByteArray("\xEF\xBB\xBF") + LanguageTemplate().toUtf8();
    if (path.isEmpty()) {
        const bool written = std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout) ==
                             std::size_t(bytes.size());
        return written && std::fflush(stdout) == 0 ? 0 : 1;
    }
    try {
        WriteFileAtomically(path, bytes);
        return 0;
    } catch (const AppError& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.Text()));
        return 1;
    }
}
