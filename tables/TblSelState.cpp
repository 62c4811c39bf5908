/*
 * Works out the picked size, the popup's size and the caption from pointer and key input, without
 * touching a widget. Moves and arrow keys set the picked counts and pointer_, then UpdateCaption
 * derives the caption and cancel_ from them; MouseUp and CellMarked go by cancel_. The popup's
 * size grows with a drag, the arrow keys or a wide caption, and Reset brings it back.
 * TblSelPosition stands apart and places a popup of a given size on the screen.
 */
#include "tables/TblSelState.h"

#include <algorithm>

#include <Qt>

void TTblSelState::Reset() {
    size_ = kInitialSize;
    pickedRows_ = 0;
    pickedColumns_ = 0;
    pointer_ = QPoint(0, 0);
    caption_ = texts_.cancel;
    cancel_ = true;
}

void TTblSelState::SetTexts(const TTblSelTexts& texts) {
    texts_ = texts;
    UpdateCaption();
}

void TTblSelState::MouseMove(QPoint at, bool leftHeld) {
    // The first column starts at x 3: x from 3 to kPitch + 2 gives 1, and kPitch + 3 gives 2. On
    // the last pixel and beyond, counting starts at 4.
    const int x = at.x();
    const int y = at.y();
    // C++ division drops the fraction towards zero, as the geometry wants.
    const int columns = x < size_.width() - 1 ? (x - 3) / kPitch + 1 : (x - 4) / kPitch + 1;
    pickedColumns_ = std::min(columns, kMaxCount);
    // Near the caption the row count stays as it was, so the caption's height is not counted as a
    // further row.
    if (y < size_.height() - 26) {
        pickedRows_ = std::min((y - 3) / kPitch + 1, kMaxCount);
    }
    if (leftHeld) {
        // At most one row and one column are added for a move, so a long drag grows the grid step
        // by step.
        if (pickedRows_ >= kInitialRows && ShownRows() < kMaxCount &&
            y >= kPitch * ShownRows() + 4) {
            size_.rheight() += kPitch;
        }
        if (pickedColumns_ >= kInitialColumns && ShownColumns() < kMaxCount &&
            kPitch * pickedColumns_ + 2 > size_.width()) {
            size_.rwidth() += kPitch;
        }
    }
    // pointer_ and the size must be current before UpdateCaption, which reads both.
    pointer_ = at;
    UpdateCaption();
}

TTblSelState::TOutcome TTblSelState::MouseUp(bool leftButton) const {
    if (!leftButton) {
        return TOutcome::None;
    }
    return cancel_ ? TOutcome::Cancel : TOutcome::Accept;
}

TTblSelState::TOutcome TTblSelState::KeyDown(int key) {
    switch (key) {
        case Qt::Key_Right:
            // While nothing is picked, counting starts again from 0. Right alone leaves the rows
            // at 0, so cancel_ stays true and a second Right gives column 1 again; Down has to
            // supply a row first.
            if (cancel_) {
                pickedColumns_ = 0;
            }
            if (pickedColumns_ < kMaxCount) {
                // The arrow keys move pointer_ along with the count, because CellMarked and
                // UpdateCaption go by the pointer.
                pointer_.setX(kPitch * pickedColumns_ + kPitch);
                ++pickedColumns_;
                if (kPitch * pickedColumns_ + 4 > size_.width()) {
                    size_.rwidth() += kPitch;
                }
            }
            break;
        case Qt::Key_Left:
            if (cancel_) {
                pickedColumns_ = 0;
            }
            if (pickedColumns_ > 0) {
                pointer_.setX(kPitch * pickedColumns_ - kPitch);
                --pickedColumns_;
            }
            break;
        case Qt::Key_Down:
            if (cancel_) {
                pickedRows_ = 0;
            }
            if (pickedRows_ < kMaxCount) {
                pointer_.setY(kPitch * pickedRows_ + 18);
                ++pickedRows_;
                // Adds a row's height when the new row would run into the caption's space.
                if (kPitch * pickedRows_ + 27 > size_.height()) {
                    size_.rheight() += kPitch;
                }
            }
            break;
        case Qt::Key_Up:
            if (cancel_) {
                pickedRows_ = 0;
            }
            if (pickedRows_ > 0) {
                pointer_.setY(kPitch * pickedRows_ - 16);
                --pickedRows_;
            }
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return TOutcome::Accept;
        case Qt::Key_Escape:
            return TOutcome::Cancel;
        default:
            return TOutcome::None;
    }
    UpdateCaption();
    return TOutcome::None;
}

void TTblSelState::MouseLeave() {
    // This point fails the x and y tests in UpdateCaption, so the caption and cancel_ go back to
    // cancelling. The popup keeps its size.
    pointer_ = QPoint(0, 0);
    pickedRows_ = 0;
    pickedColumns_ = 0;
    UpdateCaption();
}

QRect TTblSelState::CellRect(int column, int row) {
    return QRect(3 + kPitch * column, 3 + kPitch * row, kCellSize, kCellSize);
}

bool TTblSelState::CellMarked(int column, int row) const {
    const QRect cell = CellRect(column, row);
    // A cell is marked if its top-left corner is not beyond the pointer, which marks the block
    // from the first cell to the pointer.
    return !cancel_ && cell.left() <= pointer_.x() && cell.top() <= pointer_.y();
}

QPoint TTblSelState::CaptionPosition(QSize textSize) const {
    // Centred across: a text 40 wide in a popup 100 wide starts at (100 - 40 - 2) / 2 + 1 = 30.
    return QPoint((size_.width() - textSize.width() - 2) / 2 + 1,
                  size_.height() - (kCaptionBand - textSize.height()) / 2 - textSize.height() - 1);
}

void TTblSelState::FitCaption(int textWidth) {
    // The border's pixel on either side, and the margin inside it.
    while (textWidth + 2 * (kCaptionMargin + 1) > size_.width()) {
        size_.rwidth() += kPitch;
    }
}

void TTblSelState::UpdateCaption() {
    const int x = pointer_.x();
    const int y = pointer_.y();
    const bool picking =
        y < size_.height() - 23 && pickedRows_ > 0 && pickedColumns_ > 0 && y > 1 && x > 1;
    const bool atLimit = pickedRows_ == kMaxCount || pickedColumns_ == kMaxCount;
    if (!picking) {
        caption_ = texts_.cancel;
    } else if (atLimit) {
        // Each arg fills the lowest-numbered marker left, so a translation must number rows,
        // columns and limit in this order.
        caption_ = texts_.sizeAtLimit.arg(pickedRows_).arg(pickedColumns_).arg(kMaxCount);
    } else {
        caption_ = texts_.size.arg(pickedRows_).arg(pickedColumns_);
    }
    // Tied to the caption, so a release does what the caption says.
    cancel_ = !picking;
}

QPoint TblSelPosition(const QRect& button, QSize size, const QRect& screen) {
    // QRect's right() and bottom() are the last pixels inside.
    const int screenEnd = screen.bottom() + 1;
    int top = button.bottom() + 1;
    if (top + size.height() > screenEnd) {
        const int above = button.top() - size.height();
        // With a screen of 600 pixels from 0, a button from 570 to 589 and a height of 100, the
        // popup would end at 690, so it goes above, at 470. Without room above, it is pushed up
        // from the screen's end, but not past its top.
        top = above >= screen.top() ? above : std::max(screen.top(), screenEnd - size.height());
    }
    int left = button.left();
    if (left + size.width() > screen.right() + 1) {
        left = screen.right() + 1 - size.width();
    }
    // Checked last, so a popup wider than the screen keeps its left edge in view.
    if (left < screen.left()) {
        left = screen.left();
    }
    return QPoint(left, top);
}
