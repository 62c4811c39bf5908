/*
 * Drives the data module's commands from action to result: a command is triggered by name or id,
 * the fake dialogs supply the user's answers, and the test looks at the buffer, the files written,
 * the URLs opened and the errors recorded. The fixture joins one data module, one message buffer
 * and one message keeper over a temporary program folder. Tests that need special settings or
 * catalogues build their own data module, and write those files first because they are read from
 * the folder.
 */
#include <gtest/gtest.h>
#include <optional>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include "editor/Dm_Main.h"
#include "editor/MessageBuffer.h"
#include "editor/MessageFile.h"
#include "editor/MessageKeeper.h"
#include "tests/editor/FakeCommandUi.h"
#include "tests/support/TestSupport.h"

namespace {

// The data module's commands on a message buffer, with the dialogs answered
// by the test.
class Commands : public ::testing::Test {
protected:
    // The data module takes ownership of the fake dialogs, so the raw pointer is taken before the
    // move; it stays usable as long as dm_ keeps them. The two sources are lambdas over members,
    // so a test changes a setting by assigning shortTags_ or persistent_ without telling anyone.
    Commands() : folder_(true) {
        auto ui = std::make_unique<TFakeCommandUi>();
        ui_ = ui.get();
        dm_.SetCommandUi(std::move(ui));
        dm_.SetShortTagsSource([this] { return shortTags_; });
        buffer_.SetPersistentSelectionSource([this] { return persistent_; });
        dm_.SetMessageKeeper(&message_);
    }

    // A failed ASSERT leaves only this helper, not the calling test, so the steps after a misspelt
    // name still run. The name is streamed into the failure to show which one it was.
    void Run(const char* name) {
        QAction* action = dm_.Action(QLatin1String(name));
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
    }
    // The text goes in first because start and length refer to it. Tests make their change spy
    // after this call, so that the setup is not counted.
    void Select(const QString& text, int start, int length) {
        buffer_.SetText(text);
        buffer_.SetSelStart(start);
        buffer_.SetSelLength(length);
    }

    ErrorRecorder recorder_;
    // Declared before dm_ because members are built in order of declaration, and the data module
    // reads its catalogue from the program folder while it is constructed.
    TempProgramFolder folder_;
    TDmMain dm_;
    TMessageBuffer buffer_;
    // Built after buffer_, which it is given, and destroyed before it. Its two paths lie in the
    // temporary folder, so no test touches a real message.
    TMessageKeeper message_{buffer_, folder_.File(QStringLiteral("message.txt")),
                            folder_.File(QStringLiteral("ReadMe.txt")), ReportError};
    TFakeCommandUi* ui_ = nullptr;
    bool shortTags_ = false;
    bool persistent_ = true;
};

}  // namespace

TEST_F(Commands, FormatWrapsTheSelectionInTheCatalogueTag) {
    // Start 2 and length 4 pick "word" out of "a word b".
    Select(QStringLiteral("a word b"), 2, 4);
    QSignalSpy changed(&buffer_, &TMessageBuffer::Changed);
    Run("act_Fmt_Bold");
    EXPECT_EQ(buffer_.Text(), QStringLiteral("a [b]word[/b] b"));
    EXPECT_EQ(buffer_.SelText(), QStringLiteral("word"));
    EXPECT_EQ(changed.count(), 1);

    // The first command left only "word" selected, without its new tags, so the second pair lands
    // inside the first.
    Run("act_Fmt_Italic");
    EXPECT_EQ(buffer_.Text(), QStringLiteral("a [b][i]word[/i][/b] b"));
    EXPECT_EQ(buffer_.SelText(), QStringLiteral("word"));
}

TEST_F(Commands, FormatWithoutCatalogueEntryIsDisabledAndDoesNothing) {
    // The shipped catalogue has no strikethrough tag.
    QAction* striked = dm_.Action(TActionId::FmtStriked);
    EXPECT_FALSE(striked->isEnabled());
    EXPECT_TRUE(dm_.Action(TActionId::FmtBold)->isEnabled());
    shortTags_ = true;
    // The enabled states are worked out again with short tags on: strikethrough has no tag in
    // either form and stays disabled, while centring stays enabled.
    dm_.UpdateFormatActions();
    EXPECT_FALSE(striked->isEnabled());
    EXPECT_TRUE(dm_.Action(TActionId::FmtCenter)->isEnabled());

    Select(QStringLiteral("word"), 0, 4);
    QSignalSpy changed(&buffer_, &TMessageBuffer::Changed);
    // QAction::trigger does nothing on a disabled action, so the handler is called directly to
    // show that it also copes without a tag.
    dm_.EOnExecute(striked);  // run all the same, past the disabled item
    EXPECT_EQ(buffer_.Text(), QStringLiteral("word"));
    EXPECT_EQ(changed.count(), 0);
}

TEST(CommandsCatalogue, AFormatCommandIsEnabledExactlyWhileTheCatalogueGivesItATag) {
    ErrorRecorder recorder;
    TempProgramFolder folder;
    // Written before the data module exists, since the catalogue is loaded at its creation. The
    // three entries give a tag that is usual, one that the shipped catalogue lacks, and one that
    // is empty.
    folder.Write(QStringLiteral("tags/Korvane.ini"),
                 "[ACTIONS]\nact_Fmt_Bold=b\nact_Fmt_Striked=s\nact_Fmt_Italic=\n");
    TDmMain dm;
    const std::pair<TActionId, bool> cases[] = {{TActionId::FmtBold, true},
                                                {TActionId::FmtStriked, true},
                                                {TActionId::FmtItalic, false},  // empty entry
                                                {TActionId::FmtHide, false}};   // no entry
    // An entry with an empty value counts the same as no entry: both leave the command disabled.
    for (const auto& [id, enabled] : cases) {
        EXPECT_EQ(dm.Action(id)->isEnabled(), enabled) << ActionRow(id).objectName.toStdString();
    }
    // Commands of other kinds are not the catalogue's business.
    EXPECT_TRUE(dm.Action(TActionId::InsLine)->isEnabled());
}

// Until a window gives the data module a message, the commands that work on
// it have nothing to work on and do nothing.
TEST(CommandsWithoutAMessage, DoNothing) {
    ErrorRecorder recorder;
    TempProgramFolder folder(true);
    TDmMain dm;
    auto ui = std::make_unique<TFakeCommandUi>();
    TFakeCommandUi* answers = ui.get();
    dm.SetCommandUi(std::move(ui));
    // Every dialog set here has a usable answer, so a command that went ahead without a message
    // would have something to insert, open or save, and would not stop merely because the user
    // cancelled.
    answers->openAnswer = folder.File(QStringLiteral("ReadMe.txt"));
    answers->saveAnswer = folder.File(QStringLiteral("out.txt"));
    answers->textAnswer = QStringLiteral("x");
    answers->linksAnswer = QStringLiteral("y");
    // Going through the action table covers commands added later as well, provided they are of one
    // of these three kinds.
    for (const TActionRow& row : ActionTable()) {
        if (row.kind == TActionKind::Command || row.kind == TActionKind::FileOpen ||
            row.kind == TActionKind::FileSaveAs) {
            dm.Action(row.id)->trigger();
        }
    }
    dm.InsertImage(QStringLiteral("http://x/y.png"));
    // The save dialog did have an answer, so a file here would mean that a save ran without a
    // message.
    EXPECT_FALSE(QFile::exists(folder.File(QStringLiteral("out.txt"))));
    EXPECT_TRUE(recorder.Errors().isEmpty()) << recorder.Errors().join(u'\n').toStdString();
}

TEST_F(Commands, ShortTagsAreReadAtEachCommand) {
    Select(QStringLiteral("x"), 0, 1);
    Run("act_Fmt_Center");
    EXPECT_EQ(buffer_.Text(), QStringLiteral("[center]x[/center]"));
    // Only the flag changes between the two runs. The source is asked again at each command, so
    // the same action now writes [c] where it wrote [center].
    shortTags_ = true;
    Run("act_Fmt_Center");
    EXPECT_EQ(buffer_.Text(), QStringLiteral("[center][c]x[/c][/center]"));
    Run("act_Fmt_Bold");  // no short form: the long one
    EXPECT_EQ(buffer_.Text(), QStringLiteral("[center][c][b]x[/b][/c][/center]"));
}

TEST_F(Commands, InsertWordsReplaceTheSelection) {
    const std::pair<const char*, const char*> cases[] = {
        {"act_Ins_Line", "a[hr]c"}, {"act_Ins_Break", "a[br]c"}, {"act_Ins_Bullet", "a[*]c"}};
    for (const auto& [name, expected] : cases) {
        Select(QStringLiteral("abc"), 1, 1);
        Run(name);
        EXPECT_EQ(buffer_.Text(), QLatin1String(expected));
        // The inserted word ends at the only "]", so the caret belongs one past it: for "a[hr]c"
        // the bracket is at 4 and the caret at 5. Nothing stays selected, so typing goes on after
        // the word.
        EXPECT_EQ(buffer_.SelStart(), QLatin1String(expected).indexOf(u']') + 1);
        EXPECT_EQ(buffer_.SelLength(), 0);
    }
}

TEST_F(Commands, LinkAndEMailAskForADescriptionAndPlaceTheCaretForTheAddress) {
    // The blanks around the answer are there to be trimmed; the one between the words stays.
    ui_->textAnswer = QStringLiteral("  Home page ");
    Select(QStringLiteral("abc"), 1, 1);
    Run("act_Ins_Link");
    EXPECT_EQ(ui_->promptCaptions, QStringList{QStringLiteral("Insert Link Description")});
    EXPECT_EQ(buffer_.Text(), QStringLiteral("a[url=]Home page[/url]c"));
    // "a[url=" is six characters long, so 6 is where the address is to be typed.
    EXPECT_EQ(buffer_.SelStart(), 6);  // between "=" and "]"
    EXPECT_EQ(buffer_.SelLength(), 0);

    // A cancelled prompt does not cancel the command: the selected "b" is still replaced, by a
    // pair without "=".
    ui_->textAnswer.reset();  // cancelled: the pair without description
    Select(QStringLiteral("abc"), 1, 1);
    Run("act_Ins_Link");
    EXPECT_EQ(buffer_.Text(), QStringLiteral("a[url][/url]c"));
    EXPECT_EQ(buffer_.SelStart(), 6);  // between the tags

    ui_->textAnswer = QStringLiteral("me");
    Select(QString(), 0, 0);
    Run("act_Ins_eMail");
    EXPECT_EQ(ui_->promptCaptions.last(), QStringLiteral("Insert eMail Description"));
    EXPECT_EQ(buffer_.Text(), QStringLiteral("[email=]me[/email]"));
    // "[email=" has seven characters, and the buffer was empty before, so nothing shifts the
    // caret.
    EXPECT_EQ(buffer_.SelStart(), 7);
}

// The selection is offered as the prompt's initial text only if it looks like one address.
// Otherwise the prompt starts empty, though the selected text is still what gets replaced. Unlike
// the link commands, cancelling or a blank answer leaves the message untouched.
TEST_F(Commands, ImageAsksForTheAddressOfferingASelectedOne) {
    const struct {
        const char* name;
        QString text;
        int start, length;
        QString offered;
        std::optional<QString> answer;
        QString result;
    } cases[] = {
        {"selected address", "see http://x/y.png now", 4, 14, "http://x/y.png",
         QStringLiteral("http://x/y.png"), "see [img]http://x/y.png[/img] now"},
        {"selected word", "a word", 2, 4, "", QStringLiteral(" www.x.org/a.gif "),
         "a [img]www.x.org/a.gif[/img]"},
        {"caret only", "ab", 1, 0, "", QStringLiteral("http://i/p.png"),
         "a[img]http://i/p.png[/img]b"},
        {"two words selected", "http://a b", 0, 10, "", std::nullopt, "http://a b"},
        {"cancelled", "http://x/y.png", 0, 14, "http://x/y.png", std::nullopt, "http://x/y.png"},
        {"blank answer", "ab", 1, 0, "", QStringLiteral("  "), "ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Select(c.text, c.start, c.length);
        ui_->textAnswer = c.answer;
        QSignalSpy changed(&buffer_, &TMessageBuffer::Changed);
        Run("act_Ins_Image");
        EXPECT_EQ(ui_->promptCaptions.last(), QStringLiteral("Insert Image Address"));
        EXPECT_EQ(ui_->promptLabels.last(), QStringLiteral("Address:"));
        EXPECT_EQ(ui_->promptInitialTexts.last(), c.offered);
        EXPECT_EQ(buffer_.Text(), c.result);
        // A result equal to the starting text must come without any signal; every other case is
        // one single change, although it both removes a selection and inserts text.
        EXPECT_EQ(changed.count(), c.result == c.text ? 0 : 1);
    }

    Select(QStringLiteral("abc"), 1, 1);
    // Called directly, with the address already known and no prompt. The caret ends at 20: one for
    // "a", five for "[img]" and fourteen for the address.
    dm_.InsertImage(QStringLiteral("http://x/y.png"));
    EXPECT_EQ(buffer_.Text(), QStringLiteral("a[img]http://x/y.png[/img]c"));
    EXPECT_EQ(buffer_.SelStart(), 20);  // before [/img]
}

TEST_F(Commands, ProtectionDialogsReplaceTheSelectionWithTheirResult) {
    ui_->linksAnswer = QStringLiteral("[url]_http://a[/url]");
    Select(QStringLiteral("abc"), 1, 1);
    Run("act_Spec_Links");
    EXPECT_EQ(buffer_.Text(), QStringLiteral("a[url]_http://a[/url]c"));

    ui_->eMailAnswer.reset();  // cancelled: nothing changes
    QSignalSpy changed(&buffer_, &TMessageBuffer::Changed);
    // The insertion before left the caret behind its text with nothing selected, so the answer
    // given further down goes in front of "c" without replacing anything.
    Run("act_Spec_Spam");
    EXPECT_EQ(changed.count(), 0);
    ui_->eMailAnswer = QStringLiteral("me at x");
    Run("act_Spec_Spam");
    EXPECT_EQ(buffer_.Text(), QStringLiteral("a[url]_http://a[/url]me at xc"));

    Run("act_About");
    // The e-mail dialog is listed twice because the cancelled run showed it too.
    EXPECT_EQ(ui_->dialogs, (QStringList{"DlgLinks", "DlgEMail", "DlgEMail", "About"}));
}

TEST_F(Commands, NewClearsAndRaisesOneChange) {
    buffer_.SetText(QStringLiteral("text"));
    QSignalSpy changed(&buffer_, &TMessageBuffer::Changed);
    Run("act_File_New");
    EXPECT_TRUE(buffer_.Text().isEmpty());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(ui_->fileDialogs, 0);  // no confirmation of any kind
}

TEST_F(Commands, OpenReadsAMessageFileIntoTheBuffer) {
    // The file has a UTF-8 mark and a bare line feed; the buffer must end up without the mark and
    // with CR LF. The literal is split before "e" because that letter is a hex digit and would
    // otherwise be read as part of \x9F.
    folder_.Write(QStringLiteral("in.txt"), QByteArray("\xEF\xBB\xBF") +
                                                "Gr\xC3\xBC\xC3\x9F"
                                                "e\nzwei");
    ui_->openAnswer = folder_.File(QStringLiteral("in.txt"));
    QSignalSpy changed(&buffer_, &TMessageBuffer::Changed);
    Run("act_File_Open");
    EXPECT_EQ(buffer_.Text(), QString::fromUtf8("Grüße\r\nzwei"));
    EXPECT_EQ(changed.count(), 1);

    Run("act_File_Open");  // the same text again: no change
    EXPECT_EQ(changed.count(), 1);

    // An empty answer stands for a cancelled dialog: the text stays and no error is reported.
    ui_->openAnswer.reset();
    Run("act_File_Open");
    EXPECT_EQ(buffer_.Text(), QString::fromUtf8("Grüße\r\nzwei"));
    EXPECT_TRUE(recorder_.Errors().isEmpty());
}

TEST_F(Commands, OpenOfAMissingFileReportsAndKeepsTheText) {
    buffer_.SetText(QStringLiteral("kept"));
    ui_->openAnswer = folder_.File(QStringLiteral("gone.txt"));
    Run("act_File_Open");
    ASSERT_EQ(recorder_.Errors().size(), 1);
    // Only the start of the message is compared, so the wording of the reason after the path is
    // left open.
    EXPECT_TRUE(recorder_.Errors().first().startsWith(QStringLiteral("Cannot open file \"") +
                                                      folder_.File(QStringLiteral("gone.txt"))));
    EXPECT_EQ(buffer_.Text(), QStringLiteral("kept"));
}

// A pipe would freeze the window, a device would never end, a huge file
// would fill the memory: each is refused at once with a message that names it.
TEST_F(Commands, OpenRefusesWhatIsNoMessageFileAndKeepsTheText) {
    MakeFifo(folder_.File(QStringLiteral("pipe.txt")));
    // The link has an ordinary name, so the check has to look at what it leads to. A size limit
    // alone would not stop it, since a device like this reports a size of zero.
    MakeLink(QStringLiteral("/dev/zero"), folder_.File(QStringLiteral("zero.txt")));
    // A sparse file has the full length while using hardly any disk space. The cast comes before
    // the shift because 3 << 30, which is 3221225472, does not fit a 32-bit int.
    MakeSparseFile(folder_.File(QStringLiteral("huge.txt")), qint64(3) << 30);
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"pipe.txt", "It is not a regular file."},
        {"zero.txt", "It is not a regular file."},
        {"huge.txt", "The file is 3.0 GB (3221225472 bytes); at most 64 MB can be read."},
    };
    buffer_.SetText(QStringLiteral("kept"));
    for (const auto& c : cases) {
        // The errors are cleared in each round, so the comparison below also proves that exactly
        // one message was reported for this file.
        recorder_.Clear();
        const QString path = folder_.File(QString::fromUtf8(c.name));
        ui_->openAnswer = path;
        Run("act_File_Open");
        EXPECT_EQ(recorder_.Errors(), QStringList{QStringLiteral("Cannot open file \"%1\". %2")
                                                      .arg(path, QString::fromUtf8(c.reason))})
            << c.name;
        EXPECT_EQ(buffer_.Text(), QStringLiteral("kept")) << c.name;
    }
}

TEST_F(Commands, SaveAsWritesUtf16WithItsMark) {
    buffer_.SetText(QStringLiteral("a\nb"));
    ui_->saveAnswer = folder_.File(QStringLiteral("out.txt"));
    Run("act_File_SaveAs");
    // The length 10 is given because the text contains zero bytes: two for the mark, then two each
    // for "a", CR, LF and "b". The single "\n" set above is thus written as CR LF. The mark stands
    // in a literal of its own, as the "a" after it would be taken for a hex digit.
    EXPECT_EQ(folder_.Read(QStringLiteral("out.txt")), QByteArray("\xFF\xFE"
                                                                  "a\0\r\0\n\0b\0",
                                                                  10));

    buffer_.Clear();
    // An empty message still gives a file, holding the mark alone.
    Run("act_File_SaveAs");
    EXPECT_EQ(folder_.Read(QStringLiteral("out.txt")), QByteArray("\xFF\xFE"));

    // A folder that already bears the file's name makes creating the file fail, whatever rights
    // the test runs with.
    folder_.MakeFolder(QStringLiteral("dir.txt"));
    ui_->saveAnswer = folder_.File(QStringLiteral("dir.txt"));
    Run("act_File_SaveAs");
    ASSERT_EQ(recorder_.Errors().size(), 1);
    EXPECT_TRUE(recorder_.Errors().first().startsWith(QStringLiteral("Cannot create file")));
}

// Save asks only while the message has no file; from then on it writes to
// that file, and the title names it with a mark while it differs from it.
TEST_F(Commands, SaveWritesToTheMessagesFileAndAsksOnlyWhileThereIsNone) {
    const QString product = QStringLiteral("Korvane Quillora");
    buffer_.SetText(QStringLiteral("first"));
    EXPECT_EQ(message_.Title(product), product);
    ui_->saveAnswer = folder_.File(QStringLiteral("notes.txt"));
    Run("act_File_Save");
    EXPECT_EQ(ui_->fileDialogs, 1);
    EXPECT_EQ(message_.Title(product), QStringLiteral("notes.txt \u2014 Korvane Quillora"));

    // A different answer lies ready, so a Save that wrongly asked again would show up as
    // elsewhere.txt.
    ui_->saveAnswer = folder_.File(QStringLiteral("elsewhere.txt"));
    // SetText and saving are not relied on to leave the caret at the end; the "!" has to follow
    // "first".
    buffer_.moveCursor(QTextCursor::End);
    buffer_.ReplaceSelection(QStringLiteral("!"));
    EXPECT_EQ(message_.Title(product), QStringLiteral("notes.txt* \u2014 Korvane Quillora"));
    Run("act_File_Save");
    EXPECT_EQ(ui_->fileDialogs, 1);
    EXPECT_EQ(ReadMessageFile(folder_.File(QStringLiteral("notes.txt"))), QStringLiteral("first!"));
    EXPECT_FALSE(QFile::exists(folder_.File(QStringLiteral("elsewhere.txt"))));
    EXPECT_EQ(message_.Title(product), QStringLiteral("notes.txt \u2014 Korvane Quillora"));

    // Undoing back to what the file holds takes the mark away again.
    buffer_.ReplaceSelection(QStringLiteral("?"));
    buffer_.undo();
    EXPECT_FALSE(message_.Modified());

    // New also lets go of the file: the title falls back to the product name, and a later Save
    // would have to ask again.
    Run("act_File_New");
    EXPECT_EQ(message_.Title(product), product);
    EXPECT_TRUE(recorder_.Errors().isEmpty());
}

// The dialogs start where the user left off; the newest file comes first
// in the recent files, once, and at most ten are kept.
TEST_F(Commands, OpenAndSaveAsStartInTheLastFilesFolderAndFillTheRecentFiles) {
    folder_.MakeFolder(QStringLiteral("sub"));
    const QString sub = folder_.File(QStringLiteral("sub"));
    folder_.Write(QStringLiteral("sub/a.txt"), "a");
    ui_->openAnswer = sub + QStringLiteral("/a.txt");
    Run("act_File_Open");
    EXPECT_EQ(message_.Title(QStringLiteral("Q")), QStringLiteral("a.txt \u2014 Q"));
    ui_->saveAnswer = folder_.File(QStringLiteral("b.txt"));
    Run("act_File_SaveAs");
    ui_->openAnswer = sub + QStringLiteral("/a.txt");
    Run("act_File_Open");
    // One entry for each dialog shown: the first had no earlier file and got no folder, Save As
    // started where a.txt was opened, and the last Open where b.txt was saved.
    EXPECT_EQ(ui_->dialogFolders,
              (QStringList{QString(), sub, QDir(folder_.Path()).absolutePath()}));
    // Opening a.txt a second time moves it to the front instead of listing it twice.
    EXPECT_EQ(message_.RecentFiles(),
              (QStringList{sub + QStringLiteral("/a.txt"), folder_.File(QStringLiteral("b.txt"))}));

    // Twelve saves, n0 to n11, on top of the two files before. With ten kept, n11 comes first and
    // n2 last, while n0, n1, a.txt and b.txt drop out.
    for (int i = 0; i < 12; ++i) {
        ui_->saveAnswer = folder_.File(QStringLiteral("n%1.txt").arg(i));
        Run("act_File_SaveAs");
    }
    ASSERT_EQ(message_.RecentFiles().size(), TMessageKeeper::kRecentFilesKept);
    EXPECT_EQ(message_.RecentFiles().first(), folder_.File(QStringLiteral("n11.txt")));
    EXPECT_EQ(message_.RecentFiles().last(), folder_.File(QStringLiteral("n2.txt")));

    // Kept in the settings and read back in the same order.
    TIniFile ini;
    message_.SaveRecentFiles(ini);
    const QStringList saved = message_.RecentFiles();
    // Emptied first, so that the list compared below can only have come from the settings.
    message_.SetRecentFiles({});
    message_.LoadRecentFiles(ini);
    EXPECT_EQ(message_.RecentFiles(), saved);
}

// Without a browser the user hears what to do instead, in the interface
// language; the preview file is there to open by hand.
TEST_F(Commands, WithoutABrowserTheBrowseAndPreviewCommandsSaySoAndWhatToDo) {
    ui_->browserStarts = false;
    Run("act_Lnk_Forum");
    Run("act_Spec_Browser");
    const QString next = QStringLiteral(
        "\nOpen it in a web browser yourself, or install a web browser and make it the "
        "desktop's default.");
    EXPECT_EQ(recorder_.Errors(),
              (QStringList{QStringLiteral(
                               "No web browser could be started for "
                               "\"http://forum.korvane.example/topic.cgi?forum=5&topic=10992\".") +
                               next,
                           QStringLiteral("No web browser could be started for \"%1\".")
                                   .arg(folder_.File(QStringLiteral("Preview.html"))) +
                               next}));
    // The file is written before the browser is tried, so it exists even though the start failed.
    EXPECT_TRUE(QFile::exists(folder_.File(QStringLiteral("Preview.html"))));

    recorder_.Clear();
    dm_.Translator().ScanFolder(folder_.File(QStringLiteral("languages/")));
    // The same command now reports in German: the message is put into the language in use when the
    // error occurs.
    dm_.Translator().SwitchTo(1031);
    Run("act_Spec_Browser");
    ASSERT_EQ(recorder_.Errors().size(), 1);
    EXPECT_TRUE(recorder_.Errors()[0].startsWith(QStringLiteral("Es konnte kein Webbrowser")));
}

// The desktop's launcher starts, finds no browser and ends with an error:
// once only its start was heard of, and nothing happened.
TEST(DesktopCommandUi, ALauncherThatFailsIsReportedWithWhatToDo) {
    ErrorRecorder recorder;
    TempProgramFolder folder;
    folder.Write(QStringLiteral("bin/xdg-open"), "#!/bin/sh\nexit 3\n");
    // Without the execute right the script could not be started at all, which is a different
    // failure from one that starts and then ends with status 3.
    QFile::setPermissions(folder.File(QStringLiteral("bin/xdg-open")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // The search path holds only the fake launcher while the command interface is made, and is put
    // back at once. The launcher must therefore be found at that moment, not when a URL is opened.
    qputenv("PATH", QFile::encodeName(folder.File(QStringLiteral("bin"))));
    TTranslator translator;
    const std::unique_ptr<TCommandUi> ui = MakeDesktopCommandUi(translator);
    qputenv("PATH", path);

    const QString file = folder.File(QStringLiteral("Preview.html"));
    // True means only that the launcher was started. Its exit status arrives later through the
    // event loop, which is why the test then waits up to ten seconds for the report.
    EXPECT_TRUE(ui->OpenUrl(QUrl::fromLocalFile(file)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.Errors().isEmpty(); }, 10000));
    EXPECT_EQ(recorder.Errors(),
              QStringList{QStringLiteral("The desktop could not start a web browser for \"%1\" "
                                         "(xdg-open ended with status 3).\nOpen it in a web "
                                         "browser yourself, or choose a default web browser in "
                                         "the desktop's settings.")
                              .arg(file)});
}

TEST_F(Commands, BrowseActionsOpenTheForumTopics) {
    Run("act_Lnk_Forum");
    Run("act_Lnk_Developers");
    ASSERT_EQ(ui_->openedUrls.size(), 2);
    EXPECT_EQ(ui_->openedUrls[0].toString(),
              QStringLiteral("http://forum.korvane.example/topic.cgi?forum=5&topic=10992"));
    EXPECT_EQ(ui_->openedUrls[1].toString(),
              QStringLiteral("http://forum.korvane.example/topic.cgi?forum=35&topic=28418"));
}

TEST_F(Commands, PreviewInBrowserWritesThePreviewFileAndOpensIt) {
    buffer_.SetText(QStringLiteral("[b]bold[/b]"));
    Run("act_Spec_Browser");
    const QByteArray written = folder_.Read(QStringLiteral("Preview.html"));
    EXPECT_TRUE(written.startsWith("\xFF\xFE"));
    // The two bytes of the mark are skipped, and the rest is halved because fromUtf16 counts
    // 16-bit units, not bytes.
    EXPECT_TRUE(QString::fromUtf16(reinterpret_cast<const char16_t*>(written.constData() + 2),
                                   (written.size() - 2) / 2)
                    .contains(QStringLiteral("<b>bold</b>")));
    ASSERT_EQ(ui_->openedUrls.size(), 1);
    EXPECT_EQ(ui_->openedUrls[0],
              QUrl::fromLocalFile(folder_.File(QStringLiteral("Preview.html"))));

    // The preview is built from this template, which is read again for each command. Without it
    // the error is reported and no browser is started, even though Preview.html from the first run
    // still lies there; the count of opened URLs stays at one.
    QFile::remove(folder_.File(QStringLiteral("preview/Korvane.html")));
    Run("act_Spec_Browser");
    ASSERT_EQ(recorder_.Errors().size(), 1);
    EXPECT_TRUE(recorder_.Errors().first().startsWith(QStringLiteral("Cannot open file")));
    EXPECT_EQ(ui_->openedUrls.size(), 1);
}

// A browser looks for a bare picture name beside Preview.html: the file names
// the forum's smiles by their place in the collection's folder instead, while
// the preview keeps the bare names it finds by itself.
TEST_F(Commands, PreviewInBrowserNamesTheSmilesPicturesWhereTheyLie) {
    buffer_.SetText(QStringLiteral(":wink:"));
    Run("act_Spec_Browser");
    const QByteArray written = folder_.Read(QStringLiteral("Preview.html"));
    const QString file = QString::fromUtf16(
        reinterpret_cast<const char16_t*>(written.constData() + 2), (written.size() - 2) / 2);
    // The expected address is built from the collection's folder and fully encoded, as it must
    // appear inside the src attribute.
    const QUrl picture =
        QUrl::fromLocalFile(folder_.File(QStringLiteral("smiles/Korvane/wink.gif")));
    EXPECT_TRUE(
        file.contains(QStringLiteral("<img src=\"%1\"").arg(picture.toString(QUrl::FullyEncoded))))
        << file.toStdString();
    // Makes sure that the address in the page leads to a picture that is really there.
    EXPECT_TRUE(QFile::exists(picture.toLocalFile()));
    EXPECT_TRUE(dm_.BuildPreview().contains(QStringLiteral("<img src=\"wink.gif\"")));
}

TEST(CommandsAddresses, TheForumServerIsASetting) {
    ErrorRecorder recorder;
    TempProgramFolder folder;
    // Written before the data module is created, so that it finds the setting. Only the server
    // part of the address changes; path and query are the same as with the default server.
    folder.Write(QStringLiteral("quillora.ini"), "[Addresses]\nForumServer=https://f.example\n");
    TDmMain dm;
    auto ui = std::make_unique<TFakeCommandUi>();
    TFakeCommandUi* fake = ui.get();
    dm.SetCommandUi(std::move(ui));
    dm.Action(QStringLiteral("act_Lnk_Forum"))->trigger();
    ASSERT_EQ(fake->openedUrls.size(), 1);
    EXPECT_EQ(fake->openedUrls[0].toString(),
              QStringLiteral("https://f.example/topic.cgi?forum=5&topic=10992"));
}
