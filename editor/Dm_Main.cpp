/*
 * Makes the editor's actions and carries out their commands on the current message. Each row of
 * the action table becomes one QAction, whose trigger goes to RunAction; that sends it by kind to
 * the file dialogs, the browser or EOnExecute, which sends it on by category to the format, insert
 * and special commands. These reach the text through Buffer(), which is null while there is no
 * message. Settings, tags and smile collections are loaded in the constructor, after the actions
 * exist. Previews combine the message with the smile map, a cached template and the image address
 * kept from the settings.
 */
#include "editor/Dm_Main.h"

#include <QAction>
#include <QFileInfo>
#include <QIcon>
#include <QKeySequence>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>

#include "app/AppError.h"
#include "app/DataPaths.h"
#include "app/U_Cmn_Files.h"
#include "editor/ActionTable.h"
#include "editor/ColorButton.h"
#include "editor/DescriptionPrompt.h"
#include "editor/EditActions.h"
#include "editor/MessageBuffer.h"
#include "markup/BrowserPreview.h"
#include "markup/PreviewDocument.h"
#include "smiles/CollectionTable.h"
#include "smiles/SmileCollection.h"

namespace {

// The module constructed last, as DmMain() returns it; null before there is one and after that one
// is destroyed.
TDmMain* theDmMain = nullptr;

}  // namespace

TDmMain* DmMain() {
    return theDmMain;
}

void InstallIconTheme() {
    // Platforms without a desktop theme (offscreen, a bare X server) search no
    // system icon folders of their own.
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString& folder :
         QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                   QStandardPaths::LocateDirectory)) {
        // Only missing folders are added, and at the end, so the paths Qt already has are searched
        // first and a second call adds nothing.
        if (!paths.contains(folder)) {
            paths.append(folder);
        }
    }
    QIcon::setThemeSearchPaths(paths);
    // The fallback theme serves icons that the current theme lacks, so this is set even when the
    // desktop has a theme of its own.
    QIcon::setFallbackThemeName(QStringLiteral("breeze"));
    const QString theme = QIcon::themeName();
    // A theme chosen by the desktop stays. Only an empty name or hicolor, the base theme that icon
    // themes fall back on, gives way to breeze.
    if (theme.isEmpty() || theme == QLatin1String("hicolor")) {
        QIcon::setThemeName(QStringLiteral("breeze"));
    }
}

// The prompt commands ask for these texts by name through Constant(), so a name changed here must
// change there too. The list is built on the first call and shared afterwards.
const TNameValueList& TDmMain::BuiltInConstants() {
    static const TNameValueList constants(
        {{QStringLiteral("msg_Desc_Link"), QStringLiteral("Insert Link Description")},
         {QStringLiteral("msg_Desc_Mail"), QStringLiteral("Insert eMail Description")},
         {QStringLiteral("msg_Desc_Prompt"), QStringLiteral("Description:")},
         {QStringLiteral("msg_Img_Address"), QStringLiteral("Insert Image Address")},
         {QStringLiteral("msg_Img_Prompt"), QStringLiteral("Address:")}});
    return constants;
}

TDmMain::TDmMain(QObject* parent)
    : QObject(parent),
      str_w3Colors_(W3ColorIdentifiers()),
      commandUi_(MakeDesktopCommandUi(translator_)) {
    setObjectName(QStringLiteral("DmMain"));
    theDmMain = this;
    // The built-in English goes in before Register and before any command can ask for a constant.
    for (const auto& constant : BuiltInConstants().Entries()) {
        translator_.AddConstant(constant.name, constant.value);
    }
    // Must come before DataModuleCreate, whose UpdateFormatActions fetches actions by id: with
    // aLst_Main_ still empty, that lookup would index past its end.
    CreateActions();
    translator_.Register(this, Texts(), [this](const TTextLookup& l) { ApplyTexts(l); });
    Guarded([this] { DataModuleCreate(); });
}

TDmMain::~TDmMain() {
    // Destroying an older module must not clear the pointer to a newer one.
    if (theDmMain == this) {
        theDmMain = nullptr;
    }
}

void TDmMain::DataModuleCreate() {
    PropStorMan_.SetFileName(DataPath(TDataFile::Settings));
    // The settings are read once here. The theme goes on before any window
    // is made, so that the windows are built in the look they are shown in;
    // the addresses are kept, so that no keystroke reads the file again.
    const TIniFile settings = PropStorMan_.Load();
    Switcher_.Start(settings);
    addresses_ = TAddresses::Read(settings);
    str_Tags_.Load(DataPath(TDataFile::TagCatalogue));
    QStringList collections;
    ListSubFolders(DataPath(TDataFile::SmilesFolder), collections);
    str_Collections_ = collections;
    // Needs the tag catalogue loaded above, as LoadForumSmiles needs str_Collections_.
    UpdateFormatActions();
    LoadForumSmiles();
}

// The forum shows every code of its own collection as the smile's picture,
// typed by hand or restored with the message as well as clicked in the panel,
// so the map knows them all before the first preview. A table that cannot be
// read leaves the map to the panel's clicks: the panel says what is wrong
// with it when the collection is chosen, and the start stays quiet.
void TDmMain::LoadForumSmiles() {
    if (!str_Collections_.contains(kForumCollection)) {
        return;
    }
    try {
        TCollectionTable table;
        table.Open(CollectionTablePath(DataPath(TDataFile::DataFolder), kForumCollection));
        // The map is assigned only after the table has been opened and converted, so an AppError
        // on the way leaves the earlier entries untouched.
        str_Smiles_ = ForumSmileMap(table);
    } catch (const AppError&) {
        // The map stays as the panel's clicks fill it.
    }
}

// The source is asked at once and again at each use, so it must be ready to answer when it is
// passed in. When its answer changes later, the enabled states follow only once
// UpdateFormatActions runs again.
void TDmMain::SetShortTagsSource(std::function<bool()> source) {
    shortTags_ = std::move(source);
    UpdateFormatActions();
}

// Without a source, short tags count as off.
bool TDmMain::ShortTags() const {
    return shortTags_ && shortTags_();
}

void TDmMain::UpdateFormatActions() {
    const bool shortTags = ShortTags();
    for (const TActionRow& row : ActionTable()) {
        if (row.category == TActionCategory::Format) {
            // The same choice as in FormatSelection: an action is enabled exactly when it has a
            // tag to insert under the current setting.
            Action(row.id)->setEnabled(!str_Tags_.ChooseTag(row.objectName, shortTags).isEmpty());
        }
    }
}

// Reaches the previews built from now on; a function already handed out by PreviewBuilder keeps
// the map it captured.
void TDmMain::SetSmile(const QString& code, const QString& markup) {
    str_Smiles_.SetValue(code, markup);
}

void TDmMain::CreateActions() {
    // Has to precede the first QIcon::fromTheme below, which looks icons up by the current theme
    // and search paths.
    InstallIconTheme();
    for (const TActionRow& row : ActionTable()) {
        auto* action = new QAction(this);
        action->setObjectName(row.objectName);
        action->setText(row.caption);
        action->setIcon(QIcon::fromTheme(row.iconName));
        if (!row.hint.isEmpty()) {
            action->setToolTip(ShortHint(row.hint));
            action->setStatusTip(LongHint(row.hint));
        }
        QList<QKeySequence> keys;
        for (const QString& key : {row.shortcut, row.altShortcut}) {
            if (!key.isEmpty()) {
                // PortableText reads the table's key names the same way in every interface
                // language.
                keys.append(QKeySequence(key, QKeySequence::PortableText));
            }
        }
        action->setShortcuts(keys);
        // The generic parameters swallow the checked flag that triggered sends. Capturing the
        // pointer is sound because the action is a child of this module.
        connect(action, &QAction::triggered, this,
                GuardedSlot([this, action](auto&&...) { RunAction(action); }));
        // Every row must add exactly one entry, since Action(TActionId) uses a row's index in the
        // table as the index in this list.
        aLst_Main_.append(action);
    }
    using I = TActionId;
    // Looks the actions up by id, so it has to wait until the loop has filled the list.
    editActions_ = new TEditActions(
        {Action(I::EditUndo), Action(I::EditRedo), Action(I::EditCut), Action(I::EditCopy),
         Action(I::EditPaste), Action(I::EditDelete), Action(I::EditSelectAll)},
        this);
}

QAction* TDmMain::Action(TActionId id) const {
    // The actions are made in the table's order.
    const std::vector<TActionRow>& table = ActionTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].id == id) {
            return aLst_Main_[qsizetype(i)];
        }
    }
    return nullptr;
}

QAction* TDmMain::Action(const QString& objectName) const {
    for (QAction* action : aLst_Main_) {
        if (action->objectName() == objectName) {
            return action;
        }
    }
    return nullptr;
}

// Runs what the action's kind says; the editing actions run themselves, and
// the main window closes itself on Exit and carries out its own commands.
void TDmMain::RunAction(QAction* action) {
    const TActionRow* row = FindActionRow(action->objectName());
    switch (row->kind) {
        case TActionKind::Command:
            EOnExecute(action);
            break;
        case TActionKind::FileOpen:
            OpenMessageFile(action);
            break;
        case TActionKind::FileSave:
            // When Save() answers false, the command goes on as Save As. It passes the FileSaveAs
            // action instead of its own, because EOnClick chooses between opening and saving by
            // the sender.
            if (message_ && !message_->Save()) {
                SaveMessageFile(Action(TActionId::FileSaveAs));
            }
            break;
        case TActionKind::FileSaveAs:
            SaveMessageFile(action);
            break;
        case TActionKind::BrowseUrl:
            // The two parts are joined as they stand, so any slash between them must come from one
            // of them.
            OpenInBrowser(QUrl(addresses_.ForumServer + row->urlPath));
            break;
        default:
            break;
    }
}

void TDmMain::EOnExecute(QAction* sender) {
    const TActionRow* row = FindActionRow(sender->objectName());
    if (row == nullptr) {
        return;
    }
    switch (row->category) {
        case TActionCategory::Format:
            FormatSelection(*row);
            break;
        case TActionCategory::Insert:
            InsertCommand(*row);
            break;
        case TActionCategory::Specials:
            SpecialsCommand(*row);
            break;
        // The remaining commands are told apart by id; New does nothing while there is no message.
        default:
            if (row->id == TActionId::About) {
                CommandUi().ShowAbout(DialogOwner(), addresses_);
            } else if (row->id == TActionId::FileNew && message_) {
                message_->New();
            }
            break;
    }
}

void TDmMain::FormatSelection(const TActionRow& row) {
    const QString tag = str_Tags_.ChooseTag(row.objectName, ShortTags());
    TMessageBuffer* buffer = Buffer();
    if (tag.isEmpty() || buffer == nullptr) {
        return;
    }
    // A tag "b" gives the pair "[b]" and "[/b]".
    buffer->WrapSelection(u'[' + tag + u']', QStringLiteral("[/") + tag + u']', QString(), true);
}

void TDmMain::InsertCommand(const TActionRow& row) {
    TMessageBuffer* buffer = Buffer();
    // AskImageAddress and InsertWithDescription use Buffer() without a check of their own and rely
    // on this one.
    if (buffer == nullptr) {
        return;
    }
    // A row whose tag has an insert word is finished by this single replacement; the others need a
    // prompt first and are told apart by id below.
    const QString word = InsertWordForTag(row.tag);
    if (!word.isEmpty()) {
        buffer->ReplaceSelection(u'[' + word + u']');
        return;
    }
    switch (row.id) {
        case TActionId::InsImage:
            InsertImage(AskImageAddress());
            break;
        case TActionId::InsLink:
            InsertWithDescription(QStringLiteral("url"), Constant(QStringLiteral("msg_Desc_Link")));
            break;
        case TActionId::InsEMail:
            InsertWithDescription(QStringLiteral("email"),
                                  Constant(QStringLiteral("msg_Desc_Mail")));
            break;
        default:
            break;
    }
}

void TDmMain::SpecialsCommand(const TActionRow& row) {
    std::optional<QString> text;
    switch (row.id) {
        case TActionId::SpecLinks:
            text = CommandUi().AskLinks(PropStorMan_, DialogOwner());
            break;
        case TActionId::SpecSpam:
            text = CommandUi().AskEMail(PropStorMan_, DialogOwner());
            break;
        case TActionId::SpecBrowser:
            // The preview opens through OpenInBrowser, so a missing browser gives the same error
            // here as for a forum address.
            ShowInBrowser(DataPath(TDataFile::DataFolder), DataPath(TDataFile::BrowserPreview),
                          BuildBrowserPreview(), [this](const QUrl& url) { OpenInBrowser(url); });
            break;
        default:
            break;
    }
    // The text is still none after a cancelled dialog and after the browser command, and the
    // selection then stays as it is.
    if (TMessageBuffer* buffer = Buffer(); text && buffer != nullptr) {
        buffer->ReplaceSelection(*text);
    }
}

void TDmMain::OpenInBrowser(const QUrl& url) const {
    // False means that nothing could be started. A launcher that starts and fails afterwards does
    // not come through here; the command UI reports it.
    if (!CommandUi().OpenUrl(url)) {
        throw AppError(translator_.Text(Texts(), kNoBrowserNumber, kNoBrowserText)
                           .arg(url.toDisplayString(QUrl::PreferLocalFile)));
    }
}

// The address comes from a one-line prompt, filled in with the selected text
// when that looks like an address; an empty or cancelled answer is none.
QString TDmMain::AskImageAddress() {
    const QString selected = Buffer()->SelText();
    const QString initial = LooksLikeAddress(selected) ? selected.trimmed() : QString();
    const std::optional<QString> answer =
        CommandUi().AskText(DialogOwner(), Constant(QStringLiteral("msg_Img_Address")),
                            Constant(QStringLiteral("msg_Img_Prompt")), initial);
    return TrimBlanksAndControls(answer.value_or(QString()));
}

void TDmMain::InsertWithDescription(const QString& tagName, const QString& caption) {
    // A cancel does not call the command off: it counts as an empty description, and the bare tag
    // pair is inserted.
    const QString answer =
        CommandUi()
            .AskText(DialogOwner(), caption, Constant(QStringLiteral("msg_Desc_Prompt")), QString())
            .value_or(QString());
    const TTagPairInsertion insertion = BuildTagPair(tagName, answer);
    TMessageBuffer* buffer = Buffer();
    buffer->ReplaceSelection(insertion.text);
    // Counts back from the end of the inserted text, where SelStart is expected after the
    // replacement. With "[url][/url]" put in at 20, that is 31 - 6 = 25, between the tags.
    buffer->SetSelStart(buffer->SelStart() - insertion.caretBack);
}

void TDmMain::InsertImage(const QString& address) {
    // A cancelled or blank address prompt ends here, with the message unchanged.
    if (TMessageBuffer* buffer = Buffer(); !address.isEmpty() && buffer != nullptr) {
        buffer->WrapSelection(QStringLiteral("[img]"), QStringLiteral("[/img]"), address, false);
    }
}

void TDmMain::OpenMessageFile(QAction* sender) {
    if (const std::optional<QString> path =
            CommandUi().AskOpenFileName(DialogOwner(), LastFileFolder())) {
        EOnClick(sender, *path);
    }
}

void TDmMain::SaveMessageFile(QAction* sender) {
    if (const std::optional<QString> path =
            CommandUi().AskSaveFileName(DialogOwner(), LastFileFolder())) {
        EOnClick(sender, *path);
    }
}

// The folder of the first entry in the recent files; with no message or no entry it is empty,
// which leaves the choice to the dialog.
QString TDmMain::LastFileFolder() const {
    if (!message_ || message_->RecentFiles().isEmpty()) {
        return QString();
    }
    return QFileInfo(message_->RecentFiles().constFirst()).absolutePath();
}

// The sender decides what happens to the file; an action other than these two is ignored.
void TDmMain::EOnClick(QAction* sender, const QString& fileName) {
    if (!message_) {
        return;
    }
    if (sender == Action(TActionId::FileOpen)) {
        message_->Open(fileName);
    } else if (sender == Action(TActionId::FileSaveAs)) {
        message_->SaveAs(fileName);
    }
}

TMessageBuffer* TDmMain::Buffer() const {
    return message_ ? &message_->Buffer() : nullptr;
}

// The window that holds the message editor, so that dialogs are modal to it; without a message
// they get no parent.
QWidget* TDmMain::DialogOwner() const {
    return message_ ? message_->Buffer().window() : nullptr;
}

QString TDmMain::BuildPreview() const {
    const TMessageBuffer* buffer = Buffer();
    // Without a message this still gives a complete document, built from an empty text.
    return BuildPreview(buffer != nullptr ? buffer->Text() : QString());
}

QString TDmMain::BuildPreview(const QString& message) const {
    return PreviewBuilder()(message);
}

QString TDmMain::BuildBrowserPreview() const {
    const TMessageBuffer* buffer = Buffer();
    // Joined without a separator in front of the collection name, so the smiles folder's path has
    // to end in one.
    const QString pictures = DataPath(TDataFile::SmilesFolder) + kForumCollection + u'/';
    // Differs from BuildPreview only in the smile map, which BrowserSmiles derives from
    // str_Smiles_ and the picture folder.
    return PreviewBuilder(BrowserSmiles(str_Smiles_, pictures))(buffer != nullptr ? buffer->Text()
                                                                                  : QString());
}

std::function<QString(const QString&)> TDmMain::PreviewBuilder() const {
    return PreviewBuilder(str_Smiles_);
}

std::function<QString(const QString&)> TDmMain::PreviewBuilder(const TNameValueList& smiles) const {
    const QString templatePath = DataPath(TDataFile::PreviewTemplate);
    // The template object is kept between previews and replaced only when its path changes.
    // Functions handed out earlier share ownership of the old one, so replacing it does not pull
    // it from under them.
    if (!previewTemplate_ || previewTemplate_->Path() != templatePath) {
        previewTemplate_ = std::make_shared<TPreviewTemplate>(templatePath);
    }
    // Captures the template, smiles and image address by value and not this, so the function can
    // outlive the module and is unaffected by later changes to the map or the addresses.
    return [previewTemplate = previewTemplate_, smiles,
            base = addresses_.ImageServerBase](const QString& message) {
        return BuildPreviewDocument(*previewTemplate, message, smiles, base);
    };
}
