#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include "markup/BrowserPreview.h"
#include "markup/PreviewDocument.h"
#include "tests/support/TestSupport.h"
#include "tools/fidelity/Chromium.h"

// Preview.html in a real browser. The converter passes what the forum passes
// (attributes slipped into [img] and [url], raw markup in moderation mode),
// and a browser runs it; the policy written into the file must stop all of it
// while the page, its style sheet and its pictures still load.
namespace {

struct BrowserRun {
    QString dom;  // the document as the page's scripts, had any run, left it
    QString log;  // the browser's console, with the policy's complaints
};

// Loads the file headless and waits until nothing more happens. No address
// resolves, so nothing leaves the machine; the pictures' server is on the
// loopback and refuses at once.
BrowserRun Open(const QString& chromium, const QString& file) {
    QTemporaryDir profile;
    QProcess browser;
    browser.start(chromium,
                  HeadlessChromiumArguments(profile.path())
                      << QStringLiteral("--enable-logging=stderr") << QStringLiteral("--v=0")
                      << QStringLiteral("--virtual-time-budget=3000")
                      << QStringLiteral("--dump-dom") << QUrl::fromLocalFile(file).toString());
    EXPECT_TRUE(browser.waitForFinished(90000)) << file.toStdString();
    return {QString::fromUtf8(browser.readAllStandardOutput()),
            QString::fromUtf8(browser.readAllStandardError())};
}

// Each trap marks the page with a text its source does not hold, so the mark
// is there only if the trap ran.
const char* const kHostileMessage =
    "[img]nothing.png\" onerror=\"document.body.setAttribute('data-img', 'ran' + 'img')[/img]\n"
    "[url=http://a/\" onmouseover=\"alert(1)]link[/url]\n"
    "#moderation mode <script>document.body.setAttribute('data-script', 'ran' + 'script')"
    "</script>\n"
    "<svg onload=\"document.body.setAttribute('data-svg', 'ran' + 'svg')\"></svg>\n"
    "<iframe src=\"javascript:parent.document.body.setAttribute('data-url', 'ran' + 'url')\">"
    "</iframe>\n"
    "<body onload=\"document.body.setAttribute('data-load', 'ran' + 'load')\">\n"
    "[img]http://127.0.0.1:9/picture.png[/img] <span style=\"color: red\">styled</span>";
const char* const kMarks[] = {"ranimg", "ranscript", "ransvg", "ranurl", "ranload"};

}  // namespace

TEST(BrowserPreviewPolicy, AHostileMessageRunsNothingInARealBrowser) {
    const QString chromium = FindChromium();
    if (chromium.isEmpty()) {
        GTEST_SKIP()
            << "no chromium here; scripts/setup.sh installs it with QUILLORA_WITH_BROWSER=1";
    }
    TempProgramFolder folder(true);
    const QString document =
        BuildPreviewDocument(folder.File(kPreviewTemplateFile), QString::fromUtf8(kHostileMessage),
                             {}, QStringLiteral("http://127.0.0.1:9"));

    // The same document without the policy: every trap goes off, so the
    // browser does run script here and the traps are live.
    WriteBrowserPreview(folder.File(QStringLiteral("Unprotected.html")), document);
    const BrowserRun bare = Open(chromium, folder.File(QStringLiteral("Unprotected.html")));
    for (const char* mark : kMarks) {
        EXPECT_TRUE(bare.dom.contains(QString::fromUtf8(mark))) << mark;
    }

    ShowInBrowser(folder.Path(), document, [](const QUrl&) { return true; });
    const BrowserRun run = Open(chromium, folder.File(kBrowserPreviewFile));
    ASSERT_TRUE(run.dom.contains(QStringLiteral("this is how the forum shows your message")))
        << run.dom.toStdString();
    for (const char* mark : kMarks) {
        EXPECT_FALSE(run.dom.contains(QString::fromUtf8(mark))) << mark;
    }
    // The policy did the stopping, and stopped nothing the page needs: no
    // complaint about its style sheet, its inline styles or its pictures.
    const QString scriptBlocked =
        QStringLiteral("violates the following Content Security Policy directive 'script-src");
    EXPECT_TRUE(run.log.contains(scriptBlocked)) << run.log.toStdString();
    for (const char* directive : {"'style-src", "'img-src", "'default-src"}) {
        EXPECT_FALSE(run.log.contains(QStringLiteral("Content Security Policy directive ") +
                                      QString::fromUtf8(directive)))
            << directive << "\n"
            << run.log.toStdString();
    }
}
