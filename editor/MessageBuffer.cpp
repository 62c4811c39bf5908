#include "editor/MessageBuffer.h"

#include <algorithm>
#include <climits>
#include <utility>

#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPalette>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "app/TextCodec.h"
#include "editor/LongWordWrap.h"
#include "editor/MessageFile.h"

namespace {

constexpr char16_t kParagraphBreak = u'\u2029';

// The editor keeps one paragraph break (U+2029) between lines; the rest of the
// program sees CR LF. Everything else is handed over unit for unit, so no
// character the user wrote is changed on the way.
QString CrLfText(const QString& editorText) {
    const qsizetype breakCount = editorText.count(QChar(kParagraphBreak));
    QString text(editorText.size() + breakCount, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (const QChar c : editorText) {
        if (c.unicode() == kParagraphBreak) {
            *out++ = u'\r';
            *out++ = u'\n';
        } else {
            *out++ = c.unicode();
        }
    }
    return text;
}

// A text whose every line break is CR LF, in the form in which the editor
// keeps it: one paragraph break for each.
QString EditorForm(QString crLfText) {
    char16_t* out = reinterpret_cast<char16_t*>(crLfText.data());
    const char16_t* in = out;
    const char16_t* end = in + crLfText.size();
    while (in != end) {
        if (*in == u'\r') {
            *out++ = kParagraphBreak;
            in += 2;  // CR is always followed by LF here
        } else {
            *out++ = *in++;
        }
    }
    crLfText.truncate(out - reinterpret_cast<const char16_t*>(crLfText.constData()));
    return crLfText;
}

// Whether the document holds editorText, once inserted, unit for unit: it
// turns the frame marks U+FDD0 and U+FDD1 into paragraph breaks.
bool HeldAsGiven(const QString& editorText) {
    return !editorText.contains(QChar(0xFDD0)) && !editorText.contains(QChar(0xFDD1));
}

}  // namespace

TMessageBuffer::TMessageBuffer(QWidget* parent) : QPlainTextEdit(parent) {
    // The highlighter restyles lines without changing a character, and the
    // document reports that as a change of its contents too; only a change
    // of the characters (which comes with contentsChange) is a change of the
    // message.
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int position, int removed, int added) {
                if (removed != 0 || added != 0) {
                    textEdited_ = true;
                    FollowChange(position, removed, added);
                }
            });
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (std::exchange(textEdited_, false) && !programEdit_) {
            emit Changed();
        }
    });
    ShowSelectionWithoutFocus();
    new TLongWordWrap(this);
}

// Read once per state of the text: a keystroke's auto-save, its preview and
// whatever else asks share one reading, which for a long message is a pass
// over megabytes.
QString TMessageBuffer::Text() const {
    const QTextDocument* doc = document();
    if (doc != textOf_ || doc->revision() != textRevision_) {
        KeepText(CrLfText(doc->toRawText()));
    }
    Q_ASSERT(text_ == CrLfText(doc->toRawText()));
    return text_;
}

// text is what the document holds now, with CR LF breaks.
void TMessageBuffer::KeepText(const QString& text) const {
    text_ = text;
    textOf_ = document();
    textRevision_ = document()->revision();
}

// A keystroke in a long message changes a few characters of it: the text
// kept is brought up to date from those alone, instead of being read whole
// again by the next Text(). A text put in place by InsertOver is taken as it
// was given, however long, instead of being read back from the document.
void TMessageBuffer::FollowChange(int position, int removed, int added) {
    const QTextDocument* doc = document();
    // The document's last paragraph break ends the text and is none of it,
    // yet a change of the last line may count it.
    const int end = doc->characterCount() - 1;
    added = std::min(added, end - position);
    const bool known = inserting_ != nullptr && inserting_->editorText.size() == added &&
                       HeldAsGiven(inserting_->editorText);
    if (known && added == end) {
        KeepText(inserting_->crLfText);  // the whole text is the one put in place
        return;
    }
    if (textOf_ != doc || textRevision_ < 0 || doc->revision() == textRevision_) {
        return;  // nothing kept, or only the look of the text changed
    }
    const qsizetype from = position + doc->findBlock(position).blockNumber();
    if (added < 0 || from > text_.size() || (!known && added > text_.size() / 2)) {
        textRevision_ = -1;  // a long change: the next reading reads it all
        return;
    }
    // A line break is one position in the document and CR LF in the text.
    qsizetype to = from;
    for (int count = 0; count < removed && to < text_.size(); ++count) {
        to += text_.at(to) == u'\r' ? 2 : 1;
    }
    to = std::min(to, text_.size());
    QString addedText;
    if (known) {
        addedText = inserting_->crLfText;
    } else {
        QTextCursor cursor(document());
        cursor.setPosition(position);
        cursor.setPosition(position + added, QTextCursor::KeepAnchor);
        addedText = CrLfText(cursor.selectedText());
    }
    text_.replace(from, to - from, addedText);
    textRevision_ = doc->revision();
}

QString TMessageBuffer::SelText() const {
    return CrLfText(textCursor().selectedText());
}

int TMessageBuffer::SelStart() const {
    return ToOffset(textCursor().selectionStart());
}

int TMessageBuffer::SelLength() const {
    const QTextCursor cursor = textCursor();
    return ToOffset(cursor.selectionEnd()) - ToOffset(cursor.selectionStart());
}

void TMessageBuffer::SetSelStart(int offset) {
    QTextCursor cursor = textCursor();
    cursor.setPosition(ToPosition(offset));
    setTextCursor(cursor);
}

void TMessageBuffer::SetSelLength(int count) {
    const int start = SelStart();
    const int end = int(std::min<qint64>(qint64(start) + std::max(count, 0), INT_MAX));
    QTextCursor cursor = textCursor();
    cursor.setPosition(ToPosition(start));
    cursor.setPosition(ToPosition(end), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    ensureCursorVisible();
}

// Every line break (CR LF, CR, LF, U+2028, U+2029) as CR LF, and as one
// paragraph break, the form in which the editor keeps it. A line separator
// left inside a paragraph would count as one unit where the rest of the
// program counts CR LF as two.
TMessageBuffer::Forms TMessageBuffer::FormsOf(const QString& text) {
    Forms forms{NormalizeLineBreaks(text), QString()};
    forms.editorText = EditorForm(forms.crLfText);
    return forms;
}

void TMessageBuffer::SetText(const QString& text) {
    // Compared in the editor's own form: the document's text is at hand as it
    // stands, and one of another length cannot be the same.
    const Forms forms = FormsOf(text);
    if (document()->characterCount() - 1 == forms.editorText.size() &&
        forms.editorText == document()->toRawText()) {
        return;
    }
    {
        const QScopedValueRollback<bool> quiet(programEdit_, true);
        ReplaceAll(forms);
        moveCursor(QTextCursor::Start);
    }
    emit Changed();
}

void TMessageBuffer::Clear() {
    const QScopedValueRollback<bool> quiet(programEdit_, true);
    ReplaceAll(Forms());
}

// One undoable step that keeps the steps before it; setPlainText and clear
// would empty the history.
void TMessageBuffer::ReplaceAll(const Forms& text) {
    if (document()->isEmpty() && text.editorText.isEmpty()) {
        return;
    }
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    InsertOver(cursor, text);
    setTextCursor(cursor);
}

// One edit block; a long text, or one in place of a long selection, as a
// bulk edit.
void TMessageBuffer::InsertOver(QTextCursor& cursor, const Forms& text) {
    const bool bulk = text.editorText.size() >= kBulkEditFrom ||
                      cursor.selectionEnd() - cursor.selectionStart() >= kBulkEditFrom;
    if (bulk) {
        emit BulkEdit(true);
    }
    {
        const QScopedValueRollback<const Forms*> known(inserting_, &text);
        cursor.beginEditBlock();
        cursor.insertText(text.editorText);
        cursor.endEditBlock();
    }
    if (bulk) {
        emit BulkEdit(false);
    }
}

void TMessageBuffer::RaiseChanged() {
    emit Changed();
}

void TMessageBuffer::ReplaceSelection(const QString& text) {
    const Forms inserted = FormsOf(text);
    QTextCursor cursor = textCursor();
    const bool changes =
        cursor.selectionEnd() - cursor.selectionStart() != inserted.editorText.size() ||
        cursor.selectedText() != inserted.editorText;
    {
        const QScopedValueRollback<bool> quiet(programEdit_, true);
        if (changes) {
            // One undo step, never merged with the typing before or after it.
            InsertOver(cursor, inserted);
        } else {
            cursor.setPosition(cursor.selectionEnd());
        }
        setTextCursor(cursor);
    }
    ensureCursorVisible();
    if (changes) {
        emit Changed();
    }
}

int TMessageBuffer::ReplaceEach(const std::vector<int>& positions, int length,
                                const QString& text) {
    const QString inserted = FormsOf(text).editorText;
    QTextDocument* doc = document();
    const int end = doc->characterCount() - 1;
    QTextCursor cursor(doc);
    int changed = 0;
    {
        const QScopedValueRollback<bool> quiet(programEdit_, true);
        // From the last place to the first, so that each position still
        // means what it meant when the places were found.
        for (auto at = positions.rbegin(); at != positions.rend(); ++at) {
            if (*at < 0 || *at + length > end) {
                continue;
            }
            cursor.setPosition(*at);
            cursor.setPosition(*at + length, QTextCursor::KeepAnchor);
            if (cursor.selectedText() == inserted) {
                continue;
            }
            if (changed == 0) {
                cursor.beginEditBlock();
            }
            cursor.insertText(inserted);
            ++changed;
        }
        if (changed > 0) {
            cursor.endEditBlock();
        }
    }
    if (changed > 0) {
        emit Changed();
    }
    return changed;
}

void TMessageBuffer::WrapSelection(const QString& openTag, const QString& closeTag,
                                   const QString& text, bool keep) {
    const int kept = keep && PersistentSelection() ? SelLength() : 0;
    const QString wrapped = text.isEmpty() ? SelText() : text;
    ReplaceSelection(openTag + wrapped + closeTag);
    SetSelStart(SelStart() - (int(NormalizeLineBreaks(closeTag).size()) + kept));
    SetSelLength(kept);
}

void TMessageBuffer::SetPersistentSelectionSource(std::function<bool()> source) {
    persistentSelection_ = std::move(source);
}

bool TMessageBuffer::PersistentSelection() const {
    return !persistentSelection_ || persistentSelection_();
}

// Every line before the position's own adds one unit: its break is one
// position in the editor and two (CR LF) outside.
int TMessageBuffer::ToOffset(int position) const {
    return position + document()->findBlock(position).blockNumber();
}

int TMessageBuffer::ToPosition(int offset) const {
    const QTextDocument* doc = document();
    if (offset <= 0) {
        return 0;
    }
    // The last line that starts at or before the offset; line n starts at
    // offset position + n.
    int low = 0;
    int high = doc->blockCount() - 1;
    while (low < high) {
        const int middle = low + (high - low + 1) / 2;
        if (doc->findBlockByNumber(middle).position() + middle <= offset) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    const QTextBlock line = doc->findBlockByNumber(low);
    const int column = offset - (line.position() + low);
    // An offset between CR and LF, or past the end, falls to the line's end.
    return line.position() + std::min(column, line.length() - 1);
}

void TMessageBuffer::keyPressEvent(QKeyEvent* event) {
    // Shift+Enter would put a line separator inside the paragraph; the message
    // knows only one kind of line break.
    const bool shiftEnter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
                            (event->modifiers() & Qt::ShiftModifier);
    if (!shiftEnter) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier,
                    event->text(), event->isAutoRepeat(), ushort(event->count()));
    QPlainTextEdit::keyPressEvent(&plain);
    event->setAccepted(plain.isAccepted());
}

void TMessageBuffer::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        ShowSelectionWithoutFocus();
    }
}

// Qt's own copy turns no-break spaces into plain spaces and offers rich text;
// the clipboard gets the selected characters exactly, as plain text.
QMimeData* TMessageBuffer::createMimeDataFromSelection() const {
    auto* mime = new QMimeData;
    QString text = textCursor().selectedText();
    text.replace(QChar(kParagraphBreak), QChar(u'\n'));
    mime->setText(text);
    return mime;
}

// A paste or a drop goes in the way program edits do: every kind of line
// break becomes the editor's own, and a long text is a bulk edit.
void TMessageBuffer::insertFromMimeData(const QMimeData* source) {
    const QString text = source->hasText() ? source->text() : QString();
    if (text.isEmpty() || isReadOnly()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    QTextCursor cursor = textCursor();
    InsertOver(cursor, FormsOf(text));
    setTextCursor(cursor);
    ensureCursorVisible();
}

void TMessageBuffer::dropEvent(QDropEvent* event) {
    if (const std::optional<QString> file = DroppedFile(event->mimeData())) {
        event->acceptProposedAction();
        emit FileDropped(*file);
        return;
    }
    QPlainTextEdit::dropEvent(event);
}

// Commands run from menus and toolbars act on the selection while the editor
// does not have the focus, so the selection must not fade when it loses it.
void TMessageBuffer::ShowSelectionWithoutFocus() {
    QPalette colours = palette();
    bool differs = false;
    for (const auto role : {QPalette::Highlight, QPalette::HighlightedText}) {
        const QBrush& active = colours.brush(QPalette::Active, role);
        if (colours.brush(QPalette::Inactive, role) != active) {
            colours.setBrush(QPalette::Inactive, role, active);
            differs = true;
        }
    }
    if (differs) {
        setPalette(colours);
    }
}
