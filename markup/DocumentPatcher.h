#pragma once

#include <memory>

#include <QList>
#include <QString>

#include "markup/HtmlNesting.h"

class QObject;
class QTextDocument;

// Brings a view's document from one HTML text to the next by reading again
// only the part between the two line breaks around the change, where that
// is sure to give the document that reading the whole text gives.
//
// The cut points are line breaks (<br>) around which only the message's box
// is open: no table, list, paragraph of its own or inline element. There
// the reader has put a line separator into the box's current paragraph and
// holds nothing that depends on what came before, so the part up to the next
// cut point reads the same after the box's own beginning and a line break.
// Such a part is read into a scratch document and copied over the old one.
// Where the change reaches the box's very beginning, the part is read after
// the whole text before it, which is short. Anything else (a change outside
// the box, no cut point before or after, a part that is most of the text,
// markup the nesting model does not know) is refused, and the caller loads
// the text in full.
class TDocumentPatcher {
public:
    // The scratch documents ask resourceProvider (the view) for style sheets
    // and images, as the view's own document does.
    explicit TDocumentPatcher(QObject* resourceProvider);
    ~TDocumentPatcher();
    TDocumentPatcher(const TDocumentPatcher&) = delete;
    TDocumentPatcher& operator=(const TDocumentPatcher&) = delete;

    // After document was loaded in full from html.
    void Loaded(QTextDocument* document, const QString& html);

    // Brings document, which shows the text last loaded or patched, to show
    // html. False when that cannot be done for sure: the document must then
    // be loaded in full (it may be left half changed).
    bool Patch(QTextDocument* document, const QString& html);

    // Refuses every patch until the next full load.
    void Forget() { ready_ = false; }

    // How many cut points the text shown has, for the tests.
    int CutCount() const { return int(cuts_.size()); }

private:
    struct Cut {
        qsizetype offset = 0;  // just after the <br> tag in the text
        int position = 0;      // just after its line separator in the document
    };

    bool IsCut(const THtmlNesting::Break& found) const;
    qsizetype FindCut(qsizetype offset) const;  // index of the cut at that offset, or -1
    void ReadPrefix(const QString& prefix);
    void PrepareScratch(const QTextDocument* document);

    QObject* resourceProvider_;
    std::unique_ptr<QTextDocument> scratch_;

    QString html_;
    bool ready_ = false;
    THtmlNesting::Chain box_;  // the elements open at every cut point
    qsizetype boxStart_ = 0;   // just after the box's start tag
    QList<Cut> cuts_;

    // What the text before the box's content gives, read once per text.
    QString prefix_;
    int primerEnd_ = -1;     // after the prefix and a line break: just after that break
    int boxSeparator_ = -1;  // the separator that opens the box's paragraph, or -1
};
