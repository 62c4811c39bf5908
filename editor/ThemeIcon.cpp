/*
 * Wraps a theme icon's name in an icon engine that puts off the theme lookup. Each drawing or size
 * request goes through Icon(), which resolves the name on the first call and hands the request to
 * the real icon. Asking for the name or cloning does not trigger the lookup.
 */
#include "editor/ThemeIcon.h"

#include <QIconEngine>
#include <QPainter>

namespace {

class TLazyThemeIconEngine : public QIconEngine {
public:
    explicit TLazyThemeIconEngine(const QString& name) : name_(name) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return Icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Icon().availableSizes(mode, state);
    }
    QString iconName() override { return name_; }
    bool isNull() override { return Icon().isNull(); }
    QString key() const override { return QStringLiteral("QuilloraLazyThemeIcon"); }
    // The copy starts unresolved and does its own lookup when it is needed.
    QIconEngine* clone() const override { return new TLazyThemeIconEngine(name_); }

private:
    // The flag, not a null test on icon_, marks the lookup as done; otherwise a name the theme
    // lacks would be searched for at each call.
    const QIcon& Icon() {
        if (!resolved_) {
            icon_ = QIcon::fromTheme(name_);
            resolved_ = true;
        }
        return icon_;
    }

    QString name_;
    QIcon icon_;
    bool resolved_ = false;
};

}  // namespace

QIcon LazyThemeIcon(const QString& name) {
    return QIcon(new TLazyThemeIconEngine(name));
}
