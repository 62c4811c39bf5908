#pragma once

#include <QString>

// The most characters a caption shows. Widgets measure and lay out their
// whole caption whenever they are drawn or resized, so a caption of
// megabytes (a language file's text, a smile group's name) would hold the
// window for seconds or minutes; a caption longer than a window is wide
// needs no more than this.
inline constexpr qsizetype kCaptionLimit = 300;

// text when it has at most kCaptionLimit characters; else its start followed
// by "…", kCaptionLimit characters in all, a surrogate pair never split.
QString BoundCaption(const QString& text);
