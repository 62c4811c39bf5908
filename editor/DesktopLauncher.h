#pragma once

#include <functional>
#include <sys/types.h>

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

class QTimer;

// Hands files and web addresses to the desktop's launcher (xdg-open) and
// watches how it ends. The desktop's own services only say whether the
// launcher started; one that finds no browser, or whose browser will not
// start, ends with an error that nobody would hear of. A launcher that ends
// with an error within the watch time is reported; one that is still running
// then (it may run the browser itself until the browser closes) has started
// it and is left to run, past the program's own end too.
class TDesktopLauncher : public QObject {
    Q_OBJECT
public:
    // How long a launcher's ending counts as its answer.
    static constexpr int kWatchMs = 15000;

    // failed receives the address and the launcher's exit status (128 plus
    // the signal's number for one ended by a signal).
    using TFailed = std::function<void(const QUrl& url, int status)>;

    // program is the launcher's path, run with the address as its one argument.
    TDesktopLauncher(QString program, TFailed failed, int watchMs = kWatchMs,
                     QObject* parent = nullptr);

    const QString& Program() const { return program_; }
    // Starts the launcher for url; false when it could not be started.
    bool Open(const QUrl& url);

    // The launcher the desktop offers (xdg-open on the search path); empty
    // when there is none.
    static QString DesktopProgram();

private:
    struct TLaunch {
        pid_t pid;
        QUrl url;
        QElapsedTimer since;
    };
    void Poll();

    QString program_;
    TFailed failed_;
    int watchMs_;
    QList<TLaunch> launches_;
    QTimer* poll_;
};
