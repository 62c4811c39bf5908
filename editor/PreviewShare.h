#pragma once

#include <QObject>

class QDockWidget;
class QMainWindow;

// The preview's share of the height that it and the editor have together.
// When the area they sit in grows or shrinks (the window maximised, say),
// both get their part of it, instead of the editor taking all the change; a
// drag of the line between them sets a new share.
class TPreviewShare : public QObject {
    Q_OBJECT
public:
    // area holds the editor as its central widget and preview as a dock.
    TPreviewShare(QMainWindow* area, QDockWidget* preview);

    // The share, from 0 to 1; 0 before one is known.
    double Share() const { return share_; }
    // Takes share (a known one) and gives the preview its part at once; 0
    // takes the share the two have now.
    void SetShare(double share);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Where the preview is docked and shown beside the editor.
    bool Sharing() const;
    void Apply();
    void NoteShare();

    QMainWindow* area_;
    QDockWidget* preview_;
    double share_ = 0;
    int areaHeight_ = -1;  // as of the last time the share was kept to
    bool applying_ = false;
};
