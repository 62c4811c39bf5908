#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include "tables/TableMarkup.h"

// The picker's captions in the interface language; the built-in English
// unless told otherwise.
struct TTblSelTexts {
    static constexpr const char* kCancel = "Cancel";
    static constexpr const char* kSize = "%1 by %2 Table";  // rows, columns
    // The same when a count has reached the largest table there can be.
    static constexpr const char* kSizeAtLimit = "%1 by %2 Table (%3 at most)";

    QString cancel = QString::fromUtf8(kCancel);
    QString size = QString::fromUtf8(kSize);
    QString sizeAtLimit = QString::fromUtf8(kSizeAtLimit);
};

// The table-size picker without its window: its size, the rows and columns
// picked, the pointer and the caption, and how pointer moves, button releases
// and keys change them. Coordinates are the window's client pixels. Neither
// count goes past kMaxCount, the builder's limit: the grid stops growing
// there and the caption says that the limit is reached.
class TTblSelState {
public:
    static constexpr int kCellSize = 15;
    static constexpr int kCellSpacing = 2;
    static constexpr int kPitch = kCellSize + kCellSpacing;
    static constexpr int kInitialRows = 4;
    static constexpr int kInitialColumns = 5;
    static constexpr int kCaptionBand = 25;
    static constexpr int kCaptionMargin = 3;
    static constexpr int kMaxCount = kMaxGridCount;
    // 89 x 95: five cells across and four down, the band below, and the border.
    static constexpr QSize kInitialSize{kInitialColumns * kPitch + 4,
                                        kInitialRows* kPitch + kCaptionBand + 2};

    enum class TOutcome { None, Accept, Cancel };

    TTblSelState() { Reset(); }

    // A fresh picker: nothing picked, no pointer, the first size, "Cancel".
    void Reset();
    void SetTexts(const TTblSelTexts& texts);

    // The pointer moved to at; leftHeld while the left button is down (a
    // drag), which alone makes the grid grow.
    void MouseMove(QPoint at, bool leftHeld);
    // A released button: only the left one counts.
    TOutcome MouseUp(bool leftButton) const;
    // A pressed key (a Qt::Key value); the arrows step the picked block.
    TOutcome KeyDown(int key);
    // The pointer left the window.
    void MouseLeave();

    QSize Size() const { return size_; }
    int PickedRows() const { return pickedRows_; }
    int PickedColumns() const { return pickedColumns_; }
    const QString& Caption() const { return caption_; }
    bool CancelState() const { return cancel_; }

    int ShownColumns() const { return (size_.width() - 4) / kPitch; }
    int ShownRows() const { return (size_.height() - 27) / kPitch; }
    // The pixels of a cell, outline included.
    static QRect CellRect(int column, int row);
    bool CellMarked(int column, int row) const;
    // The top-left corner of a caption text of textSize, centred in the band.
    QPoint CaptionPosition(QSize textSize) const;
    // Widens the window by whole pitches until a caption textWidth pixels
    // wide fits in the band with its margins.
    void FitCaption(int textWidth);

private:
    // What painting decides before it draws: the caption and with it the
    // cancel state. Run after every change, so the next key or release sees
    // what the picture shows.
    void UpdateCaption();

    TTblSelTexts texts_;
    QSize size_;
    int pickedRows_ = 0;
    int pickedColumns_ = 0;
    QPoint pointer_;  // (0, 0): no position
    QString caption_;
    bool cancel_ = true;
};

// The top-left corner of a picker of size that drops down from a button
// covering button (global coordinates) on a screen whose free area is screen:
// under the button's bottom-left corner; above the button when the screen
// has no room below it; moved left or right as far as it takes to stay on the
// screen.
QPoint TblSelPosition(const QRect& button, QSize size, const QRect& screen);
