#pragma once

#include <memory>

#include <QString>
#include <QWidget>

#include "app/TextLookup.h"
#include "tables/TableMarkup.h"

class QSpinBox;
class TGridModel;
class TTextTable;

namespace Ui {
class TFrmTables;
}

// The table and list builder: cell texts typed into a grid become a forum
// table, or in list mode a forum list, handed back with InsertText. Rows and
// Columns go from 1 to kMaxCount, which the fields show: a larger number
// typed becomes kMaxCount and a note under them says so. A smaller grid keeps
// the texts of the cells it no longer shows, and the note counts them.
class TFrmTables : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxCount = kMaxGridCount;

    // lookup translates the frame's texts; without one they stay English.
    explicit TFrmTables(QWidget* parent = nullptr, TTextLookup lookup = {});
    ~TFrmTables() override;

    // List mode shows the caption and the list type and one wide column;
    // table mode shows Columns. Switching to table mode keeps the columns.
    void SetListMode(bool listMode);
    bool ListMode() const { return listMode_; }

    // The Rows and Columns fields, which the table-size picker fills.
    QSpinBox* RowsEdit() const;
    QSpinBox* ColumnsEdit() const;

    // The markup of the grid as it stands.
    QString BuildList() const;
    QString BuildTable() const;

    // The translatable texts (section "FrmTables").
    static const TTextTable& Texts();
    // Sets every translatable text from lookup, the built-in English where
    // the lookup gives none.
    void ApplyTexts(const TTextLookup& lookup);

public slots:
    // Sets the texts again from the lookup the frame was made with.
    void EOnLanguageChanged();

signals:
    // The markup to put in place of the message's selection.
    void InsertText(const QString& text);

private:
    void EOnValueChange(QSpinBox* sender, int value);
    void EOnClick();
    void MakeFixedStripsThin();
    void UpdateNote();
    void ShowInsertText();

    std::unique_ptr<Ui::TFrmTables> ui_;
    TGridModel* model_ = nullptr;
    TTextLookup lookup_;
    bool listMode_ = false;
    bool heldToLimit_ = false;  // a count typed above kMaxCount became kMaxCount
    QString limitNote_;
    QString hiddenNote_;
    QString insertTableText_;
    QString insertListText_;
};
