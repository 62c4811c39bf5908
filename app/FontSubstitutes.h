#pragma once

// Puts free faces behind the Windows font names that forms ask for, where
// the desktop's font configuration has no alias for them, so that texts keep
// their look and size: "Monotype Corsiva" is drawn in a chancery face.
void InstallFontSubstitutes();
