#pragma once

#include <QString>

#include "app/AddressNames.h"

class TIniFile;
class TPropStorMan;

// The outside addresses the program names: settings in the section
// "Addresses" of the settings file, with built-in values under reserved
// example domains.
struct TAddresses {
    static inline const QString kSection = QString::fromLatin1(kAddressesSection);

    // The forum's server, scheme and host without a trailing slash; the two
    // browse commands add their topic paths to it.
    QString ForumServer = QStringLiteral("http://forum.korvane.example");
    // The forum's image server, scheme and host without a trailing slash; the
    // two built-in smiles of the converter are addressed below it.
    QString ImageServerBase = QString::fromLatin1(kDefaultImageServerBase);
    // The maker's web site and support address (About box).
    QString MakerSite = QStringLiteral("http://www.ostrafell.example");
    QString SupportMail = QStringLiteral("support@ostrafell.example");

    // The built-in values overridden by whatever the settings file holds.
    static TAddresses Read(const TPropStorMan& store);
    static TAddresses Read(const TIniFile& settings);
};
