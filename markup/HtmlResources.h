#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// Where the preview finds the files its documents refer to, and which links it
// hands on. Everything comes from the program folder; nothing is ever fetched
// from the network. A document is any message, so its references are not
// trusted: a file is found only where, with ".." and links resolved, it lies
// inside the folder it is looked up in, and only a regular file is found.
// Whatever else a reference names is a missing resource.

// The most bytes of a picture and of a style sheet the preview reads; a
// bigger file is a missing resource.
inline constexpr qint64 kPictureLimit = qint64(8) << 20;
inline constexpr qint64 kStyleSheetLimit = qint64(1) << 20;

// The reference of a style sheet or image as the document wrote it. The HTML
// reader hands references over as URLs, which percent-encode what a URL may
// not hold (a backslash becomes %5C); this undoes that.
QString SourceAsWritten(const QUrl& address);

// The file a style sheet reference names: the styles folder followed by the
// reference unchanged. Empty when that is no file inside the styles folder.
QString StyleSheetFile(const QString& programFolder, const QString& reference);

// The part of an image source after its last "/", or the whole source when it
// holds none. A backslash is not a separator here.
QString ImageName(const QString& source);

// The file that shows an image source: the first collection folder, in list
// order, holding a file of the source's name; else the image cache's file of
// that name; else the source itself taken as a file name relative to the
// program folder, inside it. Empty when none of them is a file. A source with
// a scheme (http:, file:, a drive letter) or an absolute path is never read
// from disk by the last rule.
QString ImageFile(const QString& programFolder, const QStringList& collections,
                  const QString& source);

// True for a link the desktop may be asked to open: a web, FTP or mail
// address. A message can hold any text as a link address; a local file or a
// custom scheme handed to the desktop could start a program.
bool IsWebOrMailLink(const QUrl& link);
