#include "tables/CountSpin.h"

bool TCountSpin::OutOfRange(const QString& input, qlonglong& number) const {
    bool ok = false;
    number = locale().toLongLong(input.trimmed(), &ok);
    return ok && (number < minimum() || number > maximum());
}

QValidator::State TCountSpin::validate(QString& input, int& pos) const {
    const QValidator::State state = QSpinBox::validate(input, pos);
    qlonglong number = 0;
    return state == QValidator::Invalid && OutOfRange(input, number) ? QValidator::Intermediate
                                                                     : state;
}

void TCountSpin::fixup(QString& input) const {
    qlonglong number = 0;
    if (!OutOfRange(input, number)) {
        QSpinBox::fixup(input);
        return;
    }
    const int held = number > maximum() ? maximum() : minimum();
    input = textFromValue(held);
    if (number > maximum()) {
        // Qt asks a spin box to correct its text through this const
        // function; telling that it did is no change of the box itself.
        emit const_cast<TCountSpin*>(this)->OverLimit(number);
    }
}
