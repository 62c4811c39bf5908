#pragma once

#include <QFrame>
#include <QMap>
#include <QString>

class QLabel;

// A bar above the editor that tells of what keeps failing while the user
// types (the auto-save, the preview) for as long as it does. It never takes
// the keyboard: a modal box raised by a keystroke would swallow the keys
// typed after it, and a space would close it unread.
class TNoticeBar : public QFrame {
    Q_OBJECT
public:
    enum class TTopic { AutoSave, Preview };

    explicit TNoticeBar(QWidget* parent = nullptr);

    // The wording of topic's notice in the interface language, with %1 for
    // the error; a notice on show takes the new wording at once.
    void SetWording(TTopic topic, const QString& wording);
    // The notice on topic tells of error; an empty error takes it away. The
    // bar is shown while any notice stands.
    void SetFailure(TTopic topic, const QString& error);
    // What the bar says, one notice a line.
    QString Text() const;

private:
    void ShowNotices();

    QLabel* label_;
    QMap<TTopic, QString> wordings_;
    QMap<TTopic, QString> errors_;
};
