/*
 * Runs the about box against a made-up program folder. The fixture writes an executable with a
 * fixed link time, fills in two addresses and records the URLs the desktop is asked to open. A
 * test adds further files, such as a client library or settings, before it creates the box, whose
 * texts are then checked against that folder. Boxes shown without blocking are clicked and read
 * straight from the test body; modal ones are driven by a callback that has to be registered
 * before ShowAboutBox is called.
 */
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "app/Fm_About.h"
#include "editor/Dm_Main.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/TestSupport.h"

namespace {

// Stands in for the desktop's browser and mail program.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // Qt calls the handler by its name and passes the URL, so Open has to stay a slot taking a
    // QUrl; renaming it would compile and record nothing.
    UrlRecorder() {
        for (const char* scheme : {"http", "https", "mailto"}) {
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Open");
        }
    }
    // URL handlers are held per scheme for the whole process, so they are taken back here instead
    // of staying in force for later tests.
    ~UrlRecorder() override {
        for (const char* scheme : {"http", "https", "mailto"}) {
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        }
    }
    QList<QUrl> opened;

public slots:
    void Open(const QUrl& url) { opened.append(url); }
};

// Fixed in UTC because the build line is compared with this value's own date; a local time would
// tie the moment written into the executable to the machine's time zone.
const QDateTime kMidnightLink(QDate(2024, 2, 29), QTime(0, 0), Qt::UTC);

// Members are destroyed in reverse order, so the URL handlers are withdrawn before the folder
// goes. The executable is written in the constructor, ahead of the test body, so a box created
// there finds it.
class FmAboutTest : public ::testing::Test {
protected:
    FmAboutTest() {
        folder.Write(QStringLiteral("quillora"), FakePeExecutable(kMidnightLink));
        addresses.MakerSite = QStringLiteral("http://maker.test.example/home");
        addresses.SupportMail = QStringLiteral("help@maker.test.example");
    }

    // Shows the box without blocking. The pointer is raw because the box frees itself once closed:
    // callers keep it in a QPointer and finish with close().
    TFmAbout* ShownBox() {
        TFmAbout* box = CreateAboutBox(addresses);
        box->show();
        return box;
    }

    TempProgramFolder folder;
    TAddresses addresses;
    UrlRecorder browser;
};

QString Text(const QWidget* box, const char* label) {
    return Child<QLabel>(box, label)->text();
}

}  // namespace

TEST_F(FmAboutTest, ShowsTheProductItsVersionsAndTheBuildTime) {
    QPointer<TFmAbout> box = ShownBox();
    EXPECT_EQ(box->windowTitle(), QStringLiteral("About ..."));
    EXPECT_TRUE(box->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(box->size(), QSize(302, 152));
    EXPECT_EQ(box->LogoLabel()->font().family(), QStringLiteral("Monotype Corsiva"));

    EXPECT_EQ(Text(box, "lbl_Logo"), QStringLiteral("Korvane Quillora"));
    // lbl_Product carries the first three parts of the version, lbl_Version all four behind the
    // caption and " : ".
    EXPECT_EQ(Text(box, "lbl_Product"), QStringLiteral("0.3.2"));
    EXPECT_EQ(Text(box, "lbl_Version"), QStringLiteral("Version : 0.3.2.265"));
    // The executable's link time is midnight, so only the date is written.
    EXPECT_EQ(Text(box, "lbl_Build"),
              QStringLiteral("Build : ") +
                  QLocale::system().toString(kMidnightLink.date(), QLocale::ShortFormat));
    // The folder holds no client library here. isHidden() asks about the label itself, where
    // isVisible() would also depend on its parents.
    EXPECT_TRUE(Child<QLabel>(box, "lbl_DBClient")->isHidden());

    EXPECT_EQ(Child<QPushButton>(box, "lbl_Link")->text(), QStringLiteral("Ostrafell"));
    EXPECT_EQ(Child<QPushButton>(box, "lbl_Link")->toolTip(), addresses.MakerSite);
    EXPECT_EQ(Child<QPushButton>(box, "lbl_Mail")->text(), QStringLiteral("Mail Support"));
    EXPECT_EQ(Child<QPushButton>(box, "lbl_Mail")->toolTip(), addresses.SupportMail);
    box->close();
}

// The translated captions are in place before the values join them.
TEST_F(FmAboutTest, AnInterfaceLanguageTranslatesTheCaptionsTheValuesFollow) {
    // The contents are plain text, so the expected 3.0.10 can come only from the file name.
    folder.Write(QStringLiteral("libfbclient.so.3.0.10"), "not really a library");
    // Numbers without a case hand back the English text, which is why the build line still starts
    // with "Build" below.
    const TTextLookup german = [](int number, const QString& english) {
        switch (number) {
            case 1:
                return QStringLiteral("Info ...");
            case 2:
                return QStringLiteral("Fassung");
            case 4:
                return QStringLiteral("DB-Client");
            default:
                return english;
        }
    };
    // This box is never shown: its captions and values have to be complete when CreateAboutBox
    // returns.
    QPointer<TFmAbout> box = CreateAboutBox(addresses, german);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Info ..."));
    EXPECT_EQ(Text(box, "lbl_Version"), QStringLiteral("Fassung : 0.3.2.265"));
    EXPECT_EQ(Text(box, "lbl_DBClient"), QStringLiteral("DB-Client : 3.0.10"));
    EXPECT_TRUE(Text(box, "lbl_Build").startsWith(QStringLiteral("Build : ")));
    EXPECT_EQ(Text(box, "lbl_Logo"), QStringLiteral("Korvane Quillora"));
    box->close();
}

TEST_F(FmAboutTest, ADatabaseClientLibraryInTheProgramFolderAddsItsVersionLine) {
    folder.Write(QStringLiteral("libfbclient.so.3.0.10"), "not really a library");
    QPointer<TFmAbout> box = ShownBox();
    auto* client = Child<QLabel>(box, "lbl_DBClient");
    EXPECT_TRUE(client->isVisible());
    EXPECT_EQ(client->text(), QStringLiteral("DB Client : 3.0.10"));
    // Both positions are mapped to the box because a label's own y counts from its parent, and the
    // two need not share one.
    EXPECT_GT(client->mapTo(box, QPoint()).y(),
              Child<QLabel>(box, "lbl_Build")->mapTo(box, QPoint()).y());
    box->close();
}

TEST_F(FmAboutTest, AReleasedMouseButtonClosesItExceptOnTheLinesAndLinks) {
    folder.Write(QStringLiteral("libfbclient.so.3.0.10"), "not really a library");
    struct Case {
        const char* widget;
        Qt::MouseButton button;
        bool closes;
    };
    const Case cases[] = {
        {"pnl_Background", Qt::LeftButton, true}, {"pnl_Background", Qt::RightButton, true},
        {"img_Logo", Qt::MiddleButton, true},     {"lbl_Logo", Qt::LeftButton, true},
        {"pnl_Maker", Qt::RightButton, true},     {"lbl_LeadIn", Qt::LeftButton, true},
        {"lbl_Product", Qt::LeftButton, false},   {"lbl_Version", Qt::LeftButton, false},
        {"lbl_Build", Qt::RightButton, false},    {"lbl_DBClient", Qt::LeftButton, false},
        {"lbl_Link", Qt::LeftButton, false},      {"lbl_Mail", Qt::LeftButton, false},
    };
    for (const Case& c : cases) {
        // Each case gets a new box, since a click that closes one also destroys it.
        QPointer<TFmAbout> box = ShownBox();
        QTest::mouseClick(Child<QWidget>(box, c.widget), c.button);
        if (c.closes) {
            // The box is freed some time after the click, so the event loop runs for up to 2000 ms
            // until the QPointer turns null.
            EXPECT_TRUE(QTest::qWaitFor([&] { return box.isNull(); }, 2000)) << c.widget;
        } else {
            // Gives a wrongly triggered close 20 ms to take effect; checking at once could pass
            // before the box had gone. The assertion after it guards the dereference.
            QTest::qWait(20);
            ASSERT_FALSE(box.isNull()) << c.widget;
            EXPECT_TRUE(box->isVisible()) << c.widget;
            box->close();
        }
    }
}

TEST_F(FmAboutTest, TheLinksOpenTheMakersSiteAndASupportMailWithTheDesktopsHandler) {
    QPointer<TFmAbout> box = ShownBox();
    QTest::mouseClick(Child<QWidget>(box, "lbl_Link"), Qt::LeftButton);
    QTest::mouseClick(Child<QWidget>(box, "lbl_Mail"), Qt::LeftButton);
    ASSERT_EQ(browser.opened.size(), 2);
    EXPECT_EQ(browser.opened[0], QUrl(QStringLiteral("http://maker.test.example/home")));
    // FullyEncoded keeps the escapes comparable: blanks appear as %20 and the angle brackets
    // around the address as %3C and %3E, where the default form would decode the blanks.
    EXPECT_EQ(browser.opened[1].toString(QUrl::FullyEncoded),
              QStringLiteral("mailto:Ostrafell%20Support%20%3Chelp@maker.test.example%3E"
                             "?Subject=Korvane%20Quillora"));
    box->close();
}

TEST_F(FmAboutTest, ShownModallyItClosesByKeyOrClickAndIsGoneAfterwards) {
    struct Case {
        const char* name;
        std::function<void(QWidget* box)> close;
    };
    const Case cases[] = {
        {"Escape", [](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); }},
        {"Enter", [](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); }},
        {"right click on the background",
         [](QWidget* box) {
             QTest::mouseClick(Child<QWidget>(box, "pnl_Background"), Qt::RightButton);
         }},
    };
    for (const Case& c : cases) {
        QPointer<QWidget> shown;
        // Shows that the callback ran. Without it a box that never appeared would pass, as the
        // QPointer starts out null.
        bool driven = false;
        DriveNextModal([&](QWidget* modal) {
            driven = true;
            shown = modal;
            EXPECT_NE(qobject_cast<TFmAbout*>(modal), nullptr) << c.name;
            EXPECT_EQ(Child<QLabel>(modal, "lbl_Logo")->font().family(),
                      QStringLiteral("Monotype Corsiva"));
            c.close(modal);
        });
        ShowAboutBox(nullptr, addresses);
        EXPECT_TRUE(driven) << c.name;
        // The box frees itself as it closes: nothing of it is left on return.
        EXPECT_TRUE(shown.isNull()) << c.name;
    }
}

TEST_F(FmAboutTest, ShowsTheAddressesTheSettingsFileHolds) {
    folder.Write(QStringLiteral("quillora.ini"),
                 "[Addresses]\nMakerSite=http://elsewhere.example\n"
                 "SupportMail=desk@elsewhere.example\n");
    // Made after the settings file is written and kept until the box has closed, as the addresses
    // are read through its PropStorMan().
    TDmMain dm;
    DriveNextModal([](QWidget* box) {
        EXPECT_EQ(Child<QWidget>(box, "lbl_Link")->toolTip(),
                  QStringLiteral("http://elsewhere.example"));
        EXPECT_EQ(Child<QWidget>(box, "lbl_Mail")->toolTip(),
                  QStringLiteral("desk@elsewhere.example"));
        QTest::keyClick(box, Qt::Key_Escape);
    });
    ShowAboutBox(nullptr, TAddresses::Read(dm.PropStorMan()));
}

#include "FmAboutTest.moc"
