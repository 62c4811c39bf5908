#pragma once

#include <functional>

#include <QString>

class QUrl;

// "Preview in browser": writes the preview document to Preview.html in the
// program folder (programFolder ends in "/") and hands that file's address to
// open, normally the desktop's handler, which shows it in the default web
// browser and answers whether it could start one. When the file cannot be
// written this raises "Cannot create file ..." and nothing is opened; when
// no browser could be started it raises "No web browser could be started
// ...".
void ShowInBrowser(const QString& programFolder, const QString& document,
                   const std::function<bool(const QUrl&)>& open);

// The text of the error raised when no web browser could be started for url.
QString NoBrowserText(const QUrl& url);
