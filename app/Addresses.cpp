/*
 * Fills the set of addresses from the settings, the store overload loading them and leaving the
 * lookups to the other one.
 */
#include "app/Addresses.h"

#include "app/PropStorMan.h"

TAddresses TAddresses::Read(const TPropStorMan& store) {
    return Read(store.Load());
}

TAddresses TAddresses::Read(const TIniFile& ini) {
    TAddresses a;
    // Each field's built-in value doubles as the fallback of its own lookup.
    a.ForumServer = ini.Value(kSection, QStringLiteral("ForumServer"), a.ForumServer);
    a.ImageServerBase =
        ini.Value(kSection, QString::fromLatin1(kImageServerBaseKey), a.ImageServerBase);
    a.MakerSite = ini.Value(kSection, QStringLiteral("MakerSite"), a.MakerSite);
    a.SupportMail = ini.Value(kSection, QStringLiteral("SupportMail"), a.SupportMail);
    return a;
}
