/*
 * Runs a find and replace bar over one text editor. A change of pattern or option leads to
 * Recount, which stores the pattern and the start of each match, then refreshes the count label
 * and the highlights; edits in the editor only set stale_ and, while the bar is shown, start a
 * timer that recounts later. The find and replace commands call EnsureCounted before they use the
 * stored places, and GoTo selects the match they choose. pattern_ and starts_ belong together: a
 * match is a start plus pattern_.size(), so both must come from the same count.
 */
#include "editor/Frm_Find.h"

#include <algorithm>
#include <cmath>

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include "app/AppError.h"
#include "app/TextTable.h"
#include "editor/MessageBuffer.h"
#include "ui_Frm_Find.h"

namespace {

// The bar's texts, and what each is set on.
using F = Ui::TFrmFind;
using C = TFindCountTexts;

// clang-format off
const TTextRows<F, C> kTexts(QStringLiteral("FrmFind"), {
    {1, "Find:", [](F& f, C&, const QString& t) { f.lbl_Find->setText(t); }},
    {2, "Replace:", [](F& f, C&, const QString& t) { f.lbl_Replace->setText(t); }},
    {3, "Match case", [](F& f, C&, const QString& t) { f.chk_MatchCase->setText(t); }},
    {4, "Whole words", [](F& f, C&, const QString& t) { f.chk_WholeWords->setText(t); }},
    {5, "Wrap around", [](F& f, C&, const QString& t) { f.chk_WrapAround->setText(t); }},
    {6, "Replace", [](F& f, C&, const QString& t) { f.btn_Replace->setText(t); }},
    {7, "Replace All", [](F& f, C&, const QString& t) { f.btn_ReplaceAll->setText(t); }},
    {8, "Find Previous (Shift+F3)", [](F& f, C&, const QString& t) { f.btn_FindPrev->setToolTip(t); }},
    {9, "Find Next (F3)", [](F& f, C&, const QString& t) { f.btn_FindNext->setToolTip(t); }},
    {10, "Close (Esc)", [](F& f, C&, const QString& t) { f.btn_FindClose->setToolTip(t); }},
    {11, "%1 of %2", [](F&, C& c, const QString& t) { c.position = t; }},
    {12, "Matches: %1", [](F&, C& c, const QString& t) { c.count = t; }},
    {13, "No matches", [](F&, C& c, const QString& t) { c.none = t; }},
    {14, "No more matches", [](F&, C& c, const QString& t) { c.noMore = t; }},
    {15, "Replaced: %1", [](F&, C& c, const QString& t) { c.replaced = t; }},
});
// clang-format on

double Luminance(const QColor& color) {
    // Undoes the sRGB gamma of one channel, so that the weighted sum below gives relative
    // luminance, from 0 for black to 1 for white.
    const auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
           0.0722 * channel(color.blueF());
}

// The order of the colours does not matter, as the lighter one is always divided by the darker.
// Black against white gives (1 + 0.05) / (0 + 0.05) = 21, and the added 0.05 also keeps the
// divisor above zero.
double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// share is the part taken from over: with 0.25, a channel of 1.0 over one of 0.0 gives 0.25. Alpha
// is not carried across, so the result is opaque.
QColor Mix(const QColor& over, const QColor& under, double share) {
    return QColor::fromRgbF(float(over.redF() * share + under.redF() * (1 - share)),
                            float(over.greenF() * share + under.greenF() * (1 - share)),
                            float(over.blueF() * share + under.blueF() * (1 - share)));
}

// The type is tested before the cast, because only a key event may be read as a QKeyEvent.
// Key_Enter is the key on the numeric pad, Key_Return the main one.
bool IsEnterKey(const QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

QColor MatchBackground(const QPalette& palette) {
    // The Active group is named outright, so the colour stays the same when the window loses the
    // focus.
    const QColor base = palette.color(QPalette::Active, QPalette::Base);
    const QColor text = palette.color(QPalette::Active, QPalette::Text);
    const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
    constexpr double kStrongest = 0.5;
    constexpr double kFaintest = 0.15;
    constexpr double kStep = 0.05;
    QColor background = Mix(highlight, base, kStrongest);
    // Tries shares of 0.50, 0.45 and so on down to 0.15 and stops at the first that reaches the
    // contrast. Repeated subtraction may land a hair below 0.15, and the 1e-9 keeps that last step
    // in. When no share is enough, the faintest mix tried is what gets returned.
    for (double share = kStrongest; share >= kFaintest - 1e-9; share -= kStep) {
        background = Mix(highlight, base, share);
        if (Contrast(text, background) >= 4.5) {
            break;
        }
    }
    return background;
}

TFrmFind::TFrmFind(QWidget* parent) : QFrame(parent), ui_(std::make_unique<Ui::TFrmFind>()) {
    ui_->setupUi(this);
    Ui::TFrmFind& f = *ui_;
    recount_ = new QTimer(this);
    recount_->setObjectName(QStringLiteral("tmr_Recount"));
    // Single shot: each pause in typing gives one recount, and EOnTextChange starts the timer
    // again on the next edit.
    recount_->setSingleShot(true);
    recount_->setInterval(kRecountDelay);
    connect(recount_, &QTimer::timeout, this, GuardedSlot([this](auto&&...) { Recount(); }));

    connect(f.edt_Find, &QLineEdit::textChanged, this,
            GuardedSlot([this](auto&&...) { EOnPatternChange(); }));
    for (QCheckBox* option : {f.chk_MatchCase, f.chk_WholeWords, f.chk_WrapAround}) {
        connect(option, &QCheckBox::toggled, this,
                GuardedSlot([this](auto&&...) { EOnOptionChange(); }));
    }
    connect(f.btn_FindNext, &QToolButton::clicked, this,
            GuardedSlot([this](auto&&...) { FindNext(); }));
    connect(f.btn_FindPrev, &QToolButton::clicked, this,
            GuardedSlot([this](auto&&...) { FindPrevious(); }));
    connect(f.btn_Replace, &QPushButton::clicked, this,
            GuardedSlot([this](auto&&...) { Replace(); }));
    connect(f.btn_ReplaceAll, &QPushButton::clicked, this,
            GuardedSlot([this](auto&&...) { ReplaceAll(); }));
    connect(f.btn_FindClose, &QToolButton::clicked, this,
            GuardedSlot([this](auto&&...) { Close(); }));
    // The filters bring Enter in the two fields, and the resizing of the count label, to
    // eventFilter.
    f.edt_Find->installEventFilter(this);
    f.edt_Replace->installEventFilter(this);
    f.lbl_FindCount->installEventFilter(this);

    // Escape anywhere in the bar closes it; in the editor too, see SetEditor.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // This context limits the shortcut to focus inside the bar, so Escape elsewhere in the window
    // is left alone.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, GuardedSlot([this](auto&&...) { Close(); }));

    // Fills texts_ and the label before any editor is set; ShowCount, which this reaches, copes
    // with a null editor_.
    ApplyTexts({});
    hide();
}

TFrmFind::~TFrmFind() {
    // This shortcut is a child of the editor, not of the bar, so Qt would not free it with the
    // bar. If the editor went first it took the shortcut along, the QPointer is null and the
    // delete does nothing.
    delete escapeInEditor_.data();
}

void TFrmFind::SetEditor(TMessageBuffer* editor) {
    editor_ = editor;
    stale_ = true;
    connect(editor->document(), &QTextDocument::contentsChange, this,
            [this](auto&&...) { EOnTextChange(); });
    // Highlights cover only the blocks in view, so scrolling has to draw them again.
    connect(editor->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](auto&&...) { Highlight(); });
    // Moving the caret onto or off a match switches the label between the "%1 of %2" form and the
    // plain count.
    connect(editor, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (isVisible()) {
            ShowCount();
        }
    });
    watchedEditor_ = editor;
    watchedViewport_ = editor->viewport();
    editor->installEventFilter(this);
    editor->viewport()->installEventFilter(this);
    escapeInEditor_ = new QShortcut(QKeySequence(Qt::Key_Escape), editor);
    // Works only while the editor itself has the focus, and starts disabled: showEvent and
    // hideEvent switch it, so Escape in the editor is taken only while the bar is shown.
    escapeInEditor_->setContext(Qt::WidgetShortcut);
    escapeInEditor_->setEnabled(false);
    connect(escapeInEditor_, &QShortcut::activated, this,
            GuardedSlot([this](auto&&...) { Close(); }));
}

TFindOptions TFrmFind::Options() const {
    return {ui_->chk_MatchCase->isChecked(), ui_->chk_WholeWords->isChecked()};
}

QString TFrmFind::Pattern() const {
    // Takes the field's text in the form used for searching the document; its length, not that of
    // the typed text, measures a match.
    return PatternForDocument(ui_->edt_Find->text());
}

TFindChoices TFrmFind::Choices() const {
    const Ui::TFrmFind& f = *ui_;
    return {f.chk_MatchCase->isChecked(), f.chk_WholeWords->isChecked(),
            f.chk_WrapAround->isChecked()};
}

void TFrmFind::SetChoices(const TFindChoices& choices) {
    Ui::TFrmFind& f = *ui_;
    // Each box whose state really changes emits toggled and so runs EOnOptionChange; a box already
    // in the wanted state causes nothing.
    f.chk_MatchCase->setChecked(choices.matchCase);
    f.chk_WholeWords->setChecked(choices.wholeWords);
    f.chk_WrapAround->setChecked(choices.wrapAround);
}

bool TFrmFind::ReplaceShown() const {
    // isHidden asks about the field's own flag, while isVisible would also be false whenever the
    // whole bar is hidden. The answer therefore still tells the last mode after the bar was
    // closed.
    return !ui_->edt_Replace->isHidden();
}

void TFrmFind::Open(bool withReplace) {
    Ui::TFrmFind& f = *ui_;
    for (QWidget* part :
         {static_cast<QWidget*>(f.lbl_Replace), static_cast<QWidget*>(f.edt_Replace),
          static_cast<QWidget*>(f.btn_Replace), static_cast<QWidget*>(f.btn_ReplaceAll)}) {
        part->setVisible(withReplace);
    }
    // Must come before Recount, since Highlight draws nothing while the bar is not visible.
    show();
    if (editor_ != nullptr) {
        const QString selected = editor_->textCursor().selectedText();
        // selectedText marks a break between blocks with U+2029 and one inside a block with
        // U+2028, not with a newline, so these two are what tell a selection of several lines.
        const bool oneLine = !selected.contains(QChar::ParagraphSeparator) &&
                             !selected.contains(QChar::LineSeparator);
        if (!selected.isEmpty() && oneLine) {
            f.edt_Find->setText(selected);
        }
    }
    stale_ = true;
    // Setting the same text again emits no textChanged, and edits made while the bar was hidden
    // started no timer, so the count is made here in any case.
    Recount();
    f.edt_Find->setFocus(Qt::ShortcutFocusReason);
    f.edt_Find->selectAll();
}

void TFrmFind::Close() {
    // hideEvent does the rest of the cleaning up, so hiding the bar by another way ends in the
    // same state.
    hide();
    if (editor_ != nullptr) {
        editor_->setFocus(Qt::OtherFocusReason);
    }
}

void TFrmFind::showEvent(QShowEvent* event) {
    QFrame::showEvent(event);
    if (escapeInEditor_ != nullptr) {
        escapeInEditor_->setEnabled(true);
    }
}

void TFrmFind::hideEvent(QHideEvent* event) {
    QFrame::hideEvent(event);
    // stale_ is left as it is: if an edit was still waiting for the timer, the next EnsureCounted
    // or Open does the count.
    recount_->stop();
    ClearHighlights();
    if (escapeInEditor_ != nullptr) {
        escapeInEditor_->setEnabled(false);
    }
}

// Typing in the find field searches as it goes, from where the selection starts.
void TFrmFind::EOnPatternChange() {
    stale_ = true;
    Recount();
    if (editor_ == nullptr || starts_.empty()) {
        return;
    }
    // Starting at the selection's start rather than its end lets a match that grows from "ca" to
    // "cat" stay where it is instead of jumping to a later one.
    const int at = NextMatch(starts_, editor_->textCursor().selectionStart(),
                             ui_->chk_WrapAround->isChecked());
    // GoTo is not called with -1 here, because it would put the "no more" message over the count
    // that Recount has just shown.
    if (at >= 0) {
        GoTo(at);
    }
}

void TFrmFind::EOnOptionChange() {
    stale_ = true;
    Recount();
}

// A change of the text only marks the count out of date: counting waits until
// typing pauses, and happens only while the bar is shown.
void TFrmFind::EOnTextChange() {
    stale_ = true;
    if (isVisible()) {
        // start() on a running timer begins the wait anew, so a steady run of keystrokes leads to
        // one recount, kRecountDelay after the last.
        recount_->start();
    }
}

void TFrmFind::EnsureCounted() {
    // Lets a command given right after an edit work on fresh places without waiting for the timer.
    if (stale_) {
        Recount();
    }
}

void TFrmFind::Recount() {
    // Drops a pending timed recount, which would only repeat this one and could overwrite a
    // message shown meanwhile.
    recount_->stop();
    pattern_ = Pattern();
    // The raw text keeps the document's own characters, paragraph separators included, so an index
    // into it serves directly as a cursor position.
    starts_ = editor_ == nullptr
                  ? std::vector<int>()
                  : FindAllMatches(editor_->document()->toRawText(), pattern_, Options());
    // Cleared before Highlight, which returns without drawing while the count is stale.
    stale_ = false;
    ShowCount();
    Highlight();
}

int TFrmFind::MatchCount() {
    EnsureCounted();
    return int(starts_.size());
}

bool TFrmFind::FindNext() {
    if (ui_->edt_Find->text().isEmpty() || editor_ == nullptr) {
        // The replace row is kept only when the bar is on screen with it; a hidden bar opens in
        // plain find mode whatever it showed last.
        Open(ReplaceShown() && isVisible());
        return false;
    }
    EnsureCounted();
    // Searches from the selection's end so that the match already selected is not found again:
    // with "cat" selected at 10 to 13, the search goes on from 13.
    const int at =
        NextMatch(starts_, editor_->textCursor().selectionEnd(), ui_->chk_WrapAround->isChecked());
    return GoTo(at);
}

bool TFrmFind::FindPrevious() {
    if (ui_->edt_Find->text().isEmpty() || editor_ == nullptr) {
        Open(ReplaceShown() && isVisible());
        return false;
    }
    EnsureCounted();
    const int at =
        PreviousMatch(starts_, int(pattern_.size()), editor_->textCursor().selectionStart(),
                      ui_->chk_WrapAround->isChecked());
    return GoTo(at);
}

// Selects the match at position, the caret at its end; -1 says there is none.
bool TFrmFind::GoTo(int position) {
    if (position < 0) {
        // -1 with places in starts_ means the search ran past the last one in its direction
        // without wrapping, hence the other message.
        SetCountText(starts_.empty() ? texts_.none : texts_.noMore);
        return false;
    }
    QTextCursor cursor = editor_->textCursor();
    cursor.setPosition(position);
    // The anchor stays at the match's start and the caret goes to its end; Replace and ShowCount
    // later recognise the match by exactly this extent.
    cursor.setPosition(position + int(pattern_.size()), QTextCursor::KeepAnchor);
    editor_->setTextCursor(cursor);
    editor_->ensureCursorVisible();
    // Needed although caret moves also call ShowCount: that happens only while the bar is visible
    // and the caret really moves. Going again to the sole match would otherwise leave an older
    // message standing.
    ShowCount();
    return true;
}

void TFrmFind::Replace() {
    if (editor_ == nullptr) {
        return;
    }
    EnsureCounted();
    const QTextCursor cursor = editor_->textCursor();
    // The selection must have the pattern's length and begin at a counted place. A selection made
    // by hand over other text is thus left untouched, and the call only moves on to the next
    // match.
    const bool onMatch = !pattern_.isEmpty() &&
                         cursor.selectionEnd() - cursor.selectionStart() == pattern_.size() &&
                         MatchIndexAt(starts_, cursor.selectionStart()) >= 0;
    if (onMatch) {
        editor_->ReplaceSelection(ui_->edt_Replace->text());
    }
    // A replacement changes the document, which sets stale_ through EOnTextChange, so FindNext
    // counts again before it searches.
    FindNext();
}

int TFrmFind::ReplaceAll() {
    if (editor_ == nullptr) {
        return 0;
    }
    EnsureCounted();
    const int replaced =
        editor_->ReplaceEach(starts_, int(pattern_.size()), ui_->edt_Replace->text());
    // Must run before the message is set, since it ends in ShowCount, which writes the label. It
    // also stops the timer that the edit started, which would otherwise wipe the message 200 ms
    // later.
    Recount();
    SetCountText(texts_.replaced.arg(replaced));
    return replaced;
}

void TFrmFind::ShowCount() {
    QString text;
    if (!pattern_.isEmpty() && editor_ != nullptr) {
        const QTextCursor cursor = editor_->textCursor();
        // The length test comes first, as a selection that merely starts where a match does is not
        // that match. With starts_ of 4, 10 and 20 and a pattern of three characters, selecting 10
        // to 13 gives index 1, shown as "2 of 3".
        const int index = cursor.selectionEnd() - cursor.selectionStart() == pattern_.size()
                              ? MatchIndexAt(starts_, cursor.selectionStart())
                              : -1;
        if (starts_.empty()) {
            text = texts_.none;
        } else if (index >= 0) {
            text = texts_.position.arg(index + 1).arg(starts_.size());
        } else {
            text = texts_.count.arg(starts_.size());
        }
    }
    SetCountText(text);
}

// Only the matches in view get a highlight, so that a pattern found thousands
// of times costs no more than one found a few times.
void TFrmFind::Highlight() {
    if (editor_ == nullptr || !isVisible() || starts_.empty()) {
        ClearHighlights();
        return;
    }
    if (stale_) {
        // The places found last may have moved; the highlights already shown
        // move with the text, and the recount draws the rest.
        return;
    }
    const QRect view = editor_->viewport()->rect();
    const QTextBlock first = editor_->cursorForPosition(view.topLeft()).block();
    const QTextBlock last = editor_->cursorForPosition(view.bottomRight()).block();
    // A match may begin before the first visible block and reach into it. With the block at 100
    // and a pattern of 3, from is 97, so a match at 98 is included. to is exclusive and lies just
    // past the last visible block.
    const int from = first.position() - int(pattern_.size());
    const int to = last.position() + last.length();

    QTextCharFormat format;
    format.setBackground(matchColor_.isValid() ? matchColor_ : MatchBackground(editor_->palette()));
    QList<QTextEdit::ExtraSelection> selections;
    // The binary search relies on starts_ being in ascending order, and the loop ends at the first
    // match beyond the view.
    for (auto at = std::lower_bound(starts_.begin(), starts_.end(), from);
         at != starts_.end() && *at < to; ++at) {
        QTextCursor cursor(editor_->document());
        cursor.setPosition(*at);
        cursor.setPosition(*at + int(pattern_.size()), QTextCursor::KeepAnchor);
        selections.append({cursor, format});
    }
    // Replaces the editor's whole list of extra selections, so the former highlights need no
    // clearing first.
    editor_->setExtraSelections(selections);
    highlighted_ = !selections.isEmpty();
}

void TFrmFind::SetCountText(const QString& text) {
    // The full text is kept because the label may hold only a shortened one, and a later resize
    // has to shorten from the whole again.
    countText_ = text;
    ElideCount();
}

// The count's text as far as the label has room, the whole of it in the
// tooltip when that is not all.
void TFrmFind::ElideCount() {
    QLabel* label = ui_->lbl_FindCount;
    const QString shown =
        label->fontMetrics().elidedText(countText_, Qt::ElideRight, label->contentsRect().width());
    label->setText(shown);
    label->setToolTip(shown == countText_ ? QString() : countText_);
}

void TFrmFind::SetMatchColor(const QColor& color) {
    matchColor_ = color;
    if (isVisible()) {
        Highlight();
    }
}

void TFrmFind::ClearHighlights() {
    // The editor's list is touched only if the bar put highlights there; the flag is reset even
    // when the editor is already gone.
    if (highlighted_ && editor_ != nullptr) {
        editor_->setExtraSelections({});
    }
    highlighted_ = false;
}

bool TFrmFind::eventFilter(QObject* watched, QEvent* event) {
    Ui::TFrmFind& f = *ui_;
    if (watched == f.edt_Find && IsEnterKey(event)) {
        // Shift with Enter searches backwards.
        const bool back = static_cast<QKeyEvent*>(event)->modifiers() & Qt::ShiftModifier;
        Guarded([this, back] { back ? FindPrevious() : FindNext(); });
        // Consumes the key, so Enter does not travel on to a parent or a default button.
        return true;
    }
    if (watched == f.lbl_FindCount && event->type() == QEvent::Resize) {
        ElideCount();
    }
    if (watched == f.edt_Replace && IsEnterKey(event)) {
        Guarded([this] { Replace(); });
        return true;
    }
    // A resized viewport shows other blocks, and a new palette changes the colour derived from it.
    // The event itself still goes on to its receiver.
    const bool viewChanged = (watched == watchedViewport_ && event->type() == QEvent::Resize) ||
                             (watched == watchedEditor_ && event->type() == QEvent::PaletteChange);
    if (viewChanged && isVisible() && editor_ != nullptr) {
        Highlight();
    }
    return QFrame::eventFilter(watched, event);
}

const TTextTable& TFrmFind::Texts() {
    return kTexts;
}

void TFrmFind::ApplyTexts(const TTextLookup& lookup) {
    // Has to come first, because the widths below are measured on the strings it puts into texts_.
    kTexts.Apply(lookup, *ui_, texts_);
    // Room for the count itself, so that it is never cut and the bar does not
    // shift as it changes; a longer message is shortened to the room there is.
    const QFontMetrics metrics = ui_->lbl_FindCount->fontMetrics();
    int width = 0;
    // 9999 stands in for the numbers, which gives room for counts of up to four digits; anything
    // wider goes through ElideCount.
    for (const QString& text :
         {texts_.position.arg(9999).arg(9999), texts_.count.arg(9999), texts_.replaced.arg(9999)}) {
        width = std::max(width, metrics.horizontalAdvance(text));
    }
    ui_->lbl_FindCount->setMinimumWidth(width);
    // Writes the count anew from the new strings; a message such as the number replaced gives way
    // to it.
    ShowCount();
}
