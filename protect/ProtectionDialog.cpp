/*
 * Carries the states of two check boxes from the settings to the screen and back. A derived
 * constructor must call SetUpCheckBoxes before the dialog is shown or closed, since the pointers
 * are used without a null test. showEvent loads the states and marks them unsaved; done writes
 * them, and the destructor does so if they are still unsaved.
 */
#include "protect/ProtectionDialog.h"

#include <QCheckBox>

#include "app/AppError.h"
#include "app/DialogSupport.h"
#include "app/PropStorMan.h"

namespace {

// Takes effect only where the desktop composes windows.
constexpr double kOpacity = 180 / 255.0;

}  // namespace

// The store is kept by reference and may be written to in the destructor, so it must outlive the
// dialog.
TProtectionDialog::TProtectionDialog(const TPropStorMan& store, const QString& section,
                                     QWidget* parent)
    : QDialog(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      store_(store),
      section_(section) {
    setWindowOpacity(kOpacity);
}

TProtectionDialog::~TProtectionDialog() {
    // The boxes still exist here, although the derived part is gone: QWidget's destructor, which
    // runs later, deletes child widgets.
    if (stateUnsaved_) {
        Guarded([this] { SaveState(); });
    }
}

void TProtectionDialog::SetUpCheckBoxes(QCheckBox* protect, QCheckBox* dependent,
                                        QWidget* firstFocus) {
    protect_ = protect;
    dependent_ = dependent;
    firstFocus_ = firstFocus;
    connect(protect_, &QCheckBox::toggled, this, [this] { CheckBoxGroupping(); });
}

void TProtectionDialog::CheckBoxGroupping() {
    dependent_->setEnabled(protect_->isChecked());
}

void TProtectionDialog::showEvent(QShowEvent* event) {
    RestoreState();
    // Called outright because toggled fires only on a change; a restore that changes nothing would
    // leave the dependent box as it was.
    CheckBoxGroupping();
    CenterOnScreen(this);
    firstFocus_->setFocus();
    QDialog::showEvent(event);
}

void TProtectionDialog::done(int result) {
    // A failed write is reported; the dialog closes all the same.
    Guarded([this] { SaveState(); });
    QDialog::done(result);
}

QString TProtectionDialog::CheckedKey(const QCheckBox* box) {
    return box->objectName() + QStringLiteral(".Checked");
}

void TProtectionDialog::RestoreState() {
    const TIniFile ini = store_.Load();
    for (QCheckBox* box : {protect_, dependent_}) {
        const QString key = CheckedKey(box);
        // A box without a stored value keeps its present state.
        if (ini.Contains(section_, key)) {
            box->setChecked(TPropStorMan::ToBool(ini.Value(section_, key), box->isChecked()));
        }
    }
    stateUnsaved_ = true;
}

void TProtectionDialog::SaveState() {
    TNameValueList values;
    for (const QCheckBox* box : {protect_, dependent_}) {
        values.Append(CheckedKey(box), TPropStorMan::FromBool(box->isChecked()));
    }
    // Cleared before the write, so that the destructor does not repeat one that threw.
    stateUnsaved_ = false;
    store_.WriteSection(section_, values);
}
