/*
 * Builds and shows two non-modal windows beside an owner: a table of actions with their keys, and
 * a read-only text read from a file. Both go through HelpWindow, which makes a dialog that deletes
 * itself on closing, and then Bring, which titles it and puts it in front. The QPointers to them
 * turn null on closing, and that is how the methods know whether a window still exists. The table
 * is rebuilt on each call, while the text window is reused as long as it is open.
 */
#include "editor/HelpWindows.h"

#include <QAction>
#include <QDialog>
#include <QHeaderView>
#include <QKeySequence>
#include <QPlainTextEdit>
#include <QSet>
#include <QTableWidget>
#include <QVBoxLayout>

#include "editor/MessageFile.h"

namespace {

constexpr QSize kShortcutsSize(420, 480);
constexpr QSize kWelcomeSize(560, 440);

QString WithoutAccessKey(QString caption) {
    // Doubled ampersands stand for a real one and are set aside before single ones are removed.
    // "Save && &Close" becomes "Save \x01 &Close", then "Save \x01 Close" and at last "Save &
    // Close".
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(u'&');
    caption.replace(u'\x01', u'&');
    return caption;
}

// A window of the owner's that stays beside it, frees itself when closed and
// holds content filling it.
QDialog* HelpWindow(QWidget* owner, QWidget* content, const QString& objectName, QSize size) {
    auto* window = new QDialog(owner);
    window->setObjectName(objectName);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setModal(false);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    // The window takes ownership of content here, so callers may create it without a parent.
    content->setParent(window);
    layout->addWidget(content);
    window->resize(size);
    return window;
}

void Bring(QWidget* window, const QString& title) {
    window->setWindowTitle(WithoutAccessKey(title));
    // Raising and activating also serve a window that is already open but lies behind others.
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace

QList<TShortcutRow> ShortcutRows(const QList<QAction*>& actions) {
    QList<TShortcutRow> rows;
    QSet<const QAction*> listed;
    for (const QAction* action : actions) {
        // Leaves out null entries, actions without keys and an action met before; the first place
        // of a repeated one decides its row.
        if (action == nullptr || action->shortcuts().isEmpty() || listed.contains(action)) {
            continue;
        }
        listed.insert(action);
        QStringList keys;
        for (const QKeySequence& key : action->shortcuts()) {
            keys.append(key.toString(QKeySequence::NativeText));
        }
        rows.append({WithoutAccessKey(action->text()), keys.join(QStringLiteral(", "))});
    }
    return rows;
}

THelpWindows::THelpWindows(QWidget* owner) : QObject(owner), owner_(owner) {}

void THelpWindows::SetCommandHeading(const QString& text) {
    commandHeading_ = text;
    ShowHeadings();
}

void THelpWindows::SetKeysHeading(const QString& text) {
    keysHeading_ = text;
    ShowHeadings();
}

void THelpWindows::ShowHeadings() {
    // Without an open window there is nothing to update: ShowShortcuts reads the stored headings
    // when it builds the next table.
    if (auto* table = shortcuts_ ? shortcuts_->findChild<QTableWidget*>() : nullptr) {
        table->setHorizontalHeaderLabels({commandHeading_, keysHeading_});
    }
}

void THelpWindows::ShowShortcuts(const QList<QAction*>& actions, const QString& title) {
    const QList<TShortcutRow> rows = ShortcutRows(actions);
    auto* table = new QTableWidget(int(rows.size()), 2);
    table->setObjectName(QStringLiteral("grid_Shortcuts"));
    table->setHorizontalHeaderLabels({commandHeading_, keysHeading_});
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The command column takes the width left over, the keys column just what its longest entry
    // needs.
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    for (int row = 0; row < rows.size(); ++row) {
        table->setItem(row, 0, new QTableWidgetItem(rows[row].command));
        table->setItem(row, 1, new QTableWidgetItem(rows[row].keys));
    }
    // A list made anew each time shows the keys as they are now.
    delete shortcuts_.data();
    shortcuts_ = HelpWindow(owner_, table, QStringLiteral("FmShortcuts"), kShortcutsSize);
    Bring(shortcuts_, title);
}

void THelpWindows::ShowWelcome(const QString& readMe, const QString& title) {
    // Read before any window is touched, so a failure that raises leaves an open window with its
    // old text and creates no empty one.
    const QString text = ReadMessageFile(readMe);
    // Null on the first call and again after the user has closed the window, which deleted itself.
    if (welcome_ == nullptr) {
        auto* view = new QPlainTextEdit;
        view->setObjectName(QStringLiteral("memo_Welcome"));
        view->setReadOnly(true);
        welcome_ = HelpWindow(owner_, view, QStringLiteral("FmWelcome"), kWelcomeSize);
    }
    welcome_->findChild<QPlainTextEdit*>()->setPlainText(text);
    Bring(welcome_, title);
}
