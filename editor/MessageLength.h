#pragma once

#include <QString>

// The length of a message as the forum's limits count it: in characters
// (Unicode code points, so that a character outside the basic plane is one),
// a line break being the two characters CR LF that a browser sends.
qsizetype ForumLength(const QString& text);
