#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP (kill, a shutdown, a logout without
// session management, Ctrl+C in a terminal) into Requested on the GUI thread,
// so that the program can end as a user's close ends it, with the settings
// written, instead of being cut off with that run's changes lost. The
// handler only writes the signal's number to a pipe; a notifier on its other
// end raises Requested once the event loop reads it. One at a time; the
// signals' earlier handling comes back when it is destroyed.
class TQuitSignals : public QObject {
    Q_OBJECT
public:
    explicit TQuitSignals(QObject* parent = nullptr);
    ~TQuitSignals() override;
    TQuitSignals(const TQuitSignals&) = delete;
    TQuitSignals& operator=(const TQuitSignals&) = delete;

signals:
    // One of the signals came in; signalNumber is the last one read.
    void Requested(int signalNumber);

private:
    void Read();

    int readEnd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};
