#pragma once

#include <functional>

#include <QString>

class QUrl;

// "Preview in browser": writes the preview document to Preview.html in the
// program folder (programFolder ends in "/") and hands that file's address to
// open, normally the desktop's handler, which shows it in the default web
// browser. When the file cannot be written this raises "Cannot create
// file ..." and nothing is opened.
void ShowInBrowser(const QString& programFolder, const QString& document,
                   const std::function<void(const QUrl&)>& open);
