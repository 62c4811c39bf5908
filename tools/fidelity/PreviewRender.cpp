#include <algorithm>
#include <cmath>

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QRawFont>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <QTextTable>

#include "app/DataPaths.h"
#include "markup/Frm_Html.h"
#include "markup/HtmlResources.h"
#include "tools/fidelity/FidelityJudge.h"
#include "tools/fidelity/Renderings.h"

namespace {

// Resizing the frame to the page's height may show or hide a scroll bar,
// which changes the width and so the height again; it settles in two.
constexpr int kSettlePasses = 4;
// Smaller than this, what stands in for a missing picture is no mark a
// reader sees.
constexpr int kMarkSide = 4;
// Letters enough to weigh a face; more only take time.
constexpr int kLongestInkSample = 32;
constexpr int kInkMargin = 4;
// Joins the parts of a word in the view's copy of a page; invisible.
constexpr QChar kWordJoiner{0x2060};
// Antialiased edges of the background are still background.
constexpr int kBackgroundTolerance = 24;

// Words end at white space (the view's line and paragraph separators among
// it) and at pictures, as a browser's do.
bool Separates(QChar c) {
    return c.isSpace() || c == QChar::ObjectReplacementCharacter;
}

QImage ImageOf(const QVariant& resource) {
    if (resource.typeId() == QMetaType::QImage) {
        return resource.value<QImage>();
    }
    if (resource.typeId() == QMetaType::QPixmap) {
        return resource.value<QPixmap>().toImage();
    }
    return {};
}

qint64 InkOf(const QFont& font, const QString& text) {
    const QFontMetricsF metrics(font);
    QImage image(QSize(qCeil(metrics.horizontalAdvance(text)), qCeil(metrics.height())) +
                     QSize(2 * kInkMargin, 2 * kInkMargin),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(kInkMargin, kInkMargin + metrics.ascent()), text);
    painter.end();
    qint64 ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            ink += qAlpha(line[x]);
        }
    }
    return ink;
}

// The ink of a word in the face the view draws it with, over that of the
// same family's regular face.
double BoldInk(const QRawFont& face, const QTextCharFormat& format, const QString& text) {
    QFont font(face.familyName());
    font.setPixelSize(qMax(1, qRound(face.pixelSize())));
    font.setItalic(format.fontItalic());
    const QString sample = text.left(kLongestInkSample);
    font.setWeight(QFont::Normal);
    const qint64 regular = InkOf(font, sample);
    font.setWeight(QFont::Weight(format.fontWeight()));
    return regular > 0 ? double(InkOf(font, sample)) / double(regular) : 0;
}

bool Differs(QRgb a, const QColor& b) {
    return std::max({std::abs(qRed(a) - b.red()), std::abs(qGreen(a) - b.green()),
                     std::abs(qBlue(a) - b.blue())}) > kBackgroundTolerance;
}

// Whether anything but the page's background shows within rect.
bool Visible(const QImage& image, const QRect& rect, const QColor& background) {
    const QRect area = rect.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (Differs(image.pixel(x, y), background)) {
                return true;
            }
        }
    }
    return false;
}

// Measures the laid-out document of a preview view; positions are those of
// the page, whose top left corner the view shows at the image's.
class TPreviewMeasurer {
public:
    TPreviewMeasurer(THtmlViewer* viewer, const QImage& image, const QStringList& collections)
        : viewer_(viewer),
          document_(viewer->document()),
          layout_(document_->documentLayout()),
          image_(image),
          collections_(collections) {
        measures_.page.background = MostCommonColour(image);
    }

    TMeasures Measure() {
        const QSizeF size = layout_->documentSize();
        measures_.page.width = viewer_->viewport()->width();
        measures_.page.contentWidth = size.width();
        measures_.page.contentHeight = size.height();
        for (QTextBlock block = document_->begin(); block.isValid(); block = block.next()) {
            MeasureBlock(block);
        }
        MeasureFrames(document_->rootFrame(), 0);
        return measures_;
    }

private:
    struct Fragment {
        int start;  // within the block
        int end;
        QTextCharFormat format;
    };

    void MeasureBlock(const QTextBlock& block) {
        QTextLayout* layout = block.layout();
        if (layout == nullptr || layout->lineCount() == 0) {
            return;
        }
        const QPointF origin = layout_->blockBoundingRect(block).topLeft();
        QList<Fragment> fragments;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int start = fragment.position() - block.position();
            fragments.append({start, start + fragment.length(), fragment.charFormat()});
            if (fragment.charFormat().isImageFormat()) {
                for (int i = 0; i < fragment.length(); ++i) {
                    MeasureImage(layout, origin, start + i, fragment.charFormat().toImageFormat());
                }
            }
        }
        MeasureRuleAndItem(block);
        const QString text = block.text();
        for (int i = 0; i < text.size();) {
            if (Separates(text[i])) {
                ++i;
                continue;
            }
            int end = i;
            while (end < text.size() && !Separates(text[end])) {
                ++end;
            }
            const auto fragment = std::find_if(fragments.cbegin(), fragments.cend(),
                                               [i](const Fragment& f) { return f.end > i; });
            if (fragment != fragments.cend()) {
                MeasureWord(layout, origin, i, end, text.mid(i, end - i), fragment->format);
            }
            i = end;
        }
    }

    void MeasureWord(QTextLayout* layout, const QPointF& origin, int start, int end,
                     const QString& text, const QTextCharFormat& format) {
        // The word's first character, as a reader's eye takes in a word by
        // its start: "H2O" is as big as its H.
        const QList<QGlyphRun> runs = layout->glyphRuns(start, 1);
        if (runs.isEmpty() || runs.first().positions().isEmpty()) {
            return;
        }
        const QRawFont face = runs.first().rawFont();
        const QTextLine first = layout->lineForTextPosition(start);
        const QTextLine last = layout->lineForTextPosition(end - 1);
        if (!first.isValid() || !last.isValid()) {
            return;
        }
        TWordMeasure word;
        // What a reader reads: a word joiner draws nothing.
        word.text = QString(text).remove(kWordJoiner);
        word.baseline = origin.y() + runs.first().positions().first().y();
        QRectF rect;
        for (int n = first.lineNumber(); n <= last.lineNumber(); ++n) {
            const QTextLine line = layout->lineAt(n);
            const int from = std::max(start, line.textStart());
            const int to = std::min(end, line.textStart() + line.textLength());
            const double left = line.cursorToX(from);
            const double right = line.cursorToX(to);
            const double baseline =
                n == first.lineNumber() ? word.baseline - origin.y() : line.y() + line.ascent();
            rect |=
                QRectF(origin.x() + std::min(left, right), origin.y() + baseline - face.ascent(),
                       std::abs(right - left), face.ascent() + face.descent());
        }
        word.rect = rect;
        word.lines = last.lineNumber() - first.lineNumber() + 1;
        word.pixelSize = face.pixelSize();
        word.weight = format.fontWeight();
        word.italic = format.fontItalic();
        word.underline = format.fontUnderline();
        word.face = face.familyName();
        word.ink = word.weight >= fidelity::kBoldWeight ? BoldInk(face, format, text) : 0;
        word.color = format.hasProperty(QTextFormat::ForegroundBrush)
                         ? format.foreground().color()
                         : viewer_->palette().color(QPalette::Text);
        measures_.words.append(word);
    }

    // The picture the frame's lookup finds for a source; none where it finds
    // no file. A picture shown in its place is anything else: a mark.
    QImage PictureFile(const QString& source) const {
        const QString path = ImageFile(DataPath(TDataFile::DataFolder), collections_, source);
        return path.isEmpty() ? QImage() : QImage(path);
    }

    static bool SamePicture(const QImage& a, const QImage& b) {
        return !b.isNull() &&
               a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
    }

    void MeasureImage(QTextLayout* layout, const QPointF& origin, int position,
                      const QTextImageFormat& format) {
        const QTextLine line = layout->lineForTextPosition(position);
        if (!line.isValid()) {
            return;
        }
        const QImage shown =
            ImageOf(document_->resource(QTextDocument::ImageResource, QUrl(format.name())));
        const double width = line.cursorToX(position + 1) - line.cursorToX(position);
        double height = format.height();
        if (height <= 0) {
            height = shown.width() > 0 ? shown.height() * width / shown.width() : 0;
        }
        TBoxMeasure box;
        box.kind = TBoxMeasure::Kind::Image;
        box.source = format.name();
        box.rect = QRectF(origin.x() + line.cursorToX(position),
                          origin.y() + line.y() + line.ascent() - height, width, height);
        const bool found = !shown.isNull() && SamePicture(shown, PictureFile(format.name()));
        const bool mark = box.rect.width() >= kMarkSide && box.rect.height() >= kMarkSide &&
                          Visible(image_, box.rect.toAlignedRect(), measures_.page.background);
        box.picture = found  ? TBoxMeasure::Picture::Shown
                      : mark ? TBoxMeasure::Picture::Mark
                             : TBoxMeasure::Picture::Nothing;
        measures_.boxes.append(box);
    }

    void MeasureRuleAndItem(const QTextBlock& block) {
        const QRectF rect = layout_->blockBoundingRect(block);
        const QTextBlockFormat format = block.blockFormat();
        if (format.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth)) {
            // The view draws the rule across the middle of the block's width.
            const double width =
                format.lengthProperty(QTextFormat::BlockTrailingHorizontalRulerWidth)
                    .value(rect.width());
            TBoxMeasure rule;
            rule.kind = TBoxMeasure::Kind::Rule;
            rule.rect = QRectF(rect.center().x() - width / 2, rect.center().y(), width, 1);
            // The block may ask for a rule that the view then does not draw.
            if (Visible(image_, rect.toAlignedRect(), measures_.page.background)) {
                measures_.boxes.append(rule);
            }
        }
        if (QTextList* list = block.textList()) {
            TBoxMeasure item;
            item.kind = TBoxMeasure::Kind::Item;
            item.rect = rect;
            item.marker = list->format().style() != QTextListFormat::ListStyleUndefined;
            measures_.boxes.append(item);
        }
    }

    // Where a frame's border is drawn. Qt's frame rectangle holds the frame's
    // margins; a table's also starts at its first cell's contents, as Qt adds
    // that cell's place in the table to the table's own.
    QRectF DrawnBox(QTextFrame* frame) const {
        const QTextFrameFormat format = frame->frameFormat();
        QRectF rect = layout_->frameBoundingRect(frame).adjusted(
            0, 0, -format.leftMargin() - format.rightMargin(),
            -format.topMargin() - format.bottomMargin());
        if (auto* table = qobject_cast<QTextTable*>(frame)) {
            const QTextTableFormat tableFormat = table->format();
            const QTextTableCellFormat cell = table->cellAt(0, 0).format().toTableCellFormat();
            const auto padding = [&](QTextFormat::Property side) {
                return cell.hasProperty(side) ? cell.doubleProperty(side)
                                              : tableFormat.cellPadding();
            };
            const double inset = tableFormat.border() + tableFormat.cellSpacing();
            rect.translate(-inset - padding(QTextFormat::TableCellLeftPadding),
                           -inset - padding(QTextFormat::TableCellTopPadding));
        } else {
            rect.translate(format.leftMargin(), format.topMargin());
        }
        return rect;
    }

    void MeasureFrames(QTextFrame* parent, int depth) {
        for (QTextFrame* frame : parent->childFrames()) {
            const bool table = qobject_cast<QTextTable*>(frame) != nullptr;
            if (table || frame->frameFormat().border() > 0) {
                TBoxMeasure box;
                box.kind = table ? TBoxMeasure::Kind::Table : TBoxMeasure::Kind::Box;
                box.rect = DrawnBox(frame);
                box.depth = depth;
                measures_.boxes.append(box);
            }
            MeasureFrames(frame, depth + (table ? 1 : 0));
        }
    }

    THtmlViewer* viewer_;
    QTextDocument* document_;
    QAbstractTextDocumentLayout* layout_;
    const QImage& image_;
    QStringList collections_;
    TMeasures measures_;
};

}  // namespace

QColor MostCommonColour(const QImage& image) {
    QHash<QRgb, int> counts;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            ++counts[line[x] | 0xFF000000u];
        }
    }
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    }
    return most < 0 ? QColor() : QColor(best);
}

TRendering RenderInPreview(const QString& document, int width, const QStringList& collections) {
    TFrmHtml frame;
    frame.SetCollections(collections);
    frame.resize(width, kLeastWindowHeight);
    frame.setAttribute(Qt::WA_DontShowOnScreen);
    frame.show();
    frame.LoadDocument(document);
    frame.FlushReadAside();
    THtmlViewer* viewer = frame.html_Viewer;
    QAbstractTextDocumentLayout* layout = viewer->document()->documentLayout();
    // As tall as the page, so that no scroll bar takes width from it; the
    // page's height may change once the bar is gone.
    for (int pass = 0; pass < kSettlePasses; ++pass) {
        layout->frameBoundingRect(viewer->document()->rootFrame());
        QCoreApplication::processEvents();
        const QScrollBar* across = viewer->horizontalScrollBar();
        const int height =
            std::max(kLeastWindowHeight, qCeil(layout->documentSize().height()) +
                                             (across->isVisible() ? across->height() : 0));
        if (height == frame.height()) {
            break;
        }
        frame.resize(width, height);
        QCoreApplication::processEvents();
    }
    // The page's coordinates are the viewport's.
    QWidget* viewport = viewer->viewport();
    TRendering rendering;
    rendering.image =
        frame.grab(QRect(viewport->mapTo(&frame, QPoint()), viewport->size())).toImage();
    rendering.measures = TPreviewMeasurer(viewer, rendering.image, collections).Measure();
    return rendering;
}
