#pragma once

#include <QString>

// "Preview in browser": writes the preview document to Preview.html in the
// program folder (programFolder ends in "/") and has the desktop open that
// file with its handler for it, normally the default web browser; whether it
// could is not examined. When the file cannot be written this raises
// "Cannot create file ..." and nothing is opened.
void ShowInBrowser(const QString& programFolder, const QString& document);
