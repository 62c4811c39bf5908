#pragma once

#include <QApplication>

// The application object, which reads nothing from the command line but the
// program's name. Every event passes through notify, which is the
// program's last line of defence: an error that escapes a handler is shown in
// the error box there and the event loop goes on.
class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Routes reported errors to a modal error box over the active window.
void InstallErrorBox();
