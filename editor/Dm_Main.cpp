#include "editor/Dm_Main.h"

#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>

#include "app/AppError.h"
#include "app/U_Cmn_Files.h"
#include "editor/ActionTable.h"
#include "editor/ColorButton.h"
#include "editor/DescriptionPrompt.h"
#include "editor/EditActions.h"
#include "editor/MessageBuffer.h"
#include "editor/MessageFile.h"
#include "markup/PreviewDocument.h"

namespace {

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
        if (!paths.contains(folder)) {
            paths.append(folder);
        }
    }
    QIcon::setThemeSearchPaths(paths);
    QIcon::setFallbackThemeName(QStringLiteral("breeze"));
    const QString theme = QIcon::themeName();
    if (theme.isEmpty() || theme == QLatin1String("hicolor")) {
        QIcon::setThemeName(QStringLiteral("breeze"));
    }
}

TDmMain::TDmMain(QObject* parent) : QObject(parent), commandUi_(MakeDesktopCommandUi()) {
    setObjectName(QStringLiteral("DmMain"));
    theDmMain = this;
    str_w3Colors = W3ColorIdentifiers();
    CreateActions();
    Guarded([this] { DataModuleCreate(); });
}

TDmMain::~TDmMain() {
    if (theDmMain == this) {
        theDmMain = nullptr;
    }
}

void TDmMain::DataModuleCreate() {
    PropStorMan.SetFileName(ProgramFileWithExt(QStringLiteral("ini")));
    str_Tags.Load(ProgramFolder() + QStringLiteral("tags/Korvane.ini"));
    QStringList collections;
    ListSubFolders(ProgramFolder() + QStringLiteral("smiles/"), collections);
    str_Collections = collections;
    // Read once here, so that no keystroke reads the settings file again.
    addresses_ = TAddresses::Read(PropStorMan);
}

void TDmMain::CreateActions() {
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
        if (!row.shortcut.isEmpty()) {
            action->setShortcut(QKeySequence(row.shortcut, QKeySequence::PortableText));
        }
        connect(action, &QAction::triggered, this,
                GuardedSlot([this, action](auto&&...) { RunAction(action); }));
        aLst_Main.append(action);
    }
    editActions_ = new TEditActions(
        Action(QStringLiteral("act_Edit_Undo")), Action(QStringLiteral("act_Edit_Cut")),
        Action(QStringLiteral("act_Edit_Copy")), Action(QStringLiteral("act_Edit_Paste")),
        Action(QStringLiteral("act_Edit_Delete")), Action(QStringLiteral("act_Edit_SelectAll")),
        this);
}

QAction* TDmMain::Action(const QString& objectName) const {
    for (QAction* action : aLst_Main) {
        if (action->objectName() == objectName) {
            return action;
        }
    }
    return nullptr;
}

// Runs what the action's kind says; the editing actions run themselves.
void TDmMain::RunAction(QAction* action) {
    const TActionRow* row = FindActionRow(action->objectName());
    switch (row->kind) {
        case TActionKind::Command:
            EOnExecute(action);
            break;
        case TActionKind::Exit:
            if (mainWindow_) {
                mainWindow_->close();
            }
            break;
        case TActionKind::FileOpen:
            OpenMessageFile(action);
            break;
        case TActionKind::FileSaveAs:
            SaveMessageFile(action);
            break;
        case TActionKind::BrowseUrl:
            CommandUi().OpenUrl(QUrl(addresses_.ForumServer + row->urlPath));
            break;
        default:
            break;
    }
}

void TDmMain::EOnExecute(QAction* sender) {
    const QString name = sender->objectName();
    const TActionRow* row = FindActionRow(name);
    if (row == nullptr) {
        return;
    }
    if (name == QLatin1String("act_About")) {
        CommandUi().ShowAbout(mainWindow_, addresses_);
    }
    if (name == QLatin1String("act_File_New")) {
        MessageBuffer()->Clear();
        MessageBuffer()->RaiseChanged();
    }
    if (row->category == ActionCategory::kFormat) {
        FormatSelection(name);
    }
    if (row->category == ActionCategory::kInsert) {
        const QString word = InsertWordForTag(row->tag);
        if (!word.isEmpty()) {
            MessageBuffer()->ReplaceSelection(u'[' + word + u']');
        } else if (name == QLatin1String("act_Ins_Image")) {
            // Where the command takes an address from is still open; an empty
            // address inserts nothing.
            InsertImage(QString());
        } else if (name == QLatin1String("act_Ins_Link")) {
            InsertWithDescription(QStringLiteral("url"), msg_Desc_Link);
        } else if (name == QLatin1String("act_Ins_eMail")) {
            InsertWithDescription(QStringLiteral("email"), msg_Desc_Mail);
        }
    }
    if (row->category == ActionCategory::kSpecials) {
        if (name == QLatin1String("act_Spec_Links")) {
            if (const std::optional<QString> text =
                    CommandUi().AskLinks(PropStorMan, mainWindow_)) {
                MessageBuffer()->ReplaceSelection(*text);
            }
        } else if (name == QLatin1String("act_Spec_Spam")) {
            if (const std::optional<QString> text =
                    CommandUi().AskEMail(PropStorMan, mainWindow_)) {
                MessageBuffer()->ReplaceSelection(*text);
            }
        } else if (name == QLatin1String("act_Spec_Browser")) {
            PreviewInBrowser();
        }
    }
}

void TDmMain::FormatSelection(const QString& commandName) {
    const bool shortTags = shortTags_ && shortTags_();
    const QString tag = str_Tags.ChooseTag(commandName, shortTags);
    if (tag.isEmpty()) {
        return;
    }
    MessageBuffer()->WrapSelection(u'[' + tag + u']', QStringLiteral("[/") + tag + u']', QString(),
                                   true);
}

void TDmMain::InsertWithDescription(const QString& tagName, const QString& caption) {
    const QString answer = CommandUi().AskText(mainWindow_, caption).value_or(QString());
    const TTagPairInsertion insertion = BuildTagPair(tagName, answer);
    TMessageBuffer* buffer = MessageBuffer();
    buffer->ReplaceSelection(insertion.text);
    buffer->SetSelStart(buffer->SelStart() - insertion.caretBack);
}

void TDmMain::InsertImage(const QString& address) {
    if (address.isEmpty()) {
        return;
    }
    MessageBuffer()->WrapSelection(QStringLiteral("[img]"), QStringLiteral("[/img]"), address,
                                   false);
}

void TDmMain::OpenMessageFile(QAction* sender) {
    if (const std::optional<QString> path = CommandUi().AskOpenFileName(mainWindow_)) {
        EOnClick(sender, *path);
    }
}

void TDmMain::SaveMessageFile(QAction* sender) {
    if (const std::optional<QString> path = CommandUi().AskSaveFileName(mainWindow_)) {
        EOnClick(sender, *path);
    }
}

void TDmMain::EOnClick(QAction* sender, const QString& fileName) {
    if (sender->objectName() == QLatin1String("act_File_Open")) {
        MessageBuffer()->SetText(ReadMessageFile(fileName));
    } else if (sender->objectName() == QLatin1String("act_File_Save")) {
        WriteMessageFile(fileName, MessageBuffer()->Text());
    }
}

QString TDmMain::BuildPreview() const {
    return BuildPreview(MessageBuffer()->Text());
}

QString TDmMain::BuildPreview(const QString& message) const {
    return BuildPreviewDocument(ProgramFolder() + kPreviewTemplateFile, message, str_Smiles,
                                addresses_.ImageServerBase);
}

void TDmMain::PreviewInBrowser() const {
    const QString path = ProgramFolder() + kBrowserPreviewFile;
    WriteBrowserPreview(path, BuildPreview());
    CommandUi().OpenUrl(QUrl::fromLocalFile(path));
}
