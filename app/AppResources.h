#pragma once

#include <QString>

// The program's own pictures, compiled in from app/resources/app.qrc.
inline const QString kAppLogoResource = QStringLiteral(":/app/quillora.svg");

// Makes the compiled-in resources reachable. They live in a static library,
// whose registration the linker would otherwise drop; call before the first
// use. Safe to call again.
void InitAppResources();
