#pragma once

#include <QString>

// What the Link and eMail commands insert once the description prompt has
// been answered: "[url=]description[/url]", or "[url][/url]" without one, and
// how many characters the caret goes back from the end of that text so that
// it stands where the address goes.
struct TTagPairInsertion {
    QString text;
    int caretBack = 0;
};

// tagName is "url" or "email"; answer is the prompt's text (empty when it was
// cancelled). Blanks and control characters around the answer are dropped.
TTagPairInsertion BuildTagPair(const QString& tagName, const QString& answer);

// The text without leading and trailing characters up to and including space.
QString TrimBlanksAndControls(const QString& text);

// Whether a selected text is worth offering as an image address: one word
// with a scheme ("http://...") or starting with "www.", blanks around it
// aside.
bool LooksLikeAddress(const QString& text);
