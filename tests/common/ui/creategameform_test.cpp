/*
 * Drives the create-game dialog of the casual lobby through its widgets, from the bar's button to
 * the command handed over for sending, and checks what the requested match carries. A test opens
 * the dialog from the screen, sets its controls with mouse and key events, presses create and then
 * reads the fixture's records: mSent holds clones of the commands, mReceived the same commands
 * read back from their bytes. Deck legality comes from scripted rules and the remembered decks
 * from the lobby screen, so a test can make either one refuse. Dialogs are found by object name
 * under the screen, so one dialog has to be gone before the next is opened, and flushDeletes comes
 * before a check that it is.
 */
#include "common/all/corefactories.h"
#include "common/all/propertyset.h"
#include "common/lobby/lobbyfactories.h"
#include "common/networking/lobby_command/lobbycommand_addgroups.h"
#include "common/networking/lobby_command/lobbycommandfactories.h"
#include "common/property/deck.h"
#include "common/property/deckdb.h"
#include "common/widgets/hvcheckbox.h"
#include "common/widgets/hvcombobox.h"
#include "common/widgets/hvcreategamebar.h"
#include "common/widgets/hvcreategamedialog.h"
#include "common/widgets/hvcustommenuitem.h"
#include "common/widgets/hvdropdownbutton.h"
#include "common/widgets/hvlineedit.h"
#include "common/widgets/hvpopupmenu.h"
#include "common/widgets/hvpushbutton.h"
#include "lobbyfixture.h"
#include "testsupport/receivedcommand.h"
#include "testsupport/scripteddeckrules.h"
#include "testsupport/testfactories.h"

#include <QDir>
#include <QTimer>

namespace {

// The create-game dialog opened from the bar of the casual lobby, whose
// screen remembers a deck file of two cards and a missing one; the deck
// rules pass every deck unless a test scripts otherwise.
class CreateGameFormTest : public LobbyScreenTest
{
protected:
    // The order matters: the base set-up comes first, the deck database is dropped before
    // writeDeck uses it, and the deck path must be known before the screen is told its default
    // decks.
    void SetUp() override
    {
        LobbyScreenTest::SetUp();
        registerTestFactories();
        registerCoreFactories();
        registerLobbyFactories();
        registerLobbyCommandFactories();
        // An instance left by an earlier test would otherwise be the one writeDeck exports
        // through.
        DeckDB::destroyInstance();
        mRules = ScriptedDeckRules::install();
        // The name must be set before a dialog opens, as the preset title is built from it: "Cy"
        // gives "Cy's Game".
        AccountRegistry::instance()->findOrCreate(kUser)->setName("Cy");
        mDeckPath = writeDeck();
        mScreen = showLobby(HVLobbyScreen::kCasualLobby);
        // The readable deck stands first because the dialog preselects the head of this list; the
        // tests rely on that when they press create without choosing a deck.
        mScreen->setDefaultDecks({mDeckPath, missingPath()});
        // The groups of a sent command are the sender's temporaries: the
        // command is read back from its bytes while it is handed over.
        ClientApplication::instance()->setCommandObserver([this](const NetworkCommand& command) {
            // Both records grow together, so index 0 of mSent and index 0 of mReceived are the
            // same command. Clearing one without the other breaks that pairing.
            mSent.emplace_back(command.clone());
            mReceived.push_back(receivedCopy(command));
        });
    }

    // The singletons go before the base tear-down, so the next test does not start with the decks
    // or the builder state of this one.
    void TearDown() override
    {
        DeckBuilderUtilities::destroyInstance();
        DeckDB::destroyInstance();
        LobbyScreenTest::TearDown();
    }

    // The directory is looked up on each call and not cached, so it follows the data directory in
    // force. With none set the result is the relative path "data/decks/".
    QString decksFolder() const { return QString::fromStdString(getDataDirectory().value_or("")) + "data/decks/"; }
    QString missingPath() const { return decksFolder() + "missing.vxk"; }

    // A failed export is recorded with EXPECT, since ASSERT needs a function returning void. The
    // path comes back either way, and the tests would then fail later on a deck that is not there.
    QString writeDeck() const
    {
        QDir().mkpath(decksFolder());
        Deck deck;
        deck.setDeckID("fleet");
        deck.setCards({{1005, 1}, {1006, 2}});
        const QString path = decksFolder() + "fleet.vxk";
        EXPECT_TRUE(DeckDB::instance()->exportDeck(&deck, path.toStdString()));
        return path;
    }

    // Clicks the bar's button as a user would and waits for the window, so that the events that
    // follow reach a shown dialog. findChild gives back one match by name: while an earlier dialog
    // is still a child of the screen, that one may be returned, so callers close it and flush
    // first.
    HVCreateGameDialog* openDialog()
    {
        auto* bar = mScreen->findChild<HVCreateGameBar*>("createGameBar");
        EXPECT_NE(bar, nullptr);
        QTest::mouseClick(bar->findChild<HVPushButton*>("createGame"), Qt::LeftButton, {}, QPoint(4, 4));
        auto* dialog = mScreen->findChild<HVCreateGameDialog*>("createGameDialog");
        EXPECT_NE(dialog, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        return dialog;
    }

    // A missing control is reported by name but still returned as null, because the function has a
    // return value and cannot use ASSERT. Callers that dereference the result at once depend on
    // the name being right.
    template <class Widget>
    static Widget* control(QWidget* dialog, const char* name)
    {
        auto* widget = dialog->findChild<Widget*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    static void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(4, 4)); }

    // The menu is shown with popup, which returns at once, and not with a blocking call, so the
    // click can follow in plain order. The entry is found by its id, not its row: 45 picks the
    // entry whose id is 45. A failed ASSERT leaves this helper, not the calling test.
    static void choose(HVDropDownButton* dropDown, int menuId)
    {
        HVPopupMenu* menu = dropDown->buildPopup();
        menu->popup(QPoint(150, 150));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        QTest::mouseClick(menu->itemWidget(menuId), Qt::LeftButton, {}, QPoint(5, 5));
    }

    static void pressCreate(QWidget* dialog) { click(button(*dialog, "rightbutton")); }

    // Once the modal error box runs, its message is noted and its OK pressed.
    static void answerErrorBoxLater(QStringList& seen)
    {
        // Must be called before the press that raises the box, as that press does not return until
        // the box is closed; the zero timer fires inside the box's own event loop. The list is
        // captured by reference and has to outlive the timer.
        QTimer::singleShot(0, [&seen] {
            // The box is looked for among the top-level windows by name and visibility, so the
            // create-game dialog and hidden leftovers are passed over. With no such box nothing is
            // added, which is how a test sees that none appeared.
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* error = qobject_cast<HVGenericDialog*>(widget);
                    error && error->objectName() == "errordialog" && error->isVisible()) {
                    for (HVLabel* label : error->findChildren<HVLabel*>("messageLabel"))
                        seen.append(label->text());
                    click(button(*error, "leftbutton"));
                }
        });
    }

    // A guild box as a subclass with guilds would add it.
    static HVCheckBox* addGuildBox(HVCreateGameDialog* dialog)
    {
        // The box needs all three links to act like a built-in option: the key under which the
        // dialog keeps it, the signal that lets the dialog refuse the combination, and a place and
        // show() of its own, since a child added to a visible parent stays hidden. The 20 by 20
        // area covers the point (4, 4) that click uses.
        auto* guild = new HVCheckBox(dialog, "guildCheck");
        dialog->addOptionWidget(HVCreateGameDialog::kGuildOnlyKey, guild);
        QObject::connect(guild, &QCheckBox::toggled, dialog, &HVCreateGameDialog::guildToggled);
        guild->setGeometry(0, 0, 20, 20);
        guild->show();
        return guild;
    }

    // The one command sent, as the service reads it.
    LobbyCommand_AddGroups* sentMatchCommand() const
    {
        // Returns null unless exactly one command was recorded and it is of this class, so callers
        // must check. The pointer belongs to mReceived and is good until that is cleared.
        EXPECT_EQ(sentClassNames(), std::vector<std::string>{"LobbyCommand_AddGroups"});
        if (mReceived.size() != 1)
            return nullptr;
        return dynamic_cast<LobbyCommand_AddGroups*>(mReceived[0].get());
    }

    ScriptedDeckRules* mRules = nullptr;
    HVLobbyScreen* mScreen = nullptr;
    QString mDeckPath;
    // Copies rebuilt from bytes own their groups, unlike the command passed to the observer, so
    // they can be inspected after the press has returned.
    std::vector<std::unique_ptr<NetworkCommand>> mReceived;
};

// Brings both stored forms to one list: a lone integer 3 becomes {3} and a list is returned as it
// is. A missing property gives {-1}, which matches no row of the table, so it shows as a failure
// and is not mistaken for the {0} of no option.
IntegerList optionsOf(const PropertySet& properties)
{
    ValueData options;
    if (!properties.getProperty(HVCreateGameDialog::kGameOptionsKey, options))
        return {-1};
    if (options.isIntegerValue())
        return {options.getValueAsInteger()};
    return options.getValueAsIntegerList();
}

TEST_F(CreateGameFormTest, CreatingSendsTheMatchOfTheChosenOptions)
{
    // Read together, the rows tie the option numbers to the controls: 3 goes with the observer
    // box, which starts ticked, 2 with a password and 1 with the buddy box. Observers off with " "
    // typed leaves {2}, so a single space counts as a password. With nothing chosen the value is 0
    // and not an empty list.
    const struct {
        const char* name;
        bool observersOff;
        const char* password;
        bool buddies;
        int minutes;
        IntegerList options;
        bool timed;
    } cases[] = {
        {"as preset", false, "", false, 0, {3}, false},
        {"no option", true, "", false, 0, {0}, false},
        {"every option, timed", false, "p<w", true, 45, {3, 2, 1}, true},
        {"a space as password", true, " ", false, 60, {2}, true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Both records are emptied for every row, because sentMatchCommand accepts exactly one
        // command.
        mSent.clear();
        mReceived.clear();
        // The guarded pointer turns null when the dialog is deleted, which is what the check after
        // the press looks at.
        QPointer<HVCreateGameDialog> dialog = openDialog();
        ASSERT_FALSE(dialog.isNull());
        EXPECT_EQ(control<HVLineEdit>(dialog, "gameTitleEdit")->text(), "Cy's Game");
        EXPECT_EQ(control<HVComboBox>(dialog, "deckComboBox")->currentText(), mDeckPath);
        EXPECT_EQ(dialog->findChild<HVCheckBox*>("guildCheck"), nullptr);
        if (each.observersOff)
            click(control<HVCheckBox>(dialog, "observerCheck"));
        // An empty password types nothing. The "<" in "p<w" has to come back unchanged once the
        // command has gone through its bytes.
        QTest::keyClicks(control<HVLineEdit>(dialog, "passLine"), each.password);
        if (each.buddies)
            click(control<HVCheckBox>(dialog, "buddyCheck"));
        // Zero leaves the drop-down untouched, so those rows also check its preset: limit 0 and a
        // game that is not timed.
        if (each.minutes)
            choose(control<HVDropDownButton>(dialog, "timeLimitDrop"), each.minutes);
        pressCreate(dialog);
        flushDeletes();
        EXPECT_TRUE(dialog.isNull());
        const LobbyCommand_AddGroups* command = sentMatchCommand();
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->getAccountID(), kUser);
        ASSERT_EQ(command->getLobbyCount(), 1);
        const Lobby* match = command->getLobby(0);
        EXPECT_EQ(match->getContainingGroupID(), HVLobbyScreen::kCasualLobby);
        const PropertySet* properties = match->getPropertySet(1);
        ASSERT_NE(properties, nullptr);
        EXPECT_EQ(optionsOf(*properties), each.options);
        // One variable serves all the look-ups below. ASSERT on each look-up stops the test before
        // a value left from the previous property could be compared in place of a missing one.
        ValueData value;
        ASSERT_TRUE(properties->getProperty(HVCreateGameDialog::kTimedGameKey, value));
        EXPECT_EQ(value.getValueAsBoolean(), each.timed);
        ASSERT_TRUE(properties->getProperty(HVCreateGameDialog::kTimeLimitKey, value));
        EXPECT_EQ(value.getValueAsInteger(), each.minutes);
        ASSERT_TRUE(properties->getProperty(HVCreateGameDialog::kPasswordKey, value));
        EXPECT_EQ(value.getValueAsString(), each.password);
        // The deck is named by its full file path, not by the id "fleet" stored in it.
        ASSERT_TRUE(properties->getProperty(HVCreateGameDialog::kDeckNameKey, value));
        EXPECT_EQ(value.getValueAsString(), mDeckPath.toStdString());
        ASSERT_TRUE(properties->getProperty(HVCreateGameDialog::kGameTitleKey, value));
        EXPECT_EQ(value.getValueAsString(), "Cy's Game");
        // No control was touched for these four, so they show what a match carries when the user
        // leaves the rest of the form alone.
        for (const auto& [key, preset] : {std::pair{HVCreateGameDialog::kGameTypeKey, 1},
                                          {HVCreateGameDialog::kNumPlayersKey, 2},
                                          {HVCreateGameDialog::kPlayFormatKey, 0},
                                          {HVCreateGameDialog::kMatchStructureKey, 1}}) {
            ASSERT_TRUE(properties->getProperty(key, value)) << key;
            EXPECT_EQ(value.getValueAsInteger(), preset) << key;
        }
        for (int key : {4012, 4014, 4015, 4026})
            EXPECT_FALSE(properties->hasProperty(key)) << key;
    }
}

// Follows the order of the remembered decks through two presses: {fleet, missing} at first,
// {missing, fleet} after the refused press, {fleet, missing} again after the accepted one. A
// chosen deck moves to the front and is not entered twice.
TEST_F(CreateGameFormTest, TheChosenDeckLeadsTheRecentDecksOfTheLobby)
{
    HVCreateGameDialog* dialog = openDialog();
    auto* box = control<HVComboBox>(dialog, "deckComboBox");
    box->setCurrentIndex(box->findText(missingPath()));
    // The missing file keeps the dialog open, but it is the latest choice.
    QStringList seen;
    answerErrorBoxLater(seen);
    pressCreate(dialog);
    EXPECT_EQ(seen.size(), 1);
    EXPECT_TRUE(mSent.empty());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(mScreen->defaultDecks(), (QStringList{missingPath(), mDeckPath}));
    // The same dialog is used again after the refusal, which shows that a failed press leaves it
    // ready for another choice.
    box->setCurrentIndex(box->findText(mDeckPath));
    pressCreate(dialog);
    flushDeletes();
    ASSERT_EQ(sentClassNames(), std::vector<std::string>{"LobbyCommand_AddGroups"});
    EXPECT_EQ(mScreen->defaultDecks(), (QStringList{mDeckPath, missingPath()}));
    // The next dialog offers them in that order.
    EXPECT_EQ(control<HVComboBox>(openDialog(), "deckComboBox")->currentText(), mDeckPath);
}

// The two refusals show themselves differently. An unreadable file raises a modal error box that
// holds up the press; an illegal deck opens a "Validation" window that is still there when the
// press has returned.
TEST_F(CreateGameFormTest, ABadDeckKeepsTheDialogOpenAndSendsNothing)
{
    const struct {
        const char* name;
        bool missing;
        int32_t code;
        const char* shown;
    } cases[] = {
        {"missing file", true, DeckLegalityResult::kPassed, "errordialog"},
        {"illegal for the format", false, DeckLegalityResult::kFailed, "Validation"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Written in both rows, so a verdict does not carry over. The missing file gets a passing
        // one, which leaves the file itself as the sole reason for the refusal.
        mRules->mScript[0][2].code = each.code;
        HVCreateGameDialog* dialog = openDialog();
        auto* box = control<HVComboBox>(dialog, "deckComboBox");
        box->setCurrentIndex(box->findText(each.missing ? missingPath() : mDeckPath));
        QStringList seen;
        // Armed for the illegal deck too, where the list has to stay empty: that deck must not
        // raise the error box.
        answerErrorBoxLater(seen);
        pressCreate(dialog);
        flushDeletes();
        if (each.missing)
            EXPECT_EQ(seen, QStringList{"The file did not contain a valid Deck. Please verify that the file exists and "
                                        "is not corrupted."});
        else
            EXPECT_TRUE(seen.empty());
        bool validation = false;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* shown = qobject_cast<HVGenericDialog*>(widget);
                shown && shown->isVisible() && shown->dialogTitle() == "Validation")
                validation = true;
        EXPECT_EQ(validation, !each.missing);
        EXPECT_TRUE(mSent.empty());
        EXPECT_TRUE(dialog->isVisible());
        // Removes the create dialog together with any validation window, so the next row's
        // searches cannot meet the windows of this one.
        deleteOpenDialogs();
        flushDeletes();
    }
}

// Tries both orders, as the box ticked second is the one that must fall back while the first keeps
// its tick.
TEST_F(CreateGameFormTest, BuddyListAndGuildRestrictionsExcludeEachOther)
{
    HVCreateGameDialog* dialog = openDialog();
    auto* buddies = control<HVCheckBox>(dialog, "buddyCheck");
    // Without a guild the form has no guild box; one a subclass adds counts.
    HVCheckBox* guild = addGuildBox(dialog);
    const QString refusal = "You may not play make a game restricted to both Buddy List and Guild members.";

    click(buddies);
    click(guild);
    EXPECT_TRUE(buddies->isChecked());
    EXPECT_FALSE(guild->isChecked());
    EXPECT_EQ(shownMessages(), QStringList{refusal});
    // Takes the refusal message and the dialog away together. Both box pointers die with the
    // dialog, so they are fetched anew from a fresh one where neither box is ticked.
    deleteOpenDialogs();
    dialog = openDialog();
    buddies = control<HVCheckBox>(dialog, "buddyCheck");
    guild = addGuildBox(dialog);
    click(guild);
    click(buddies);
    EXPECT_TRUE(guild->isChecked());
    EXPECT_FALSE(buddies->isChecked());
    // Turning one off is always allowed.
    click(guild);
    click(buddies);
    EXPECT_FALSE(guild->isChecked());
    EXPECT_TRUE(buddies->isChecked());
}

// The bar keeps its own notion of an open dialog, which has to fall with the dialog; the last line
// then checks that the button works again.
TEST_F(CreateGameFormTest, CancelClosesWithoutSendingAndTheBarOpensANewDialog)
{
    QPointer<HVCreateGameDialog> first = openDialog();
    EXPECT_EQ(first->dialogTitle(), "Create Game");
    click(button(*first, "leftbutton"));
    flushDeletes();
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(mSent.empty());
    EXPECT_FALSE(mScreen->findChild<HVCreateGameBar*>("createGameBar")->dialogOpen());
    EXPECT_NE(openDialog(), nullptr);
}

} // namespace
