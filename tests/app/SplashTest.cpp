/*
 * Shows and hides the splash screen in a temporary program folder and checks its timing, its look
 * and the script font it brings along. Most tests replace the splash's clock with a fake one, so
 * the minimum display time passes without real waiting and every requested wait can be compared.
 * The fake clock has to be in place before ShowSplash and must outlive HideSplash, which does the
 * waiting. The font tests follow the font file in the fonts folder and the registration of its
 * face, which lasts from ShowSplash to HideSplash.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include "app/Fm_Splash.h"
#include "app/ScriptFont.h"
#include "app/Splash.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/TestSupport.h"

namespace {

// A clock under the test's hand: Wait moves it on by the given share of what
// it was asked to wait, and notes every wait.
class FakeClock {
public:
    // Installs itself as the splash's clock and keeps the one it replaces. Both functions capture
    // this, so the object must stay at its address while installed.
    explicit FakeClock(quint32 start, double waitShare = 1.0) : now_(start), waitShare_(waitShare) {
        previous_ = SetSplashClock({[this] { return now_; },
                                    [this](quint32 ms) {
                                        waits_.push_back(ms);
                                        // Moves on by at least 1 ms: with a share of 0.5, a wait
                                        // of 1 ms would be cut to 0, and a loop that waits until
                                        // no time is left would never end.
                                        now_ += qMax(1u, quint32(ms * waitShare_));
                                    }});
    }
    // Puts the former clock back before this object goes, since the installed functions would
    // otherwise read a destroyed one.
    ~FakeClock() { SetSplashClock(previous_); }
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    // Lets time pass without noting a wait, as start-up work does.
    void Advance(quint32 ms) { now_ += ms; }
    quint32 Now() const { return now_; }
    const std::vector<quint32>& Waits() const { return waits_; }

private:
    quint32 now_;
    // 1.0 waits as long as asked; a smaller share acts as a wait that returns early.
    double waitShare_;
    std::vector<quint32> waits_;
    TSplashClock previous_;
};

// Counts the paint events of the splash's widgets.
class SplashPaintCounter : public QObject {
public:
    // A filter on the application sees the events of all its widgets, so the counter can be set up
    // before the splash exists and misses none of its first paints.
    SplashPaintCounter() { qApp->installEventFilter(this); }
    ~SplashPaintCounter() override { qApp->removeEventFilter(this); }
    int Count() const { return count_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        // window() climbs to the top-level widget, so paints of the labels and panels inside the
        // splash count too.
        if (event->type() == QEvent::Paint && widget != nullptr &&
            widget->window()->objectName() == QLatin1String("FmSplash")) {
            ++count_;
        }
        // Lets the event go on to its widget; returning true would suppress the painting being
        // counted.
        return false;
    }

private:
    int count_ = 0;
};

// Reads the font from the source tree, which therefore has to be present when the test runs, not
// only when it is built.
QByteArray CommittedFontFile() {
    QFile file(
        QStringLiteral(QUILLORA_SOURCE_DIR "/app/resources/fonts/DancingScript-Regular.otf"));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// A valid id alone is not enough: the face registered under it must carry the expected family
// name.
bool ScriptFaceRegistered() {
    return ScriptFontId() >= 0 &&
           QFontDatabase::applicationFontFamilies(ScriptFontId()).contains(kScriptFontFamily);
}

}  // namespace

TEST(SplashTimeLeft, CountsTheRestOfTheMinimumAcrossAWrappingTickCounter) {
    struct Case {
        quint32 shownAt;
        quint32 now;
        quint32 expected;
    };
    // Unsigned subtraction gives the right elapsed time across the wrap: from 0xFFFFFF00 to 0x100
    // is 0x200, or 512 ms, which leaves 2500 - 512 = 1988.
    const Case cases[] = {
        {1000, 1000, 2500}, {1000, 1300, 2200},          {1000, 3499, 1},          {1000, 3500, 0},
        {1000, 5000, 0},    {0xFFFFFF00u, 0x100u, 1988}, {0xFFFFFFFFu, 2499u, 0u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplashTimeLeft(c.shownAt, c.now), c.expected) << c.shownAt << " → " << c.now;
    }
}

TEST(Splash, StaysUpForTheMinimumTimeMeasuredAgainAfterEveryWait) {
    struct Case {
        const char* name;
        quint32 start;
        quint32 startUpMs;
        double waitShare;
        // After 300 ms of start-up 2200 of the 2500 ms are left. With half waits the rest is
        // measured anew each time: 275 moves the clock by 137 and leaves 138, and so on down to a
        // last wait of 1.
        std::vector<quint32> expectedWaits;
    };
    const Case cases[] = {
        {"ready after 300 ms", 1000, 300, 1.0, {2200}},
        {"slow start of 4 s", 1000, 4000, 1.0, {}},
        {"ready just in time", 1000, 2500, 1.0, {}},
        {"tick counter wraps meanwhile", 0xFFFFFF00u, 300, 1.0, {2200}},
        {"waits that end halfway",
         1000,
         300,
         0.5,
         {2200, 1100, 550, 275, 138, 69, 35, 18, 9, 5, 3, 2, 1}},
    };
    TempProgramFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeClock clock(c.start, c.waitShare);
        ShowSplash({}, QStringLiteral("Default"));
        ASSERT_NE(Splash(), nullptr);
        clock.Advance(c.startUpMs);
        HideSplash();
        EXPECT_EQ(clock.Waits(), c.expectedWaits);
        // The difference is unsigned and so holds across the wrap too. A start-up longer than the
        // minimum, such as 4000 ms, is itself the lower bound.
        EXPECT_GE(clock.Now() - c.start, qMax(kSplashMinimumMs, c.startUpMs));
        EXPECT_EQ(Splash(), nullptr);
    }
}

TEST(Splash, TheSystemWaitKeepsEventsFlowingSoTheSplashRepaints) {
    bool ran = false;
    // A zero timer fires only when events are processed, so ran turns true only if Wait runs an
    // event loop and does not simply sleep. This test uses the real clock and takes about 20 ms.
    QTimer::singleShot(0, [&] { ran = true; });
    SystemSplashClock().Wait(20);
    EXPECT_TRUE(ran);
}

TEST(Splash, IsPaintedBeforeTheLoopRunsWithTitleAndMakersNameInTheirFaces) {
    TempProgramFolder folder;
    FakeClock clock(0);
    // Must exist before ShowSplash, because the paints it is to count happen inside that call.
    SplashPaintCounter paints;
    ShowSplash({}, QStringLiteral("Default"));
    TFmSplash* splash = Splash();
    ASSERT_NE(splash, nullptr);
    EXPECT_GT(paints.Count(), 0) << "painted before any event loop ran";
    EXPECT_TRUE(splash->isVisible());
    EXPECT_TRUE(splash->windowFlags().testFlag(Qt::FramelessWindowHint));
    // The tolerance is wider than one step of 1/255, about 0.004, to which an opacity may be
    // rounded.
    EXPECT_NEAR(splash->windowOpacity(), 230.0 / 255.0, 0.01);
    EXPECT_EQ(splash->size(), QSize(264, 134)) << "260 x 130 inside a 2-pixel frame";
    EXPECT_EQ(splash->geometry().center(), splash->screen()->availableGeometry().center());

    auto* banner = Child<QLabel>(splash, "img_Main");
    EXPECT_EQ(banner->geometry(), QRect(2, 2, 260, 59));
    EXPECT_EQ(banner->pixmap().size(), QSize(260, 59));
    // The panel starts where the banner ends, 2 + 59 = 61, and 59 + 71 fills the inner height of
    // 130, leaving 2 pixels of frame below.
    EXPECT_EQ(Child<QWidget>(splash, "pnl_Bottom")->geometry(), QRect(2, 61, 260, 71));
    EXPECT_EQ(Child<QLabel>(splash, "img_Logo")->pixmap().size(), QSize(32, 32));

    auto* title = Child<QLabel>(splash, "lbl_Application");
    EXPECT_EQ(title->text(), QStringLiteral("Korvane Quillora"));
    // font() returns the family that was asked for, QFontInfo the one actually found, so both are
    // checked.
    EXPECT_EQ(title->font().family(), QStringLiteral("Monotype Corsiva"));
    EXPECT_EQ(title->font().pixelSize(), 24);
    EXPECT_TRUE(QFontInfo(title->font()).family().startsWith(QStringLiteral("Z003")))
        << "the chancery face stands in for Monotype Corsiva, not "
        << QFontInfo(title->font()).family().toStdString();

    auto* maker = Child<QLabel>(splash, "lbl_Logo");
    EXPECT_EQ(maker->text(), QStringLiteral("Ostrafell"));
    EXPECT_EQ(maker->font().pixelSize(), 24);
    // Has to be checked while the splash is up, since HideSplash withdraws the face.
    EXPECT_EQ(QFontInfo(maker->font()).family(), kScriptFontFamily);
    HideSplash();

    // An empty caption gave the program's name above; a given one replaces it. The label is
    // fetched again through Splash(), as the earlier pointers belong to the splash already hidden.
    ShowSplash(QStringLiteral("Another caption"), QStringLiteral("Default"));
    EXPECT_EQ(Child<QLabel>(Splash(), "lbl_Application")->text(),
              QStringLiteral("Another caption"));
    HideSplash();
}

TEST(ScriptFont, IsWrittenIntoAnEmptyFontsFolderRegisteredWhileTheSplashIsUpAndWithdrawnAfter) {
    TempProgramFolder folder;
    // The folder has to be made here: without it the font is registered but no file is written.
    folder.MakeFolder(QStringLiteral("fonts"));
    FakeClock clock(0);
    EXPECT_EQ(ScriptFontBytes(), CommittedFontFile());
    EXPECT_EQ(ScriptFontPath(), folder.File(QStringLiteral("fonts/FREESCPT.TTF")));

    ShowSplash({}, QStringLiteral("Default"));
    EXPECT_EQ(folder.Read(QStringLiteral("fonts/FREESCPT.TTF")), ScriptFontBytes());
    EXPECT_TRUE(ScriptFaceRegistered());
    // Kept because ScriptFontId() is -1 after hiding. Asking for the families of the old id then
    // shows that the registration itself is gone and not just the stored number.
    const int id = ScriptFontId();
    HideSplash();
    EXPECT_EQ(ScriptFontId(), -1);
    EXPECT_TRUE(QFontDatabase::applicationFontFamilies(id).isEmpty());
    EXPECT_TRUE(QFile::exists(folder.File(QStringLiteral("fonts/FREESCPT.TTF"))))
        << "the file stays";
}

TEST(ScriptFont, AnExistingFileIsNeverRewritten) {
    TempProgramFolder folder;
    // The content is no font, so a face registered afterwards cannot have come from this file.
    folder.Write(QStringLiteral("fonts/FREESCPT.TTF"), "not a font");
    FakeClock clock(0);
    ShowSplash({}, QStringLiteral("Default"));
    EXPECT_TRUE(ScriptFaceRegistered()) << "the face comes from the resource instead";
    HideSplash();
    EXPECT_EQ(folder.Read(QStringLiteral("fonts/FREESCPT.TTF")), QByteArray("not a font"));
}

TEST(ScriptFont, AFontsFolderThatCannotBeWrittenNeverStopsTheSplash) {
    struct Case {
        const char* name;
        std::function<void(const TempProgramFolder&)> prepare;
        // Set where the obstacle is a permission, which does not hold root back.
        bool needsNonRoot;
    };
    const Case cases[] = {
        {"no fonts folder", [](const TempProgramFolder&) {}, false},
        {"a file in the folder's place",
         [](const TempProgramFolder& f) { f.Write(QStringLiteral("fonts"), "x"); }, false},
        {"read-only folder",
         [](const TempProgramFolder& f) {
             f.MakeFolder(QStringLiteral("fonts"));
             ::chmod(QFile::encodeName(f.File(QStringLiteral("fonts"))).constData(), 0555);
         },
         true},
    };
    for (const Case& c : cases) {
        if (c.needsNonRoot && ::geteuid() == 0) {
            continue;  // root writes into read-only folders
        }
        SCOPED_TRACE(c.name);
        // A new folder for each case, so that one obstacle does not carry over into the next.
        TempProgramFolder folder;
        c.prepare(folder);
        ErrorRecorder errors;
        FakeClock clock(0);
        ShowSplash({}, QStringLiteral("Default"));
        EXPECT_NE(Splash(), nullptr);
        EXPECT_TRUE(ScriptFaceRegistered());
        // Failing to write the font must stay silent: the splash appears and the face is
        // registered without an error being reported.
        EXPECT_TRUE(errors.Errors().isEmpty());
        HideSplash();
        EXPECT_FALSE(QFileInfo(folder.File(QStringLiteral("fonts/FREESCPT.TTF"))).isFile());
    }

    // A full disk, which stops root too.
    TempProgramFolder folder;
    folder.MakeFolder(QStringLiteral("fonts"));
    FakeClock clock(0);
    {
        // The inner block confines the limit to ShowSplash, the step that writes the font file.
        ScopedFileSizeLimit full(0);
        ShowSplash({}, QStringLiteral("Default"));
    }
    EXPECT_TRUE(ScriptFaceRegistered());
    HideSplash();
    // Creating the file may succeed where writing its content fails, so an empty folder shows that
    // nothing was left behind. A leftover would be kept by later starts, which do not rewrite an
    // existing file.
    EXPECT_TRUE(QDir(folder.File(QStringLiteral("fonts"))).isEmpty()) << "no partial file left";
}
