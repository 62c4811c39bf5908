#include "markup/Frm_Html.h"

#include <utility>

#include <QAbstractTextDocumentLayout>
#include <QCursor>
#include <QDesktopServices>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include "app/DataPaths.h"
#include "markup/DocumentPatcher.h"
#include "markup/HtmlResources.h"
#include "markup/ViewerCopy.h"
#include "ui_Frm_Html.h"

TFrmHtml::TFrmHtml(QWidget* parent)
    : QFrame(parent),
      ui_(std::make_unique<Ui::TFrmHtml>()),
      openLink_([](const QUrl& link) { QDesktopServices::openUrl(link); }),
      pointerPos_([] { return QCursor::pos(); }),
      resources_(DataPath(TDataFile::DataFolder), {}, 100, TPreviewResources::Pictures::kPixmaps),
      reader_([this](TAsideDocument& read) { TakeReadAside(read); },
              // What cannot be read aside is read here.
              [this] { LoadInFull(shown_); }) {
    ui_->setupUi(this);
    html_Viewer = ui_->html_Viewer;
    html_Viewer->SetResourceHandler(
        [this](int type, const QString& reference) { return EOnResource(type, reference); });
    connect(html_Viewer, &QTextBrowser::highlighted, this, &TFrmHtml::EOnHotSpotCovered);
    connect(html_Viewer, &QTextBrowser::anchorClicked, this, &TFrmHtml::EOnLinkClick);
    html_Viewer->viewport()->installEventFilter(this);
    patcher_ = std::make_unique<TDocumentPatcher>(html_Viewer);

    tmr_Hint = new QTimer(this);
    tmr_Hint->setObjectName(QStringLiteral("tmr_Hint"));
    tmr_Hint->setInterval(kHintInterval);
    connect(tmr_Hint, &QTimer::timeout, this, &TFrmHtml::EOnTimer);

    TitleHintWindow = new QLabel(this, Qt::ToolTip);
    TitleHintWindow->setObjectName(QStringLiteral("TitleHintWindow"));
    TitleHintWindow->setTextFormat(Qt::PlainText);
    TitleHintWindow->setFrameStyle(QFrame::Box | QFrame::Plain);
    TitleHintWindow->setMargin(2);
    QPalette palette = TitleHintWindow->palette();
    palette.setColor(QPalette::Window, kHintColor);
    palette.setColor(QPalette::WindowText, Qt::black);
    TitleHintWindow->setPalette(palette);
    TitleHintWindow->setAutoFillBackground(true);

    // Like a frame aligned to its parent's client area: fill a parent that
    // has no layout to place it.
    if (parent != nullptr && parent->layout() == nullptr) {
        setGeometry(parent->rect());
        parent->installEventFilter(this);
    }
}

// The reader, last of the members, stops first: its thread ends before the
// documents and the view it hands them to go.
TFrmHtml::~TFrmHtml() = default;

void TFrmHtml::LoadDocument(const QString& html) {
    // The preview is reloaded after every keystroke; parsing and laying out an
    // unchanged document again would only cost time and the scroll position.
    if (loaded_ && html == document_) {
        return;
    }
    // A keystroke changes a few characters of a long document: reading and
    // laying out only the stretch around them is many times quicker.
    // A patch lays out everything before the change at once. While the view
    // is still laying out a document read whole, that can hold up the window
    // for minutes at the length of twenty megabytes; a long document is then
    // read aside again instead, which gives the same document.
    // The view reads its own copy of the page (ViewerCopy.h); patches are
    // made between two such copies.
    const QString shown = ViewerCopy(html, Zoom());
    const bool aside = ReadsAside(shown.size());
    const bool longDocument = readAsideFrom_ > 0 && shown.size() >= readAsideFrom_;
    // Below that length, a patch that reads a long stretch again costs the
    // window's thread more than taking the whole document read aside.
    const bool patched =
        loaded_ && !(longDocument && LayingOut()) && served_.stylesLocal &&
        resources_.StillServes(served_) &&
        patcher_->Patch(html_Viewer->document(), shown, aside && !longDocument ? kLongestPatch : 0);
    document_ = html;
    shown_ = shown;
    if (patched) {
        reader_.Drop();  // a document still being read is older than this one
    } else if (aside) {
        ReadAside(shown_);
    } else {
        LoadInFull(shown_);
    }
    loaded_ = true;
}

void TFrmHtml::LoadInFull(const QString& html) {
    reader_.Drop();
    zoomShare_ = -1;
    served_ = TServedResources();
    // Replacing the document first empties it, which would hide the vertical
    // scroll bar and show it again: two changes of the width, and the whole
    // document laid out twice. Hold the bar as it is while loading; afterwards
    // it shows or hides once if the new document needs that.
    const Qt::ScrollBarPolicy policy = html_Viewer->verticalScrollBarPolicy();
    html_Viewer->setVerticalScrollBarPolicy(
        html_Viewer->verticalScrollBar()->isVisibleTo(html_Viewer) ? Qt::ScrollBarAlwaysOn
                                                                   : Qt::ScrollBarAlwaysOff);
    html_Viewer->setHtml(html);
    html_Viewer->setVerticalScrollBarPolicy(policy);
    patcher_->Loaded(html_Viewer->document(), html);
}

bool TFrmHtml::LayingOut() const {
    // The last block has lines once the layout has reached the end.
    const QTextBlock last = html_Viewer->document()->lastBlock();
    return loaded_ && last.isValid() && last.layout() != nullptr && last.layout()->lineCount() == 0;
}

int TFrmHtml::VerticalScrollPosition() const {
    return html_Viewer->verticalScrollBar()->value();
}

void TFrmHtml::SetVerticalScrollPosition(int position) {
    QScrollBar* bar = html_Viewer->verticalScrollBar();
    const int wanted = qMax(0, position);
    if (wanted > 0) {
        // Qt lays a new document out lazily and sizes the scroll range from an
        // estimate. Lay it out as far as the rows that will show, no further.
        QAbstractTextDocumentLayout* layout = html_Viewer->document()->documentLayout();
        const int viewHeight = html_Viewer->viewport()->height();
        layout->hitTest(QPointF(0, wanted + viewHeight), Qt::FuzzyHit);
        if (bar->maximum() < wanted) {
            // The estimate falls short, or the document does: only its real
            // height tells which.
            const int height = layout->documentSize().toSize().height();
            bar->setRange(0, qMax(0, height - viewHeight));
        }
    }
    bar->setValue(wanted);
}

void TFrmHtml::SetZoom(int percent) {
    if (percent <= 0 || percent == Zoom()) {
        return;
    }
    QScrollBar* bar = html_Viewer->verticalScrollBar();
    const double share = bar->maximum() > 0 ? double(bar->value()) / bar->maximum() : 0.0;
    if (Zoom() == 100) {
        // The font the window gave the view, which it may have changed since
        // the view was made.
        viewerFont_ = html_Viewer->font();
    }
    resources_.SetZoom(percent);
    QFont font = viewerFont_;
    if (font.pixelSize() > 0) {
        font.setPixelSize(qMax(1, qRound(font.pixelSize() * percent / 100.0)));
    } else {
        font.setPointSizeF(font.pointSizeF() * percent / 100.0);
    }
    html_Viewer->setFont(font);
    if (!loaded_) {
        return;
    }
    // The style sheets and pictures are asked for again, at the new size; a
    // long page is read aside, and taken at the same share of its height.
    shown_ = ViewerCopy(document_, percent);
    if (ReadsAside(shown_.size())) {
        zoomShare_ = share;
        // The page shown is at the old zoom: nothing is patched into it any
        // more, and every change until the new page is taken is read aside.
        patcher_->Forget();
        ReadAside(shown_);
        return;
    }
    LoadInFull(shown_);
    if (share > 0) {
        // Only the whole page's height says where the same share of it is.
        QAbstractTextDocumentLayout* layout = html_Viewer->document()->documentLayout();
        const int height = layout->documentSize().toSize().height();
        const int range = qMax(0, height - html_Viewer->viewport()->height());
        SetVerticalScrollPosition(qRound(share * range));
    }
}

// A long document read whole would freeze the window for seconds: it is read
// into a document of its own on the reader's thread, which the view then
// takes in an instant and lays out a stretch at a time between events.
void TFrmHtml::ReadAside(const QString& html) {
    const QTextDocument* shown = html_Viewer->document();
    reader_.Start(
        html,
        TDocumentSetup{shown->defaultFont(), shown->defaultStyleSheet(), shown->defaultTextOption(),
                       shown->documentMargin(), shown->baseUrl()},
        resources_.ForAnyThread());
}

void TFrmHtml::FlushReadAside() {
    reader_.Flush();
}

void TFrmHtml::TakeReadAside(TAsideDocument& read) {
    // From now on the document asks the view for resources, as the view's own
    // document does.
    read.document->setParent(html_Viewer);
    ShowDocument(read.document);
    served_ = *read.served;
    patcher_->Take(std::move(read.points));
    if (zoomShare_ >= 0) {
        // The range the view estimates for a page it lays out a stretch at a
        // time: the exact height would mean laying out all of it now.
        QScrollBar* bar = html_Viewer->verticalScrollBar();
        bar->setValue(qRound(zoomShare_ * bar->maximum()));
        zoomShare_ = -1;
    }
}

// The view shows document in place of the one it shows, at the same scroll
// position; the document it replaces goes if it was one of ours.
void TFrmHtml::ShowDocument(QTextDocument* document) {
    const int position = VerticalScrollPosition();
    // As in LoadInFull: the bar stays as it is while the document changes.
    const Qt::ScrollBarPolicy policy = html_Viewer->verticalScrollBarPolicy();
    html_Viewer->setVerticalScrollBarPolicy(
        html_Viewer->verticalScrollBar()->isVisibleTo(html_Viewer) ? Qt::ScrollBarAlwaysOn
                                                                   : Qt::ScrollBarAlwaysOff);
    QTextDocument* previous = ownDocument_;
    // The view deletes a document it made itself; one of ours it leaves.
    html_Viewer->setDocument(document);
    ownDocument_ = document;
    delete previous;
    html_Viewer->setVerticalScrollBarPolicy(policy);
    SetVerticalScrollPosition(position);
}

QVariant TFrmHtml::EOnResource(int type, const QString& reference) {
    switch (type) {
        case QTextDocument::StyleSheetResource:
            return EOnStyle(reference);
        case QTextDocument::ImageResource:
            return EOnImage(reference);
        default:
            return {};
    }
}

QVariant TFrmHtml::EOnStyle(const QString& reference) {
    return resources_.Read(QTextDocument::StyleSheetResource, reference, served_);
}

QVariant TFrmHtml::EOnImage(const QString& source) {
    return resources_.Read(QTextDocument::ImageResource, source, served_);
}

// The address as the page writes it: the link Qt reports is normalised
// (capitals of the host lowered, %7E decoded).
void TFrmHtml::EOnHotSpotCovered(const QUrl& link) {
    if (link.isEmpty()) {
        html_Viewer->setToolTip(QString());
        return;
    }
    const QString written = html_Viewer->anchorAt(lastPointer_);
    html_Viewer->setToolTip(written.isEmpty() ? link.toString() : written);
}

void TFrmHtml::EOnLinkClick(const QUrl& link) {
    // A link within the page scrolls to its target; a web or mail address goes
    // to the desktop; the preview keeps showing the message either way.
    if (link.isRelative() && link.path().isEmpty() && link.hasFragment()) {
        html_Viewer->scrollToAnchor(link.fragment());
        return;
    }
    if (IsWebOrMailLink(link) && openLink_) {
        openLink_(link);
    }
}

void TFrmHtml::EOnMouseButton(const QEvent* event) {
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) {
        return;
    }
    const QString image = html_Viewer->ImageAt(mouse->position().toPoint());
    if (event->type() == QEvent::MouseButtonPress) {
        pressedImage_ = image;
        return;
    }
    const QString pressed = std::exchange(pressedImage_, QString());
    if (!image.isEmpty() && image == pressed) {
        emit ImageClicked(image);
    }
}

void TFrmHtml::EOnHint(const QPoint& viewportPos) {
    if (titleHint_.MouseMoved(html_Viewer->TitleAt(viewportPos)) == TTitleHint::Step::StartTimer) {
        tmr_Hint->start();
    }
}

void TFrmHtml::EOnTimer() {
    const QPoint pointer = pointerPos_();
    QWidget* view = html_Viewer->viewport();
    const QPoint local = view->mapFromGlobal(pointer);
    const bool inside = view->rect().contains(local);
    const QString title = inside ? html_Viewer->TitleAt(local) : QString();
    switch (titleHint_.Ticked(title, inside)) {
        case TTitleHint::Step::Show:
            ShowTitleHint(titleHint_.LastTitle(), pointer);
            break;
        case TTitleHint::Step::HideWindow:
            TitleHintWindow->hide();
            break;
        case TTitleHint::Step::Stop:
            HideTitleHint();
            break;
        case TTitleHint::Step::None:
        case TTitleHint::Step::StartTimer:
            break;
    }
}

void TFrmHtml::HideTitleHint() {
    tmr_Hint->stop();
    TitleHintWindow->hide();
    titleHint_.Stopped();
}

// A title as wide as it is when that fits within the maximum width, on as
// many lines as it has; only a longer one is wrapped at the maximum.
void TFrmHtml::ShowTitleHint(const QString& title, const QPoint& pointer) {
    TitleHintWindow->setText(title);
    TitleHintWindow->setWordWrap(false);
    QSize size = TitleHintWindow->sizeHint();
    if (size.width() > kHintMaxWidth) {
        TitleHintWindow->setWordWrap(true);
        size = QSize(kHintMaxWidth, TitleHintWindow->heightForWidth(kHintMaxWidth));
    }
    TitleHintWindow->setGeometry(QRect(pointer + QPoint(0, kHintBelowPointer), size));
    TitleHintWindow->show();
}

bool TFrmHtml::eventFilter(QObject* watched, QEvent* event) {
    if (watched == html_Viewer->viewport() && event->type() == QEvent::MouseMove) {
        // Seen before the view itself reports the link under the pointer.
        lastPointer_ = static_cast<QMouseEvent*>(event)->position().toPoint();
        EOnHint(lastPointer_);
    } else if (watched == html_Viewer->viewport() &&
               (event->type() == QEvent::MouseButtonPress ||
                event->type() == QEvent::MouseButtonRelease)) {
        EOnMouseButton(event);
    } else if (watched == parentWidget() && event->type() == QEvent::Resize &&
               parentWidget()->layout() == nullptr) {
        setGeometry(parentWidget()->rect());
    }
    return QFrame::eventFilter(watched, event);
}
