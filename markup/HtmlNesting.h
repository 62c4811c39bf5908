#pragma once

#include <QList>
#include <QStringView>

// How Qt's HTML reader nests the elements of a document, followed tag by tag
// for the elements the preview's documents are made of. The preview patches
// its view in place between line breaks around which only inline elements
// and boxes are open; this tells which elements are open around each line
// break that lands in the document's top frame (one line separator each).
//
// The model knows a fixed set of elements and the reader's rules for them:
// an element nests in the innermost open one, a paragraph in a paragraph
// closes the inline elements between them, a paragraph or list item does not
// nest in its own kind, a row or cell goes to the nearest table or row open
// and gets a table (and row) made up for it where none is, a closing tag
// closes everything up to the nearest open element of its name and is
// ignored when there is none, empty elements (br, img, hr, meta) and tags
// written "<x/>" close at once. Whatever it does not know for sure (another
// element, a "style" or "align" attribute, a cell in a table without a row, a
// line break between cells, a closing tag of an empty element, markup
// declarations other than comments) ends the model: Certain() turns false and
// nothing past it is reported.
class THtmlNesting {
public:
    struct OpenElement {
        int element = 0;             // which known element
        qsizetype start = 0;         // offset of its "<"
        qsizetype contentStart = 0;  // offset just after its start tag
    };
    using Chain = QList<OpenElement>;

    struct Break {
        qsizetype end = 0;  // offset just after the <br> tag
        // Only inline and block elements open around it: no table, list,
        // hidden element; the reader stands at the top level of a box.
        bool plain = false;
        int depth = 0;               // open elements around it
        qsizetype innermost = -1;    // start of the innermost of them; -1 for none
        qsizetype contentStart = 0;  // just after the innermost's start tag; 0 for none
    };

    // Follows html from offset from on, with chain the elements open there
    // (from the outermost); from the start of a document with none.
    explicit THtmlNesting(QStringView html, qsizetype from = 0, Chain chain = {});

    // Moves to just after the next <br> whose line separator lands in the
    // document's top frame (not in a table, not in a hidden element) and
    // tells about it. False at the end of the text, or where the model ends.
    bool NextTopFrameBreak(Break* found);

    bool Certain() const { return certain_; }
    qsizetype Position() const { return pos_; }
    const Chain& Open() const { return chain_; }

private:
    enum class Tag { None, Break, Other };

    Tag ReadTag();
    bool ReadStartTag(qsizetype tagStart, int* element);
    bool ReadCloseTag();
    bool ReadComment();
    bool ReadAttributes();
    QStringView ReadWord();
    void EatSpace();
    bool Uncertain();

    QStringView html_;
    qsizetype pos_ = 0;
    Chain chain_;
    bool certain_ = true;
};

// True when every rule of the style sheet styles an element by its name,
// class, attributes and ancestors alone, and sets nothing that changes how
// the reader runs text and paragraphs together (display, white space,
// floats, page breaks, Qt's own properties). Then an element reads the same
// wherever its earlier siblings are. Comments are ignored; imports and other
// at-rules are not local.
bool StyleSheetIsLocal(QStringView css);
