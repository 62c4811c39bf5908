/*
 * Connects the form's fields to a grid model and turns the model's cells into markup. A new count
 * in Rows or Columns runs through EOnValueChange, which resizes the model and refreshes the note;
 * the button runs EOnClick, which builds a list or a table and emits it with InsertText. listMode_
 * decides which of the two is built, which fields show and what the button says. heldToLimit_
 * carries the news of a cut-down number from the field's signal to UpdateNote.
 */
#include "tables/Frm_Tables.h"

#include <QHeaderView>
#include <QStringList>

#include "app/AppError.h"
#include "app/DialogSupport.h"
#include "app/TextTable.h"
#include "tables/GridModel.h"
#include "ui_Frm_Tables.h"

namespace {

// Used for the model and for both fields, so that they agree before any signal is connected.
constexpr int kStartCount = 3;
constexpr int kTableColumnWidth = 55;
constexpr int kListColumnWidth = 110;
constexpr int kStripSize = 5;
// Has to match the positions that kTexts names, 0 to 2, and that ListTypeSuffix tells apart.
constexpr int kListTypeCount = 3;

// The translatable texts. Besides the form's, the frame keeps those it fills
// in as it goes: the note on the limit, the count of hidden cells, and what
// the button says in each mode.
struct TNotes {
    // limit and hidden keep their %1 until UpdateNote fills in the number.
    QString limit;
    QString hidden;
    QString insertTable;
    QString insertList;
};
const TTextRows<Ui::TFrmTables, TNotes> kTexts(
    QStringLiteral("FrmTables"),
    {
        {1, "Caption",
         [](Ui::TFrmTables& f, TNotes&, const QString& t) { f.lbl_Tbl_Caption->setText(t); }},
        {2, "Rows",
         [](Ui::TFrmTables& f, TNotes&, const QString& t) { f.lbl_Tbl_Rows->setText(t); }},
        {3, "Columns",
         [](Ui::TFrmTables& f, TNotes&, const QString& t) { f.lbl_Tbl_Cols->setText(t); }},
        {4, "Insert Table >>",
         [](Ui::TFrmTables&, TNotes& notes, const QString& t) { notes.insertTable = t; }},
        {5, "Bulleted",
         [](Ui::TFrmTables& f, TNotes&, const QString& t) { f.cmb_Tbl_Type->setItemText(0, t); }},
        {6, "Numbered",
         [](Ui::TFrmTables& f, TNotes&, const QString& t) { f.cmb_Tbl_Type->setItemText(1, t); }},
        {7, "Alphabetic",
         [](Ui::TFrmTables& f, TNotes&, const QString& t) { f.cmb_Tbl_Type->setItemText(2, t); }},
        {8, "From 1 to %1",
         [](Ui::TFrmTables& f, TNotes&, const QString& t) {
             for (QSpinBox* edit : {f.edt_Tbl_Rows, f.edt_Tbl_Cols}) {
                 // The tip reads "From 1 to 100" in English. The fields' real range reaches below
                 // 1, so the tip is what tells the user the lower limit.
                 edit->setToolTip(t.arg(TFrmTables::kMaxCount));
             }
         }},
        {9, "At most %1 rows and %1 columns.",
         [](Ui::TFrmTables&, TNotes& notes, const QString& t) { notes.limit = t; }},
        {10, "Hidden cells with text: %1. They come back when the grid grows.",
         [](Ui::TFrmTables&, TNotes& notes, const QString& t) { notes.hidden = t; }},
        {11, "Insert List >>",
         [](Ui::TFrmTables&, TNotes& notes, const QString& t) { notes.insertList = t; }},
    });

}  // namespace

TFrmTables::TFrmTables(QWidget* parent, TTextLookup lookup)
    : QWidget(parent), ui_(std::make_unique<Ui::TFrmTables>()), lookup_(std::move(lookup)) {
    ui_->setupUi(this);
    Ui::TFrmTables& f = *ui_;

    model_ = new TGridModel(kStartCount, kStartCount, this);
    f.grid_Table->setModel(model_);
    f.grid_Table->horizontalHeader()->setDefaultSectionSize(kTableColumnWidth);
    MakeFixedStripsThin();

    for (TCountSpin* edit : {f.edt_Tbl_Rows, f.edt_Tbl_Cols}) {
        // Below 1 is let through for EOnValueChange to correct.
        edit->setRange(-kMaxCount, kMaxCount);
        // Set before the connection below, so that filling in the start value does not run
        // EOnValueChange.
        edit->setValue(kStartCount);
        // With tracking on, typing 12 would resize the grid to 1 row first and then to 12.
        edit->setKeyboardTracking(false);
        edit->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
        connect(edit, &QSpinBox::valueChanged, this,
                GuardedSlot([this, edit](int value) { EOnValueChange(edit, value); }));
        // The note is refreshed here as well, because a field already at 100 keeps its value when
        // 150 is typed and sends no valueChanged.
        connect(edit, &TCountSpin::OverLimit, this, [this] {
            heldToLimit_ = true;
            UpdateNote();
        });
    }
    // The caption and the cells take a pasted text whole.
    KeepAnyLength(f.edt_Table_Caption);
    // setItemText changes existing items only, so empty ones must be in place before ApplyTexts
    // names them.
    for (int i = 0; i < kListTypeCount; ++i) {
        f.cmb_Tbl_Type->addItem(QString());
    }
    // Needs the model too, since it ends in UpdateNote, which counts the hidden texts.
    ApplyTexts(lookup_);
    connect(f.btn_InsertTable, &QPushButton::clicked, this,
            GuardedSlot([this](auto&&...) { EOnClick(); }));
    // The builder's keyboard stop is its grid; Enter past the last row goes
    // on to the button, where Enter inserts.
    setFocusProxy(f.grid_Table);
    f.btn_InsertTable->setAutoDefault(true);
    connect(f.grid_Table, &TCellGrid::PastLastRow, this,
            [this] { ui_->btn_InsertTable->setFocus(Qt::TabFocusReason); });
}

// Defined here, where Ui::TFrmTables is complete; the header only declares it, and unique_ptr
// could not delete it there.
TFrmTables::~TFrmTables() = default;

QSpinBox* TFrmTables::RowsEdit() const {
    return ui_->edt_Tbl_Rows;
}

QSpinBox* TFrmTables::ColumnsEdit() const {
    return ui_->edt_Tbl_Cols;
}

const TTextTable& TFrmTables::Texts() {
    return kTexts;
}

void TFrmTables::ApplyTexts(const TTextLookup& lookup) {
    TNotes notes;
    kTexts.Apply(lookup, *ui_, notes);
    limitNote_ = notes.limit;
    hiddenNote_ = notes.hidden;
    insertTableText_ = notes.insertTable;
    insertListText_ = notes.insertList;
    // These two calls put the new wording on what already shows, keeping the mode and the note's
    // state through a change of language.
    ShowInsertText();
    UpdateNote();
}

void TFrmTables::EOnLanguageChanged() {
    ApplyTexts(lookup_);
}

void TFrmTables::MakeFixedStripsThin() {
    ui_->grid_Table->verticalHeader()->setFixedWidth(kStripSize);
    ui_->grid_Table->horizontalHeader()->setFixedHeight(kStripSize);
}

void TFrmTables::SetListMode(bool listMode) {
    Ui::TFrmTables& f = *ui_;
    QHeaderView* columns = f.grid_Table->horizontalHeader();
    const int width = listMode ? kListColumnWidth : kTableColumnWidth;
    // The default width serves columns added later; the loop gives the same width to those already
    // there, including any the user has dragged.
    columns->setDefaultSectionSize(width);
    for (int i = 0; i < columns->count(); ++i) {
        columns->resizeSection(i, width);
    }
    MakeFixedStripsThin();
    listMode_ = listMode;
    if (listMode) {
        // Runs EOnValueChange, which cuts the grid to one column. Texts in the other columns stay
        // in the model and are counted in the note. Table mode has no matching step, so the count
        // remains 1 until the user raises it.
        f.edt_Tbl_Cols->setValue(1);
    }
    f.tbar_Table_Caption->setVisible(listMode);
    f.cmb_Tbl_Type->setVisible(listMode);
    f.sep_Tbl_Dims->setVisible(listMode);
    f.lbl_Tbl_Cols->setVisible(!listMode);
    f.edt_Tbl_Cols->setVisible(!listMode);
    ShowInsertText();
}

// The button says what it inserts.
void TFrmTables::ShowInsertText() {
    ui_->btn_InsertTable->setText(listMode_ ? insertListText_ : insertTableText_);
}

void TFrmTables::EOnValueChange(QSpinBox* sender, int value) {
    // Anything from -100 to 0 counts as 1.
    const int count = std::max(1, value);
    // An editor in a row or column about to go would take its text with it.
    ui_->grid_Table->CommitOpenEditor();
    if (sender == ui_->edt_Tbl_Rows) {
        model_->SetRows(count);
    } else if (sender == ui_->edt_Tbl_Cols) {
        model_->SetColumns(count);
    }
    // Typing 0 gives the model one row and then sets the field to 1. That calls this method again
    // with 1, which finds the model at that size and the field correct, so the nesting ends there.
    if (count != sender->value()) {
        sender->setValue(count);
    }
    // The note on the limit goes once both fields are below 100. Rows held to 100 keep it while
    // Columns changes to 5; lowering Rows to 99 clears it.
    if (ui_->edt_Tbl_Rows->value() < kMaxCount && ui_->edt_Tbl_Cols->value() < kMaxCount) {
        heldToLimit_ = false;
    }
    UpdateNote();
}

// What the grid's size hides from the user, said under the fields: a count
// held to the limit, and texts kept in cells outside the grid, which the
// table inserted leaves out.
void TFrmTables::UpdateNote() {
    QStringList lines;
    if (heldToLimit_) {
        // One arg call replaces both places marked %1.
        lines.append(limitNote_.arg(kMaxCount));
    }
    // With a text in the third row and Rows set to 2, this counts 1. Typing into a visible cell
    // cannot change the count, so refreshing it on a resize is enough.
    if (const int hidden = model_->Cells().TextsOutside(); hidden > 0) {
        lines.append(hiddenNote_.arg(hidden));
    }
    ui_->lbl_Tbl_Note->setText(lines.join(u'\n'));
    ui_->lbl_Tbl_Note->setVisible(!lines.isEmpty());
}

QString TFrmTables::BuildList() const {
    // A text still being typed reaches the model only when its editor is committed.
    ui_->grid_Table->CommitOpenEditor();
    // The :: picks the free function; without it the name would find this method. The list type
    // goes by position, so its translated name has no effect on the markup.
    return ::BuildList(ui_->edt_Table_Caption->text(), ui_->cmb_Tbl_Type->currentIndex(),
                       model_->Cells());
}

QString TFrmTables::BuildTable() const {
    ui_->grid_Table->CommitOpenEditor();
    return ::BuildTable(model_->Cells());
}

void TFrmTables::EOnClick() {
    emit InsertText(listMode_ ? BuildList() : BuildTable());
}
