#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <QColor>
#include <QElapsedTimer>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <QTimer>

#include "editor/SpellChecker.h"
#include "markup/converter/LineScan.h"

class QPalette;

// The converter's markup roles (ib2html::MarkupRole) of each UTF-16 unit of
// line, scanned in state; gives the state for the line after it.
int ScanLineRoles(const ib2html::LineScanner& scanner, const QString& line, int state,
                  std::vector<std::uint16_t>& roles);

// The colours of the markup in the editor, taken from the theme: its palette
// and the underline colour of a misspelled word.
struct TMarkupColors {
    QColor tag;
    QColor value;
    QColor link;
    QColor smileBack;
    QColor literalBack;
    QColor hidden;
    QColor misspelled;
};
TMarkupColors MarkupColors(const QPalette& palette, const QColor& misspelled);

// The markup of the message buffer shown as the converter reads it (the
// roles of markup/converter/LineScan.h), and misspelled words underlined.
// Each line is scanned in the state the line before it left, so that a
// keystroke re-scans its own line and only those after it whose state it
// changes. Spelling is checked at once for as much text as a keystroke can
// afford; a line beyond that (an opened or pasted message) is checked later
// from the event loop, a slice at a time.
class TMarkupHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    TMarkupHighlighter(QTextDocument* document, TSpellChecker* speller,
                       ib2html::LineScanner::SmileNames isSmileName);

    void SetColors(const TMarkupColors& colors);

    // Stands aside while the whole text is replaced: rather than following
    // the change line by line, it highlights the new text afterwards, a slice
    // at a time.
    void StandAside(bool aside);

    // Checks the line of position (a document position) at once if it still
    // waits, as for the context menu of a word on it.
    void CheckLineNow(int position);
    // The misspelled word that covers position (a document position), if any.
    std::optional<TTextSpan> MisspelledAt(int position) const;
    // Checks every line again, after the dictionary or its words changed.
    void RecheckSpelling();
    // Whether lines still wait for their spelling to be checked, or to be
    // highlighted at all, which comes first.
    bool SpellingPending() const { return pendingTimer_.isActive() || ScanPending(); }
    // Whether lines still wait to be highlighted.
    bool ScanPending() const { return scanTimer_.isActive(); }

    // The time spelling may take at once within one turn of the event loop,
    // and within one later slice; and the time highlighting may take at once.
    static constexpr int kAtOnceMs = 4;
    static constexpr int kSliceMs = 20;
    static constexpr int kScanAtOnceMs = 16;

protected:
    void highlightBlock(const QString& text) override;

private:
    const QTextCharFormat& FormatFor(std::uint16_t roles);
    void MarkSpelling(const QString& text, const std::vector<std::uint16_t>& roles);
    void ApplySpelling(const std::vector<TTextSpan>& misspelled,
                       const std::vector<std::uint16_t>& roles);
    qint64 TurnElapsed();
    bool MayCheckNow();
    void CheckPendingSlice();
    bool MayScanNow();
    void WaitForScan();
    void ScanWaitingSlice();

    TSpellChecker* speller_;
    ib2html::LineScanner scanner_;
    TMarkupColors colors_;
    std::vector<std::optional<QTextCharFormat>> formats_;
    std::vector<std::uint16_t> roles_;

    QElapsedTimer turn_;
    bool turnOpen_ = false;
    bool forceCheck_ = false;
    QTimer pendingTimer_;
    int pendingFrom_ = 0;  // the block number the next slice starts at

    // Lines that wait to be highlighted: from scanFrom_ on, those whose state
    // is kWaiting, the state Qt gives a new line (a scanned line's is never
    // negative).
    static constexpr int kWaiting = -1;
    QTimer scanTimer_;
    int scanFrom_ = -1;
    bool inScanSlice_ = false;
    int forceScanTo_ = -1;  // a line up to which lines are highlighted whatever it takes
    QElapsedTimer scanSlice_;

    // While it stands aside: its own link to the document's changes, and the
    // span of the document they made.
    QMetaObject::Connection asideChanges_;
    int changedFrom_ = 0;
    int changedTo_ = -1;
};
