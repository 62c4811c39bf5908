#pragma once

#include <functional>

#include <QList>
#include <QPointer>
#include <QWidget>

#include "app/TextLookup.h"
#include "tables/TblSelState.h"

class QAction;
class TFrmTables;
class TTextTable;

// The table-size picker: a borderless popup of empty cells that drops down
// from the Table item. The user sweeps the pointer or steps with the arrow
// keys over the cells and accepts with a click or Enter; accepting triggers
// the Table item, which brings up the builder, then fills the builder's Rows
// and Columns. It closes itself after one use and is deleted on closing; as a
// popup it also closes, without a result, when a click lands outside it or
// another window is activated.
class TFmTblSelect : public QWidget {
    Q_OBJECT
public:
    // Where an acceptance finds the builder, after the item has brought it up.
    using TBuilderSource = std::function<TFrmTables*()>;
    // lookup gives the captions in the interface language; without one they
    // stay English.
    explicit TFmTblSelect(TBuilderSource builder, QWidget* parent = nullptr,
                          const TTextLookup& lookup = {});

    // The translatable texts, by number.
    static const TTextTable& Texts();
    void ApplyTexts(const TTextLookup& lookup);

    // Opens the picker with its top-left corner at the bottom-left corner of
    // item's button on toolbar (see TblSelPosition for a screen without room).
    void ShowForItem(QWidget* toolbar, QAction* item);

    const TTblSelState& State() const { return state_; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void TableSelPaint();
    void FormResize();
    void TableSelMouseMove(QPoint at, Qt::MouseButtons buttons);
    void FormMouseUp(Qt::MouseButton button, QPoint at);
    void FormKeyDown(int key);
    void CMMouseLeave();
    void SendInfo(bool accept);
    void Carry(TTblSelState::TOutcome outcome);
    void ApplySize();

    TTblSelState state_;
    TBuilderSource builder_;
    QPointer<QAction> target_;
    // A release counts only once the pointer has been over the picker or a
    // button was pressed on it, so that letting go of the button that opened
    // it does not close it again.
    bool tracking_ = false;
};
