#pragma once

#include <QObject>
#include <QString>

class QLabel;
class QStatusBar;

// The main window's status bar: the long hint of whatever the pointer is over
// (lbl_AutoHint, cut with an ellipsis rather than widening the window), and
// at the right the caret's line and column, the message's length in the
// characters the forum counts, the editor's zoom, the auto-save's state (its
// error as the tooltip while it fails) and a failing preview. Its texts
// follow the interface language; they are set by the window, whose texts
// they are.
class TStatusBar : public QObject {
    Q_OBJECT
public:
    explicit TStatusBar(QStatusBar* bar);

    QLabel* AutoHintLabel() const { return lbl_AutoHint; }
    QLabel* AutoSaveStateLabel() const { return autoSaveState_; }
    QLabel* PreviewStateLabel() const { return previewState_; }
    QLabel* PositionLabel() const { return position_; }
    QLabel* LengthLabel() const { return length_; }
    QLabel* ZoomLabel() const { return zoom_; }

    void ShowHint(const QString& hint);
    // Notices that stand in lbl_AutoHint until the first hint takes their
    // place: the Format commands insert nothing (naming the tag catalogue
    // without tags); the last run's auto-save copy, which could not be read,
    // was kept under another name (naming it).
    void ShowMissingTags(const QString& catalogueFile);
    void ShowPreviousKept(const QString& keptAs);
    // The auto-save is on or off; while on, failing tells why with error.
    void ShowAutoSaveState(bool on, bool failing, const QString& error);
    void ShowPreviewState(bool failing, const QString& error);
    // line and column count from 1.
    void ShowPosition(int line, int column);
    void ShowLength(qsizetype characters);
    void ShowZoom(int percent);

    // The texts in the interface language; the notices name their file
    // with %1.
    void SetAutoSaveFailedText(const QString& text);
    void SetPreviewFailedText(const QString& text);
    void SetMissingTagsText(const QString& text);
    void SetPreviousKeptText(const QString& text);
    // "%1" and "%2" stand for the line and the column, "%1" for the count and
    // the percent.
    void SetPositionText(const QString& text);
    void SetLengthText(const QString& text);
    void SetZoomText(const QString& text);
    void SetAutoSaveOnText(const QString& text);
    void SetAutoSaveOffText(const QString& text);

private:
    struct TFailureState {
        QLabel* label = nullptr;
        QString text;
        bool failing = false;
        QString error;
    };
    // A notice: its text in the interface language, and the file it names
    // while lbl_AutoHint shows it.
    struct TNotice {
        QString text;
        QString file;
    };
    static void Show(const TFailureState& state);
    void ShowAutoSave();
    void ShowCounts();
    void ShowNotice(TNotice& notice, const QString& file);
    void ShowNotice();

    QLabel* lbl_AutoHint;
    QLabel* autoSaveState_;
    QLabel* previewState_;
    QLabel* position_;
    QLabel* length_;
    QLabel* zoom_;
    TFailureState autoSave_;
    bool autoSaveOn_ = true;
    QString autoSaveOnText_;
    QString autoSaveOffText_;
    QString positionText_;
    QString lengthText_;
    QString zoomText_;
    int line_ = 1;
    int column_ = 1;
    qsizetype characters_ = 0;
    int zoomPercent_ = 100;
    TFailureState preview_;
    TNotice missingTags_;
    TNotice previousKept_;
    // The notice lbl_AutoHint shows, or null.
    TNotice* notice_ = nullptr;
};
