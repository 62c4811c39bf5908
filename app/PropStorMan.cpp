#include "app/PropStorMan.h"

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
    return ToBool(ReadString(section, key), fallback);
}

int TPropStorMan::ReadInt(const QString& section, const QString& key, int fallback) const {
    bool ok = false;
    const int value = ReadString(section, key).trimmed().toInt(&ok);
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
        ini.EraseSection(section);
        for (const auto& e : values.Entries()) {
            ini.SetValue(section, e.name, e.value);
        }
    });
}
