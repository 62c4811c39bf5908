#pragma once

#include <functional>

#include <QColor>
#include <QKeyEvent>
#include <QPoint>
#include <QString>
#include <QTextBrowser>
#include <QVariant>

// The HTML view of the preview frame: shows a document loaded from a string,
// lets links be clicked but no text be selected, and never reads a resource
// by itself. Every style sheet and image the document refers to is asked of
// ResourceRequest with the reference as the document wrote it; what that
// does not supply stays missing, silently.
class THtmlViewer : public QTextBrowser {
    Q_OBJECT
public:
    // (type, reference) -> the resource: the style sheet's text for
    // QTextDocument::StyleSheetResource, a QPixmap or QImage for
    // QTextDocument::ImageResource; an invalid QVariant when there is none.
    using ResourceHandler = std::function<QVariant(int type, const QString& reference)>;

    // The page's own colours, which no theme changes: a browser's white page
    // and black text, its grey rules, and its link blue.
    static inline const QColor kPageBackground{Qt::white};
    static inline const QColor kPageText{Qt::black};
    static inline const QColor kPageRule{0x9A, 0x9A, 0x9A};
    static inline const QColor kPageLink{0x00, 0x00, 0xEE};

    explicit THtmlViewer(QWidget* parent = nullptr);

    void SetResourceHandler(ResourceHandler handler) { resourceHandler_ = std::move(handler); }

    // The title text of the element at a point of the viewport; empty where
    // there is none.
    QString TitleAt(const QPoint& viewportPos) const;
    // The source of the image at a point of the viewport, as the document
    // writes it; empty where there is none.
    QString ImageAt(const QPoint& viewportPos) const;

    QVariant loadResource(int type, const QUrl& name) override;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    static bool SelectsText(const QKeyEvent* event);
    QPointF DocumentPoint(const QPoint& viewportPos) const;

    ResourceHandler resourceHandler_;
};
