#pragma once

#include <functional>
#include <memory>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "app/Addresses.h"
#include "app/NameValueList.h"
#include "app/PropStorMan.h"
#include "app/TextLookup.h"
#include "app/Themes.h"
#include "app/Translator.h"
#include "editor/ActionTable.h"
#include "editor/CommandUi.h"
#include "editor/MessageKeeper.h"
#include "editor/TagCatalogue.h"

class QAction;
class TEditActions;
class TMessageBuffer;
class TPreviewTemplate;
class TTextTable;

// The data module: what the whole program shares for the length of a run,
// the action list with every command among it.
class TDmMain : public QObject {
    Q_OBJECT
public:
    // Makes the actions, then runs the creation steps; an error in them is
    // reported and the rest of the start-up goes on.
    explicit TDmMain(QObject* parent = nullptr);
    ~TDmMain() override;

    // The shared lists, read-only; they change through the named operations below.
    const TPropStorMan& PropStorMan() const { return PropStorMan_; }
    const TTagCatalogue& str_Tags() const { return str_Tags_; }
    // The smile collection names, in folder-listing order.
    const QStringList& str_Collections() const { return str_Collections_; }
    // The smile map: smile code name -> preview markup. It holds every smile
    // of the forum's own collection from the start.
    const TNameValueList& str_Smiles() const { return str_Smiles_; }
    // The sixteen colour identifiers of the colour command.
    const QStringList& str_w3Colors() const { return str_w3Colors_; }
    // Every command, in list order.
    const QList<QAction*>& aLst_Main() const { return aLst_Main_; }

    // Sets the smile map's entry of code (letter case ignored) to markup,
    // replacing the markup it had, or adds it at the end.
    void SetSmile(const QString& code, const QString& markup);
    // Points the settings store at another file (the settings file, or the
    // defaults file for the length of one load or save).
    void PointStoreAt(const QString& fileName) { PropStorMan_.SetFileName(fileName); }

    // A translatable constant by name in the current language, letter case
    // ignored ("msg_Desc_Link", "msg_Desc_Mail", "msg_Desc_Prompt",
    // "msg_Img_Address", "msg_Img_Prompt"); raises Constant "NAME" not found
    // for any other name.
    QString Constant(const QString& name) const { return translator_.Constant(name); }
    // The translatable constants with their built-in texts.
    static const TNameValueList& BuiltInConstants();

    // The interface languages and the translation units that follow them.
    TTranslator& Translator() { return translator_; }
    const TTranslator& Translator() const { return translator_; }
    // "English", or the active language file's name ("Deutsch"): it selects
    // the language columns of the smile collection tables.
    QString LanguageName() const { return translator_.LanguageName(); }
    // The theme switcher; once the data module exists the theme the settings
    // name is current, or "Aluminum" where they name none.
    TThemeSwitcher& Switcher() { return Switcher_; }

    // The data module's translatable texts (section "DmMain"): the actions'
    // captions and hints and the message file dialogs' filter.
    static const TTextTable& Texts();

    // The outside addresses, read from the settings store once at creation.
    const TAddresses& Addresses() const { return addresses_; }

    // The action of aLst_Main with that id.
    QAction* Action(TActionId id) const;
    // The action of aLst_Main named objectName; null when there is none.
    QAction* Action(const QString& objectName) const;

    // The execute handler of every action of kind command.
    void EOnExecute(QAction* sender);
    // Runs after a file name has been confirmed in the dialog of the Open or
    // the Save As action, or chosen from the recent files (as Open).
    void EOnClick(QAction* sender, const QString& fileName);
    // Wraps a non-empty image address in image tags; nothing for an empty one.
    void InsertImage(const QString& address);

    // The preview document of the current message (none without one), or
    // of message, the buffer's whole text that the caller has already read.
    QString BuildPreview() const;
    QString BuildPreview(const QString& message) const;
    // What builds the preview document of a message, with its own copies of
    // everything it reads, so that it may run on another thread. The
    // template is read again only when its file has changed.
    std::function<QString(const QString&)> PreviewBuilder() const;
    // The document of the current message for Preview.html: the same, but
    // with the smiles' pictures named where a browser finds them.
    QString BuildBrowserPreview() const;

    // The message the commands work on, set by the main window that shows
    // it; without one the commands that need it do nothing. Their dialogs
    // belong to the window that shows the message.
    void SetMessageKeeper(TMessageKeeper* message) { message_ = message; }
    // Where the Format commands read "Short tags" from, at the moment of use;
    // off when nothing is set.
    void SetShortTagsSource(std::function<bool()> source);
    // Enables each Format command exactly while the catalogue gives it a tag
    // with "Short tags" as it is now; run again when the option changes.
    void UpdateFormatActions();
    // The dialogs and desktop services the commands use.
    TCommandUi& CommandUi() const { return *commandUi_; }
    void SetCommandUi(std::unique_ptr<TCommandUi> ui) { commandUi_ = std::move(ui); }

private:
    void CreateActions();
    void RunAction(QAction* action);
    void DataModuleCreate();
    void LoadForumSmiles();
    void ApplyTexts(const TTextLookup& lookup);

    void FormatSelection(const TActionRow& row);
    void InsertCommand(const TActionRow& row);
    void SpecialsCommand(const TActionRow& row);
    void InsertWithDescription(const QString& tagName, const QString& caption);
    QString AskImageAddress();
    // Hands url to the desktop's browser; raises what to do when none starts.
    void OpenInBrowser(const QUrl& url) const;
    bool ShortTags() const;
    std::function<QString(const QString&)> PreviewBuilder(const TNameValueList& smiles) const;
    // The buffer of the message, or null while there is none.
    TMessageBuffer* Buffer() const;
    QWidget* DialogOwner() const;
    void OpenMessageFile(QAction* sender);
    void SaveMessageFile(QAction* sender);
    // The folder of the message file used last, where the file dialogs
    // start; empty before any.
    QString LastFileFolder() const;

    TTranslator translator_;
    TThemeSwitcher Switcher_;
    TPropStorMan PropStorMan_;
    TTagCatalogue str_Tags_;
    QStringList str_Collections_;
    TNameValueList str_Smiles_;
    QStringList str_w3Colors_;
    QList<QAction*> aLst_Main_;

    TAddresses addresses_;
    QPointer<TMessageKeeper> message_;
    std::function<bool()> shortTags_;
    std::unique_ptr<TCommandUi> commandUi_;
    TEditActions* editActions_ = nullptr;
    // Shared with the builders handed out, which may still run on another
    // thread; made again when the program folder is another.
    mutable std::shared_ptr<TPreviewTemplate> previewTemplate_;
};

// The one data module of the run; null before it is made and after it is gone.
TDmMain* DmMain();

// Icons come from the freedesktop theme of the desktop, with Breeze behind it;
// where the platform names no theme at all, Breeze is the theme.
void InstallIconTheme();
