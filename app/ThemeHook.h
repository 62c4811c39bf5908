#pragma once

#include <QString>

// Makes the named theme current for the whole program. The splash calls it
// with "Default" before it is made. Themes are not built yet: until the
// theme switcher exists this changes nothing, and the splash is drawn in the
// desktop's own look.
void MakeThemeCurrent(const QString& themeName);
