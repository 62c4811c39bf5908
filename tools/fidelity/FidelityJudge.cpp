/*
 * Compares the measures of one page taken on two sides and folds the differences into a verdict
 * with reasons. Judge first pairs the words of both sides by their text; those pairs drive the
 * comparison of looks and of places, while frames, rules and pictures are paired by their position
 * among boxes of one kind, and bullets are only counted. The comparisons write to a single
 * TFindings, which merges findings by their wording. Its Judgement comes last: it sorts the
 * findings into three lists and takes the gravest level as the verdict.
 */
#include "tools/fidelity/FidelityJudge.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

using namespace fidelity;

namespace {

constexpr int kExamples = 3;
constexpr int kLongestQuote = 40;

// Findings of one kind with a few examples, so that a page with forty bold
// words says so once.
class TFindings {
public:
    // The wording is the key under which findings merge, and the level given with its first use
    // stays. A wording must therefore go with one level, and anything that varies from word to
    // word belongs in the example, or each word would get a line of its own.
    void Add(TVerdict level, const QString& what, const QString& example = {}) {
        auto found = std::find_if(findings_.begin(), findings_.end(),
                                  [&](const Finding& f) { return f.what == what; });
        if (found == findings_.end()) {
            findings_.push_back({level, what, {}, 0});
            // Taken anew because push_back may move the elements, which leaves the old iterator
            // invalid.
            found = findings_.end() - 1;
        }
        ++found->count;
        if (!example.isEmpty() && found->examples.size() < kExamples) {
            found->examples.append(example);
        }
    }

    TJudgement Judgement() const {
        TJudgement judgement;
        for (const Finding& f : findings_) {
            QString line = f.what;
            if (!f.examples.isEmpty()) {
                line += QStringLiteral(": ") + f.examples.join(QStringLiteral(", "));
            }
            // The total is told only where examples were left out: a finding added 40 times shows
            // three examples and "(40 in all)", one added three times shows just its three
            // examples.
            if (f.count > f.examples.size()) {
                line += QStringLiteral(" (%1 in all)").arg(f.count);
            }
            switch (f.level) {
                case TVerdict::Misleading:
                    judgement.misleading.append(line);
                    break;
                case TVerdict::Cosmetic:
                    judgement.cosmetic.append(line);
                    break;
                case TVerdict::Same:
                    judgement.notes.append(line);
                    break;
            }
            // Relies on the order of the enumerators, Same below Cosmetic below Misleading;
            // another order would change which finding decides the verdict. Without findings the
            // verdict stays at its default, Same.
            judgement.verdict = std::max(judgement.verdict, f.level);
        }
        return judgement;
    }

private:
    struct Finding {
        TVerdict level;
        QString what;
        QStringList examples;
        int count;
    };
    std::vector<Finding> findings_;
};

QString Quoted(const QString& text) {
    // Cut only from 41 characters on: the first 40 are kept and the ellipsis stands for the rest.
    return u'\'' + (text.size() > kLongestQuote ? text.left(kLongestQuote) + u'…' : text) + u'\'';
}

QString Px(double value) {
    // Rounded to whole pixels, so two sizes that differ by a fraction can read alike in a finding
    // although the comparison saw them apart.
    return QStringLiteral("%1 px").arg(qRound(value));
}

// Pairs of words (browser, preview) in reading order that a reader takes for
// the same: the longest common sequence of their texts.
std::vector<std::pair<int, int>> MatchWords(const QList<TWordMeasure>& a,
                                            const QList<TWordMeasure>& b) {
    const std::size_t n = a.size();
    const std::size_t m = b.size();
    // common[at(i, j)] holds the length of the longest common sequence of a from word i on and b
    // from word j on. The extra row and column stand for an exhausted side and stay zero, so the
    // loops need no special case at the ends. Memory grows with the product of the two word
    // counts.
    std::vector<int> common((n + 1) * (m + 1), 0);
    const auto at = [m](std::size_t i, std::size_t j) { return i * (m + 1) + j; };
    // Filled from the last words backwards, as each cell needs its neighbours at i + 1 and j + 1.
    // The test comes before the decrement takes effect in the body, which sees n - 1 down to 0
    // although the index is unsigned.
    for (std::size_t i = n; i-- > 0;) {
        for (std::size_t j = m; j-- > 0;) {
            common[at(i, j)] = a[i].text == b[j].text
                                   ? common[at(i + 1, j + 1)] + 1
                                   : std::max(common[at(i + 1, j)], common[at(i, j + 1)]);
        }
    }
    std::vector<std::pair<int, int>> pairs;
    std::size_t i = 0;
    std::size_t j = 0;
    // Walks forward through the table and takes a pair wherever the texts agree. For "one two
    // three" against "one three" it pairs (0, 0), skips "two" because common is 1 without it and 0
    // without "three", then pairs (2, 1). Both indices grow from pair to pair, which ComparePlaces
    // relies on.
    while (i < n && j < m) {
        if (a[i].text == b[j].text && common[at(i, j)] == common[at(i + 1, j + 1)] + 1) {
            pairs.emplace_back(int(i++), int(j++));
        } else if (common[at(i + 1, j)] >= common[at(i, j + 1)]) {
            // On a tie the word of a is skipped first. For "x y" against "y x" this drops x and
            // pairs y, so swapped words leave one unmatched on each side.
            ++i;
        } else {
            ++j;
        }
    }
    return pairs;
}

bool SameLine(const QRectF& a, const QRectF& b) {
    // Negative when one word lies wholly below the other, which then fails the test. Words 20 and
    // 12 pixels high need more than 6 pixels in common, so a small word beside a large one still
    // counts as on its line.
    const double overlap = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
    return overlap > 0.5 * std::min(a.height(), b.height());
}

// The lines of a page: for each word the number of its line, and each line's
// left and right ends.
struct TLines {
    // Indexes extent, and has one entry for each word.
    std::vector<int> lineOf;
    std::vector<std::pair<double, double>> extent;

    // Each word is compared only with the one before it, so the words must come in reading order.
    // The first word opens a line without a comparison, which also makes extent.back() valid for
    // the words after it.
    explicit TLines(const QList<TWordMeasure>& words) {
        for (qsizetype i = 0; i < words.size(); ++i) {
            const QRectF& r = words[i].rect;
            if (i == 0 || !SameLine(words[i - 1].rect, r)) {
                extent.emplace_back(r.left(), r.right());
            } else {
                extent.back().first = std::min(extent.back().first, r.left());
                extent.back().second = std::max(extent.back().second, r.right());
            }
            lineOf.push_back(int(extent.size()) - 1);
        }
    }
    // Looks at the word just before on the page, matched or not, so a line that begins with an
    // unmatched word has no matched word that starts it.
    bool StartsLine(int word) const { return word == 0 || lineOf[word] != lineOf[word - 1]; }
};

bool Heavy(const TWordMeasure& word) {
    // Both must hold: a word of weight 700 with an ink of only 1.05 is not heavy, because a reader
    // sees no bold there whatever the style asks for.
    return word.weight >= kBoldWeight && word.ink >= kBoldInk;
}

int ColourDistance(const QColor& a, const QColor& b) {
    // The largest difference in a single channel, not a sum: (10, 20, 30) against (10, 80, 40)
    // gives 60.
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                     std::abs(a.blue() - b.blue())});
}

double Lightness(const QColor& c) {
    // The weights add up to 1, so black gives 0 and white 1, the scale on which kLightnessMisleads
    // is set.
    return (0.2126 * c.redF() + 0.7152 * c.greenF() + 0.0722 * c.blueF());
}

// Compares two colours of the same thing; what names it in the findings.
void CompareColours(TFindings& findings, const QString& what, const QColor& browser,
                    const QColor& preview, const QString& example) {
    // An invalid QColor reads as black, so without this check a colour that was not measured would
    // be compared as if it were real.
    if (!browser.isValid() || !preview.isValid()) {
        return;
    }
    const QString colours =
        QStringLiteral("%1 in the browser, %2 in the preview").arg(browser.name(), preview.name());
    const QString shown = example.isEmpty() ? colours : example + QStringLiteral(" ") + colours;
    // Lightness is tested first, so a pair of colours gives at most one finding. Greys #333333 and
    // #cccccc are 0.6 apart and mislead; yellow and white are only about 0.07 apart in lightness
    // but 255 in blue, which is cosmetic.
    if (std::abs(Lightness(browser) - Lightness(preview)) > kLightnessMisleads) {
        findings.Add(TVerdict::Misleading, what + QStringLiteral(" dark against light"), shown);
    } else if (ColourDistance(browser, preview) > kColourShows) {
        findings.Add(TVerdict::Cosmetic, what + QStringLiteral(" in another colour"), shown);
    }
}

// Compares one matched pair, b from the browser and p from the preview. The texts are equal, so
// naming the word by b's text serves both sides.
void CompareWordLooks(TFindings& findings, const TWordMeasure& b, const TWordMeasure& p) {
    const QString word = Quoted(b.text);
    const double larger = std::max(b.pixelSize, p.pixelSize);
    // The floor keeps the ratio below finite when a size was measured as zero.
    const double smaller = std::max(0.1, std::min(b.pixelSize, p.pixelSize));
    const QString sizes = QStringLiteral("%1 %2 in the browser, %3 in the preview")
                              .arg(word, Px(b.pixelSize), Px(p.pixelSize));
    // The ratio decides first, then the difference in pixels. Against 16 pixels, 21 gives 1.31 and
    // misleads, 18 gives 1.125 but is 2 pixels off and is cosmetic, and 17 passes without a
    // finding.
    if (larger / smaller > kSizeRatioMisleads) {
        findings.Add(TVerdict::Misleading,
                     QStringLiteral("text size off by more than %1 %")
                         .arg(qRound((kSizeRatioMisleads - 1) * 100)),
                     sizes);
    } else if (larger - smaller > kSizeShows) {
        findings.Add(TVerdict::Cosmetic, QStringLiteral("text size differs"), sizes);
    }
    if (Heavy(b) != Heavy(p)) {
        // Names the side on which the word is not heavy, the opposite of the one where Heavy
        // holds.
        const QString side = Heavy(b) ? QStringLiteral("preview") : QStringLiteral("browser");
        findings.Add(TVerdict::Misleading,
                     QStringLiteral("bold drawn no heavier than regular in the ") + side,
                     QStringLiteral("%1 (ink %2 in the browser, %3 in the preview)")
                         .arg(word)
                         .arg(b.ink, 0, 'f', 2)
                         .arg(p.ink, 0, 'f', 2));
    }
    if (b.italic != p.italic) {
        findings.Add(TVerdict::Misleading,
                     QStringLiteral("italic in the ") + (b.italic ? QStringLiteral("browser only")
                                                                  : QStringLiteral("preview only")),
                     word);
    }
    if (b.underline != p.underline) {
        findings.Add(
            TVerdict::Misleading,
            QStringLiteral("underlined in the ") +
                (b.underline ? QStringLiteral("browser only") : QStringLiteral("preview only")),
            word);
    }
    const QString genericB = GenericFamilyOf(b.face);
    const QString genericP = GenericFamilyOf(p.face);
    const QString faces =
        QStringLiteral("%1 %2 in the browser, %3 in the preview").arg(word, b.face, p.face);
    // The two kinds are part of the wording, so each combination of kinds becomes a finding of its
    // own, while the faces themselves appear only as examples. Different faces of one kind are
    // merely noted and leave the verdict alone.
    if (genericB != genericP) {
        findings.Add(TVerdict::Cosmetic,
                     QStringLiteral("another kind of face (%1 in the browser, %2 in the preview)")
                         .arg(genericB, genericP),
                     faces);
    } else if (b.face.compare(p.face, Qt::CaseInsensitive) != 0) {
        findings.Add(TVerdict::Same, QStringLiteral("faces of one kind differ"), faces);
    }
    CompareColours(findings, QStringLiteral("text"), b.color, p.color, word);
    // Only whole against broken counts: one line against two misleads, two against three gives no
    // finding.
    if ((b.lines == 1) != (p.lines == 1)) {
        findings.Add(TVerdict::Misleading,
                     b.lines == 1
                         ? QStringLiteral("a word broken across lines in the preview only")
                         : QStringLiteral("a word broken across lines in the browser only"),
                     QStringLiteral("%1 (%2 lines in the browser, %3 in the preview)")
                         .arg(word)
                         .arg(b.lines)
                         .arg(p.lines));
    }
}

void CompareUnmatched(TFindings& findings, const QList<TWordMeasure>& words,
                      const std::vector<bool>& matched, const QString& side) {
    for (qsizetype i = 0; i < words.size(); ++i) {
        // Words without a letter or digit, such as a lone dash, are passed over, so punctuation
        // that one side splits off or leaves out does not count as missing text.
        const bool hasLetters = std::any_of(words[i].text.cbegin(), words[i].text.cend(),
                                            [](QChar c) { return c.isLetterOrNumber(); });
        if (!matched[i] && hasLetters) {
            findings.Add(TVerdict::Misleading,
                         QStringLiteral("text shown in the ") + side + QStringLiteral(" only"),
                         Quoted(words[i].text));
        }
    }
}

void ComparePlaces(TFindings& findings, const TMeasures& browser, const TMeasures& preview,
                   const std::vector<std::pair<int, int>>& pairs) {
    // Without a pair there is no common word to measure from, and front() on an empty vector is
    // undefined. Words left unmatched are reported by CompareUnmatched instead.
    if (pairs.empty()) {
        return;
    }
    const QList<TWordMeasure>& bw = browser.words;
    const QList<TWordMeasure>& pw = preview.words;
    // The whole page moved is one finding; everything else is measured
    // against it.
    const TWordMeasure& firstB = bw[pairs.front().first];
    const TWordMeasure& firstP = pw[pairs.front().second];
    // The first matched word sets the shift of the whole page. If it sits elsewhere for a reason
    // of its own, the sideways comparison of every later line is measured against that.
    const double dx = firstP.rect.x() - firstB.rect.x();
    const double dy = firstP.baseline - firstB.baseline;
    const QString offset =
        QStringLiteral("by %1 across and %2 down in the preview").arg(Px(dx), Px(dy));
    // Added even when nothing moved: up to 10 pixels either way it is a note, beyond that it is
    // cosmetic.
    findings.Add(std::max(std::abs(dx), std::abs(dy)) > kPageShiftShows ? TVerdict::Cosmetic
                                                                        : TVerdict::Same,
                 QStringLiteral("the page is moved"), offset);

    // Built from all words, not just the matched ones, so the ends of a line include words that
    // only one side shows.
    const TLines linesB(bw);
    const TLines linesP(pw);
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        const auto [bi, pi] = pairs[k];
        const QString word = Quoted(bw[bi].text);
        const bool startsB = linesB.StartsLine(bi);
        const bool startsP = linesP.StartsLine(pi);
        if (k > 0) {
            const auto [bj, pj] = pairs[k - 1];
            // Whether a line ends somewhere between the previous matched word and this one, asked
            // of each side separately. Unmatched words between the two do not matter.
            const bool newB = linesB.lineOf[bi] != linesB.lineOf[bj];
            const bool newP = linesP.lineOf[pi] != linesP.lineOf[pj];
            if (newB != newP) {
                findings.Add(TVerdict::Cosmetic, QStringLiteral("lines break at other words"),
                             QStringLiteral("before ") + word);
            } else if (newB) {
                // How much the vertical offset has grown since the previous pair. With baselines
                // 100 and 120 in the browser and 110 and 138 in the preview it is 18 - 10 = 8,
                // beyond the 6 allowed. The shift of the page cancels out, and a gap is reported
                // where it arises, not again at each line below.
                const double jump =
                    (pw[pi].baseline - bw[bi].baseline) - (pw[pj].baseline - bw[bj].baseline);
                if (std::abs(jump) > kShiftShows) {
                    findings.Add(TVerdict::Cosmetic,
                                 jump > 0
                                     ? QStringLiteral("more space above a line in the preview")
                                     : QStringLiteral("less space above a line in the preview"),
                                 QStringLiteral("%1 %2").arg(word, Px(std::abs(jump))));
                }
            }
        }
        // The ends are compared only where the same matched word begins the line on both sides;
        // otherwise the lines hold different text and their ends say little.
        if (startsB && startsP) {
            const auto [leftB, rightB] = linesB.extent[linesB.lineOf[bi]];
            const auto [leftP, rightP] = linesP.extent[linesP.lineOf[pi]];
            const double left = (leftP - dx) - leftB;
            const double right = (rightP - dx) - rightB;
            // The smallest shift among left end, right end and middle, so a line that is merely
            // wider or narrower passes if it keeps its alignment. Shifts of 0 and 30 give 0, as do
            // -15 and 15 around a kept middle; 40 and 40 give 40, which is cosmetic in a window of
            // 800 pixels, where misleading starts above 200.
            const double off =
                std::min({std::abs(left), std::abs(right), std::abs((left + right) / 2)});
            const QString moved = QStringLiteral("the line of %1 by %2").arg(word, Px(left));
            if (off > kPlaceShareMisleads * browser.page.width) {
                findings.Add(TVerdict::Misleading, QStringLiteral("a line placed elsewhere"),
                             moved);
            } else if (off > kShiftShows) {
                findings.Add(TVerdict::Cosmetic, QStringLiteral("a line moved sideways"), moved);
            }
        }
    }
}

QList<TBoxMeasure> BoxesOf(const TMeasures& measures, TBoxMeasure::Kind kind) {
    // Keeps the order of the measures, since callers pair the boxes of both sides by index.
    QList<TBoxMeasure> boxes;
    for (const TBoxMeasure& box : measures.boxes) {
        if (box.kind == kind) {
            boxes.append(box);
        }
    }
    return boxes;
}

// How a box is named in the findings: by the first word the browser shows in it.
QString BoxName(const QString& kind, const TBoxMeasure& box, const QList<TWordMeasure>& words) {
    for (const TWordMeasure& word : words) {
        // Grown by a pixel on each side, so a word that starts on the edge or a rounding error
        // outside it still counts. Nested boxes can share a name when the same word comes first in
        // both.
        if (box.rect.adjusted(-1, -1, 1, 1).contains(word.rect.topLeft())) {
            return QStringLiteral("the %1 of %2").arg(kind, Quoted(word.text));
        }
    }
    return QStringLiteral("a %1").arg(kind);
}

// Things of one kind a reader counts: as many on each side, or they mislead.
void CompareCounts(TFindings& findings, const QString& things, qsizetype browser,
                   qsizetype preview) {
    if (browser != preview) {
        findings.Add(
            TVerdict::Misleading, things + QStringLiteral(" missing or added"),
            QStringLiteral("%1 in the browser, %2 in the preview").arg(browser).arg(preview));
    }
}

bool SizeShows(double browser, double preview) {
    // The larger tolerance applies: a box 50 pixels wide may be 8 off, one 400 wide may be 40 off.
    return std::abs(browser - preview) > std::max(kBoxShows, kBoxShareShows * browser);
}

// Tables and bordered boxes: each must be there on both sides, inside the
// window where the other is, and about as big.
void CompareFrames(TFindings& findings, const TMeasures& browser, const TMeasures& preview,
                   TBoxMeasure::Kind kind, const QString& name, const QString& names) {
    const QList<TBoxMeasure> b = BoxesOf(browser, kind);
    const QList<TBoxMeasure> p = BoxesOf(preview, kind);
    CompareCounts(findings, names, b.size(), p.size());
    // Boxes are paired by position up to the shorter list; a surplus on one side has already been
    // reported through the counts.
    for (qsizetype i = 0; i < std::min(b.size(), p.size()); ++i) {
        const QString box = BoxName(name, b[i], browser.words);
        // Each side is held against its own window. A box too wide on both sides is no difference
        // and gives no finding here.
        const bool wideB = b[i].rect.right() > browser.page.width + kOverflow;
        const bool wideP = p[i].rect.right() > preview.page.width + kOverflow;
        if (wideB != wideP) {
            findings.Add(
                TVerdict::Misleading,
                QStringLiteral("a %1 wider than the window in the %2 only")
                    .arg(name, wideB ? QStringLiteral("browser") : QStringLiteral("preview")),
                box);
        }
        if (SizeShows(b[i].rect.width(), p[i].rect.width()) ||
            SizeShows(b[i].rect.height(), p[i].rect.height())) {
            findings.Add(TVerdict::Cosmetic, QStringLiteral("a %1 of another size").arg(name),
                         QStringLiteral("%1: %2 x %3 in the browser, %4 x %5 in the preview")
                             .arg(box)
                             .arg(qRound(b[i].rect.width()))
                             .arg(qRound(b[i].rect.height()))
                             .arg(qRound(p[i].rect.width()))
                             .arg(qRound(p[i].rect.height())));
        }
    }
}

void CompareRules(TFindings& findings, const TMeasures& browser, const TMeasures& preview) {
    const QList<TBoxMeasure> b = BoxesOf(browser, TBoxMeasure::Kind::Rule);
    const QList<TBoxMeasure> p = BoxesOf(preview, TBoxMeasure::Kind::Rule);
    CompareCounts(findings, QStringLiteral("rules"), b.size(), p.size());
    for (qsizetype i = 0; i < std::min(b.size(), p.size()); ++i) {
        // Only the length is compared; a rule of another thickness gives no finding.
        if (SizeShows(b[i].rect.width(), p[i].rect.width())) {
            findings.Add(TVerdict::Cosmetic, QStringLiteral("a rule of another length"),
                         QStringLiteral("%1 in the browser, %2 in the preview")
                             .arg(Px(b[i].rect.width()), Px(p[i].rect.width())));
        }
    }
}

void CompareBullets(TFindings& findings, const TMeasures& browser, const TMeasures& preview) {
    const auto bullets = [](const TMeasures& m) {
        const QList<TBoxMeasure> items = BoxesOf(m, TBoxMeasure::Kind::Item);
        // Items without a marker are left out, so a list shown without bullets on one side differs
        // in count even when all its items are there.
        return std::count_if(items.cbegin(), items.cend(),
                             [](const TBoxMeasure& item) { return item.marker; });
    };
    CompareCounts(findings, QStringLiteral("bullets"), bullets(browser), bullets(preview));
}

QString PictureState(TBoxMeasure::Picture picture) {
    switch (picture) {
        case TBoxMeasure::Picture::Shown:
            return QStringLiteral("shown");
        case TBoxMeasure::Picture::Mark:
            return QStringLiteral("missing, with a mark in its place");
        case TBoxMeasure::Picture::Nothing:
            break;
    }
    // Nothing leaves the switch and ends here, so the function returns a text on every path.
    return QStringLiteral("missing without a trace");
}

void ComparePictures(TFindings& findings, const TMeasures& browser, const TMeasures& preview) {
    const QList<TBoxMeasure> b = BoxesOf(browser, TBoxMeasure::Kind::Image);
    const QList<TBoxMeasure> p = BoxesOf(preview, TBoxMeasure::Kind::Image);
    CompareCounts(findings, QStringLiteral("pictures"), b.size(), p.size());
    for (qsizetype i = 0; i < std::min(b.size(), p.size()); ++i) {
        const QString source = Quoted(b[i].source);
        // Sizes are compared only when both sides are in the same state, as a mark in place of a
        // picture need not have the picture's size.
        if (b[i].picture != p[i].picture) {
            findings.Add(TVerdict::Misleading, QStringLiteral("a picture shown otherwise"),
                         QStringLiteral("%1 %2 in the browser, %3 in the preview")
                             .arg(source, PictureState(b[i].picture), PictureState(p[i].picture)));
        } else if (std::abs(b[i].rect.width() - p[i].rect.width()) > kPictureShows ||
                   std::abs(b[i].rect.height() - p[i].rect.height()) > kPictureShows) {
            findings.Add(TVerdict::Cosmetic, QStringLiteral("a picture of another size"), source);
        }
    }
}

void ComparePage(TFindings& findings, const TMeasures& browser, const TMeasures& preview) {
    // A slack of 2 pixels: in a window of 800, content 802 wide still fits and 803 does not.
    const bool wideB = browser.page.contentWidth > browser.page.width + kOverflow;
    const bool wideP = preview.page.contentWidth > preview.page.width + kOverflow;
    if (wideB != wideP) {
        findings.Add(TVerdict::Misleading,
                     QStringLiteral("the page is wider than the window in the ") +
                         (wideB ? QStringLiteral("browser only") : QStringLiteral("preview only")),
                     QStringLiteral("%1 in the browser, %2 in the preview")
                         .arg(Px(browser.page.contentWidth), Px(preview.page.contentWidth)));
    }
    CompareColours(findings, QStringLiteral("the page's background"), browser.page.background,
                   preview.page.background, QString());
}

}  // namespace

QString VerdictName(TVerdict verdict) {
    switch (verdict) {
        case TVerdict::Same:
            return QStringLiteral("same");
        case TVerdict::Cosmetic:
            return QStringLiteral("cosmetic");
        case TVerdict::Misleading:
            break;
    }
    // Misleading shares the final return, which also keeps every path returning a value.
    return QStringLiteral("misleading");
}

TJudgement Judge(const TMeasures& browser, const TMeasures& preview) {
    TFindings findings;
    for (const auto& [measures, side] : {std::pair{&browser, QStringLiteral("browser")},
                                         std::pair{&preview, QStringLiteral("preview")}}) {
        // A failed measurement makes the verdict misleading but does not end the judging; the
        // comparisons below still run on whatever words and boxes that side holds.
        if (!measures->error.isEmpty()) {
            findings.Add(TVerdict::Misleading,
                         QStringLiteral("the %1 could not be measured").arg(side), measures->error);
        }
    }
    const std::vector<std::pair<int, int>> pairs = MatchWords(browser.words, preview.words);
    // One flag for each word, set through the pairs; what stays false is text that only one side
    // shows.
    std::vector<bool> matchedB(browser.words.size(), false);
    std::vector<bool> matchedP(preview.words.size(), false);
    for (const auto& [b, p] : pairs) {
        matchedB[b] = true;
        matchedP[p] = true;
        CompareWordLooks(findings, browser.words[b], preview.words[p]);
    }
    CompareUnmatched(findings, browser.words, matchedB, QStringLiteral("browser"));
    CompareUnmatched(findings, preview.words, matchedP, QStringLiteral("preview"));
    ComparePlaces(findings, browser, preview, pairs);
    // The findings call the kind Table a "box" and the kind Box a "bordered block", so their
    // wordings stay apart and do not merge.
    CompareFrames(findings, browser, preview, TBoxMeasure::Kind::Table, QStringLiteral("box"),
                  QStringLiteral("boxes"));
    CompareFrames(findings, browser, preview, TBoxMeasure::Kind::Box,
                  QStringLiteral("bordered block"), QStringLiteral("bordered blocks"));
    CompareRules(findings, browser, preview);
    CompareBullets(findings, browser, preview);
    ComparePictures(findings, browser, preview);
    ComparePage(findings, browser, preview);
    return findings.Judgement();
}
