#pragma once

#include <functional>
#include <vector>

#include <QPlainTextEdit>
#include <QString>

// The message buffer: the editor's text with its selection, seen the way the
// rest of the program counts it. Offsets and lengths are UTF-16 code units in
// which every line break is CR LF and counts as two, whatever the editor
// widget keeps inside. Program code changes the text only through
// ReplaceSelection and WrapSelection (and SetText / Clear for whole files);
// every change raises Changed() exactly once and is one step of the undo
// history, which keeps the steps before it; moving the selection raises none.
class TMessageBuffer : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TMessageBuffer(QWidget* parent = nullptr);

    QString Text() const;     // the whole text, lines separated by CR LF
    QString SelText() const;  // the selected characters, CR LF breaks
    int SelStart() const;
    int SelLength() const;

    // Caret to offset, nothing selected.
    void SetSelStart(int offset);
    // Selects count characters forward from the selection start; the caret
    // ends at the far end and is scrolled into view.
    void SetSelLength(int count);

    // Every LF, CR, CR LF and U+2028 becomes CR LF; if the result differs from
    // the current text it replaces it, the caret goes to the start and
    // Changed() is raised once; an equal text changes nothing.
    void SetText(const QString& text);
    // Empties the text without raising Changed(); the command that clears
    // raises it (RaiseChanged).
    void Clear();
    void RaiseChanged();

    // Puts text in place of the selection; the caret ends after it, nothing
    // selected, Changed() is raised once. A text equal to the selection only
    // moves the caret and adds no undo step.
    void ReplaceSelection(const QString& text);

    // Puts text in place of the length characters at each of positions, as
    // one step of the undo history with one Changed(); positions are the
    // editor document's own (one per line break, as QTextCursor counts them),
    // ascending and not overlapping. Places whose characters already are text
    // are left alone; when that is every place, nothing changes. The caret
    // and selection move with the text around them. Gives the number of
    // places changed.
    int ReplaceEach(const std::vector<int>& positions, int length, const QString& text);

    // Puts openTag + text + closeTag in place of the selection (text empty:
    // the selected text), then re-selects the wrapped text when keep is true
    // and "Persistent selection" is on, else leaves the caret before closeTag.
    void WrapSelection(const QString& openTag, const QString& closeTag, const QString& text,
                       bool keep);

    // Where WrapSelection reads the "Persistent selection" option from at the
    // moment of use; on when nothing is set.
    void SetPersistentSelectionSource(std::function<bool()> source);

    // From this many characters, replacing the whole text is a bulk edit.
    static constexpr int kBulkEditFrom = 1 << 20;

signals:
    void Changed();
    // Before (true) and after (false) the whole text is replaced by a long one
    // or a long one by another: what follows every change line by line (the
    // highlighter) may rather stand aside and take the new text as a whole.
    void BulkEdit(bool starts);
    // A text file was dropped on the editor; it is for the window to open,
    // the text stays as it was.
    void FileDropped(const QString& fileName);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData* source) override;
    void dropEvent(QDropEvent* event) override;

private:
    // A text in the two forms the buffer knows it in.
    struct Forms {
        QString crLfText;    // every line break CR LF
        QString editorText;  // every line break one paragraph break
    };
    static Forms FormsOf(const QString& text);
    void InsertOver(QTextCursor& cursor, const Forms& text);
    void KeepText(const QString& text) const;
    void FollowChange(int position, int removed, int added);
    int ToOffset(int position) const;  // editor position -> offset in the CR LF text
    int ToPosition(int offset) const;  // offset in the CR LF text -> editor position
    bool PersistentSelection() const;
    void ReplaceAll(const Forms& text);
    void ShowSelectionWithoutFocus();

    std::function<bool()> persistentSelection_;
    bool programEdit_ = false;  // a change made here raises Changed() itself
    // The whole text as Text() gives it, and the document and its revision it
    // was read from or brought up to (-1: none): every change of the text
    // gives the document a new one.
    mutable QString text_;
    mutable const QTextDocument* textOf_ = nullptr;
    mutable int textRevision_ = -1;
    bool textEdited_ = false;           // characters changed since the last textChanged
    const Forms* inserting_ = nullptr;  // what InsertOver puts in place meanwhile
};
