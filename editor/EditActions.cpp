/*
 * Routes one shared set of editing actions to whichever text field has the keyboard focus. Focus
 * changes choose the target, and the target's own signals together with clipboard changes lead to
 * Update, which reads the field's state afresh and enables or disables each action. A triggered
 * action goes through Run, which finds the concrete widget type and makes the matching call on it.
 * The target and the list of connections to it change together, so signals from a field left
 * behind no longer arrive.
 */
#include "editor/EditActions.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// The clipboard may hand back no data object at all, which counts as no text.
bool ClipboardHasText() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data != nullptr && data->hasText();
}

// The one place that knows how each kind of text field is asked and told.
struct FieldState {
    // With every flag false this also describes "no field", which turns all the actions that
    // depend on it off.
    bool editable = false;
    bool selection = false;
    bool canUndo = false;
    bool canRedo = false;
};

// A template, because QPlainTextEdit and QTextEdit offer the same calls without sharing a base
// class that declares them.
template <typename TextEdit>
FieldState StateOfTextEdit(const TextEdit* edit) {
    // A document can still hold undo steps after its field was made read-only, so the history
    // counts only while the field is editable.
    const bool history = !edit->isReadOnly() && edit->isUndoRedoEnabled();
    return {!edit->isReadOnly(), edit->textCursor().hasSelection(),
            history && edit->document()->isUndoAvailable(),
            history && edit->document()->isRedoAvailable()};
}

// Text the user can neither edit nor select is shown, not worked on.
template <typename TextEdit>
bool WorksAsTextField(const TextEdit* edit) {
    return (edit->textInteractionFlags() &
            (Qt::TextEditable | Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard)) != 0;
}

template <typename TextEdit>
void DeleteSelectionOfTextEdit(TextEdit* edit) {
    // textCursor() returns a copy: the removal changes the document, and setting the cursor back
    // gives the widget the resulting caret position.
    QTextCursor cursor = edit->textCursor();
    cursor.removeSelectedText();
    edit->setTextCursor(cursor);
}

// A null field fails every cast and gets the all-false state, so callers need not check first.
FieldState StateOf(const QWidget* field) {
    if (const auto* line = qobject_cast<const QLineEdit*>(field)) {
        // A field that masks its input reports no selection, which keeps Cut, Copy and Delete
        // disabled there.
        const bool shown = line->echoMode() == QLineEdit::Normal;
        return {!line->isReadOnly(), shown && line->hasSelectedText(),
                !line->isReadOnly() && line->isUndoAvailable(),
                !line->isReadOnly() && line->isRedoAvailable()};
    }
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(field)) {
        return StateOfTextEdit(plain);
    }
    if (const auto* rich = qobject_cast<const QTextEdit*>(field)) {
        return StateOfTextEdit(rich);
    }
    return {};
}

// A line edit counts even when read-only, since its text can still be selected and copied; the
// other two kinds depend on their interaction flags.
bool IsTextField(const QWidget* widget) {
    if (qobject_cast<const QLineEdit*>(widget) != nullptr) {
        return true;
    }
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget)) {
        return WorksAsTextField(plain);
    }
    if (const auto* rich = qobject_cast<const QTextEdit*>(widget)) {
        return WorksAsTextField(rich);
    }
    return false;
}

}  // namespace

TEditActions::TEditActions(const TEditActionSet& actions, QObject* parent)
    : QObject(parent), actions_(actions) {
    const TEditActionSet& a = actions_;
    for (QAction* action : {a.undo, a.redo, a.cut, a.copy, a.paste, a.del, a.selectAll}) {
        connect(action, &QAction::triggered, this, [this, action] { Run(action); });
    }
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { OnFocusChanged(now); });
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TEditActions::Update);
    OnFocusChanged(QApplication::focusWidget());
    // SetTarget returns early when the target stays null, so the first states must be computed
    // here.
    Update();
}

void TEditActions::OnFocusChanged(QWidget* now) {
    // While no widget has the focus (another program is active) the field
    // that had it stays the target, as it gets the focus back on return; a
    // menu bar takes the focus for keyboard navigation only, and the commands
    // of its menus still mean the field.
    if (now == nullptr || qobject_cast<QMenuBar*>(now) != nullptr ||
        qobject_cast<QMenu*>(now) != nullptr) {
        return;
    }
    // Focus on any other kind of widget, such as a button, clears the target.
    SetTarget(IsTextField(now) ? now : nullptr);
}

void TEditActions::SetTarget(QWidget* field) {
    // Returning here keeps a refocused field from being connected a second time.
    if (field == target_) {
        return;
    }
    for (const QMetaObject::Connection& c : targetConnections_) {
        disconnect(c);
    }
    targetConnections_.clear();
    target_ = field;
    if (field != nullptr) {
        auto update = [this] { Update(); };
        // By the time destroyed is emitted the object is only a QObject, so the target is cleared
        // before Update looks at it.
        targetConnections_.append(connect(field, &QObject::destroyed, this, [this] {
            target_ = nullptr;
            targetConnections_.clear();
            Update();
        }));
        if (auto* line = qobject_cast<QLineEdit*>(field)) {
            targetConnections_.append(connect(line, &QLineEdit::selectionChanged, this, update));
            // QLineEdit has no signal for undo or redo becoming available, so text changes stand
            // in for it.
            targetConnections_.append(connect(line, &QLineEdit::textChanged, this, update));
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(field)) {
            targetConnections_.append(
                connect(plain, &QPlainTextEdit::selectionChanged, this, update));
            targetConnections_.append(connect(plain, &QPlainTextEdit::undoAvailable, this, update));
            targetConnections_.append(connect(plain, &QPlainTextEdit::redoAvailable, this, update));
            targetConnections_.append(connect(plain, &QPlainTextEdit::textChanged, this, update));
        } else if (auto* rich = qobject_cast<QTextEdit*>(field)) {
            targetConnections_.append(connect(rich, &QTextEdit::selectionChanged, this, update));
            targetConnections_.append(connect(rich, &QTextEdit::undoAvailable, this, update));
            targetConnections_.append(connect(rich, &QTextEdit::redoAvailable, this, update));
            targetConnections_.append(connect(rich, &QTextEdit::textChanged, this, update));
        }
    }
    Update();
}

// For a read-only field with a word selected, editable is false and selection is true: Copy and
// Select All are enabled, and the other five are disabled.
void TEditActions::Update() {
    const FieldState state = StateOf(target_);
    const bool present = target_ != nullptr;
    const TEditActionSet& a = actions_;
    a.undo->setEnabled(state.canUndo);
    a.redo->setEnabled(state.canRedo);
    a.cut->setEnabled(state.editable && state.selection);
    a.copy->setEnabled(state.selection);
    a.paste->setEnabled(state.editable && ClipboardHasText());
    a.del->setEnabled(state.editable && state.selection);
    a.selectAll->setEnabled(present);
}

void TEditActions::Run(QAction* action) {
    // The three kinds of text field share the editing calls but for deleting
    // the selection.
    const TEditActionSet& a = actions_;
    // The generic lambda is instantiated once per widget type; the caller supplies the deletion
    // because QLineEdit has no text cursor to work through.
    const auto run = [&](auto* edit, auto&& deleteSelection) {
        if (action == a.undo) {
            edit->undo();
        } else if (action == a.redo) {
            edit->redo();
        } else if (action == a.cut) {
            edit->cut();
        } else if (action == a.copy) {
            edit->copy();
        } else if (action == a.paste) {
            edit->paste();
        } else if (action == a.del) {
            deleteSelection();
        } else if (action == a.selectAll) {
            edit->selectAll();
        }
    };
    QWidget* field = target_;
    if (field == nullptr) {
        return;
    }
    if (auto* line = qobject_cast<QLineEdit*>(field)) {
        // Without a selection del() would remove the character after the caret, but the action is
        // enabled only while text is selected.
        run(line, [line] { line->del(); });
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(field)) {
        run(plain, [plain] { DeleteSelectionOfTextEdit(plain); });
    } else if (auto* rich = qobject_cast<QTextEdit*>(field)) {
        run(rich, [rich] { DeleteSelectionOfTextEdit(rich); });
    }
    Update();
}
