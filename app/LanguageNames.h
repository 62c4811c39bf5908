#pragma once

#include <QString>

// The locale ("de_DE") of a Windows language identifier, for the common
// ones; empty for any other.
QString LocaleNameOfLangId(int langId);

// How the Languages menu names a language: its own name and its country as
// the language itself writes them ("Deutsch (Deutschland)"); the identifier's
// number for an identifier without a known locale.
QString LanguageDisplayName(int langId);
