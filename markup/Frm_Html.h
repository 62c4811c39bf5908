#pragma once

#include <functional>
#include <memory>

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include "markup/AsideReader.h"
#include "markup/HtmlViewer.h"
#include "markup/PreviewResources.h"
#include "markup/TitleHint.h"

class QLabel;
class QTextDocument;
class QTimer;
class TDocumentPatcher;

namespace Ui {
class TFrmHtml;
}

// The HTML view used as the live preview and as the smiles panel's page. It
// serves the document's style sheets from the styles folder and its images
// from the smile collections and the image cache, shows the address of the
// link under the pointer as a tooltip and the title of the element under the
// pointer in a hint of its own, and hands clicked links to the desktop.
class TFrmHtml : public QFrame {
    Q_OBJECT
public:
    using LinkOpener = std::function<void(const QUrl& link)>;
    using PointerSource = std::function<QPoint()>;  // the pointer's screen position

    static constexpr int kHintInterval = 200;  // ms between title hint ticks
    static constexpr int kHintMaxWidth = 300;
    static constexpr int kHintBelowPointer = 18;
    static inline const QColor kHintColor{0xFF, 0xFF, 0xC0};

    explicit TFrmHtml(QWidget* parent = nullptr);
    ~TFrmHtml() override;

    // The smile collections whose folders images are looked up in, in order.
    void SetCollections(const QStringList& collections) { resources_.SetCollections(collections); }
    // What a click on a web or mail link does; the desktop's handler unless
    // replaced.
    void SetLinkOpener(LinkOpener opener) { openLink_ = std::move(opener); }
    // Where the title hint reads the pointer; the real pointer unless replaced.
    void SetPointerSource(PointerSource source) { pointerPos_ = std::move(source); }

    // Shows html, read as a string with no base address. Loading the text
    // that is already shown does nothing, so the view stays as it is; hence
    // documents go to the view through here only. A text that differs from
    // the one shown in a short stretch of the message is patched into the
    // view's document in place, which gives the same document as reading it
    // whole (see TDocumentPatcher); the style sheets and images it uses must
    // then be the files they were at the last full reading.
    void LoadDocument(const QString& html);
    // The document last loaded; empty before the first.
    const QString& Document() const { return document_; }

    // From this many characters on, a document that cannot be patched in is
    // read whole on a thread of its own, and the view takes it when it is
    // ready, keeping the one it shows until then; a newer document drops it.
    // 0, as at first, reads every document at once.
    void SetReadAsideFrom(qsizetype size) { readAsideFrom_ = size; }
    // From this many characters on (below the length above), a change that
    // cannot be patched in by reading at most kLongestPatch characters again
    // is read whole on that thread too; the window's thread then spends only
    // what taking the document costs. 0, as at first, never.
    void SetReadChangesAsideFrom(qsizetype size) { readChangesAsideFrom_ = size; }
    static constexpr qsizetype kLongestPatch = 8 * 1024;
    // Whether a document is being read on that thread.
    bool ReadingAside() const { return reader_.Reading(); }
    // Waits for the document being read on that thread, if any, and shows it.
    void FlushReadAside();

    // The view's vertical scroll position in pixels; setting it keeps it
    // within 0 and the document's height less the view's height.
    int VerticalScrollPosition() const;
    // Whether the view is still laying out the document it read whole, a
    // stretch at a time between events. A patch made meanwhile makes it lay
    // out everything before the change at once.
    bool LayingOut() const;
    void SetVerticalScrollPosition(int position);

    // The page's zoom in percent (100 at first): style sheets and pictures
    // are scaled by it, and so is the text a style sheet gives no size. A new
    // zoom reads the document again in full and keeps the scroll position in
    // the same proportion to the page's height.
    void SetZoom(int percent);
    int Zoom() const { return resources_.Zoom(); }

    // The title hint: a tick of tmr_Hint, and stopping it.
    void EOnTimer();
    void HideTitleHint();
    const TTitleHint& TitleHint() const { return titleHint_; }

    THtmlViewer* html_Viewer = nullptr;
    QTimer* tmr_Hint = nullptr;

signals:
    // A click (press and release of the left button) on an image, with its
    // source as the document writes it.
    void ImageClicked(const QString& source);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The view's requests for a style sheet and for a picture, read with the
    // preview's rules (PreviewResources.h).
    QVariant EOnResource(int type, const QString& reference);
    QVariant EOnStyle(const QString& reference);
    QVariant EOnImage(const QString& source);
    void EOnHotSpotCovered(const QUrl& link);
    void EOnHint(const QPoint& viewportPos);
    void EOnLinkClick(const QUrl& link);
    void EOnMouseButton(const QEvent* event);

    void LoadInFull(const QString& html);
    // Whether a document of that length that cannot be patched in is read
    // aside.
    bool ReadsAside(qsizetype size) const {
        const qsizetype from = readChangesAsideFrom_ > 0 ? readChangesAsideFrom_ : readAsideFrom_;
        return from > 0 && size >= from;
    }
    void ReadAside(const QString& html);
    void TakeReadAside(TAsideDocument& read);
    void ShowDocument(QTextDocument* document);
    void ShowTitleHint(const QString& title, const QPoint& pointer);

    std::unique_ptr<Ui::TFrmHtml> ui_;
    QLabel* TitleHintWindow = nullptr;
    TTitleHint titleHint_;

    QPoint lastPointer_;  // in the viewport, as of the latest mouse move
    LinkOpener openLink_;
    PointerSource pointerPos_;
    QString pressedImage_;  // the image under the left button's press, until its release

    QString document_;
    QString shown_;  // the view's copy of document_ (ViewerCopy.h)
    bool loaded_ = false;
    std::unique_ptr<TDocumentPatcher> patcher_;
    // Where the view's documents find their style sheets and pictures, at the
    // page's zoom, and what the view's document asked for since its last full
    // reading.
    TPreviewResources resources_;
    TServedResources served_;
    QFont viewerFont_;  // the view's text font at the normal size

    qsizetype readAsideFrom_ = 0;
    qsizetype readChangesAsideFrom_ = 0;
    // While the page is read aside at a new zoom: the share of its height the
    // view shows, restored when it is taken; -1 otherwise.
    double zoomShare_ = -1;
    QTextDocument* ownDocument_ = nullptr;  // the view's document when one read aside
    // Last, so that it stops before the rest goes.
    TAsideReader reader_;
};
