/*
 * Tests the find and replace bar and the zoom of the editor and the preview in a running main
 * window, through keys, buttons and wheel events. Both fixtures build on MainWindowFixture and use
 * its window, its data object and its error recorder. A find test usually calls Open to fill the
 * editor and show the bar, then Search to type a pattern, then F3 or a button, and reads the
 * result from the editor's selection and the count text. The zoom tests compare the stored levels
 * with the real font size and scroll range, also across a restart. The match colours are checked
 * without a window, by arithmetic on the palettes.
 */
#include <cmath>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QWheelEvent>

#include "app/IniFile.h"
#include "app/Themes.h"
#include "editor/ActionTable.h"
#include "editor/Frm_Find.h"
#include "markup/Frm_Html.h"
#include "tests/editor/MainWindowFixture.h"

namespace {

// The bar shows its current match as the editor's selection, so the helpers read the match from
// the text cursor and reach the bar's widgets by object name.
class FindBar : public MainWindowFixture {
protected:
    TFrmFind* Bar() const { return fm_->FindBar(); }
    template <typename T>
    T* Part(const char* name) const {
        T* found = Bar()->findChild<T*>(QLatin1String(name));
        // An ASSERT cannot be used in a function that returns a value, so a wrong name or type is
        // reported here and null is still returned.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QLineEdit* FindField() const { return Part<QLineEdit>("edt_Find"); }
    QLineEdit* ReplaceField() const { return Part<QLineEdit>("edt_Replace"); }
    QString CountText() const { return Bar()->CountText(); }
    QString Selected() const { return Memo()->textCursor().selectedText(); }
    // Counted in document positions, where a line break takes one place although the text has
    // "\r\n".
    int SelectedAt() const { return Memo()->textCursor().selectionStart(); }

    // The message as typed, the caret at its start, and the bar opened by its key.
    void Open(const QString& text, Qt::Key key = Qt::Key_F) {
        Memo()->SetText(text);
        Memo()->setFocus();
        QTest::keyClick(Memo(), key, Qt::ControlModifier);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(Bar()->isVisible());
    }
    void Search(const QString& pattern) {
        // The old pattern has to go first, or the new letters would join it. Typing key by key
        // makes the bar search as it does for a user.
        FindField()->clear();
        QTest::keyClicks(FindField(), pattern);
    }
    void F3(Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Sent to whatever has the focus, so the same helper works from the find field and from
        // the editor.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3, modifiers);
    }
};

}  // namespace

TEST_F(FindBar, CtrlFOpensWithTheSelectionAndEscapeClosesBackToTheEditor) {
    EXPECT_TRUE(Bar()->isHidden());
    Memo()->SetText(QStringLiteral("one two one"));
    Memo()->SetSelStart(4);
    Memo()->SetSelLength(3);
    QTest::keyClick(Memo(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(Bar()->isVisible());
    EXPECT_FALSE(Bar()->ReplaceShown());
    EXPECT_EQ(FindField()->text(), QStringLiteral("two"));
    // The text taken over is also selected, so typing a new pattern replaces it.
    EXPECT_EQ(FindField()->selectedText(), QStringLiteral("two"));
    EXPECT_EQ(QApplication::focusWidget(), FindField());
    // The selected "two" itself counts as the current match.
    EXPECT_EQ(CountText(), QStringLiteral("1 of 1"));

    QTest::keyClick(FindField(), Qt::Key_Escape);
    EXPECT_TRUE(Bar()->isHidden());
    EXPECT_EQ(QApplication::focusWidget(), Memo());
    // Neither Ctrl+F nor Escape may leave a character in the message.
    EXPECT_EQ(Memo()->toPlainText(), QStringLiteral("one two one"));

    // Ctrl+H shows the replace row; Escape in the editor closes the bar too.
    QTest::keyClick(Memo(), Qt::Key_H, Qt::ControlModifier);
    ASSERT_TRUE(Bar()->isVisible());
    EXPECT_TRUE(Bar()->ReplaceShown());
    EXPECT_TRUE(ReplaceField()->isVisible());
    Memo()->setFocus();
    QTest::keyClick(Memo(), Qt::Key_Escape);
    EXPECT_TRUE(Bar()->isHidden());
    EXPECT_EQ(QApplication::focusWidget(), Memo());
}

TEST_F(FindBar, TheBarsTextsFollowTheInterfaceLanguage) {
    Open(QStringLiteral("eins zwei eins"), Qt::Key_H);
    Search(QStringLiteral("eins"));
    auto* languages = Find<QMenu>("mnu_View_Languages");
    // Stands in for opening the menu, so that whatever happens just before it is shown is done
    // before its entries are read.
    emit languages->aboutToShow();
    languages->actions().at(1)->trigger();  // Deutsch
    EXPECT_EQ(Part<QCheckBox>("chk_MatchCase")->text(), QStringLiteral("Groß-/Kleinschreibung"));
    EXPECT_EQ(Part<QPushButton>("btn_ReplaceAll")->text(), QStringLiteral("Alle ersetzen"));
    // The count is rewritten in the new language without a new search.
    EXPECT_EQ(CountText(), QStringLiteral("1 von 2"));
    EXPECT_EQ(dm_->Action(TActionId::EditFind)->text(), QStringLiteral("&Suchen..."));
    EXPECT_EQ(dm_->Action(TActionId::ViewZoomReset)->text(), QStringLiteral("&Originalgröße"));
    EXPECT_TRUE(recorder_.Errors().isEmpty()) << recorder_.Errors().join(u'\n').toStdString();
}

TEST_F(FindBar, CountsAndVisitsMatchesWithTheCaseAndWholeWordOptions) {
    Open(QStringLiteral("Cat cat cats\r\nCAT cat"));
    Search(QStringLiteral("cat"));
    // Typing finds as it goes, from the caret.
    EXPECT_EQ(Bar()->MatchCount(), 5);
    EXPECT_EQ(SelectedAt(), 0);
    EXPECT_EQ(CountText(), QStringLiteral("1 of 5"));
    F3();
    EXPECT_EQ(SelectedAt(), 4);
    EXPECT_EQ(CountText(), QStringLiteral("2 of 5"));
    EXPECT_EQ(Part<QLabel>("lbl_FindCount")->text(), CountText());  // the count is never cut
    QTest::keyClick(FindField(), Qt::Key_Return);                   // Enter in the field is F3 too
    EXPECT_EQ(SelectedAt(), 8);
    F3();
    EXPECT_EQ(Selected(), QStringLiteral("CAT"));
    // Back from "CAT" at 13 to the match inside "cats" at 8.
    F3(Qt::ShiftModifier);
    EXPECT_EQ(SelectedAt(), 8);

    Part<QCheckBox>("chk_MatchCase")->setChecked(true);
    // Matching case drops "Cat" and "CAT", which leaves 4, 8 and 17.
    EXPECT_EQ(Bar()->MatchCount(), 3);
    Part<QCheckBox>("chk_WholeWords")->setChecked(true);
    // Whole words also drops the match inside "cats", which leaves 4 and 17.
    EXPECT_EQ(Bar()->MatchCount(), 2);
    Part<QCheckBox>("chk_MatchCase")->setChecked(false);
    // With case ignored again, the whole words are those at 0, 4, 13 and 17.
    EXPECT_EQ(Bar()->MatchCount(), 4);
    // A search from the caret includes a match that starts right there, so the first F3 finds
    // "Cat" at 0.
    Memo()->SetSelStart(0);
    for (const QString& expected : {QStringLiteral("Cat"), QStringLiteral("cat"),
                                    QStringLiteral("CAT"), QStringLiteral("cat")}) {
        F3();
        EXPECT_EQ(Selected(), expected);
    }
    EXPECT_EQ(CountText(), QStringLiteral("4 of 4"));

    Search(QStringLiteral("dog"));
    EXPECT_EQ(CountText(), QStringLiteral("No matches"));
    EXPECT_FALSE(Bar()->FindNext());
}

TEST_F(FindBar, WrapsAroundOnlyWhenAsked) {
    Open(QStringLiteral("x a x b x"));
    Search(QStringLiteral("x"));
    // The matches are at 0, 4 and 8, and 9 is the end of the text, so nothing lies ahead of the
    // caret.
    Memo()->SetSelStart(9);
    F3();
    EXPECT_EQ(SelectedAt(), 0);  // from the end back to the first
    F3(Qt::ShiftModifier);
    EXPECT_EQ(SelectedAt(), 8);  // and from the first back to the last

    Part<QCheckBox>("chk_WrapAround")->setChecked(false);
    EXPECT_FALSE(Bar()->FindNext());
    // A search that fails leaves the selection on the last match.
    EXPECT_EQ(SelectedAt(), 8);
    EXPECT_EQ(CountText(), QStringLiteral("No more matches"));
    // From the start there is nothing to find backwards, while the match at 0 is still ahead.
    Memo()->SetSelStart(0);
    EXPECT_FALSE(Bar()->FindPrevious());
    EXPECT_TRUE(Bar()->FindNext());
    EXPECT_EQ(SelectedAt(), 0);
}

TEST_F(FindBar, ReplaceAllIsOneUndoStepAndOneNotification) {
    const QString original = QStringLiteral("a cat, a Cat\r\na cats, a dog");
    Open(original, Qt::Key_H);
    Search(QStringLiteral("cat"));
    // Replacing must not search its own output again, or "cat" inside "cat bird" would be found
    // without end.
    QTest::keyClicks(ReplaceField(), QStringLiteral("cat bird"));  // holds what it replaces
    Part<QCheckBox>("chk_WholeWords")->setChecked(true);
    // Created after the text and the pattern are in place, so it counts only what the replacing
    // sends.
    QSignalSpy changed(Memo(), &TMessageBuffer::Changed);

    Part<QPushButton>("btn_ReplaceAll")->click();
    const QString replaced = QStringLiteral("a cat bird, a cat bird\r\na cats, a dog");
    EXPECT_EQ(Memo()->Text(), replaced);
    EXPECT_EQ(changed.count(), 1);
    // "cat" and "Cat" are replaced, as case is ignored; "cats" stays because of the whole-words
    // option.
    EXPECT_EQ(CountText(), QStringLiteral("Replaced: 2"));
    EXPECT_EQ(AutoSaved(), Utf16File(replaced));
    EXPECT_TRUE(fm_->PreviewDocument().contains(QStringLiteral("a cat bird, a cat bird")));

    Memo()->setFocus();  // the edit commands work on the field with the focus
    dm_->Action(TActionId::EditUndo)->trigger();
    // A single undo takes back both replacements.
    EXPECT_EQ(Memo()->Text(), original);
    dm_->Action(TActionId::EditRedo)->trigger();
    EXPECT_EQ(Memo()->Text(), replaced);

    // Nothing to replace: no step and no notification.
    changed.clear();
    Search(QStringLiteral("dog"));
    // Here a match exists, but replacing it with itself changes nothing; "horse" below is the case
    // with no match at all.
    ReplaceField()->setText(QStringLiteral("dog"));
    Part<QPushButton>("btn_ReplaceAll")->click();
    Search(QStringLiteral("horse"));
    Part<QPushButton>("btn_ReplaceAll")->click();
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(Memo()->Text(), replaced);
}

TEST_F(FindBar, ReplaceChangesTheSelectedMatchOnlyAndGoesToTheNext) {
    Open(QStringLiteral("one two one two"), Qt::Key_H);
    Search(QStringLiteral("two"));
    ReplaceField()->setText(QStringLiteral("2"));
    EXPECT_EQ(SelectedAt(), 4);
    QSignalSpy changed(Memo(), &TMessageBuffer::Changed);
    Part<QPushButton>("btn_Replace")->click();
    EXPECT_EQ(Memo()->Text(), QStringLiteral("one 2 one two"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(Selected(), QStringLiteral("two"));
    // The second "two" began at 12; putting "2" for the first one shortened the text by two, so it
    // is now at 10.
    EXPECT_EQ(SelectedAt(), 10);

    // A selection that is not a match is left alone; Replace finds one first.
    Memo()->SetSelStart(0);
    Memo()->SetSelLength(3);
    Part<QPushButton>("btn_Replace")->click();
    // The selected "one" is kept, and the click only moves the selection to the next match.
    EXPECT_EQ(Memo()->Text(), QStringLiteral("one 2 one two"));
    EXPECT_EQ(SelectedAt(), 10);
    // Enter in the replace field does the same as the Replace button.
    QTest::keyClick(ReplaceField(), Qt::Key_Return);
    EXPECT_EQ(Memo()->Text(), QStringLiteral("one 2 one 2"));
}

TEST_F(FindBar, HighlightsTheMatchesOnlyWhileOpenAndRecountsAfterTyping) {
    Open(QStringLiteral("ab ab ab"));
    Search(QStringLiteral("ab"));
    // Extra selections are only painted over the text; they change neither the document nor its
    // undo steps.
    const QList<QTextEdit::ExtraSelection> shown = Memo()->extraSelections();
    ASSERT_EQ(shown.size(), 3);
    // The matches start at 0, 3 and 6, so the middle one is at 3.
    EXPECT_EQ(shown.at(1).cursor.selectionStart(), 3);
    EXPECT_EQ(shown.at(1).cursor.selectedText(), QStringLiteral("ab"));
    // In the theme's colour, which follows a change of theme.
    dm_->Switcher().SetTheme(QStringLiteral("Nexos3"));
    EXPECT_EQ(Memo()->extraSelections().at(0).format.background().color(),
              QColor(0x6a, 0x54, 0x17));
    dm_->Switcher().SetTheme(QStringLiteral("Default"));
    EXPECT_EQ(Memo()->extraSelections().at(0).format.background().color(),
              MatchBackground(Memo()->palette()));

    // Typing in the editor counts again once it pauses.
    Memo()->setFocus();
    QTest::keyClick(Memo(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(Memo(), QStringLiteral(" ab"));
    // The recount comes after a delay, so the test has to wait for it. The caret stands behind the
    // last match with nothing selected, so the text gives a total and no position.
    EXPECT_EVENTUALLY(CountText() == QStringLiteral("Matches: 4"));
    EXPECT_EQ(Memo()->extraSelections().size(), 4);

    QTest::keyClick(Memo(), Qt::Key_Escape);
    EXPECT_TRUE(Memo()->extraSelections().isEmpty());
}

namespace {

// Adds up the differences of red, green and blue, each from 0 to 1: equal colours give 0, black
// and white give 3.
double Apart(const QColor& a, const QColor& b) {
    return std::abs(a.redF() - b.redF()) + std::abs(a.greenF() - b.greenF()) +
           std::abs(a.blueF() - b.blueF());
}

// The WCAG contrast ratio, the same whichever colour comes first. It runs from 1 for equal colours
// to 21 for black and white: (1 + 0.05) / (0 + 0.05).
double Contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        // Turns an sRGB channel into linear light, since the weights below apply to linear values.
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

// The themes' own colour for matches stands apart from the selection and the
// page (its contrast with the text is checked with the themes' other pairs).
TEST(FindBarColours, EveryThemeMarksMatchesApartFromTheSelectionAndThePage) {
    // Leaves out the first name; the case without a theme is checked further down with plain
    // palettes.
    for (const QString& name : ThemeNames().mid(1)) {
        const std::optional<TThemeData> theme = LoadThemeData(name);
        ASSERT_TRUE(theme);
        const QColor match = theme->colors.value(QStringLiteral("FindMatch"));
        // Looking up a missing key gives an invalid colour, so a theme without "FindMatch" stops
        // here and is named.
        ASSERT_TRUE(match.isValid()) << name.toStdString();
        EXPECT_GT(Apart(match, theme->palette.color(QPalette::Highlight)), 0.4)
            << name.toStdString();
        EXPECT_GT(Apart(match, theme->palette.color(QPalette::Base)), 0.3) << name.toStdString();
    }
    // Without a theme the colour comes from the desktop's palette, light or dark.
    const struct {
        QColor base, text, highlight;
    } desktops[] = {
        {Qt::white, Qt::black, QColor(0x30, 0x8c, 0xc6)},
        {QColor(0x23, 0x26, 0x29), QColor(0xef, 0xf0, 0xf1), QColor(0x3d, 0xae, 0xe9)},
    };
    for (const auto& desktop : desktops) {
        QPalette palette;
        palette.setColor(QPalette::Base, desktop.base);
        palette.setColor(QPalette::Text, desktop.text);
        palette.setColor(QPalette::Highlight, desktop.highlight);
        const QColor match = MatchBackground(palette);
        // The text is drawn on top of the match colour, so 4.5, the WCAG minimum for normal text,
        // has to hold on the light and the dark desktop alike.
        EXPECT_GE(Contrast(match, desktop.text), 4.5) << desktop.base.name().toStdString();
        EXPECT_GT(Apart(match, desktop.base), 0.3) << desktop.base.name().toStdString();
    }
}

namespace {

class Zoom : public MainWindowFixture {
protected:
    Zoom() : MainWindowFixture(true) {}

    // Ends the window and then the data object before starting both again, so what the new window
    // shows can only come from saved settings. Widgets fetched before the call are gone afterwards
    // and must be fetched again.
    void Restart() {
        fm_.reset();
        dm_.reset();
        Start();
    }
    QWidget* Preview() const { return fm_->FrmPreview()->html_Viewer; }
    // The editor font's size in the unit it is given in.
    double EditorSize() const {
        // Qt gives a pixel size of -1 for a font set in points, so the point size is used then.
        // Values are comparable only while the unit stays the same.
        const QFont font = Memo()->font();
        return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
    }

    static void Key(QWidget* target, Qt::Key key) {
        QTest::keyClick(target, key, Qt::ControlModifier);
    }
    static void Wheel(QWidget* scrollArea, int angle, Qt::KeyboardModifiers modifiers) {
        // A scroll area takes wheel events through its viewport, which Qt gives this object name.
        QWidget* viewport =
            scrollArea->findChild<QWidget*>(QStringLiteral("qt_scrollarea_viewport"));
        ASSERT_NE(viewport, nullptr);
        const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
        // The angle is in eighths of a degree, 120 for one notch of a usual wheel; positive turns
        // away from the user.
        QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        // Delivered before the call returns, so the zoom can be read at once; sendEvent does not
        // take ownership of the event.
        QApplication::sendEvent(viewport, &event);
    }
};

}  // namespace

TEST_F(Zoom, KeysZoomTheEditorOrThePreviewWhicheverHasTheFocus) {
    const double normal = EditorSize();
    ASSERT_GT(normal, 0);
    // Ctrl with the equals key zooms in just as Ctrl with plus does.
    Key(Memo(), Qt::Key_Equal);
    EXPECT_EQ(fm_->EditorZoom(), 110);
    Key(Memo(), Qt::Key_Plus);
    EXPECT_EQ(fm_->EditorZoom(), 125);
    // Half a unit of tolerance leaves room for rounding the scaled font size.
    EXPECT_NEAR(EditorSize(), normal * 1.25, 0.5);
    Key(Memo(), Qt::Key_Minus);
    EXPECT_EQ(fm_->EditorZoom(), 110);
    EXPECT_EQ(fm_->PreviewZoom(), 100);

    Preview()->setFocus();
    Key(Preview(), Qt::Key_Minus);
    Key(Preview(), Qt::Key_Minus);
    // Two steps down from 100, by way of 90; the editor's level below stays as it was.
    EXPECT_EQ(fm_->PreviewZoom(), 80);
    EXPECT_EQ(fm_->FrmPreview()->Zoom(), 80);
    EXPECT_EQ(fm_->EditorZoom(), 110);
    Key(Preview(), Qt::Key_0);
    EXPECT_EQ(fm_->PreviewZoom(), 100);

    Memo()->setFocus();
    Key(Memo(), Qt::Key_0);
    EXPECT_EQ(fm_->EditorZoom(), 100);
    // Back at exactly the first size, so no rounding has piled up from the steps between.
    EXPECT_DOUBLE_EQ(EditorSize(), normal);
    EXPECT_TRUE(recorder_.Errors().isEmpty());
}

TEST_F(Zoom, CtrlWheelZoomsWhatIsUnderThePointerAndThePlainWheelScrolls) {
    // Long enough that the editor surely has something to scroll.
    Memo()->SetText(QString(QStringLiteral("line\r\n")).repeated(300));
    Wheel(Memo(), 120, Qt::ControlModifier);
    EXPECT_EQ(fm_->EditorZoom(), 110);
    // Two notches at once are two steps: 110 to 100 to 90.
    Wheel(Memo(), -240, Qt::ControlModifier);
    EXPECT_EQ(fm_->EditorZoom(), 90);
    // A touchpad's small steps add up to one.
    Wheel(Memo(), 60, Qt::ControlModifier);
    EXPECT_EQ(fm_->EditorZoom(), 90);
    Wheel(Memo(), 60, Qt::ControlModifier);
    EXPECT_EQ(fm_->EditorZoom(), 100);
    // Zooming with the wheel must not scroll the text as well.
    EXPECT_EQ(Memo()->verticalScrollBar()->value(), 0);
    Wheel(Memo(), -120, Qt::NoModifier);
    EXPECT_GT(Memo()->verticalScrollBar()->value(), 0);
    EXPECT_EQ(fm_->EditorZoom(), 100);

    // Two steps from 100, by way of 110, go to the preview although nothing moved the focus there.
    Wheel(Preview(), 240, Qt::ControlModifier);
    EXPECT_EQ(fm_->PreviewZoom(), 125);
    EXPECT_EQ(fm_->EditorZoom(), 100);
}

TEST_F(Zoom, ThePreviewZoomScalesThePageAndKeepsTheScrollShare) {
    QString text;
    for (int i = 0; i < 200; ++i) {
        text += QStringLiteral("Line %1 of a long message\r\n").arg(i);
    }
    Memo()->SetText(text);
    Memo()->RaiseChanged();
    TFrmHtml* frame = fm_->FrmPreview();
    auto* viewer = frame->html_Viewer;
    // The preview catches up with the text later; the last line shows that the whole page has
    // arrived.
    EXPECT_EVENTUALLY(viewer->document()->toPlainText().contains(QStringLiteral("Line 199")));
    QScrollBar* bar = viewer->verticalScrollBar();
    const int normalRange = bar->maximum();
    // The share below is a position divided by the range, so the page must be longer than the
    // view.
    ASSERT_GT(normalRange, 0);
    frame->SetVerticalScrollPosition(normalRange / 2);

    fm_->SetPreviewZoom(200);
    // The range is the page height less the height of the view, so it does not exactly double at
    // 200; half as much again is asked for.
    EXPECT_GT(bar->maximum(), normalRange * 3 / 2);
    EXPECT_NEAR(double(bar->value()) / bar->maximum(), 0.5, 0.05);
}

TEST_F(Zoom, BothLevelsAndTheFindOptionsLastIntoTheNextRunAndLoadDefaultsResetsThem) {
    Restart();  // from here on a settings file and a defaults file exist
    const double normal = EditorSize();
    // Two different levels, neither the normal one, would show a mix-up between editor and preview
    // as well as a lost value.
    fm_->SetEditorZoom(150);
    fm_->SetPreviewZoom(75);
    // The options in order are match case, whole words and wrap around, each set to the opposite
    // of its default.
    fm_->FindBar()->SetChoices({true, true, false});
    Restart();
    EXPECT_EQ(fm_->EditorZoom(), 150);
    EXPECT_EQ(fm_->PreviewZoom(), 75);
    EXPECT_EQ(fm_->FrmPreview()->Zoom(), 75);
    EXPECT_NEAR(EditorSize(), normal * 1.5, 0.5);
    const TFindChoices kept = fm_->FindBar()->Choices();
    EXPECT_TRUE(kept.matchCase);
    EXPECT_TRUE(kept.wholeWords);
    EXPECT_FALSE(kept.wrapAround);

    Item("mnu_Opt_Defaults")->trigger();
    EXPECT_EQ(fm_->EditorZoom(), 100);
    EXPECT_EQ(fm_->PreviewZoom(), 100);
    EXPECT_DOUBLE_EQ(EditorSize(), normal);
    const TFindChoices first = fm_->FindBar()->Choices();
    EXPECT_FALSE(first.matchCase);
    EXPECT_FALSE(first.wholeWords);
    EXPECT_TRUE(first.wrapAround);

    // A level written by hand that is out of range starts at the normal size.
    fm_->SetEditorZoom(200);
    // Both objects must be gone before the file is edited, so that the running program cannot
    // write over the change.
    fm_.reset();
    dm_.reset();
    TIniFile ini = TIniFile::Read(folder_.File(QStringLiteral("quillora.ini")));
    // Shows that this key really holds the editor's level, so the edit below reaches the value
    // that is read at the next start.
    EXPECT_EQ(ini.Value(QStringLiteral("Zoom"), QStringLiteral("Editor")), QStringLiteral("200"));
    ini.SetValue(QStringLiteral("Zoom"), QStringLiteral("Editor"), QStringLiteral("5000"));
    ini.Write(folder_.File(QStringLiteral("quillora.ini")));
    Start();
    // 5000 is not cut down to the largest level but dropped for 100, and no error is recorded.
    EXPECT_EQ(fm_->EditorZoom(), 100);
    EXPECT_TRUE(recorder_.Errors().isEmpty()) << recorder_.Errors().join(u'\n').toStdString();
}
