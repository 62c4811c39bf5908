#pragma once

#include <string>
#include <string_view>

// Converts a message written in the forum's square-bracket markup into the
// HTML fragment the forum shows for it.
//
// message: the whole message as UTF-8 with CR LF line breaks, as the message
// buffer holds it. imageServerBase: scheme and host of the forum's image
// server without a trailing slash; the two built-in smiles ":)" and ":(" are
// addressed below it. Returns UTF-8. Accepts any bytes, never fails, keeps no
// state between calls, and takes time proportional to the length of the text
// whatever it holds.
std::string Ib2Html(std::string_view message, std::string_view imageServerBase);
