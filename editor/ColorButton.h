#pragma once

#include <functional>
#include <optional>

#include <QColor>
#include <QStringList>
#include <QToolButton>

// The sixteen colour identifiers of str_w3Colors, in list order ("clAqua" ...
// "clYellow"); each stands for one exact colour, the HTML 4 keyword of the
// same name.
const QStringList& W3ColorIdentifiers();
// The exact colour of an identifier of W3ColorIdentifiers().
QColor W3Color(const QString& identifier);

// What the colour command writes for a colour: the HTML 4 keyword for the
// sixteen exact colours ("Red"), else "#RRGGBB" in upper case.
QString ColorValueText(const QColor& color);

// The colour picker of the menu bar: the face applies the current colour
// again, the arrow opens the palette of the sixteen named colours, "Default"
// and "Custom ...". The selected colour starts as none.
class TColorButton : public QToolButton {
    Q_OBJECT
public:
    explicit TColorButton(QWidget* parent = nullptr);

    std::optional<QColor> SelectedColor() const { return selected_; }
    // Raises ColorChanged only when the colour really changes.
    void SetSelectedColor(std::optional<QColor> color);

    // Where "Custom ..." asks for a colour; answers none when cancelled.
    using ColorChooser = std::function<std::optional<QColor>(const QColor& initial, QWidget*)>;
    void SetColorChooser(ColorChooser chooser) { chooser_ = std::move(chooser); }

    QAction* DefaultAction() const { return defaultItem_; }
    QAction* CustomAction() const { return customItem_; }
    // The palette entry for an identifier of W3ColorIdentifiers().
    QAction* PaletteAction(const QString& identifier) const;

signals:
    void FaceClicked();
    void ColorChanged();
    void DefaultSelected();

private:
    void UpdateFace();
    void ChooseCustom();

    std::optional<QColor> selected_;
    ColorChooser chooser_;
    QAction* defaultItem_ = nullptr;
    QAction* customItem_ = nullptr;
};
