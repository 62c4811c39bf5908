#pragma once

#include <memory>

#include <QDialog>

class QKeyEvent;
class QLabel;

namespace Ui {
class TFmBase_Modal;
}

// The base of the program's small modal windows: a fixed-size, slightly
// translucent tool window (302 by 152), centred on the screen, with a logo
// strip across its top (pnl_Logo: img_Logo, lbl_Logo) and the client area
// pnl_Client below it, where derived windows put their controls. Enter closes
// it with OK and Escape with Cancel, whichever control has the focus; the
// window frees itself when it closes. Its caption is the application's title.
class TFmBase_Modal : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 302;
    static constexpr int kClientHeight = 152;
    static constexpr int kLogoStripHeight = 60;

    explicit TFmBase_Modal(QWidget* parent = nullptr);
    ~TFmBase_Modal() override;

    QLabel* LogoImage() const;
    QLabel* LogoLabel() const;

protected:
    QWidget* ClientPanel() const;

    // Sees every key press before the focused control: Enter gives OK,
    // Escape gives Cancel. The key then goes on to the control.
    void FormKeyDown(QKeyEvent* event);

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<Ui::TFmBase_Modal> base_;
};
