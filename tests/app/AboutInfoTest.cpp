/*
 * Holds four functions to exact results: a build time written for a locale, the version in a
 * client library's file name, the best version among the files of a folder, and a mailto link. The
 * version search is the one that needs files, which it gets in a temporary folder filled step by
 * step between the checks.
 */
#include <gtest/gtest.h>

#include <QUrlQuery>

#include "app/AboutInfo.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/TestSupport.h"

TEST(FormatBuildTime, ShortDateAndLongTimeOfTheLocaleOnlyTheDateAtMidnight) {
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    const QDateTime evening(QDate(2023, 11, 14), QTime(22, 13, 20), Qt::UTC);
    const QDateTime midnight(QDate(2024, 2, 29), QTime(0, 0), Qt::UTC);
    // Midnight stands for a build with a date only, so one second later must bring back the time
    // and the zone.
    const QDateTime secondPastMidnight(QDate(2024, 2, 29), QTime(0, 0, 1), Qt::UTC);

    EXPECT_EQ(FormatBuildTime(evening, us), QStringLiteral("11/14/23 10:13:20 PM UTC"));
    EXPECT_EQ(FormatBuildTime(evening, german), QStringLiteral("14.11.23 22:13:20 UTC"));
    EXPECT_EQ(FormatBuildTime(midnight, us), QStringLiteral("2/29/24"));
    EXPECT_EQ(FormatBuildTime(midnight, german), QStringLiteral("29.02.24"));
    EXPECT_EQ(FormatBuildTime(secondPastMidnight, us), QStringLiteral("2/29/24 12:00:01 AM UTC"));
}

TEST(DbClientVersionFromFileName, TakesTheVersionSuffixOfTheClientLibrary) {
    // The name must begin with libfbclient.so in that exact case, and what follows the next dot is
    // taken as it is, so .bak stays in the version. No suffix and a bare trailing dot both give an
    // empty string.
    const std::pair<const char*, const char*> cases[] = {
        {"libfbclient.so.3.0.10", "3.0.10"},
        {"libfbclient.so.2", "2"},
        {"libfbclient.so", ""},
        {"libfbclient.so.", ""},
        {"fbclient.dll", ""},
        {"xlibfbclient.so.1", ""},
        {"LIBFBCLIENT.so.1", ""},
        {"libfbclient.so.3.0.10.bak", "3.0.10.bak"},
    };
    for (const auto& [name, version] : cases) {
        EXPECT_EQ(DbClientVersionFromFileName(QString::fromUtf8(name)), QString::fromUtf8(version))
            << name;
    }
}

TEST(FindDbClientVersion, FindsTheMostExactVersionAmongTheLibrarysFiles) {
    TempProgramFolder folder;
    EXPECT_EQ(FindDbClientVersion(folder.Path()), std::nullopt);

    // Neither entry counts: the file has no version, and the 9 belongs to a folder.
    folder.Write(QStringLiteral("libfbclient.so"), "x");
    folder.MakeFolder(QStringLiteral("libfbclient.so.9"));
    EXPECT_EQ(FindDbClientVersion(folder.Path()), std::nullopt);

    // The shorter 3 is written last, so the order of writing cannot be what makes 3.0.10 win.
    folder.Write(QStringLiteral("libfbclient.so.2"), "x");
    folder.Write(QStringLiteral("libfbclient.so.3.0.10"), "x");
    folder.Write(QStringLiteral("libfbclient.so.3"), "x");
    EXPECT_EQ(FindDbClientVersion(folder.Path()), std::optional<QString>(QStringLiteral("3.0.10")));
}

TEST(SupportMailUrl, WritesTheRecipientAndSubjectPercentEncoded) {
    EXPECT_EQ(SupportMailUrl(QStringLiteral("support@ostrafell.example"),
                             QStringLiteral("Korvane Quillora"))
                  .toString(QUrl::FullyEncoded),
              QStringLiteral("mailto:Ostrafell%20Support%20%3Csupport@ostrafell.example%3E"
                             "?Subject=Korvane%20Quillora"));

    // Characters that mean something in a URL stay part of the address and
    // the subject.
    const QString address = QStringLiteral("a&b?c#d@x.example");
    // Left raw, the & would end the subject after "Q " and the # would begin a fragment.
    const QString product = QStringLiteral("Q & A #1+2=3 100%");
    const QUrl url = SupportMailUrl(address, product);
    EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(url.path(QUrl::FullyDecoded), QStringLiteral("Ostrafell Support <") + address + u'>');
    EXPECT_EQ(QUrlQuery(url).queryItemValue(QStringLiteral("Subject"), QUrl::FullyDecoded),
              product);
    EXPECT_FALSE(url.hasFragment());
}
