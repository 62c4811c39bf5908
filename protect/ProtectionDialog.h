#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class TPropStorMan;

// What the links and e-mail dialogs share: a resizable, translucent tool
// window centred on the screen, whose two check boxes keep their states in a
// section of the settings file. The states are restored each time the dialog
// is shown and saved each time it closes, whichever way; the dependent box is
// enabled exactly while the protect box is checked.
class TProtectionDialog : public QDialog {
    Q_OBJECT
protected:
    TProtectionDialog(const TPropStorMan& store, const QString& section, QWidget* parent);
    // Saves the states if the dialog is destroyed while they are unsaved.
    ~TProtectionDialog() override;

    // Called once the form is set up: the two stored boxes and the control
    // that gets the focus when the dialog opens.
    void SetUpCheckBoxes(QCheckBox* protect, QCheckBox* dependent, QWidget* firstFocus);

    // Runs whenever the protect box changes state, by a click or a restore.
    void CheckBoxGroupping();

    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void RestoreState();
    void SaveState();
    static QString CheckedKey(const QCheckBox* box);

    const TPropStorMan& store_;
    QString section_;
    QCheckBox* protect_ = nullptr;
    QCheckBox* dependent_ = nullptr;
    QWidget* firstFocus_ = nullptr;
    bool stateUnsaved_ = false;
};
