#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QWidget>

class QAction;

// The standard editing actions, one of each.
struct TEditActionSet {
    QAction* undo;
    QAction* redo;
    QAction* cut;
    QAction* copy;
    QAction* paste;
    QAction* del;
    QAction* selectAll;
};

// Makes the standard editing actions (Undo, Redo, Cut, Copy, Paste, Delete,
// Select All) work on whichever text field has the keyboard focus, and keeps
// each enabled only while it applies: Undo and Redo when the field can undo
// or redo, Cut, Copy and Delete when text is selected (Cut, Delete, Undo and
// Redo only in an editable field), Paste when the field is editable and the
// clipboard holds text. A view whose text can be neither edited nor selected
// (the preview) is no text field.
class TEditActions : public QObject {
    Q_OBJECT
public:
    explicit TEditActions(const TEditActionSet& actions, QObject* parent = nullptr);

    // The text field the actions work on; null when the focus is elsewhere.
    QWidget* Target() const { return target_; }

    // Recomputes the enabled states.
    void Update();

private:
    void OnFocusChanged(QWidget* now);
    void SetTarget(QWidget* field);
    void Run(QAction* action);

    TEditActionSet actions_;
    QPointer<QWidget> target_;
    QList<QMetaObject::Connection> targetConnections_;
};
