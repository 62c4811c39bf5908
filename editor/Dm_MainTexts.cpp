#include <QAction>

#include "app/TextTable.h"
#include "editor/ActionTable.h"
#include "editor/CommandUi.h"
#include "editor/Dm_Main.h"

// The data module's translatable texts: every action's caption, and its hint
// where it has one, and the filter of the message file dialogs. The numbers
// are the ones language files know them by: a number is never reused, and a
// new text takes the next free one.

namespace {

using I = TActionId;

struct TActionTextNumbers {
    TActionId id;
    int caption;
    int hint;  // 0: the action has no hint
};

constexpr TActionTextNumbers kActionTexts[] = {
    {I::EditUndo, 1, 2},        {I::Exit, 3, 4},
    {I::EditCut, 5, 6},         {I::EditCopy, 7, 8},
    {I::EditPaste, 9, 10},      {I::EditDelete, 11, 12},
    {I::EditSelectAll, 13, 14}, {I::FileNew, 15, 16},
    {I::FileOpen, 17, 18},      {I::FileSaveAs, 19, 20},
    {I::FmtBold, 21, 0},        {I::FmtItalic, 22, 0},
    {I::FmtUnderline, 23, 0},   {I::FmtStriked, 24, 0},
    {I::FmtSmall, 25, 0},       {I::FmtLower, 26, 0},
    {I::FmtUpper, 27, 0},       {I::FmtCenter, 28, 0},
    {I::FmtCode, 29, 0},        {I::FmtQuote, 30, 0},
    {I::FmtPlain, 31, 32},      {I::InsLine, 33, 0},
    {I::InsBreak, 34, 0},       {I::InsBullet, 35, 0},
    {I::InsLink, 36, 0},        {I::InsEMail, 37, 0},
    {I::InsImage, 38, 0},       {I::SpecLinks, 39, 0},
    {I::SpecSpam, 40, 0},       {I::About, 41, 0},
    {I::LnkForum, 42, 43},      {I::LnkDevelopers, 44, 45},
    {I::FmtHide, 46, 47},       {I::SpecBrowser, 48, 49},
    {I::EditRedo, 52, 53},      {I::EditFind, 55, 56},
    {I::EditReplace, 57, 58},   {I::EditFindNext, 59, 60},
    {I::EditFindPrev, 61, 62},  {I::ViewZoomIn, 63, 64},
    {I::ViewZoomOut, 65, 66},   {I::ViewZoomReset, 67, 68},
    {I::FileSave, 71, 72},
};

QList<TTextEntry> DmMainEntries() {
    QList<TTextEntry> texts;
    for (const TActionTextNumbers& numbers : kActionTexts) {
        const TActionRow& row = ActionRow(numbers.id);
        texts.append({numbers.caption, row.caption});
        if (numbers.hint != 0) {
            texts.append({numbers.hint, row.hint});
        }
    }
    texts.append({kOpenFilterNumber, kMessageFileFilter});
    texts.append({kSaveFilterNumber, kMessageFileFilter});
    texts.append({kNoBrowserNumber, kNoBrowserText});
    texts.append({kBrowserFailedNumber, kBrowserFailedText});
    return texts;
}

// The texts come from the action table: the numbering above is all the unit
// adds to it.
const TTextTable kTexts(QStringLiteral("DmMain"), DmMainEntries);

}  // namespace

const TTextTable& TDmMain::Texts() {
    return kTexts;
}

void TDmMain::ApplyTexts(const TTextLookup& lookup) {
    for (const TActionTextNumbers& numbers : kActionTexts) {
        const TActionRow& row = ActionRow(numbers.id);
        QAction* action = Action(numbers.id);
        action->setText(LookUpText(lookup, numbers.caption, row.caption));
        if (numbers.hint != 0) {
            const QString hint = LookUpText(lookup, numbers.hint, row.hint);
            action->setToolTip(ShortHint(hint));
            action->setStatusTip(LongHint(hint));
        }
    }
}
