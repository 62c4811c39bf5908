#pragma once

#include <QIcon>
#include <QString>

// The icon theme's icon of that name, looked up when it is first drawn or
// asked about rather than at once. Finding a theme icon searches the theme's
// folders file by file; the program has some ninety, and most stay in menus
// that may never open.
QIcon LazyThemeIcon(const QString& name);
