#include "markup/BrowserPreview.h"

#include <QDesktopServices>
#include <QUrl>

#include "markup/PreviewDocument.h"

void ShowInBrowser(const QString& programFolder, const QString& document) {
    const QString path = programFolder + kBrowserPreviewFile;
    WriteBrowserPreview(path, document);
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
