/*
 * Looks up a Chromium executable and builds the switches to start it with; the two functions share
 * no state, and a caller checks the path for emptiness before starting anything.
 */
#include "tools/fidelity/Chromium.h"

#include <QStandardPaths>

QString FindChromium() {
    // The order is a preference: "chromium-browser" is looked up only when "chromium" is not
    // found.
    for (const char* name : {"chromium", "chromium-browser"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromUtf8(name));
        if (!path.isEmpty()) {
            return path;
        }
    }
    return {};
}

QStringList HeadlessChromiumArguments(const QString& profileFolder) {
    return {QStringLiteral("--headless"),
            QStringLiteral("--no-sandbox"),
            QStringLiteral("--disable-gpu"),
            QStringLiteral("--user-data-dir=") + profileFolder,
            QStringLiteral("--no-first-run"),
            QStringLiteral("--disable-background-networking"),
            QStringLiteral("--disable-component-update"),
            QStringLiteral("--disable-sync"),
            QStringLiteral("--disable-extensions"),
            QStringLiteral("--host-resolver-rules=MAP * ~NOTFOUND")};
}
