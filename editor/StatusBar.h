#pragma once

#include <QObject>
#include <QString>

class QLabel;
class QStatusBar;

// The main window's status bar: the long hint of whatever the pointer is over
// (lbl_AutoHint, cut with an ellipsis rather than widening the window), and
// at the right what keeps failing for as long as it does, the auto-save and
// the preview, with the error as the tooltip. Its texts follow the interface
// language; they are set by the window, whose texts they are.
class TStatusBar : public QObject {
    Q_OBJECT
public:
    explicit TStatusBar(QStatusBar* bar);

    QLabel* AutoHintLabel() const { return lbl_AutoHint; }
    QLabel* AutoSaveStateLabel() const { return autoSaveState_; }
    QLabel* PreviewStateLabel() const { return previewState_; }

    void ShowHint(const QString& hint);
    // Notices that stand in lbl_AutoHint until the first hint takes their
    // place: the Format commands insert nothing (naming the tag catalogue
    // without tags); the last run's auto-save copy, which could not be read,
    // was kept under another name (naming it).
    void ShowMissingTags(const QString& catalogueFile);
    void ShowPreviousKept(const QString& keptAs);
    void ShowAutoSaveState(bool failing, const QString& error);
    void ShowPreviewState(bool failing, const QString& error);

    // The texts in the interface language; the notices name their file
    // with %1.
    void SetAutoSaveFailedText(const QString& text);
    void SetPreviewFailedText(const QString& text);
    void SetMissingTagsText(const QString& text);
    void SetPreviousKeptText(const QString& text);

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
    void ShowNotice(TNotice& notice, const QString& file);
    void ShowNotice();

    QLabel* lbl_AutoHint;
    QLabel* autoSaveState_;
    QLabel* previewState_;
    TFailureState autoSave_;
    TFailureState preview_;
    TNotice missingTags_;
    TNotice previousKept_;
    // The notice lbl_AutoHint shows, or null.
    TNotice* notice_ = nullptr;
};
