#pragma once

#include <QString>

// The disguises of the two protection dialogs, as text in, text out.

// Turns a list of links, one per line, into message text. Lines are split at
// CR LF, CR or LF; a break at the very end starts no further line. Each line
// is trimmed of blanks and control characters; lines are joined with CR LF,
// which is added only once the result holds something, so blank lines before
// the first non-blank one are dropped and later ones kept.
// With protect, a line beginning with "http://" or "ftp://" (exactly, lower
// case) is disguised: "hxxp://", "fxp://", or with friendly "_http://",
// "_ftp://". Without protect the lines come back undisguised.
QString ProcessLinks(const QString& text, bool protect, bool friendly);

// Turns an e-mail address, taken as typed (not trimmed), into message text.
// With protect: aggressive gives "[img]mailpng.cgi?word=" + address +
// "[/img]" (the forum's image script draws the address; it gets the address
// as typed), otherwise the first "@" becomes " @ ". Without protect the
// address comes back unchanged. An empty address gives an empty text.
QString ProcessEMail(const QString& address, bool protect, bool aggressive);
