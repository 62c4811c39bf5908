#pragma once

#include <memory>
#include <vector>

#include <QColor>
#include <QFrame>
#include <QList>
#include <QPointer>
#include <QString>

#include "app/TextLookup.h"
#include "editor/TextSearch.h"

class QPalette;
class QShortcut;
class QTimer;
class TMessageBuffer;
class TTextTable;

namespace Ui {
class TFrmFind;
}

// The find bar's options as the user left them.
struct TFindChoices {
    bool matchCase = false;
    bool wholeWords = false;
    bool wrapAround = true;
};

// What the find bar's count label says, in the interface language.
struct TFindCountTexts {
    QString position;  // "%1 of %2": the selection is match %1 of %2
    QString count;     // "Matches: %1"
    QString none;      // no match at all
    QString noMore;    // none further, and no wrapping around
    QString replaced;  // "Replaced: %1"
};

// The find bar under the editor: a text to find, with "Match case", "Whole
// words" and "Wrap around", the count of matches and every match on screen
// highlighted; in replace mode a second row replaces one match or all.
//
// Matches are counted over the whole text but only while the bar is shown,
// and after typing pauses, so a keystroke in a long message costs nothing
// more; only the matches in view are highlighted (extra selections of the
// editor, drawn in the theme's colour for them or one taken from the palette).
class TFrmFind : public QFrame {
    Q_OBJECT
public:
    // How long typing in the editor must pause before matches are counted again (ms).
    static constexpr int kRecountDelay = 200;

    explicit TFrmFind(QWidget* parent = nullptr);
    ~TFrmFind() override;

    // The editor searched; until it is set the bar finds nothing.
    void SetEditor(TMessageBuffer* editor);

    // Shows the bar, with the replace row when withReplace, and gives the
    // find field the focus with its text selected. A selection within one
    // line of the editor becomes the text to find.
    void Open(bool withReplace);
    // Hides the bar, drops the highlights and gives the editor the focus.
    void Close();
    bool ReplaceShown() const;

    // Select the next match after the selection, or the previous one before
    // it, going on from the other end when "Wrap around" is on. With nothing
    // to find the bar opens instead. False when there was no match to go to.
    bool FindNext();
    bool FindPrevious();
    // Replaces the selection when it is a match, then selects the next match.
    void Replace();
    // Replaces every match in the message as one step of the undo history;
    // gives the number replaced.
    int ReplaceAll();

    // The number of matches in the editor's text as it is now.
    int MatchCount();
    // What the count label says, before it is shortened to fit.
    const QString& CountText() const { return countText_; }

    TFindChoices Choices() const;
    void SetChoices(const TFindChoices& choices);

    // The background of highlighted matches; an invalid colour lets the bar
    // derive one from the editor's palette (see MatchBackground).
    void SetMatchColor(const QColor& color);

    // The bar's translatable texts (section "FrmFind"), and setting them.
    static const TTextTable& Texts();
    void ApplyTexts(const TTextLookup& lookup);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    TFindOptions Options() const;
    QString Pattern() const;
    void EOnPatternChange();
    void EOnOptionChange();
    void EOnTextChange();
    void EnsureCounted();
    void Recount();
    bool GoTo(int position);
    void ShowCount();
    void SetCountText(const QString& text);
    void ElideCount();
    void Highlight();
    void ClearHighlights();

    std::unique_ptr<Ui::TFrmFind> ui_;
    QPointer<TMessageBuffer> editor_;
    // The watched editor and its viewport as plain objects: their events may
    // arrive while the editor is half destroyed, when it is no longer a
    // TMessageBuffer and must not be treated as one.
    QPointer<QObject> watchedEditor_;
    QPointer<QObject> watchedViewport_;
    QPointer<QShortcut> escapeInEditor_;
    QTimer* recount_ = nullptr;
    TFindCountTexts texts_;

    QString pattern_;          // as the document keeps it, of the last count
    std::vector<int> starts_;  // the matches of the last count
    bool stale_ = true;        // the text or the pattern changed since
    bool highlighted_ = false;
    QColor matchColor_;
    QString countText_;
};

// The background of a highlighted match: the palette's highlight colour
// thinned towards its base colour, as strong as leaves the text on it
// readable (a contrast of 4.5:1 at least, where the palette allows it).
QColor MatchBackground(const QPalette& palette);
