#include "smiles/Frm_Smiles.h"

#include <algorithm>
#include <limits>

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include "app/AppError.h"
#include "app/Caption.h"
#include "app/DataPaths.h"
#include "app/MissingPictureBox.h"
#include "app/TextTable.h"
#include "markup/Frm_Html.h"
#include "markup/PreviewResources.h"
#include "smiles/SmileCollection.h"
#include "ui_Frm_Smiles.h"

namespace {

constexpr int kPanelMargin = 5;  // pnl_Collection's left and right margins
constexpr int kLabelMargin = 5;  // between the label's text and the list
constexpr int kListTop = 2;      // cmb_Collection within pnl_Collection
constexpr int kListHeight = 21;
// The shipped smiles' size, which a smile whose picture is missing takes.
constexpr QSize kMissingSmileSize(20, 20);

// The translatable texts of the frame.
const TTextRows<TFrmSmiles> kTexts(QStringLiteral("FrmSmiles"),
                                   {
                                       {1, "Collection",
                                        [](TFrmSmiles& f, const QString& text) {
                                            f.lbl_Collection->setText(text);
                                        }},
                                   });

QStringList SortedAlphabetically(QStringList names) {
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    return names;
}

}  // namespace

TFrmSmiles::TFrmSmiles(const QStringList& collections, SmileSetter setSmile,
                       LanguageSource language, QWidget* parent)
    : QFrame(parent),
      ui_(std::make_unique<Ui::TFrmSmiles>()),
      setSmile_(std::move(setSmile)),
      language_(std::move(language)) {
    ui_->setupUi(this);
    pnl_Collection = ui_->pnl_Collection;
    lbl_Collection = ui_->lbl_Collection;
    cmb_Collection = ui_->cmb_Collection;
    pCtrl_Smiles = ui_->pCtrl_Smiles;
    FrmHtml = ui_->FrmHtml;

    // Qt has no rows of tabs: tabs that do not fit scroll. A tab bar keeps
    // the size policy of a horizontal one, fixed in height; standing on its
    // side it would ask for the length of all its tabs and grow the window.
    pCtrl_Smiles->setShape(QTabBar::RoundedEast);
    pCtrl_Smiles->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    pCtrl_Smiles->setUsesScrollButtons(true);
    pCtrl_Smiles->setExpanding(false);
    for (const QString& placeholder :
         {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}) {
        pCtrl_Smiles->addTab(placeholder);
    }
    ApplyTexts(nullptr);

    // Filling the list selects its first name without a change of choice.
    cmb_Collection->addItems(SortedAlphabetically(collections));
    connect(cmb_Collection, &QComboBox::currentIndexChanged, this, [this] {
        if (!Guarded([this] { EOnCollection(cmb_Collection); })) {
            ShowChosenCollection();
        }
    });
    connect(pCtrl_Smiles, &QTabBar::currentChanged, this,
            GuardedSlot([this](int) { EOnCollection(pCtrl_Smiles); }));
    connect(FrmHtml, &TFrmHtml::ImageClicked, this,
            GuardedSlot([this](const QString& reference) { EOnImageClick(reference); }));

    // The panel's keyboard stop is its page, where the arrows walk the smiles.
    setFocusProxy(FrmHtml->html_Viewer);
    FrmHtml->html_Viewer->installEventFilter(this);

    FrameResize();
    EOnCollection(cmb_Collection);
}

TFrmSmiles::~TFrmSmiles() = default;

void TFrmSmiles::FrameResize() {
    const int labelWidth = lbl_Collection->sizeHint().width() + kLabelMargin;
    lbl_Collection->setGeometry(kPanelMargin, 0, labelWidth, pnl_Collection->height());
    const int left = lbl_Collection->x() + lbl_Collection->width();
    cmb_Collection->setGeometry(left, kListTop, pnl_Collection->width() - left - kPanelMargin,
                                kListHeight);
}

void TFrmSmiles::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    FrameResize();
}

void TFrmSmiles::EOnCollection(QObject* sender) {
    const QString collection = cmb_Collection->currentText();
    if (collection.isEmpty()) {
        return;
    }
    const QString language = language_();
    if (sender == cmb_Collection) {
        FillTabs(ReadTable(collection, language));
    }
    const int tab = pCtrl_Smiles->currentIndex();
    const QString group = tab >= 0 && tab < groups_.size() ? groups_[tab] : QString();
    FrmHtml->LoadDocument(SmilesPage(tbl_Smiles, collection, group, language));
    ShowMissingPictures();
    markedSmile_ = -1;
    // A page that has the keys offers its first smile to Enter at once.
    if (FrmHtml->html_Viewer->hasFocus()) {
        MarkSmile(0);
    }
}

// The view draws a picture it cannot load as a transparent pixel: the smile
// would be an empty strip with nothing to click. It shows as a box of a
// smile's size instead, with its name as its hint, and a click inserts it.
void TFrmSmiles::ShowMissingPictures() {
    const qint64 missing = TPreviewResources::Missing(QTextDocument::ImageResource,
                                                      TPreviewResources::Pictures::kPixmaps)
                               .value<QPixmap>()
                               .cacheKey();
    QTextDocument* page = FrmHtml->html_Viewer->document();
    bool marked = false;
    for (QTextBlock block = page->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat()) {
                continue;
            }
            const QUrl source(format.toImageFormat().name());
            if (page->resource(QTextDocument::ImageResource, source).value<QPixmap>().cacheKey() ==
                missing) {
                page->addResource(QTextDocument::ImageResource, source,
                                  QPixmap::fromImage(MissingPicture(kMissingSmileSize)));
                marked = true;
            }
        }
    }
    if (marked) {
        // The layout has sized the pictures already.
        page->markContentsDirty(0, page->characterCount());
    }
}

// The table is taken only once everything the panel needs of it is there,
// so that a failure leaves the list, the tabs and the page as they were.
QStringList TFrmSmiles::ReadTable(const QString& collection, const QString& language) {
    TCollectionTable table;
    table.Open(CollectionTablePath(DataPath(TDataFile::DataFolder), collection));
    QStringList groups = CollectionGroups(table, language);
    if (table.RecordCount() > 0) {
        table.Column(kLinkColumn);
        table.Column(NameColumn(language));
    }
    tbl_Smiles = std::move(table);
    tableCollection_ = collection;
    return groups;
}

void TFrmSmiles::FillTabs(const QStringList& groups) {
    const QSignalBlocker quiet(pCtrl_Smiles);
    while (pCtrl_Smiles->count() > 0) {
        pCtrl_Smiles->removeTab(pCtrl_Smiles->count() - 1);
    }
    for (const QString& group : groups) {
        pCtrl_Smiles->addTab(BoundCaption(group));
    }
    pCtrl_Smiles->setCurrentIndex(groups.isEmpty() ? -1 : 0);
    groups_ = groups;
}

// After a collection failed to open, the list shows again the collection
// whose groups and page are still on show.
void TFrmSmiles::ShowChosenCollection() {
    const QSignalBlocker quiet(cmb_Collection);
    cmb_Collection->setCurrentIndex(cmb_Collection->findText(tableCollection_));
}

void TFrmSmiles::EOnImageClick(const QString& reference) {
    const QString picture = ClickedPictureFile(reference);
    if (cmb_Collection->currentText() == kForumCollection) {
        const QString code = SmileCode(picture);
        setSmile_(code, SmileMarkup(picture));
        emit InsertText(u':' + code + u':');
        return;
    }
    const QString tag = ImageTagFor(tbl_Smiles, picture);
    if (!tag.isEmpty()) {
        emit InsertText(tag);
    }
}

QList<std::pair<int, QString>> TFrmSmiles::PagePictures() const {
    QList<std::pair<int, QString>> pictures;
    const QTextDocument* page = FrmHtml->html_Viewer->document();
    for (QTextBlock block = page->begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().isImageFormat()) {
                const QString source = fragment.charFormat().toImageFormat().name();
                for (int i = 0; i < fragment.length(); ++i) {
                    pictures.append({fragment.position() + i, source});
                }
            }
        }
    }
    return pictures;
}

void TFrmSmiles::MarkSmile(int index) {
    const QList<std::pair<int, QString>> pictures = PagePictures();
    if (pictures.isEmpty()) {
        return;
    }
    markedSmile_ = std::clamp(index, 0, int(pictures.size()) - 1);
    QTextCursor mark(FrmHtml->html_Viewer->document());
    mark.setPosition(pictures[markedSmile_].first);
    mark.setPosition(pictures[markedSmile_].first + 1, QTextCursor::KeepAnchor);
    FrmHtml->html_Viewer->setTextCursor(mark);
    FrmHtml->html_Viewer->ensureCursorVisible();
}

bool TFrmSmiles::PageKey(int key) {
    switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Left:
            MarkSmile(markedSmile_ < 0 ? 0 : markedSmile_ - 1);
            return true;
        case Qt::Key_Down:
        case Qt::Key_Right:
            MarkSmile(markedSmile_ + 1);
            return true;
        case Qt::Key_Home:
            MarkSmile(0);
            return true;
        case Qt::Key_End:
            MarkSmile(std::numeric_limits<int>::max());
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space: {
            const QList<std::pair<int, QString>> pictures = PagePictures();
            if (markedSmile_ >= 0 && markedSmile_ < pictures.size()) {
                const QString source = pictures[markedSmile_].second;
                Guarded([this, &source] { EOnImageClick(source); });
            }
            return true;
        }
        default:
            return false;
    }
}

bool TFrmSmiles::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FrmHtml->html_Viewer) {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
                return PageKey(key->key());
            }
        } else if (event->type() == QEvent::FocusIn && markedSmile_ < 0) {
            // Coming to the page from the keyboard, the first smile is ready for Enter.
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::MouseFocusReason) {
                MarkSmile(0);
            }
        }
    }
    return QFrame::eventFilter(watched, event);
}

const TTextTable& TFrmSmiles::Texts() {
    return kTexts;
}

void TFrmSmiles::ApplyTexts(TTextLookup lookup) {
    lookup_ = std::move(lookup);
    kTexts.Apply(lookup_, *this);
}

void TFrmSmiles::EOnLanguageChanged() {
    Guarded([this] {
        ApplyTexts(lookup_);
        FrameResize();
        try {
            EOnCollection(cmb_Collection);
        } catch (...) {
            // The tabs name the groups in the language before, which every
            // click would ask of the table in the new one: they go, with
            // their page, until a collection is read in this language.
            ShowNoGroups();
            throw;
        }
    });
}

void TFrmSmiles::ShowNoGroups() {
    FillTabs({});
    FrmHtml->LoadDocument(EmptySmilesPage());
    markedSmile_ = -1;
}
