#pragma once

#include <QString>
#include <QStringList>

// Debian's Chromium run headless: the yardstick the preview is measured
// against, and the browser in which the browser preview file is tried.

// The Chromium executable on the search path; empty where none is installed.
QString FindChromium();

// The options that start it headless with profileFolder (a fresh, empty
// folder) as its profile, without a sandbox (tests run as root), and cut off
// from the network: no address resolves, and nothing it would fetch by
// itself (updates, sync) is asked for.
QStringList HeadlessChromiumArguments(const QString& profileFolder);
