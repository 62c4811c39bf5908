/*
 * Provides a tool button that holds an optional colour and offers a drop-down palette, with
 * helpers that translate between identifiers, written names and values. One table of sixteen
 * colours feeds both. A palette colour or the custom chooser ends in SetSelectedColor, which
 * stores the colour, redraws the icon and then emits ColorChanged, while Default and a click on
 * the face are passed on through DefaultSelected and FaceClicked.
 */
#include "editor/ColorButton.h"

#include <array>

#include <QColorDialog>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

namespace {

struct NamedColor {
    const char* identifier;
    // The top byte is zero in the table, so a QRgb with alpha must be masked before it is
    // compared.
    QRgb rgb;
};

constexpr std::array<NamedColor, 16> kW3Colors{{
    {"clAqua", 0x00FFFF},
    {"clBlack", 0x000000},
    {"clBlue", 0x0000FF},
    {"clFuchsia", 0xFF00FF},
    {"clGray", 0x808080},
    {"clGreen", 0x008000},
    {"clLime", 0x00FF00},
    {"clMaroon", 0x800000},
    {"clNavy", 0x000080},
    {"clOlive", 0x808000},
    {"clPurple", 0x800080},
    {"clRed", 0xFF0000},
    {"clSilver", 0xC0C0C0},
    {"clTeal", 0x008080},
    {"clWhite", 0xFFFFFF},
    {"clYellow", 0xFFFF00},
}};

// The identifier without its "cl" prefix is the written name.
QString WrittenName(const char* identifier) {
    return QString::fromLatin1(identifier + 2);
}

QIcon Swatch(const QColor& color) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(0x60, 0x60, 0x60));
    painter.setBrush(color);
    // With the one-pixel pen this covers pixels 1 to 14, which leaves a transparent margin of one.
    painter.drawRect(1, 1, 13, 13);
    return QIcon(pixmap);
}

}  // namespace

const QStringList& W3ColorIdentifiers() {
    static const QStringList list = [] {
        QStringList l;
        for (const NamedColor& c : kW3Colors) {
            l.append(QString::fromLatin1(c.identifier));
        }
        return l;
    }();
    return list;
}

// An unknown identifier, or one in different case, gives an invalid QColor.
QColor W3Color(const QString& identifier) {
    for (const NamedColor& c : kW3Colors) {
        if (identifier == QLatin1String(c.identifier)) {
            return QColor::fromRgb(c.rgb);
        }
    }
    return QColor();
}

QString ColorValueText(const QColor& color) {
    // Drops the alpha byte: 0xFFFF0000 becomes 0xFF0000, which the table knows as Red.
    const QRgb rgb = color.rgb() & 0xFFFFFF;
    for (const NamedColor& c : kW3Colors) {
        if (c.rgb == rgb) {
            return WrittenName(c.identifier);
        }
    }
    // Pads to six digits, so 0x00102A gives #00102A.
    return QStringLiteral("#%1").arg(rgb, 6, 16, QLatin1Char('0')).toUpper();
}

TColorButton::TColorButton(QWidget* parent) : QToolButton(parent) {
    setPopupMode(QToolButton::MenuButtonPopup);
    setAutoRaise(true);
    setToolTip(QStringLiteral("Color"));
    // A cancelled dialog returns an invalid colour, which becomes no choice here.
    chooser_ = [](const QColor& initial, QWidget* owner) -> std::optional<QColor> {
        const QColor chosen = QColorDialog::getColor(initial, owner);
        return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
    };

    auto* palette = new QMenu(this);
    for (const NamedColor& c : kW3Colors) {
        const QColor color = QColor::fromRgb(c.rgb);
        QAction* item = palette->addAction(Swatch(color), WrittenName(c.identifier));
        // PaletteAction finds the entry by this name.
        item->setObjectName(QString::fromLatin1(c.identifier));
        connect(item, &QAction::triggered, this, [this, color] { SetSelectedColor(color); });
    }
    palette->addSeparator();
    defaultItem_ = palette->addAction(QStringLiteral("Default"));
    connect(defaultItem_, &QAction::triggered, this, &TColorButton::DefaultSelected);
    customItem_ = palette->addAction(QStringLiteral("Custom ..."));
    connect(customItem_, &QAction::triggered, this, &TColorButton::ChooseCustom);
    setMenu(palette);

    connect(this, &QToolButton::clicked, this, &TColorButton::FaceClicked);
    UpdateFace();
}

QAction* TColorButton::PaletteAction(const QString& identifier) const {
    return menu()->findChild<QAction*>(identifier);
}

void TColorButton::SetSelectedColor(std::optional<QColor> color) {
    if (color) {
        // QColor equality also compares the colour model, so an HSV red would differ from an RGB
        // one; this brings both to opaque RGB.
        color = QColor::fromRgb(color->rgb());
    }
    if (color == selected_) {
        return;
    }
    selected_ = color;
    UpdateFace();
    // Comes last, so that listeners find the new colour and icon in place.
    emit ColorChanged();
}

void TColorButton::ChooseCustom() {
    // The chooser starts at black when nothing is selected; no choice leaves the selection as it
    // was.
    if (const std::optional<QColor> chosen = chooser_(selected_.value_or(Qt::black), window())) {
        SetSelectedColor(chosen);
    }
}

void TColorButton::UpdateFace() {
    if (selected_) {
        setIcon(Swatch(*selected_));
    } else {
        setIcon(QIcon::fromTheme(QStringLiteral("format-text-color")));
    }
}
