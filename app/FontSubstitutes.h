#pragma once

// Puts free faces behind the Windows font names that forms ask for, where
// the desktop's font configuration has no alias for them, so that texts keep
// their look and size: Nimbus Sans for Tahoma, DejaVu Sans for Verdana, a
// chancery face for "Monotype Corsiva".
void InstallFontSubstitutes();
