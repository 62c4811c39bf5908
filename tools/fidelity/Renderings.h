#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include "tools/fidelity/FidelityMeasures.h"

// The least height of the window a page is shown in on either side, as a
// preview panel has at least: a short page shows what lies below it too.
inline constexpr int kLeastWindowHeight = 300;

// A page as one side shows it: its picture and what was measured on it.
struct TRendering {
    QImage image;
    TMeasures measures;
};

// The colour most of an image shows: a page's background.
QColor MostCommonColour(const QImage& image);

// The preview side: the document loaded into a preview frame width pixels
// wide, as the editor loads it (LoadDocument, the smile collections in
// collections), the frame made as tall as the page so that all of it shows,
// then grabbed and measured from the view's laid-out document. A picture is
// shown where the view shows the very picture the frame's lookup finds for
// its source; anything else the view draws in its place is a mark. The
// application's theme and fonts are those in force.
TRendering RenderInPreview(const QString& document, int width, const QStringList& collections);

// A document for the browser, and the height it is expected to take (the
// preview's is a good guess), which its picture is cut to at most.
struct TBrowserPage {
    QString document;
    int height = 0;
};

// The browser side: every document rendered in one run of headless
// Chromium (chromium), each in a frame width pixels wide, measured by a
// script in the page that holds the frames, and cut out of one screenshot.
// The browser's copy of each document names the files the preview frame
// finds for its pictures and style sheets in programFolder (the styles
// folder, the smile collections, the image cache). Raises AppError when the
// browser fails.
QList<TRendering> RenderInBrowser(const QString& chromium, const QList<TBrowserPage>& pages,
                                  int width, const QString& programFolder,
                                  const QStringList& collections);
