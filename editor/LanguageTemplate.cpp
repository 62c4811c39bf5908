/*
 * Produces a language file template holding the program's built-in texts and writes it to a file
 * or to standard output. The registered text tables become sections, LanguageTemplate joins them
 * with explanatory comments, a header and the built-in constants, and WriteLanguageTemplate
 * encodes the result and reports success as 0 or failure as 1.
 */
#include "editor/LanguageTemplate.h"

#include <cstdio>

#include "app/AppError.h"
#include "app/FileIo.h"
#include "app/LngFile.h"
#include "app/TextTable.h"
#include "editor/Dm_Main.h"

QList<TTextUnit> TranslationUnits() {
    QList<TTextUnit> units;
    for (const TTextTable* table : TTextTable::All()) {
        units.append({table->Section(), table->Entries()});
    }
    return units;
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
    // 1033 identifies US English; a translator replaces it with the number of the new language.
    const TNameValueList header({{QStringLiteral("LANGID"), QStringLiteral("1033")}});
    return WriteLngText(comment, header, TranslationUnits(), TDmMain::BuiltInConstants());
}

int WriteLanguageTemplate(const QString& path) {
    // The three leading bytes are the UTF-8 byte order mark, which tells readers the encoding.
    const QByteArray bytes = QByteArray("\xEF\xBB\xBF") + LanguageTemplate().toUtf8();
    // An empty path selects standard output.
    if (path.isEmpty()) {
        const bool written = std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout) ==
                             std::size_t(bytes.size());
        // Output is buffered, so a full disk or closed pipe may show only when flushing; both
        // checks must pass for a 0.
        return written && std::fflush(stdout) == 0 ? 0 : 1;
    }
    try {
        WriteFileAtomically(path, bytes);
        // Reached only if the write did not raise. An AppError becomes a message on stderr and a
        // 1, while other exceptions pass on to the caller.
        return 0;
    } catch (const AppError& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.Text()));
        return 1;
    }
}
