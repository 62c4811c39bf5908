#pragma once

#include <memory>

#include <QString>
#include <QWidget>

class QLabel;

namespace Ui {
class TFmSplash;
}

// The splash window: a borderless, slightly translucent grey window with the
// banner across the top and, below it on a panel that follows the current
// theme, the application's title and the maker's name in the script face
// beside the maker's mark. Client area 260 x 130 inside a 2-pixel grey frame.
class TFmSplash : public QWidget {
    Q_OBJECT
public:
    // caption goes into lbl_Application; an empty one leaves the
    // application's title there.
    explicit TFmSplash(const QString& caption, QWidget* parent = nullptr);
    ~TFmSplash() override;

    // Shows the window centred on the primary screen and paints it before
    // returning, without waiting for an event loop.
    void ShowAndPaint();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<Ui::TFmSplash> ui_;
};
