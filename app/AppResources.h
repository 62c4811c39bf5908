#pragma once

#include <QString>

// The program's own pictures, compiled in from app/resources/app.qrc.
inline const QString kAppLogoResource = QStringLiteral(":/app/quillora.svg");
// The splash's banner (260 x 59) and the maker's mark (32 x 32), made by
// tools/make-splash-pictures.sh.
inline const QString kSplashBannerResource = QStringLiteral(":/app/splash_banner.gif");
inline const QString kSplashLogoResource = QStringLiteral(":/app/splash_logo.png");
// The splash's script face, the bytes of the font file exactly.
inline const QString kScriptFontResource = QStringLiteral(":/RT_FONT/FNT_SCRIPT");

// Makes the compiled-in resources reachable. They live in a static library,
// whose registration the linker would otherwise drop; call before the first
// use. Safe to call again.
void InitAppResources();
