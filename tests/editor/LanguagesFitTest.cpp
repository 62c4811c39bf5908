#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStyleOptionComboBox>

#include "app/Fm_About.h"
#include "app/Translator.h"
#include "editor/MenuBar.h"
#include "protect/Dlg_Links.h"
#include "protect/Dlg_eMail.h"
#include "tests/editor/MainWindowFixture.h"

namespace {

// Every text of the window and its dialogs fits its widget at the default
// size, in every shipped language: no caption cut, no list item cut short.
class LanguagesFit : public MainWindowFixture {
protected:
    static constexpr int kLanguages[] = {TTranslator::kBuiltInLangId, 1031, 1049};

    // The texts within top that do not fit: "name: text" each.
    static QStringList CutTexts(const QWidget* top) {
        QStringList cut;
        for (const QLabel* label : top->findChildren<QLabel*>()) {
            // A label that wraps, or one that cuts its text with an ellipsis
            // on purpose, has room for any text.
            if (!label->isVisible() || label->wordWrap() || label->text().isEmpty() ||
                label->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored) {
                continue;
            }
            if (label->width() < label->minimumSizeHint().width()) {
                cut.append(label->objectName() + QStringLiteral(": ") + label->text());
            }
        }
        for (const QAbstractButton* button : top->findChildren<QAbstractButton*>()) {
            if (!button->isVisible() || button->text().isEmpty() ||
                !(qobject_cast<const QPushButton*>(button) ||
                  qobject_cast<const QCheckBox*>(button))) {
                continue;
            }
            // The text stands beside a check box's box, and beside a button's icon.
            const bool besideSomething =
                qobject_cast<const QCheckBox*>(button) != nullptr || !button->icon().isNull();
            const int room =
                button->contentsRect().width() - (besideSomething ? button->iconSize().width() : 0);
            const QString text = QString(button->text()).remove(u'&');
            if (button->fontMetrics().horizontalAdvance(text) > room) {
                cut.append(button->objectName() + QStringLiteral(": ") + button->text());
            }
        }
        for (const QComboBox* list : top->findChildren<QComboBox*>()) {
            if (!list->isVisible()) {
                continue;
            }
            QStyleOptionComboBox option;
            option.initFrom(list);
            option.editable = list->isEditable();
            const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                              QStyle::SC_ComboBoxEditField, list);
            for (int i = 0; i < list->count(); ++i) {
                if (list->fontMetrics().horizontalAdvance(list->itemText(i)) > field.width()) {
                    cut.append(list->objectName() + QStringLiteral(": ") + list->itemText(i));
                }
            }
        }
        return cut;
    }
};

}  // namespace

TEST_F(LanguagesFit, TheMainWindowAndItsPanelsFitTheirTexts) {
    Item("vis_Smiles")->trigger();
    for (int langId : kLanguages) {
        dm_->Translator().SwitchTo(langId);
        SCOPED_TRACE(langId);
        QCoreApplication::processEvents();
        // The menu bar keeps to one line at the window's first size.
        EXPECT_EQ(fm_->findChild<TMenuBar*>(QStringLiteral("tbar_Menu"))->LineCount(), 1);
        for (const char* builder : {"mnu_List", "mnu_Table"}) {
            Item(builder)->trigger();
            QCoreApplication::processEvents();
            EXPECT_EQ(CutTexts(fm_.get()), QStringList()) << builder;
        }
    }
}

TEST_F(LanguagesFit, TheDialogsFitTheirTexts) {
    // The About box shows the build time of the executable.
    folder_.Write(QStringLiteral("quillora"), FakePeExecutable(QDateTime::currentDateTimeUtc()));
    for (int langId : kLanguages) {
        dm_->Translator().SwitchTo(langId);
        SCOPED_TRACE(langId);
        TDlgLinks links(dm_->PropStorMan(), fm_.get(),
                        dm_->Translator().Lookup(TDlgLinks::Texts()));
        TDlgEMail mail(dm_->PropStorMan(), fm_.get(), dm_->Translator().Lookup(TDlgEMail::Texts()));
        TFmAbout about(dm_->Addresses(), nullptr, dm_->Translator().Lookup(TFmAbout::Texts()));
        for (QWidget* dialog : std::initializer_list<QWidget*>{&links, &mail, &about}) {
            dialog->show();
            QCoreApplication::processEvents();
            EXPECT_EQ(CutTexts(dialog), QStringList()) << dialog->objectName().toStdString();
            dialog->hide();
        }
    }
}
