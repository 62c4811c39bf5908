#include "app/TApplication.h"

#include <QMessageBox>

#include "app/AppError.h"
#include "app/FontSubstitutes.h"
#include "app/Version.h"

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral(QUILLORA_PRODUCT_NAME));
    setApplicationDisplayName(QStringLiteral(QUILLORA_PRODUCT_NAME));
    setApplicationVersion(QStringLiteral(QUILLORA_FILE_VERSION));
    InstallFontSubstitutes();
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ReportCurrentException();
        return false;
    }
}

void InstallErrorBox() {
    SetErrorSink([](const QString& text) {
        QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationDisplayName(),
                              text);
    });
}
