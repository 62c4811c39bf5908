#pragma once

#include <QSpinBox>

// A spin box for a count whose limits the user sees: the arrows stop at them,
// and a number typed beyond the upper one stays as typed (where QSpinBox
// would refuse the digit that crosses it, so that 150 came out as 15) until it
// is taken; then it becomes the upper limit, and OverLimit says so.
class TCountSpin : public QSpinBox {
    Q_OBJECT
public:
    using QSpinBox::QSpinBox;

signals:
    // A number above the maximum was typed and has been held to it.
    void OverLimit(qlonglong typed);

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

private:
    // The whole number input is, if it is one outside the range.
    bool OutOfRange(const QString& input, qlonglong& number) const;
};
