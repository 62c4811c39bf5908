#include "markup/BrowserPreview.h"

#include <QUrl>

#include "markup/PreviewDocument.h"

void ShowInBrowser(const QString& programFolder, const QString& document,
                   const std::function<void(const QUrl&)>& open) {
    const QString path = programFolder + kBrowserPreviewFile;
    WriteBrowserPreview(path, document);
    open(QUrl::fromLocalFile(path));
}
