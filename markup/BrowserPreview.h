#pragma once

#include <functional>

#include <QString>

#include "app/NameValueList.h"

class QUrl;

// What a web browser may do with the browser preview file: show pictures
// (from local files, the image server and any other web address, as the forum
// does) and local or inline styles, and nothing else: no script in any form
// (script elements, event handler attributes, javascript: addresses), no
// plugins, no frames. The message may be anything, markup the forum passes
// through unchanged included, and a browser, unlike the preview view, would
// run it with the rights of a local file.
// Nor may a form be sent, nor a base element lead the document's relative
// addresses elsewhere, where the browser follows these rules.
inline const QString kBrowserPreviewPolicy = QStringLiteral(
    "default-src 'none'; script-src 'none'; object-src 'none'; "
    "img-src file: data: http: https:; style-src file: 'unsafe-inline'; "
    "form-action 'none'; base-uri file:");

// The document with a Content-Security-Policy meta element holding
// kBrowserPreviewPolicy as its first element, after a leading document type
// and comments, where a browser applies it before anything else of the
// document is read.
QString WithBrowserPreviewPolicy(const QString& document);

// The document with every start and end tag of the elements that take a
// browser elsewhere renamed to elements without a meaning (<meta ...> becomes
// <x-meta ...>, </form> becomes </x-form>): meta, whose refresh loads another
// page, which no policy stops; base, which leads the relative addresses of
// pictures and style sheets to another host; and form, which sends the
// reader to its action. A tag is found as a browser's reader finds it: "<" or
// "</", then the name, in any case, up to white space, "/" or ">". One that
// stands in text or in an attribute value is renamed as well, which changes
// no more than the text it shows.
QString WithoutNavigation(const QString& document);

// The smile map for the browser's copy of the preview. The preview view finds
// a smile's bare picture name ("[img]wink.gif[/img]") in the collection
// folders, but a browser looks for it beside Preview.html, where there is
// none: here each value that shows a bare picture name names the picture by
// its file address in pictureFolder (ending in "/") instead, percent-encoded
// so that the converter passes it through as it stands. Other values stay.
TNameValueList BrowserSmiles(const TNameValueList& smiles, const QString& pictureFolder);

// "Preview in browser": writes the preview document, without navigation and
// with the policy above, to Preview.html in the program folder (programFolder ends in "/") and
// hands that file's address to open, normally the desktop's handler, which shows it in the default
// web browser and raises what the user should hear when it cannot. When the file cannot be written
// this raises "Cannot create file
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
