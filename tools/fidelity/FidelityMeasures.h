#pragma once

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QRectF>
#include <QString>

// What one rendering of a page shows a reader, measured the same way in the
// browser and in the preview, in pixels of the page with its top left corner
// at 0, 0.

// A word as a reader sees it: a run of text without white space.
struct TWordMeasure {
    QString text;
    QRectF rect;           // all of it, over every line it takes
    double baseline = 0;   // of its first line
    double pixelSize = 0;  // of the face it is drawn in
    int weight = 400;      // asked for: 400 regular, 700 bold
    bool italic = false;
    bool underline = false;
    QString face;    // the face drawn with, or a generic family ("serif")
    double ink = 0;  // for a bold word: its ink over that of the regular face
    QColor color;
    int lines = 1;  // the lines it is spread over
};

// Something drawn around or beside the text.
struct TBoxMeasure {
    enum class Kind { Table, Rule, Item, Image, Box };
    enum class Picture { Shown, Mark, Nothing };  // for an image

    Kind kind = Kind::Box;
    QRectF rect;
    int depth = 0;        // the tables around it
    bool marker = false;  // a list item's bullet
    Picture picture = Picture::Nothing;
    QString source;  // an image's source as the document writes it
};

struct TPageMeasure {
    double width = 0;         // of the window the page is laid out in
    double contentWidth = 0;  // more than width when the page overflows it
    double contentHeight = 0;
    QColor background;  // the colour most of the page shows
};

struct TMeasures {
    TPageMeasure page;
    QList<TWordMeasure> words;  // in reading order
    QList<TBoxMeasure> boxes;   // in document order
    QString error;              // why the page could not be measured
};

// The measures as the browser's script writes them (see Measure.js).
TMeasures MeasuresFromJson(const QJsonObject& json);

// The colour of a CSS colour value ("rgb(30, 30, 30)"); invalid when it is
// none.
QColor CssColor(const QString& value);

// The generic family a face belongs to: "serif", "sans-serif", "monospace"
// or "cursive", judged by its name, as font pickers group faces.
QString GenericFamilyOf(const QString& face);
