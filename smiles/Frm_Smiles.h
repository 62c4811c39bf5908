#pragma once

#include <functional>
#include <memory>
#include <utility>

#include <QFrame>
#include <QList>
#include <QString>
#include <QStringList>

#include "app/TextLookup.h"
#include "smiles/CollectionTable.h"

class QComboBox;
class QLabel;
class QTabBar;
class TFrmHtml;
class TTextTable;

namespace Ui {
class TFrmSmiles;
}

// The smiles panel: a collection chosen in a list, its groups on tabs at the
// right-hand side, the chosen group's smiles as pictures on a page. A click on
// a picture hands the text for the message to InsertText: a smile code for
// the forum's own collection (whose picture the preview learns through the
// smile map), an image tag with the picture's address for any other.
class TFrmSmiles : public QFrame {
    Q_OBJECT
public:
    // Sets the smile map entry of a code to the markup of the picture clicked.
    using SmileSetter = std::function<void(const QString& code, const QString& markup)>;
    // The name of the active interface language ("English" for the built-in).
    using LanguageSource = std::function<QString()>;

    // Lists the collections, alphabetically, and opens the first. Raises
    // AppError when its table cannot be read or lacks a column it needs: then
    // there is no frame, and the next try starts afresh.
    TFrmSmiles(const QStringList& collections, SmileSetter setSmile, LanguageSource language,
               QWidget* parent = nullptr);
    ~TFrmSmiles() override;

    // Places the collection list beside its label, to the panel's right edge.
    void FrameResize();

    // sender cmb_Collection: reads the chosen collection's table and shows
    // its groups, the first selected; sender pCtrl_Smiles: shows the selected
    // group. Raises AppError when the table cannot be read or lacks a column
    // it needs; the panel then stays as it was.
    void EOnCollection(QObject* sender);
    // A click on the picture the page names reference.
    void EOnImageClick(const QString& reference);

    // The translatable texts (section "FrmSmiles").
    static const TTextTable& Texts();
    // Sets every translatable text from lookup, which the frame keeps for the
    // next change of language; an empty text from it keeps the English.
    void ApplyTexts(TTextLookup lookup);

    QWidget* pnl_Collection = nullptr;
    QLabel* lbl_Collection = nullptr;
    QComboBox* cmb_Collection = nullptr;
    QTabBar* pCtrl_Smiles = nullptr;
    TFrmHtml* FrmHtml = nullptr;

public slots:
    // The interface language changed: texts, layout, groups and page follow;
    // where the table cannot be read in the new language, after the error
    // there are no tabs and the page is empty.
    void EOnLanguageChanged();

signals:
    // The text to put in place of the message's selection.
    void InsertText(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The page's keys: the arrows walk the smiles, Enter inserts the one marked.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Reads the collection's table in place of the one held and gives its
    // groups; raises AppError, the table held unchanged, when the panel
    // cannot show it.
    QStringList ReadTable(const QString& collection, const QString& language);
    void FillTabs(const QStringList& groups);
    void ShowChosenCollection();
    // The pictures of the page in their order: where each stands in the
    // page's document, and its source.
    QList<std::pair<int, QString>> PagePictures() const;
    // Marks the picture at index in PagePictures (kept within them) and
    // scrolls it into view.
    void MarkSmile(int index);
    bool PageKey(int key);
    void ShowMissingPictures();
    // No tabs and an empty page.
    void ShowNoGroups();

    std::unique_ptr<Ui::TFrmSmiles> ui_;
    SmileSetter setSmile_;
    LanguageSource language_;
    TTextLookup lookup_;
    TCollectionTable tbl_Smiles;
    // The groups the tabs stand for, in tab order, their names whole: a tab
    // shows a long name cut short.
    QStringList groups_;
    QString tableCollection_;  // whose table tbl_Smiles holds; empty before the first
    int markedSmile_ = -1;     // the picture the keys walk from; -1 before the first key
};
