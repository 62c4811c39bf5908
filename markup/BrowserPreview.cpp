#include "markup/BrowserPreview.h"

#include <QUrl>

#include "app/AppError.h"
#include "markup/PreviewDocument.h"

void ShowInBrowser(const QString& programFolder, const QString& document,
                   const std::function<bool(const QUrl&)>& open) {
    const QString path = programFolder + kBrowserPreviewFile;
    WriteBrowserPreview(path, document);
    const QUrl url = QUrl::fromLocalFile(path);
    if (!open(url)) {
        throw AppError(NoBrowserText(url));
    }
}

QString NoBrowserText(const QUrl& url) {
    return QStringLiteral("No web browser could be started for \"%1\".")
        .arg(url.toDisplayString(QUrl::PreferLocalFile));
}
