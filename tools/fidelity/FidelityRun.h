#pragma once

#include <QImage>
#include <QList>
#include <QString>

#include "app/NameValueList.h"
#include "tools/fidelity/FidelityJudge.h"
#include "tools/fidelity/Renderings.h"

// The fidelity check: the preview frame and a real browser side by side on
// the same preview documents, measured and judged.

inline constexpr int kFidelityWidth = 800;  // pixels, as a preview panel of a wide window

// A family of markup: a short message using a few related tags, and the
// smile map that the smiles panel would have filled in the editor.
struct TFixture {
    QString family;
    QString message;  // with CR LF line breaks, as the message buffer holds it
    TNameValueList smiles;
};

// The fixtures of a folder, by family name: FAMILY.txt each, and FAMILY.map
// beside it with name=value lines where a smile map goes with it. Raises
// AppError when a file cannot be read or the folder holds none.
QList<TFixture> LoadFixtures(const QString& folder);

// The fixture's preview document, built as the editor builds it from the
// program folder's template with the built-in image server address.
QString FixtureDocument(const TFixture& fixture);

// One page to compare. The preview's document is the browser's unless a
// check breaks one side on purpose. A message's page is judged by the
// message alone: the template's own words around it are judged once, on the
// page of an empty message (wholePage).
struct TFidelityCase {
    QString name;
    QString browserDocument;
    QString previewDocument;
    QString theme;  // the preview's theme while it renders the case; empty: as it is
    bool wholePage = false;
};

TFidelityCase CaseOf(const TFixture& fixture);

// The page of an empty message: the template alone, named "template".
TFidelityCase TemplateCase();

struct TFidelityResult {
    QString name;
    TRendering browser;
    TRendering preview;
    TJudgement judgement;
};

// Renders every case in the preview frame, then all of them in one run of
// the browser, and judges each pair. The program folder's smile collections
// serve both. Raises AppError when the browser fails.
QList<TFidelityResult> RunFidelity(const QList<TFidelityCase>& cases, const QString& chromium,
                                   int width = kFidelityWidth);

// The two renderings side by side, labelled: the browser on the left, the
// preview on the right; with outline, the measured words and boxes drawn on
// them, for checking what was measured.
QImage SideBySide(const TFidelityResult& result, bool outline);

// One line per result with its verdict and its reasons below it.
QString JudgementText(const TFidelityResult& result);

// "score: 3 same, 4 cosmetic, 7 misleading of 14"
QString ScoreLine(const QList<TFidelityResult>& results);
