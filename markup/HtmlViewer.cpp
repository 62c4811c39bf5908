#include "markup/HtmlViewer.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPalette>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolTip>

#include "markup/HtmlResources.h"
#include "markup/PreviewResources.h"

THtmlViewer::THtmlViewer(QWidget* parent) : QTextBrowser(parent) {
    setFrameShape(QFrame::NoFrame);
    // Links can be clicked; text cannot be selected.
    setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // A click is handed to whoever listens to anchorClicked; the view itself
    // never leaves its document, so it keeps no history either.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    // Documents are patched in place on every keystroke; nobody undoes that.
    document()->setUndoRedoEnabled(false);
    // A word wider than the view runs past its edge, as in a browser. Broken
    // anywhere instead, each of its lines was laid out by measuring the word
    // to its end first: a word of a quarter of a megabyte took ten seconds.
    setWordWrapMode(QTextOption::WordWrap);

    // The page is the forum's, light whatever the program's theme: the
    // reader draws bullets, rules and text without a colour of their own in
    // the palette's colours, which a dark theme would make vanish on the
    // page's white.
    QPalette page;
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        page.setColor(group, QPalette::Base, kPageBackground);
        page.setColor(group, QPalette::Window, kPageBackground);
        page.setColor(group, QPalette::Text, kPageText);
        // The reader draws rules in this colour.
        page.setColor(group, QPalette::WindowText, kPageRule);
        page.setColor(group, QPalette::Link, kPageLink);
        page.setColor(group, QPalette::LinkVisited, kPageLink);
    }
    setPalette(page);
    viewport()->setPalette(page);

    QFont font(QStringLiteral("Times New Roman"));
    font.setStyleHint(QFont::Serif);
    // Kerning and ligatures cost a third of the layout time on every keystroke
    // and add nothing to Latin and Cyrillic text; scripts that need shaping
    // still get it.
    font.setStyleStrategy(QFont::PreferNoShaping);
    setFont(font);
}

QVariant THtmlViewer::loadResource(int type, const QUrl& name) {
    QVariant resource;
    if (resourceHandler_) {
        resource = resourceHandler_(type, SourceAsWritten(name));
    }
    // Nothing at all would make Qt read the name relative to the working folder.
    return resource.isValid()
               ? resource
               : TPreviewResources::Missing(type, TPreviewResources::Pictures::kPixmaps);
}

QPointF THtmlViewer::DocumentPoint(const QPoint& viewportPos) const {
    const int dx = isRightToLeft()
                       ? horizontalScrollBar()->maximum() - horizontalScrollBar()->value()
                       : horizontalScrollBar()->value();
    return QPointF(viewportPos.x() + dx, viewportPos.y() + verticalScrollBar()->value());
}

QString THtmlViewer::ImageAt(const QPoint& viewportPos) const {
    // anchorAt sees links only; an image is a character whose format names it.
    const QTextFormat format = document()->documentLayout()->formatAt(DocumentPoint(viewportPos));
    return format.isImageFormat() ? format.toImageFormat().name() : QString();
}

QString THtmlViewer::TitleAt(const QPoint& viewportPos) const {
    const int position =
        document()->documentLayout()->hitTest(DocumentPoint(viewportPos), Qt::ExactHit);
    if (position < 0) {
        return {};
    }
    const QTextBlock block = document()->findBlock(position);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.contains(position)) {
            return fragment.charFormat().toolTip();
        }
    }
    return {};
}

// The text edit would select its text on Ctrl+A whatever its interaction
// flags say; the view's text is never selected.
bool THtmlViewer::SelectsText(const QKeyEvent* event) {
    return event->matches(QKeySequence::SelectAll);
}

void THtmlViewer::keyPressEvent(QKeyEvent* event) {
    if (SelectsText(event)) {
        event->ignore();
        return;
    }
    QTextBrowser::keyPressEvent(event);
}

bool THtmlViewer::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && SelectsText(static_cast<QKeyEvent*>(event))) {
        event->ignore();
        return false;
    }
    // The text edit would show the title under the pointer as a tooltip of its
    // own; titles are the title hint's business, so only the link address set
    // as this view's tooltip is shown here.
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (toolTip().isEmpty()) {
            QToolTip::hideText();
        } else {
            QToolTip::showText(help->globalPos(), toolTip(), this);
        }
        return true;
    }
    return QTextBrowser::event(event);
}
