#include <gtest/gtest.h>
#include <utility>

#include <QFile>
#include <QTest>
#include <QUrl>

#include "editor/DesktopLauncher.h"
#include "tests/support/TestSupport.h"

namespace {

// A launcher played by a shell script in a temporary folder: it writes its
// argument to "argument.txt", then does what body says.
class FakeLauncher {
public:
    explicit FakeLauncher(const QByteArray& body) {
        folder_.Write(
            QStringLiteral("xdg-open"),
            "#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/argument.txt\"\n" + body + "\n");
        QFile::setPermissions(Program(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString Program() const { return folder_.File(QStringLiteral("xdg-open")); }
    QString File(const QString& name) const { return folder_.File(name); }
    QByteArray Argument() const { return folder_.Read(QStringLiteral("argument.txt")); }

private:
    TempProgramFolder folder_;
};

struct Failures {
    QList<std::pair<QUrl, int>> seen;
    TDesktopLauncher::TFailed Sink() {
        return [this](const QUrl& url, int status) { seen.append({url, status}); };
    }
};

constexpr int kTimeOut = 10000;

}  // namespace

// The desktop's own services would only say that the launcher started.
TEST(DesktopLauncher, ALauncherThatEndsWithAnErrorIsReportedWithItsStatus) {
    const struct {
        const char* name;
        QByteArray body;
        int status;  // reported; 0: nothing is
    } cases[] = {
        {"no browser found", "exit 3", 3},
        {"the browser failed", "exit 4", 4},
        {"killed", "kill -KILL $$", 128 + 9},
        {"the browser started", "exit 0", 0},
    };
    for (const auto& c : cases) {
        FakeLauncher fake(c.body);
        Failures failures;
        TDesktopLauncher launcher(fake.Program(), failures.Sink());
        const QUrl url = QUrl::fromLocalFile(fake.File(QStringLiteral("Preview with space.html")));
        ASSERT_TRUE(launcher.Open(url)) << c.name;
        // Wait until the launcher has been seen to end.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return !failures.seen.isEmpty() ||
                       (c.status == 0 && QFile::exists(fake.File(QStringLiteral("argument.txt"))));
            },
            kTimeOut))
            << c.name;
        QTest::qWait(300);  // a report would have come by now
        EXPECT_EQ(fake.Argument(), QFile::encodeName(url.toLocalFile())) << c.name;
        if (c.status == 0) {
            EXPECT_TRUE(failures.seen.isEmpty()) << c.name;
        } else {
            ASSERT_EQ(failures.seen.size(), 1) << c.name;
            EXPECT_EQ(failures.seen[0], std::make_pair(url, c.status)) << c.name;
        }
    }
}

// A launcher that runs the browser itself lasts as long as the browser: past
// the watch time it has started it, its end says nothing, and it is neither
// stopped by the program nor reported.
TEST(DesktopLauncher, ALauncherStillRunningAfterTheWatchTimeIsLeftAloneAndNotReported) {
    FakeLauncher fake("sleep 1\ntouch \"$(dirname \"$0\")/lived.txt\"\nexit 4");
    Failures failures;
    {
        TDesktopLauncher launcher(fake.Program(), failures.Sink(), 200);
        ASSERT_TRUE(launcher.Open(QUrl(QStringLiteral("http://forum.korvane.example/t?a=1&b=2"))));
        QTest::qWait(600);
        EXPECT_EQ(fake.Argument(), "http://forum.korvane.example/t?a=1&b=2");
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(fake.File("lived.txt")); }, kTimeOut));
    EXPECT_TRUE(failures.seen.isEmpty());
}

TEST(DesktopLauncher, ALauncherThatCannotStartAnswersFalse) {
    Failures failures;
    TempProgramFolder folder;
    folder.Write(QStringLiteral("not-executable"), "#!/bin/sh\nexit 0\n");
    for (const QString& program :
         {QString(), folder.File(QStringLiteral("missing")), folder.File("not-executable")}) {
        TDesktopLauncher launcher(program, failures.Sink());
        EXPECT_FALSE(launcher.Open(QUrl(QStringLiteral("http://a.example/"))))
            << program.toStdString();
    }
    EXPECT_TRUE(failures.seen.isEmpty());
}
