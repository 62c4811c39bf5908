#include "app/ThemeHook.h"

void MakeThemeCurrent(const QString& themeName) {
    // The theme switcher takes over here once it exists.
    Q_UNUSED(themeName);
}
