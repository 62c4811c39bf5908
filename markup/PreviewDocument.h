#pragma once

#include <mutex>
#include <utility>

#include <QString>

#include "app/DataPaths.h"
#include "app/FileStamp.h"
#include "app/NameValueList.h"
#include "markup/PreviewFiles.h"

// The preview template, relative to the data folder, and the browser preview
// file's name.
inline const QString kPreviewTemplateFile = QString::fromLatin1(kPreviewTemplatePath);
inline const QString kBrowserPreviewFile = DataFileName(TDataFile::BrowserPreview);

// The text's lines, split at CR LF, at a lone CR and at a lone LF, each
// followed by CR LF. A break at the very end makes no empty last line, so the
// result ends in CR LF unless it is empty.
QString WithCrLfLines(const QString& text);

// Every ":name:" of the smile map replaced by its value, entry by entry in
// list order, letter case ignored; each entry works on the result of the
// one before.
QString ReplaceSmileCodes(const QString& message, const TNameValueList& smiles);

// The preview document: the template at templatePath, read afresh (byte-order
// mark, else UTF-8 when valid, else Windows-1251) with its lines ending in
// CR LF, and the first "$$$" in it replaced by the message converted with
// Ib2Html after its smile codes were replaced. Every character of the message
// is kept. A template without "$$$" is the document alone. Raises
// "Cannot open file ..." when the template cannot be read.
QString BuildPreviewDocument(const QString& templatePath, const QString& message,
                             const TNameValueList& smiles, const QString& imageServerBase);

// The preview template kept in memory: a document is built after every
// keystroke, and the file is read again only when it changed (its size or
// modification time differs, or it appeared or went), so that a change to it
// still shows in the next document. Documents may be built from one template
// on several threads at once.
class TPreviewTemplate {
public:
    explicit TPreviewTemplate(QString path) : path_(std::move(path)) {}

    const QString& Path() const { return path_; }
    // The template as the file holds it now, with its lines ending in CR LF.
    // Raises "Cannot open file ..." when it cannot be read.
    QString Text();

private:
    const QString path_;
    std::mutex mutex_;
    TFileStamp stamp_;  // of the file the text was read from; no file while none is kept
    QString text_;
};

// The same as above with the template kept in previewTemplate.
QString BuildPreviewDocument(TPreviewTemplate& previewTemplate, const QString& message,
                             const TNameValueList& smiles, const QString& imageServerBase);

// Writes the browser preview file: FF FE, then the document in UTF-16LE with
// every line (the last one too) ending in CR LF; the file is replaced
// atomically. Raises "Cannot create file ..." when it cannot be written, and
// the previous file stays as it was.
void WriteBrowserPreview(const QString& path, const QString& document);

// What the preview shows in place of the document while it cannot be built:
// a short notice with the reason.
QString PreviewFailureNotice(const QString& reason);
