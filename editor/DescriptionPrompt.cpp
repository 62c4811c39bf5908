/*
 * Works on plain strings for the tag commands: it trims a prompt's answer, builds a tag pair with
 * its caret offset, and tells whether a selection looks like an address.
 */
#include "editor/DescriptionPrompt.h"

#include <QRegularExpression>

QString TrimBlanksAndControls(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= u' ') {
        ++begin;
    }
    while (end > begin && text.at(end - 1).unicode() <= u' ') {
        --end;
    }
    return text.mid(begin, end - begin);
}

TTagPairInsertion BuildTagPair(const QString& tagName, const QString& answer) {
    const QString description = TrimBlanksAndControls(answer);
    const QString closeTag = QStringLiteral("[/%1]").arg(tagName);
    TTagPairInsertion result;
    result.text = u'[' + tagName + (description.isEmpty() ? QString() : QStringLiteral("=")) +
                  u']' + description + closeTag;
    result.caretBack = static_cast<int>(closeTag.size());
    // For "url" and "Home" the text is "[url=]Home[/url]", and 6 + 4 + 1 = 11 characters back from
    // its end is right after the "=". Without a description, 6 back is between the two tags.
    if (!description.isEmpty()) {
        result.caretBack += static_cast<int>(description.size()) + 1;
    }
    return result;
}

bool LooksLikeAddress(const QString& text) {
    static const QRegularExpression address(
        QStringLiteral("^(?:[A-Za-z][A-Za-z0-9+.-]*://|www\\.)\\S+$"));
    return address.match(text.trimmed()).hasMatch();
}
