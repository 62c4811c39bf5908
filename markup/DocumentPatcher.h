#pragma once

#include <memory>

#include <QHash>
#include <QList>
#include <QString>

#include "markup/HtmlNesting.h"

class QObject;
class QTextDocument;

// Brings a view's document from one HTML text to the next by reading again
// only the part between the two line breaks around the change, where that
// is sure to give the document that reading the whole text gives.
//
// The cut points are line breaks (<br>) in the message's box (the element
// around the line breaks where the least is open) around which only inline
// elements and boxes are open: no table, list or hidden element. There the
// reader has put a line separator into the current paragraph and holds
// nothing that depends on what came before but the elements still open. So
// the part up to the next cut point reads the same after the box's beginning,
// the start tags of those elements and a line break; it is read so into a
// scratch document and copied over the old part. The part ends at a cut point
// after the change around which the same elements (by their start tags) are
// open as around the old one, so the rest of the text reads as before. Where
// the change reaches the box's very beginning, the part is read after the
// whole text before it, which is short. Anything else (a change outside the
// box, no cut point before the change, a part that runs to the end and is
// most of the text, markup the nesting model does not know) is refused, and
// the caller loads the text in full.
class TDocumentPatcher {
public:
    // The scratch documents ask resourceProvider (the view) for style sheets
    // and images, as the view's own document does.
    explicit TDocumentPatcher(QObject* resourceProvider);
    ~TDocumentPatcher();
    TDocumentPatcher(const TDocumentPatcher&) = delete;
    TDocumentPatcher& operator=(const TDocumentPatcher&) = delete;

    // A cut point: a line break in the message's box around which the text
    // may be read again.
    struct Cut {
        qsizetype offset = 0;       // just after the <br> tag in the text
        int position = 0;           // just after its line separator in the document
        THtmlNesting::Chain inner;  // the elements open around it inside the box
    };
    // What a document read in full from html offers to patch at: found on
    // any thread that may read the document, taken on the view's.
    struct Points {
        QString html;
        bool ready = false;
        THtmlNesting::Chain box;  // the elements open at every cut point
        qsizetype boxStart = 0;   // just after the box's start tag
        QList<Cut> cuts;
    };
    static Points Measure(const QTextDocument* document, const QString& html);

    // After document was loaded in full from html.
    void Loaded(const QTextDocument* document, const QString& html) {
        Take(Measure(document, html));
    }
    void Take(Points points);
    // Until the next document loaded, patches nothing.
    void Forget() { Take(Points()); }

    // Brings document, which shows the text last loaded or patched, to show
    // html. False when that cannot be done for sure, or when it would read
    // more than longestPart characters of html again (when above zero): the
    // document must then be loaded in full (it may be left half changed).
    bool Patch(QTextDocument* document, const QString& html, qsizetype longestPart = 0);

private:
    static bool IsCut(const THtmlNesting::Break& found, const THtmlNesting::Chain& open,
                      const THtmlNesting::Chain& box);
    qsizetype FindCut(qsizetype offset) const;  // index of the cut at that offset, or -1
    bool SameInner(const THtmlNesting::Chain& old, const THtmlNesting::Chain& now,
                   const QString& html) const;
    int PrimerEnd(const QString& prefix);
    int BoxSeparator(const QString& prefix);
    void PrepareScratch(const QTextDocument* document);

    QObject* resourceProvider_;
    std::unique_ptr<QTextDocument> scratch_;

    QString html_;
    bool ready_ = false;
    THtmlNesting::Chain box_;  // the elements open at every cut point
    qsizetype boxStart_ = 0;   // just after the box's start tag
    QList<Cut> cuts_;

    // What texts before a part give, read once per text: just after the line
    // separator of a line break read after them; the separator that opens the
    // box's paragraph after the text before the box's content (-1 for none).
    QHash<QString, int> primerEnds_;
    QString boxPrefix_;
    int boxSeparator_ = -1;
};
