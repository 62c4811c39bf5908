/*
 * Tests how the preview is compared with a browser, on two levels. The FidelityAgainstChromium
 * tests send cases through RunFidelity with a real browser and check the verdict that comes with
 * each result; they are skipped where no Chromium is found. The FidelityJudge tests call Judge
 * directly on measures made by hand, with SmallPage as the browser's side and an altered copy as
 * the preview's. The last test checks the reading of CSS colours and the sorting of faces into
 * generic families. Where a reason is expected as well as a verdict, AnyContains looks for part of
 * its text.
 */
#include <functional>
#include <gtest/gtest.h>
#include <map>

#include "app/Themes.h"
#include "tests/support/TestSupport.h"
#include "tools/fidelity/Chromium.h"
#include "tools/fidelity/FidelityJudge.h"
#include "tools/fidelity/FidelityRun.h"

namespace {

// Families a reader sees otherwise in the preview than in a browser today,
// with what gives each away. The preview's fix shrinks this table to empty.
const std::map<QString, const char*> kStillDiffering = {
    {"centre-rules", "a rule's block is taller than the browser's margins around it"},
    {"centre-rules-under-Eos", "as centre-rules"},
    {"code", "the space under a box differs"},
    {"fonts-colours", "an unknown face falls back to a serif one"},
    {"lists", "an empty line before a list is taller; a stray item's bullet stands further in"},
    {"long-words", "the space under a box differs"},
    {"moderation", "a box's padding above and below its text is not drawn"},
    {"quotes", "the nested box is too wide; the space around boxes differs"},
    {"tables", "rows are taller and columns otherwise wide"},
};

// The editor's first theme, which the preview is seen under at first.
TFidelityCase UnderStartTheme(TFidelityCase c) {
    // A case that already names a theme keeps it; only an empty theme is filled in.
    if (c.theme.isEmpty()) {
        c.theme = TThemeSwitcher::kStartTheme;
    }
    return c;
}

// Makes a case whose two sides can come from different messages. CaseOf runs once for each
// message, and only the previewDocument of the second case is carried over into the first, so
// everything else belongs to the browser's message.
TFidelityCase MessageCase(const QString& name, const QString& browserMessage,
                          const QString& previewMessage) {
    TFidelityCase c = CaseOf(TFixture{name, browserMessage, {}});
    c.previewDocument = CaseOf(TFixture{name, previewMessage, {}}).previewDocument;
    return UnderStartTheme(c);
}

// Reasons carry measured values and quoted words, so a test looks for a telling part instead of
// the whole text. An empty list contains nothing, not even an empty part.
bool AnyContains(const QStringList& reasons, const QString& part) {
    return std::any_of(reasons.cbegin(), reasons.cend(),
                       [&](const QString& reason) { return reason.contains(part); });
}

class FidelityAgainstChromium : public ::testing::Test {
protected:
    void SetUp() override {
        chromium_ = FindChromium();
        if (chromium_.isEmpty()) {
            // The skip returns from SetUp and keeps the test body from running, so the tests can
            // use chromium_ without checking it again.
            GTEST_SKIP()
                << "no chromium here; scripts/setup.sh installs it with QUILLORA_WITH_BROWSER=1";
        }
    }

    // No test names this member. As part of the fixture it is made before SetUp and stays until
    // the test body is over, so it is there for the whole of a run.
    TempProgramFolder folder_{true};
    QString chromium_;
};

// Holds the table and the judgement together from both sides: a family in kStillDiffering must not
// be judged Same, and one outside it must not be judged Misleading. Cosmetic passes in either
// state, so small differences need no row.
TEST_F(FidelityAgainstChromium, EveryFamilyIsJudgedAsTheTableOfDifferencesSays) {
    QList<TFidelityCase> cases{UnderStartTheme(TemplateCase())};
    for (const TFixture& fixture : LoadFixtures(QStringLiteral(QUILLORA_FIDELITY_FIXTURES))) {
        cases.append(UnderStartTheme(CaseOf(fixture)));
        // Under a dark theme the page keeps its colours: its text, and the
        // rules drawn in the view's own colours.
        if (fixture.family == QLatin1String("inline") ||
            fixture.family == QLatin1String("centre-rules")) {
            // A second case for the same fixture, next to the one under the start theme. Its own
            // name gives it its own lookup in the table: "centre-rules-under-Eos" has a row and
            // must differ, while "inline-under-Eos" has none and must not be misleading.
            TFidelityCase dark = CaseOf(fixture);
            dark.name = fixture.family + QStringLiteral("-under-Eos");
            dark.theme = QStringLiteral("Eos");
            cases.append(dark);
        }
    }
    const QList<TFidelityResult> results = RunFidelity(cases, chromium_);
    // The loop below goes over the results, not the cases, so a case without a result would
    // otherwise go unjudged.
    ASSERT_EQ(results.size(), cases.size());
    QStringList names;
    for (const TFidelityResult& result : results) {
        names.append(result.name);
        const std::string report = JudgementText(result).toStdString();
        if (kStillDiffering.count(result.name) > 0) {
            EXPECT_NE(result.judgement.verdict, TVerdict::Same)
                << result.name.toStdString() << " (" << kStillDiffering.at(result.name)
                << ") now looks the same: take it out of kStillDiffering.\n"
                << report;
        } else {
            EXPECT_NE(result.judgement.verdict, TVerdict::Misleading) << report;
        }
    }
    // A row whose family was renamed or removed would never be looked up above and would stay
    // unnoticed; here it fails.
    for (const auto& [name, why] : kStillDiffering) {
        EXPECT_TRUE(names.contains(name)) << name.toStdString() << " is no page of the check";
    }
}

// The judgement on real renders, with one side's document broken on purpose.
TEST_F(FidelityAgainstChromium, ABrokenSideIsJudgedMisleadingAndAnIntactOneTheSame) {
    const QString picture =
        QStringLiteral("A picture [img]cool.gif[/img] in a line.\r\nAnother line.");
    // The browser's message is the same in all three cases and only the preview's changes. The
    // checks below pick the results by position, so they depend on this order.
    const QList<TFidelityResult> results = RunFidelity(
        {MessageCase(QStringLiteral("intact"), picture, picture),
         MessageCase(
             QStringLiteral("picture gone"), picture,
             QString(picture).replace(QLatin1String("cool.gif"), QLatin1String("gone.gif"))),
         MessageCase(QStringLiteral("words added"), picture,
                     picture + QStringLiteral("\r\nWords the forum never shows."))},
        chromium_);
    // Must end the test on failure, since the lines below index results 0 to 2.
    ASSERT_EQ(results.size(), 3);
    EXPECT_EQ(results[0].judgement.verdict, TVerdict::Same)
        << JudgementText(results[0]).toStdString();
    EXPECT_EQ(results[1].judgement.verdict, TVerdict::Misleading)
        << JudgementText(results[1]).toStdString();
    EXPECT_TRUE(
        AnyContains(results[1].judgement.misleading, QStringLiteral("a picture shown otherwise")))
        << JudgementText(results[1]).toStdString();
    EXPECT_EQ(results[2].judgement.verdict, TVerdict::Misleading)
        << JudgementText(results[2]).toStdString();
    // The reason quotes a single word, here the first of the added line.
    EXPECT_TRUE(AnyContains(results[2].judgement.misleading,
                            QStringLiteral("text shown in the preview only: 'Words'")))
        << JudgementText(results[2]).toStdString();
    // Both sides were shown at the same width.
    EXPECT_EQ(results[0].browser.image.width(), kFidelityWidth);
    EXPECT_EQ(results[0].preview.image.width(), kFidelityWidth);
}

// Measures of a small page as a browser gives them: two lines of words, a
// box, a rule, a bullet and a picture.
TMeasures SmallPage() {
    TMeasures page;
    page.page = {800, 800, 300, QColor(Qt::white)};
    // A word is 10 px wide for each character, so "First" reaches from 12 to 62 and leaves 8 px
    // before "line" at 70. The baseline lies 12 px below the top of the word.
    const auto word = [](const QString& text, double x, double y) {
        TWordMeasure w;
        w.text = text;
        w.rect = QRectF(x, y, 10.0 * text.size(), 16);
        w.baseline = y + 12;
        w.pixelSize = 13;
        w.face = QStringLiteral("DejaVu Sans");
        w.color = QColor(0x1E, 0x1E, 0x1E);
        return w;
    };
    // The tests change words by index: 0 and 1 are the first line, 2 and 3 the second. The tops
    // are 20 px apart and a word is 16 px high, which leaves 4 px between the lines.
    page.words = {word("First", 12, 10), word("line", 70, 10), word("Second", 12, 30),
                  word("line", 90, 30)};
    const auto box = [](TBoxMeasure::Kind kind, const QRectF& rect) {
        TBoxMeasure b;
        b.kind = kind;
        b.rect = rect;
        return b;
    };
    // The order counts here too: the cases below reach the table as 0, the rule as 1, the list
    // item as 2 and the picture as 3.
    page.boxes = {box(TBoxMeasure::Kind::Table, {12, 60, 580, 40}),
                  box(TBoxMeasure::Kind::Rule, {12, 110, 776, 1}),
                  box(TBoxMeasure::Kind::Item, {40, 120, 748, 16}),
                  box(TBoxMeasure::Kind::Image, {12, 140, 20, 20})};
    page.boxes[2].marker = true;
    page.boxes[3].picture = TBoxMeasure::Picture::Shown;
    page.boxes[3].source = QStringLiteral("cool.gif");
    return page;
}

// Each row changes a fresh copy of the small page, which stands for the preview, and names the
// verdict that Judge must give against the unchanged one.
TEST(FidelityJudge, JudgesWhatAReaderSees) {
    using Change = std::function<void(TMeasures&)>;
    // Turns a change of one word into a change of the whole page. The inner lambda holds f by
    // value because it outlives this call; a reference would dangle by the time the row is run.
    const auto everyWord = [](const std::function<void(TWordMeasure&)>& f) {
        return [f](TMeasures& m) {
            for (TWordMeasure& w : m.words) {
                f(w);
            }
        };
    };
    // The reason is a part of the expected text, or empty where none is looked for. The numbers
    // are chosen to fall clearly on one side: 17.5 px against 13 px is about 35 % more, past the
    // 25 % the reason speaks of, and is printed there as 18 px.
    const struct {
        const char* name;
        Change change;
        TVerdict verdict;
        const char* reason;
    } cases[] = {
        {"nominal: the same measures", [](TMeasures&) {}, TVerdict::Same, ""},
        {"nominal: the whole page a few pixels off",
         [](TMeasures& m) {
             for (TWordMeasure& w : m.words) {
                 // Moving the rectangle leaves the baseline where it was, so it has to be moved by
                 // the same 3 px.
                 w.rect.translate(4, -3);
                 w.baseline -= 3;
             }
         },
         TVerdict::Same, ""},
        {"nominal: another face of the same kind",
         everyWord([](TWordMeasure& w) { w.face = QStringLiteral("Tahoma"); }), TVerdict::Same, ""},
        {"cosmetic: a line further down than its neighbours",
         [](TMeasures& m) {
             // Only the second line moves, from a top of 30 to 42. The space above it grows from 4
             // to 16 px, which is the 12 px the reason gives.
             for (int i : {2, 3}) {
                 m.words[i].rect.translate(0, 12);
                 m.words[i].baseline += 12;
             }
         },
         TVerdict::Cosmetic, "more space above a line in the preview: 'Second' 12 px"},
        {"cosmetic: a serif face for a sans-serif one",
         everyWord([](TWordMeasure& w) { w.face = QStringLiteral("DejaVu Serif"); }),
         TVerdict::Cosmetic, "another kind of face"},
        {"cosmetic: a box somewhat wider", [](TMeasures& m) { m.boxes[0].rect.setWidth(700); },
         TVerdict::Cosmetic, "a box of another size"},
        {"misleading: text a third bigger", [](TMeasures& m) { m.words[0].pixelSize = 17.5; },
         TVerdict::Misleading,
         "text size off by more than 25 %: 'First' 13 px in the browser, 18 px in the preview"},
        {"misleading: a word broken across lines", [](TMeasures& m) { m.words[1].lines = 3; },
         TVerdict::Misleading, "a word broken across lines in the preview only"},
        {"misleading: a word only the preview shows",
         [](TMeasures& m) {
             // The copy keeps the place and looks of words[3], so its text alone sets it apart.
             m.words.append(m.words[3]);
             m.words.last().text = QStringLiteral("secret");
         },
         TVerdict::Misleading, "text shown in the preview only: 'secret'"},
        {"misleading: a line moved a quarter of the page",
         [](TMeasures& m) {
             for (int i : {2, 3}) {
                 // 300 px of a page 800 px wide is 37.5 %, well over a quarter. The move is
                 // sideways only, so the baselines stay.
                 m.words[i].rect.translate(300, 0);
             }
         },
         TVerdict::Misleading, "a line placed elsewhere"},
        {"misleading: a box missing", [](TMeasures& m) { m.boxes.removeAt(0); },
         TVerdict::Misleading, "boxes missing or added: 1 in the browser, 0 in the preview"},
        {"misleading: a rule missing", [](TMeasures& m) { m.boxes.removeAt(1); },
         TVerdict::Misleading, "rules missing or added"},
        {"misleading: a bullet missing", [](TMeasures& m) { m.boxes[2].marker = false; },
         TVerdict::Misleading, "bullets missing or added"},
        {"misleading: a picture missing without a trace",
         [](TMeasures& m) { m.boxes[3].picture = TBoxMeasure::Picture::Nothing; },
         TVerdict::Misleading,
         "'cool.gif' shown in the browser, missing without a trace in the preview"},
        {"misleading: the page wider than the window",
         [](TMeasures& m) { m.page.contentWidth = 1400; }, TVerdict::Misleading,
         "the page is wider than the window in the preview only"},
        {"misleading: the page dark",
         [](TMeasures& m) { m.page.background = QColor(0x20, 0x20, 0x20); }, TVerdict::Misleading,
         "the page's background dark against light"},
        {"misleading: italic lost", [](TMeasures& m) { m.words[0].italic = true; },
         TVerdict::Misleading, "italic in the preview only: 'First'"},
    };
    for (const auto& c : cases) {
        TMeasures preview = SmallPage();
        c.change(preview);
        // The browser's side comes first; swapped, reasons such as "in the preview only" would
        // name the wrong side.
        const TJudgement judgement = Judge(SmallPage(), preview);
        // Both lists are searched together, since the verdict is checked on its own.
        const QStringList reasons = judgement.misleading + judgement.cosmetic;
        EXPECT_EQ(judgement.verdict, c.verdict) << c.name << "\n"
                                                << reasons.join(u'\n').toStdString();
        // With no reasons at all, even an empty part is not found, so a row judged Same would fail
        // without this condition.
        if (*c.reason != '\0') {
            EXPECT_TRUE(AnyContains(reasons, QString::fromUtf8(c.reason)))
                << c.name << "\n"
                << reasons.join(u'\n').toStdString();
        }
    }
}

TEST(FidelityJudge, BoldIsJudgedByItsInkNotByTheWeightAskedFor) {
    TMeasures browser = SmallPage();
    browser.words[0].weight = 700;
    browser.words[0].ink = 1.6;
    TMeasures preview = browser;
    preview.words[0].ink = 1.02;  // asked for bold, drawn with a face no heavier
    TJudgement judgement = Judge(browser, preview);
    EXPECT_EQ(judgement.verdict, TVerdict::Misleading);
    EXPECT_TRUE(AnyContains(judgement.misleading,
                            QStringLiteral("bold drawn no heavier than regular in the preview")))
        << judgement.misleading.join(u'\n').toStdString();

    // A face whose bold is heavier is bold, whatever it weighs exactly.
    preview.words[0].ink = 1.3;
    EXPECT_EQ(Judge(browser, preview).verdict, TVerdict::Same);
}

TEST(FidelityMeasures, CssColoursAndFaceKindsAreRead) {
    EXPECT_EQ(CssColor(QStringLiteral("rgb(30, 30, 30)")), QColor(30, 30, 30));
    // QColor keeps alpha in whole steps, so a half may come back slightly off; hence the
    // tolerance.
    EXPECT_NEAR(CssColor(QStringLiteral("rgba(255, 0, 0, 0.5)")).alphaF(), 0.5, 0.01);
    // QColor itself knows colour names, but CssColor must answer one with an invalid colour.
    EXPECT_FALSE(CssColor(QStringLiteral("red")).isValid());
    // "DejaVu Sans Mono" must come out as monospace although its name also holds "Sans", and a
    // generic name such as "serif" stands for itself.
    const struct {
        const char* face;
        const char* generic;
    } faces[] = {{"DejaVu Sans", "sans-serif"},
                 {"DejaVu Serif", "serif"},
                 {"Tahoma", "sans-serif"},
                 {"Nimbus Sans", "sans-serif"},
                 {"DejaVu Sans Mono", "monospace"},
                 {"Courier New", "monospace"},
                 {"Times New Roman", "serif"},
                 {"Z003", "cursive"},
                 {"serif", "serif"}};
    for (const auto& f : faces) {
        EXPECT_EQ(GenericFamilyOf(QString::fromUtf8(f.face)), QString::fromUtf8(f.generic))
            << f.face;
    }
}

}  // namespace
