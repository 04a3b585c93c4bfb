/*
 * Drives a deck builder screen through its buttons, dialogs and commands and checks the deck, the
 * title, the files on disk and the messages shown. File dialogs take their answer from mFileAnswer
 * and questions from answerNextQuestion, so both are set before the command that opens them. What
 * was asked, sent or reported is then read from mAsked, mQuestions, mSent and errorTexts, and
 * tests that count entries over several rounds empty these in between. Files go into a temporary
 * folder, and a deck is compared as copies per card in the order of mCards.
 */
#include "deckbuilderfixture.h"

#include "common/lobby/lobby.h"
#include "common/networking/deck_command/deckcommand_addonlinedeck.h"
#include "common/networking/deck_command/deckcommand_deleteonlinedeck.h"
#include "common/networking/lobbyservice.h"
#include "common/ui/hvonlinedeckdialog.h"
#include "common/widgets/hvcanvasview.h"
#include "common/widgets/hvchatpanel.h"
#include "common/widgets/hvfilterpanel.h"
#include "common/widgets/hvlineedit.h"
#include "common/widgets/hvpopupmenu.h"
#include "common/widgets/hvpushbutton.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

using deckbuilding::DeckBuilderScreenTest;

class DeckBuilderCommandTest : public DeckBuilderScreenTest
{
protected:
    // The filter panel's button with the text.
    void press(const QString& text)
    {
        for (HVPushButton* button : mScreen->filterPanel()->findChildren<HVPushButton*>())
            if (button->text() == text) {
                QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, 4));
                return;
            }
        // This records a failure without ending the test, so the checks after a missing button
        // still run.
        ADD_FAILURE() << "no button " << text.toStdString();
    }
    QString deckFile(const char* name) const { return mFolder.filePath(name); }
    // The card has to be in the collection now shown, because the rep is used without a null
    // check.
    int collectionElement(int card) { return collection()->getRepForDataID(card)->getElementID(); }
    // The deck holds one copy of the first card and is modified.
    void modifyDeck()
    {
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_TRUE(controller()->moveToDeck(collectionElement(mCards[0]), 1));
        ASSERT_TRUE(mScreen->isDeckChanged());
    }
    // A deck file of the cards.
    void writeDeck(const QString& path, const std::vector<int>& cards, bool readOnly)
    {
        Deck deck;
        // The id stays "Starter" whatever the path, so tests tell these decks apart by path and
        // cards.
        deck.setDeckID("Starter");
        deck.setReadOnly(readOnly);
        for (const int card : cards)
            deck.addCard(card);
        ASSERT_TRUE(DeckDB::instance()->exportDeck(&deck, path.toStdString()));
    }
    // The centre of the container's view, in global coordinates.
    static QPoint viewCentre(HVCanvasContainer* canvas)
    {
        // The viewport, not the view around it, receives the mouse events, so positions are taken
        // from its rectangle.
        QWidget* viewport = canvas->getCanvasView()->viewport();
        return viewport->mapToGlobal(viewport->rect().center());
    }

    // The folder is deleted with its contents when the fixture goes, and each test gets a new one.
    QTemporaryDir mFolder;
};

TEST_F(DeckBuilderCommandTest, ADraggedDeckIsSavedClearedAndOpenedAgainWithTheSameCards)
{
    // Two copies of the third card dragged onto the deck, one of the first
    // double-clicked there.
    for (int drag = 0; drag < 2; ++drag) {
        HVCanvasContainer* from = mScreen->collectionCanvas();
        // The sprite is looked up anew in each round, so nothing here relies on the one from
        // before the previous drop.
        HVCanvasItem* sprite = collection()->spriteForElement(collectionElement(mCards[2]));
        ASSERT_NE(sprite, nullptr);
        QWidget* viewport = from->getCanvasView()->viewport();
        const QPoint at = from->getCanvasView()->mapFromScene(sprite->sceneBoundingRect().center());
        QTest::mousePress(viewport, Qt::LeftButton, {}, at);
        // A first move of 20 pixels exceeds Qt's default start drag distance of 10, so the drag is
        // under way before the jump to the deck.
        QTest::mouseMove(viewport, at + QPoint(20, 0));
        // All events go to the viewport that got the press, as with a real mouse grab. The deck's
        // centre is therefore converted to that viewport's coordinates, where it may lie outside
        // its rectangle.
        const QPoint target = viewport->mapFromGlobal(viewCentre(mScreen->deckCanvas()));
        QTest::mouseMove(viewport, target);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, target);
        settle();
    }
    // The double click is stood in for by calling its handler with the element, without mouse
    // events.
    mScreen->collectionCanvas()->elementExecuted(collectionElement(mCards[0]));
    settle();
    // One copy of the first card, none of the second and two of the third, in the order of mCards.
    const std::vector<int> built{1, 0, 2};
    ASSERT_EQ(deckCopies(), built);
    EXPECT_TRUE(mScreen->isDeckChanged());

    // The name is given without an extension; the file is expected as Built.vxk, so saving has to
    // add it.
    mFileAnswer = deckFile("Built");
    press("Save");
    // The new deck has no path yet, which is why plain Save has to open the save-as dialog.
    ASSERT_TRUE(asked("save-as file dialog"));
    EXPECT_TRUE(QFile::exists(deckFile("Built.vxk")));
    EXPECT_FALSE(mScreen->isDeckChanged());
    EXPECT_EQ(mScreen->deckPanel()->titleText(), "Built loaded");

    press("New");
    EXPECT_EQ(deckCopies(), (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(mScreen->deckFileName().isEmpty());

    mFileAnswer = deckFile("Built.vxk");
    press("Open/Add");
    EXPECT_EQ(deckCopies(), built);
    EXPECT_EQ(totals(), (std::vector<int>{2, 1, 3}));
    EXPECT_FALSE(mScreen->isDeckChanged());
    EXPECT_EQ(mScreen->deckFileName(), deckFile("Built.vxk"));
    // New and Open/Add both ran while the deck had no unsaved changes, so neither may have asked.
    EXPECT_EQ(mQuestions, 0);
}

TEST_F(DeckBuilderCommandTest, EveryCommandAsksAboutUnsavedChangesAndACloseKeepsTheDeck)
{
    // Pairs a command with its own evidence of having gone on: a return value, an emptied deck, an
    // opened dialog or another collection shown.
    struct Command
    {
        const char* name;
        std::function<bool()> run;
    };
    // Each command answers whether it went on.
    const Command commands[] = {
        {"leave", [this] { return mScreen->canLeave(); }},
        {"new", [this] {
             // The deck held one copy of the first card before, so zero copies mean that it was
             // replaced.
             mScreen->createNewDeck();
             return deckCopies()[0] == 0;
         }},
        {"open", [this] {
             // Reaching the file dialog counts as going on. The empty mFileAnswer then cancels it,
             // so no file is loaded.
             mScreen->openDeck();
             return asked("open file dialog");
         }},
        {"open collection", [this] {
             mScreen->openCollection();
             return asked("open collection dialog");
         }},
        {"tab change", [this] {
             // The two tabs are numbered 0 and 1, so the subtraction gives the other one: 1 - 0 =
             // 1 and 1 - 1 = 0.
             mScreen->collectionPanel()->setCurrentTab(1 - offlineTab());
             return collection() != controller()->collectionEntries().front()->source;
         }},
    };
    // "Yes" saves through save-as, whose dialog is cancelled: the save fails.
    const struct {
        const char* name;
        // The number passed to answerNextQuestion: 0 closes the question, 1 is Cancel, 2 is No and
        // 3 is Yes. Only No lets the command go on here.
        int answer;
        bool goesOn;
    } answers[] = {{"cancel", 1, false}, {"closed", 0, false}, {"no", 2, true}, {"yes, save failed", 3, false}};
    for (const Command& command : commands) {
        for (const auto& answer : answers) {
            SCOPED_TRACE(std::string(command.name) + ", " + answer.name);
            // The question depends on unsaved changes, so every one of the 5 x 4 rounds has to
            // change the deck again.
            modifyDeck();
            mAsked.clear();
            mQuestions = 0;
            mFileAnswer.clear();
            answerNextQuestion(answer.answer);
            EXPECT_EQ(command.run(), answer.goesOn);
            EXPECT_EQ(mQuestions, 1);
            // Only Yes leads into saving, and as the deck has no path the save has to ask for one.
            EXPECT_EQ(asked("save-as file dialog"), answer.answer == 3);
            settle();
            // Back to the offline collection with an empty deck.
            selectCollectionTab(offlineTab());
            showCollection();
            // Without this the copies would add up over the rounds, and the "new" command's check
            // would no longer start from a single card.
            controller()->clearDeck();
        }
    }
}

// On the online collection Open Collection tells why it cannot, before any
// question or file dialog, and leaves the collection and the deck's unsaved
// changes as they were.
TEST_F(DeckBuilderCommandTest, OpenCollectionIsRefusedOnTheOnlineCollection)
{
    // The last entry is taken as the online one, and the next line confirms it by the kind's flag
    // bit.
    const HVDeckBuilderEntry* online = controller()->collectionEntries().back();
    ASSERT_TRUE(online->kind & HVDeckBuilderEntry::kOnline);
    selectCollectionTab(online->tab);
    showCollection();
    ASSERT_EQ(collection(), online->source);
    // The source could stay the same object while its data changed, so the data is kept for a
    // comparison of its own.
    const QVariant shown = collection()->getData();
    // Setting the flag alone is enough to make a question due; no card has to be moved.
    mScreen->setDeckChanged(true);

    // A question would be answered "No", and the dialog would load the file.
    mFileAnswer = deckFile("Other.vxn");
    answerNextQuestion(2);
    press("Open Collection");
    settle();
    EXPECT_EQ(errorTexts(), (std::vector<QString>{"You can't open a collection while viewing your online collection"}));
    EXPECT_EQ(mQuestions, 0);
    EXPECT_TRUE(mAsked.empty());
    EXPECT_EQ(collection(), online->source);
    EXPECT_EQ(collection()->getData(), shown);
    EXPECT_TRUE(mScreen->isDeckChanged());
}

TEST_F(DeckBuilderCommandTest, AReadOnlyStarterIsSavedOnlyUnderAnotherName)
{
    const QString starter = deckFile("Starter.vxk");
    // The read-only mark travels in the file, so opening it through the normal path is what brings
    // it to the screen.
    writeDeck(starter, {mCards[0], mCards[1]}, true);
    mScreen->performOpenDeck(starter);
    EXPECT_EQ(deckCopies(), (std::vector<int>{1, 1, 0}));
    // The second flag follows the deck's read-only state here: set on opening, still set after
    // both refusals, and cleared once the deck is saved under another name.
    EXPECT_TRUE(mScreen->isSecondFlagSet());

    EXPECT_FALSE(mScreen->saveDeck());
    // Save As with the starter's own path must be refused too, with a message different from that
    // of plain Save.
    mFileAnswer = starter;
    EXPECT_FALSE(mScreen->saveAsDeck());
    EXPECT_EQ(errorTexts(),
              (std::vector<QString>{"This deck is a read-only starter deck. Please choose Save As and save under a "
                                    "different file name.",
                                    "This deck is a read-only starter deck. Please choose a different file name to "
                                    "save under."}));
    EXPECT_TRUE(mScreen->isSecondFlagSet());

    mFileAnswer = deckFile("Mine");
    EXPECT_TRUE(mScreen->saveAsDeck());
    EXPECT_FALSE(mScreen->isSecondFlagSet());
    EXPECT_EQ(mScreen->deckFileName(), deckFile("Mine.vxk"));
    EXPECT_TRUE(QFile::exists(deckFile("Mine.vxk")));
}

TEST_F(DeckBuilderCommandTest, AFailedWriteReportsFailureAndKeepsTheDeckAsItWas)
{
    modifyDeck();
    // The box draws the message's own markup around the path, whose angle
    // brackets it shows as they stand.
    const std::pair<const char*, const char*> paths[] = {
        {"missing/folder/Deck", "missing/folder/Deck"},
        {"<b>&/Deck", "&lt;b&gt;&/Deck"},
    };
    for (const auto& [unwritable, shown] : paths) {
        SCOPED_TRACE(unwritable);
        mFileAnswer = deckFile(unwritable);
        press("Save As");
        EXPECT_TRUE(mScreen->isDeckChanged());
        // A failed save must not adopt the path, or the next Save would go there without asking.
        EXPECT_TRUE(mScreen->deckFileName().isEmpty());
        ASSERT_EQ(errorTexts().size(), 1u);
        EXPECT_TRUE(errorTexts()[0].startsWith("An error occurred while writing your deck to <tt>" +
                                               mFolder.path() + "/" + shown))
            << errorTexts()[0].toStdString();
        EXPECT_TRUE(errorTexts()[0].contains("</tt>. Please make sure"));
        // The count of one error per round holds only if the boxes of the previous round are gone.
        closeErrorBoxes();
    }

    // "Yes" on leaving with a save that fails stays on the screen.
    answerNextQuestion(3);
    EXPECT_FALSE(mScreen->canLeave());
    EXPECT_TRUE(mScreen->isDeckChanged());
}

// Saving under the deck's own path reports a write that fails: "Yes" on
// leaving then stays on the screen with the deck still changed.
TEST_F(DeckBuilderCommandTest, AFailedWriteUnderTheOpenPathKeepsTheUserOnTheScreen)
{
    ASSERT_TRUE(QDir(mFolder.path()).mkpath("kept"));
    modifyDeck();
    mFileAnswer = deckFile("kept/Deck");
    ASSERT_TRUE(mScreen->saveAsDeck());
    const QString path = mScreen->deckFileName();
    ASSERT_FALSE(mScreen->isDeckChanged());
    // The first save needed the folder to give the deck a path. Removing it now makes that same
    // path unwritable, so Save fails without a dialog.
    ASSERT_TRUE(QDir(deckFile("kept")).removeRecursively());

    modifyDeck();
    EXPECT_FALSE(mScreen->saveDeck());
    EXPECT_TRUE(mScreen->isDeckChanged());
    EXPECT_EQ(errorTexts().size(), 1u);
    closeErrorBoxes();
    // The deck has a path, so Yes writes straight to it and meets the same failure.
    answerNextQuestion(3);
    EXPECT_FALSE(mScreen->canLeave());
    EXPECT_TRUE(mScreen->isDeckChanged());
    EXPECT_EQ(mScreen->deckFileName(), path);
}

// A deck file that does not open is reported and the deck cleared, also
// after an online deck. A file that does not read is forgotten: Save asks
// where to write (here the question is cancelled) and leaves that file as it
// was. A path with no file is kept, and Save writes the deck there as a file.
TEST_F(DeckBuilderCommandTest, ADeckFileThatDoesNotOpenIsReportedAndOnlyAMissingOnesPathKept)
{
    const QByteArray damaged("not a deck\n");
    for (const bool exists : {false, true}) {
        SCOPED_TRACE(exists ? "damaged" : "missing");
        modifyDeck();
        // This makes the open deck an online one and sends an upload, so mSent has to be emptied
        // before the later Save is judged.
        mScreen->performSaveOnlineDeck("Sealed");
        const QString path = deckFile(exists ? "Damaged.vxk" : "Gone.vxk");
        if (exists) {
            // The block ends the file object's life, which flushes and closes it before the screen
            // reads the path.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(damaged);
        }
        mFileAnswer = path;
        press("Open/Add");
        EXPECT_EQ(deckCopies(), (std::vector<int>{0, 0, 0}));
        // A damaged file's path is dropped so that Save cannot overwrite it; a missing file has
        // nothing to lose and its path stays.
        EXPECT_EQ(mScreen->deckFileName(), exists ? QString() : path);
        EXPECT_EQ(errorTexts(), (std::vector<QString>{"The deck file that you attempted to open did not exist or was "
                                                      "corrupt. Please check the file and try again."}));
        closeErrorBoxes();
        // The failed open left an empty deck, so it now holds exactly one card, the count expected
        // in the written file below.
        modifyDeck();
        mFileAnswer.clear();
        mAsked.clear();
        mSent.clear();
        press("Save");
        EXPECT_EQ(asked("save-as file dialog"), exists);
        // Nothing may be sent: after the failed open the deck no longer counts as an online deck.
        EXPECT_TRUE(mSent.empty());
        // In the damaged case the dialog is cancelled and the changes stay unsaved; in the missing
        // case Save has written them.
        EXPECT_EQ(mScreen->isDeckChanged(), exists);
        if (exists) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), damaged);
        } else {
            const std::unique_ptr<Deck> written = DeckDB::instance()->getDeck(path.toStdString());
            ASSERT_NE(written, nullptr);
            EXPECT_EQ(written->getCardCount(), 1);
        }
    }
}

// Delete removes the chosen deck file at once, without a question, and
// leaves the open deck as it is; import and export is refused by name.
TEST_F(DeckBuilderCommandTest, DeleteRemovesTheChosenFileAtOnceAndLeavesTheOpenDeck)
{
    const QString open = deckFile("Open.vxk");
    const QString other = deckFile("Other.vxk");
    writeDeck(open, {mCards[1]}, false);
    writeDeck(other, {mCards[2]}, false);
    mScreen->performOpenDeck(open);
    ASSERT_EQ(deckCopies(), (std::vector<int>{0, 1, 0}));

    // The empty answer cancels the first dialog. That round checks only how the dialog was opened
    // and that no file is deleted.
    mFileAnswer.clear();
    mScreen->deleteDeck();
    ASSERT_EQ(mAsked.size(), 1u);
    EXPECT_EQ(mAsked[0].objectName, "delete file dialog");
    EXPECT_EQ(mAsked[0].caption, "Choose a deck file to delete");
    EXPECT_EQ(mAsked[0].startIn, mScreen->dataPath("decks"));
    EXPECT_TRUE(QFile::exists(other));

    // The open deck's own file comes second: deleting it takes the file away but leaves the cards
    // and the path on the screen.
    for (const QString& chosen : {other, open}) {
        mFileAnswer = chosen;
        mScreen->deleteDeck();
        EXPECT_FALSE(QFile::exists(chosen)) << chosen.toStdString();
    }
    EXPECT_EQ(mQuestions, 0);
    EXPECT_EQ(deckCopies(), (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(mScreen->deckFileName(), open);

    mScreen->importExportDeck();
    EXPECT_EQ(errorTexts(), (std::vector<QString>{"Importing and exporting of decks is not yet implemented."}));
}

TEST_F(DeckBuilderCommandTest, TheDeckIdIsTheFileNameWithoutFolderAndExtension)
{
    // An empty path gives "Untitled", and only the last extension is dropped, so "Twice.vxk.vxk"
    // keeps its first one.
    const std::pair<QString, QString> cases[] = {
        {"", "Untitled"},
        {"/decks/My Deck.vxk", "My Deck"},
        {"relative/Other.vxk", "Other"},
        {"/decks/NoExtension", "NoExtension"},
        {"/decks/Twice.vxk.vxk", "Twice.vxk"},
    };
    for (const auto& [path, id] : cases) {
        mScreen->setDeckFileName(path);
        EXPECT_EQ(mScreen->currentDeckID(), id) << path.toStdString();
    }
}

TEST_F(DeckBuilderCommandTest, CardSizesScaleBothCanvases)
{
    // Sizes 1 to 3 have scales of their own; others, such as 7 and 0, fall back to the 0.33 of
    // size 2.
    const std::pair<int, float> cases[] = {{1, 0.22f}, {2, 0.33f}, {3, 0.5f}, {7, 0.33f}, {0, 0.33f}};
    for (const auto& [size, scale] : cases)
        EXPECT_FLOAT_EQ(mScreen->scaleForCardSize(size), scale) << size;
    // The fixture's setting 3.
    EXPECT_FLOAT_EQ(mScreen->collectionCanvas()->getScale(), 0.5f);
    EXPECT_FLOAT_EQ(mScreen->deckCanvas()->getScale(), 0.5f);
}

TEST_F(DeckBuilderCommandTest, OnlineDecksNeedAnAccountAndGoToTheServiceByName)
{
    // Without an account each of the two commands reports one error and creates no dialog.
    ClientApplication::instance()->clearCurrentAccount();
    mScreen->saveOnlineDeck();
    mScreen->openOnlineDeck();
    EXPECT_EQ(errorTexts().size(), 2u);
    EXPECT_EQ(mScreen->findChild<HVOnlineDeckDialog*>(), nullptr);
    closeErrorBoxes();

    ClientApplication::instance()->setCurrentAccount(42);
    mScreen->saveOnlineDeck();
    auto* dialog = mScreen->findChild<HVOnlineDeckDialog*>("saveDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    // The deck is changed only after the dialog is open, so the card count of 1 below shows that
    // the upload takes the deck as it stands when the name is confirmed.
    modifyDeck();
    dialog->nameEdit()->setText("Sealed");
    QTest::keyClick(dialog->nameEdit(), Qt::Key_Return);
    ASSERT_EQ(mSent.size(), 1u);
    // The cast gives null for any other kind of command, so the next check also proves the type.
    const auto* upload = dynamic_cast<DeckCommand_AddOnlineDeck*>(mSent[0].get());
    ASSERT_NE(upload, nullptr);
    ASSERT_NE(upload->getDeck(), nullptr);
    EXPECT_EQ(upload->getDeck()->getDeckID(), "Sealed");
    EXPECT_EQ(upload->getDeck()->getCardCount(), 1);
    EXPECT_TRUE(mScreen->isOnlineDeck());
    EXPECT_FALSE(mScreen->isDeckChanged());
    EXPECT_EQ(mScreen->onlineDeckNames(), QStringList{"Sealed"});
    EXPECT_EQ(mScreen->deckPanel()->titleText(), "Online Deck Sealed loaded");

    // Opening sends nothing: after the deletion mSent holds just the upload and the removal.
    mScreen->performOpenOnlineDeck("Sealed");
    EXPECT_EQ(deckCopies(), (std::vector<int>{1, 0, 0}));
    mScreen->performDeleteOnlineDeck("Sealed");
    ASSERT_EQ(mSent.size(), 2u);
    const auto* removal = dynamic_cast<DeckCommand_DeleteOnlineDeck*>(mSent[1].get());
    ASSERT_NE(removal, nullptr);
    EXPECT_EQ(removal->getDeckID(), "Sealed");
    // With its stored copy gone the deck on the screen is saved nowhere, so it counts as changed
    // and as no longer online.
    EXPECT_TRUE(mScreen->isDeckChanged());
    EXPECT_FALSE(mScreen->isOnlineDeck());
    EXPECT_EQ(mScreen->deckPanel()->titleText(), "None loaded");
    EXPECT_TRUE(mScreen->onlineDeckNames().isEmpty());
}

TEST_F(DeckBuilderCommandTest, ThePrintAndEmailButtonsReachThePrinterAndTheController)
{
    ASSERT_NE(mWindow->lastPrinter, nullptr);
    ASSERT_EQ(mScreen->deckPrinter(), mWindow->lastPrinter.data());
    modifyDeck();
    HVPushButton* printList = nullptr;
    // The button itself is needed here for its menu, so press() does not serve.
    for (HVPushButton* button : mScreen->filterPanel()->findChildren<HVPushButton*>())
        if (button->text() == "Print List")
            printList = button;
    ASSERT_NE(printList, nullptr);
    auto* menu = qobject_cast<HVPopupMenu*>(printList->menu());
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isItemEnabled(1));
    // activateItemAt takes a position while the item is known by its id 1, hence the conversion
    // through indexOf.
    menu->activateItemAt(menu->indexOf(1));
    EXPECT_EQ(mWindow->lastPrinter->printedDecks, std::vector<int>{1});

    press("E-mail Deck");
    // The cast reaches the counter of the test's own controller class, which the base type does
    // not offer.
    EXPECT_EQ(static_cast<deckbuilding::CardsController*>(controller())->emailsAsked, 1);
}

TEST_F(DeckBuilderCommandTest, OnlyAGeneralRoomGetsTheChat)
{
    EXPECT_EQ(mScreen->chatPanel(), nullptr);
    for (const auto& [type, chat] : {std::pair{1, true}, std::pair{2, false}}) {
        SCOPED_TRACE(type);
        // The lobby lives on the stack and the service is given its address, so it has to be
        // removed again before the round ends.
        Lobby lobby;
        lobby.setGroupID(77);
        lobby.setLobbyType(type);
        LobbyService::instance()->addLobby(&lobby);
        QPointer<deckbuilding::CardsScreen> screen = new deckbuilding::CardsScreen(nullptr);
        // The lobby id comes before buildScreen, because building decides from the lobby's type
        // whether there is a chat: type 1 gets it, type 2 does not.
        screen->setLobbyID(77);
        screen->buildScreen();
        EXPECT_EQ(screen->chatPanel() != nullptr, chat);
        EXPECT_EQ(screen->chatFrame() != nullptr, chat);
        if (chat) {
            EXPECT_EQ(screen->chatPanel()->lobbyId(), 77);
        }
        // The screen goes first, while its lobby is still registered.
        delete screen.data();
        LobbyService::instance()->removeLobby(&lobby);
    }
}

} // namespace
