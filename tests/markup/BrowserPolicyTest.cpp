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
BrowserRun Open(const QString& chromium, const QString& file, const QStringList& options = {}) {
    QTemporaryDir profile;
    QProcess browser;
    browser.start(chromium,
                  HeadlessChromiumArguments(profile.path())
                      << QStringLiteral("--enable-logging=stderr") << QStringLiteral("--v=0")
                      << QStringLiteral("--virtual-time-budget=3000") << options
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

// Runs where a Chromium is installed.
class BrowserPreviewPolicy : public ::testing::Test {
protected:
    void SetUp() override {
        chromium = FindChromium();
        if (chromium.isEmpty()) {
            GTEST_SKIP()
                << "no chromium here; scripts/setup.sh installs it with QUILLORA_WITH_BROWSER=1";
        }
    }
    QString chromium;
};

TEST_F(BrowserPreviewPolicy, AHostileMessageRunsNothingInARealBrowser) {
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

namespace {

// Each page of the browser copy in a frame of a page of the test's own, whose
// script looks into it once it has loaded (file pages may read each other
// here): whether the frame still shows the preview or went elsewhere, where
// its relative addresses lead, and how wide its smile came out. Then it
// clicks the page's button, which sends a form if there is one.
const char* const kProbeScript = R"(<script>
function probe(frame) {
  let page = null;
  try { page = frame.contentDocument; } catch (e) {}
  const here = page && page.body &&
      page.body.textContent.includes('this is how the forum shows your message');
  let state = here ? 'page' : 'away';
  if (here) {
    state += page.baseURI.startsWith('file:') ? ' base-file' : ' base-other';
    const smile = page.querySelector('img[src$="wink.gif"]');
    if (smile) state += ' smile-' + smile.naturalWidth;
    const button = page.querySelector('button');
    if (button) button.click();
  }
  document.body.setAttribute('data-' + frame.id, state);
}
</script>)";

}  // namespace

// Moderation mode passes markup that takes the browser elsewhere by itself:
// a refresh to another page, a base address that sends relative pictures to
// another host, a form. The pages the traps lead to are local files that are
// not there, whose error page a browser shows at once: a refused address took
// longer than the browser's time budget on a busy machine. Preview.html stays where it is,
// and shows the forum's smiles from their folder.
TEST_F(BrowserPreviewPolicy, NothingTakesTheBrowserElsewhereAndSmilesShow) {
    TempProgramFolder folder(true);
    TNameValueList smiles;
    smiles.Append("wink", "[img]wink.gif[/img]");
    const TNameValueList browserSmiles =
        BrowserSmiles(smiles, folder.File(QStringLiteral("smiles/Korvane/")));
    const struct {
        const char* name;
        const char* message;
        const char* protectedState;
        const char* bareState;  // the same page without protection: the trap is live
    } cases[] = {
        {"refresh", "#moderation mode <meta http-equiv=\"refresh\" content=\"0; url=away.html\">",
         "page base-file", "away"},
        {"base", "#moderation mode <base href=\"http://127.0.0.1:9/\">", "page base-file",
         "page base-other"},
        {"form", "#moderation mode <form action=\"away.html\"><button>send</button></form>",
         "page base-file", "away"},
        {"smile", ":wink:", "page base-file smile-20", "page base-file smile-0"},
    };
    QString probe = QString::fromUtf8(kProbeScript);
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        folder.MakeFolder(name);
        const QString message = QString::fromUtf8(c.message);
        const QString templatePath = folder.File(kPreviewTemplateFile);
        const QString base = QStringLiteral("http://127.0.0.1:9");
        ShowInBrowser(folder.File(name + u'/'),
                      BuildPreviewDocument(templatePath, message, browserSmiles, base),
                      [](const QUrl&) {});
        WriteBrowserPreview(folder.File(name + QStringLiteral("/Bare.html")),
                            BuildPreviewDocument(templatePath, message, smiles, base));
        probe += QStringLiteral(
                     "<iframe id=\"%1-protected\" src=\"%1/Preview.html\" "
                     "onload=\"probe(this)\"></iframe>"
                     "<iframe id=\"%1-bare\" src=\"%1/Bare.html\" "
                     "onload=\"probe(this)\"></iframe>")
                     .arg(name);
    }
    folder.Write(QStringLiteral("Probe.html"), probe.toUtf8());

    const QString dom = Open(chromium, folder.File(QStringLiteral("Probe.html")),
                             {QStringLiteral("--allow-file-access-from-files")})
                            .dom;
    for (const auto& c : cases) {
        for (const auto& [kind, state] :
             {std::pair("protected", c.protectedState), std::pair("bare", c.bareState)}) {
            EXPECT_TRUE(dom.contains(QStringLiteral("data-%1-%2=\"%3\"")
                                         .arg(QString::fromUtf8(c.name), QString::fromUtf8(kind),
                                              QString::fromUtf8(state))))
                << c.name << " " << kind << "\n"
                << dom.toStdString();
        }
    }
}
