#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QWidget>

class QAction;

// Makes the standard editing actions (Undo, Cut, Copy, Paste, Delete, Select
// All) work on whichever text field has the keyboard focus, and keeps each
// enabled only while it applies: Undo when the field can undo, Cut, Copy and
// Delete when text is selected (Cut, Delete and Undo only in an editable
// field), Paste when the field is editable and the clipboard holds text.
class TEditActions : public QObject {
    Q_OBJECT
public:
    TEditActions(QAction* undo, QAction* cut, QAction* copy, QAction* paste, QAction* del,
                 QAction* selectAll, QObject* parent = nullptr);

    // The text field the actions work on; null when the focus is elsewhere.
    QWidget* Target() const { return target_; }

    // Recomputes the enabled states.
    void Update();

private:
    void OnFocusChanged(QWidget* now);
    void SetTarget(QWidget* field);
    void Run(QAction* action);

    QAction* undo_;
    QAction* cut_;
    QAction* copy_;
    QAction* paste_;
    QAction* delete_;
    QAction* selectAll_;
    QPointer<QWidget> target_;
    QList<QMetaObject::Connection> targetConnections_;
};
