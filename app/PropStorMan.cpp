/*
 * Goes to the disk for each read and write and keeps no settings in memory. LoadFile pairs the
 * contents with the path they belong to; the readers use the contents, and both section writers
 * hand an edit to Modify, which writes back to that path.
 */
#include "app/PropStorMan.h"

#include <QFileInfo>

#include "app/AppError.h"
#include "app/FileIo.h"

TPropStorMan::TStoredFile TPropStorMan::LoadFile() const {
    const QFileInfo file(fileName_);
    // exists() follows links, so a link without its target looks missing; the second test keeps it
    // from passing for an empty store.
    if (!file.exists() && !file.isSymLink()) {
        return {TIniFile(), fileName_};
    }
    try {
        return {TIniFile::Parse(ReadTextFile(fileName_)), fileName_};
    } catch (const AppError& e) {
        const QString aside = fileName_ + kAsideSuffix;
        if (!reported_.contains(fileName_)) {
            // Noted before the report, so a load made while ReportError runs stays quiet.
            reported_.insert(fileName_);
            ReportError(e.Text() + QStringLiteral("\nSettings are saved to \"%1\" instead; \"%2\" "
                                                  "is left as it is.")
                                       .arg(aside, fileName_));
        }
        return {TIniFile::Read(aside), aside};
    }
}

QString TPropStorMan::ReadString(const QString& section, const QString& key,
                                 const QString& fallback) const {
    return Load().Value(section, key, fallback);
}

bool TPropStorMan::ToBool(const QString& text, bool fallback) {
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("true") || t == QLatin1String("1") || t == QLatin1String("yes")) {
        return true;
    }
    if (t == QLatin1String("false") || t == QLatin1String("0") || t == QLatin1String("no")) {
        return false;
    }
    return fallback;
}

bool TPropStorMan::ReadBool(const QString& section, const QString& key, bool fallback) const {
    // A missing key reads as empty text, which is no known word, so fallback comes back.
    return ToBool(ReadString(section, key), fallback);
}

int TPropStorMan::ReadInt(const QString& section, const QString& key, int fallback) const {
    bool ok = false;
    const int value = ReadString(section, key).trimmed().toInt(&ok);
    // The whole text must be a number: "12px" gives fallback, not 12.
    return ok ? value : fallback;
}

void TPropStorMan::WriteSection(const QString& section, const TNameValueList& values) const {
    Modify([&](TIniFile& ini) {
        for (const auto& e : values.Entries()) {
            ini.SetValue(section, e.name, e.value);
        }
    });
}

void TPropStorMan::ReplaceSection(const QString& section, const TNameValueList& values) const {
    Modify([&](TIniFile& ini) {
        // Erasing first drops keys that values lacks; as one edit, the file is written at most
        // once.
        ini.EraseSection(section);
        for (const auto& e : values.Entries()) {
            ini.SetValue(section, e.name, e.value);
        }
    });
}
