#pragma once

#include <functional>

#include <QString>

class QUrl;

// What a web browser may do with the browser preview file: show pictures
// (from local files, the image server and any other web address, as the forum
// does) and local or inline styles, and nothing else: no script in any form
// (script elements, event handler attributes, javascript: addresses), no
// plugins, no frames. The message may be anything, markup the forum passes
// through unchanged included, and a browser, unlike the preview view, would
// run it with the rights of a local file.
inline const QString kBrowserPreviewPolicy = QStringLiteral(
    "default-src 'none'; script-src 'none'; object-src 'none'; "
    "img-src file: data: http: https:; style-src file: 'unsafe-inline'");

// The document with a Content-Security-Policy meta element holding
// kBrowserPreviewPolicy as its first element, after a leading document type
// and comments, where a browser applies it before anything else of the
// document is read.
QString WithBrowserPreviewPolicy(const QString& document);

// "Preview in browser": writes the preview document, with the policy above,
// to Preview.html in the program folder (programFolder ends in "/") and hands
// that file's address to open, normally the desktop's handler, which shows it
// in the default web browser and raises what the user should hear when it
// cannot. When the file cannot be written this raises "Cannot create file
// ..." and nothing is opened; whatever open raises, the file is there for
// the user to open by hand.
void ShowInBrowser(const QString& programFolder, const QString& document,
                   const std::function<void(const QUrl&)>& open);
// The same with the file written to previewFile. Where that lies outside
// dataFolder (an installed editor writes it to the user's cache), a base
// element after the policy points the document's relative addresses, its
// style sheets and pictures, back into dataFolder.
void ShowInBrowser(const QString& dataFolder, const QString& previewFile, const QString& document,
                   const std::function<void(const QUrl&)>& open);
