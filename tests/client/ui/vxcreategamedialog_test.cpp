/*
 * Drives the create-game form the way a player would and checks both what it shows and what it
 * sends. The fixture opens a form for lobby 2 with a chosen deck, while a command observer set in
 * SetUp copies the properties of a created game into mCreated. A click on the form's right button
 * can so be judged by the data that left it, or by the box it raised instead. The order matters:
 * account and deck are in place before the form is used, and the box answerer exists before the
 * click.
 */
#include "campaignfixture.h"
#include "errorboxanswerer.h"

#include "client/ui/vxcreategamedialog.h"
#include "client/widgets/vxmaplist.h"
#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/all/propertyset.h"
#include "common/lobby/lobby.h"
#include "common/networking/lobby_command/lobbycommand_addgroups.h"
#include "common/widgets/hvcheckbox.h"
#include "common/widgets/hvcombobox.h"
#include "common/widgets/hvdropdownbutton.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvlineedit.h"
#include "common/widgets/hvpopupmenu.h"
#include "common/widgets/hvpushbutton.h"
#include "rules/property/vxdeck.h"
#include "testsupport/contexttranslator.h"
#include "testsupport/scripteddeckrules.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// The items of the drop-down as "value text", a "-" after one that its
// popup does not let the user pick.
QStringList dropItems(HVDropDownButton& drop)
{
    // The popup tells which entries are enabled and is asked by menu id, while the printed number
    // is the item's value. An item with value 2 and text "Sealed Deck" that is disabled reads "2
    // Sealed Deck -". Text and suffix go in through one arg call, so a place marker inside an
    // item's text would not be replaced by the suffix.
    const HVPopupMenu* popup = drop.buildPopup();
    QStringList items;
    for (const HVInternalMenuItem& item : drop.items())
        items.append(QString("%1 %2%3").arg(item.mValue).arg(item.mText, popup->isItemEnabled(item.mMenuId) ? "" : " -"));
    return items;
}

} // namespace

// The create-game form of account 5, whose deck is the human deck of the
// match records; every deck passes the format check.
class VXCreateGameTest : public CampaignTest
{
protected:
    void SetUp() override
    {
        CampaignTest::SetUp();
        ScriptedDeckRules::install();
        ClientApplication::instance()->setCommandObserver([this](const NetworkCommand& command) {
            auto* add = dynamic_cast<const LobbyCommand_AddGroups*>(&command);
            // Other commands, and an add-groups command that carries more or fewer than one lobby,
            // leave mCreated as it is.
            if (add && add->getLobbyCount() == 1) {
                mCreated.push_back(std::make_unique<PropertySet>());
                // The command is only borrowed for the call, so its properties are merged into a
                // set the fixture owns and can read after the click has returned.
                mCreated.back()->mergeFrom(*add->getLobby(0)->getPropertySet(1));
            }
        });
    }
    // A deck file of the match records' cards with the race; its path names
    // it in the deck row.
    QString deckFile(const std::string& name, int32_t race)
    {
        const QString path = QString::fromStdString(mData.path() + "/" + name + ".vxk");
        // EXPECT and not ASSERT, because a failed ASSERT returns without a value and cannot stand
        // in a function that returns one.
        EXPECT_TRUE(DeckDB::instance()->exportDeck(mRecords.makeDeck(name, race).get(), path.toStdString()));
        return path;
    }
    // The account is named and made current before the dialog is constructed, so the title can be
    // built from the name. A null playerName leaves the current account alone, which the test
    // without an account relies on.
    std::unique_ptr<VXCreateGameDialog> createDialog(const char* playerName, const QString& deck)
    {
        if (playerName) {
            AccountRegistry::instance()->findOrCreate(5)->setName(playerName);
            ClientApplication::instance()->setCurrentAccount(5);
        }
        auto dialog = std::make_unique<VXCreateGameDialog>(mWindow.get(), "createGameDialog");
        dialog->setLobbyID(2);
        dialog->buildFrame();
        dialog->buildContents();
        auto* box = dialog->findChild<HVComboBox*>("deckComboBox");
        // The wanted deck is first moved to the front of the recent ones; only then does
        // kFirstRecentValue stand for it in the selection that follows.
        HVCreateGameDialog::moveDeckToFront(box, deck);
        box->selectID(HVCreateGameDialog::kFirstRecentValue);
        dialog->show();
        return dialog;
    }
    // Searches the whole tree below the dialog, so nested widgets are found too. A missing one is
    // reported under its object name, which a bare findChild would not tell.
    template <class Widget>
    static Widget* child(const QWidget& dialog, const char* name)
    {
        auto* found = dialog.findChild<Widget*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // One entry for each created game, in the order of sending. A test that starts several games
    // clears it between them.
    std::vector<std::unique_ptr<PropertySet>> mCreated;
};

// The rule looks at the last letter with its case: the small s of "Jess" takes the apostrophe
// alone, the capital S of "JESS" still gets "'s".
TEST(VXCreateGameTitleTest, AFinalSTakesTheApostropheAlone)
{
    EXPECT_EQ(VXCreateGameDialog::gameTitle("Ann"), "Ann's Game");
    EXPECT_EQ(VXCreateGameDialog::gameTitle("Jess"), "Jess' Game");
    EXPECT_EQ(VXCreateGameDialog::gameTitle("JESS"), "JESS's Game");
}

// Items are compared as whole lists, so an added, missing or reordered choice fails as well as one
// whose enabled state has changed.
TEST_F(VXCreateGameTest, TheFormOffersTheGamesChoicesAndOnlyThePlayableOnes)
{
    std::unique_ptr<VXCreateGameDialog> dialog = createDialog("Jess", QString());
    EXPECT_EQ(child<HVLineEdit>(*dialog, "gameTitleEdit")->text(), "Jess' Game");
    EXPECT_EQ(dropItems(*child<HVDropDownButton>(*dialog, "gameTypeDrop")),
              QStringList({"1 Constructed", "2 Sealed Deck -", "3 Booster Draft -"}));
    EXPECT_EQ(dropItems(*child<HVDropDownButton>(*dialog, "numOfPlayersDrop")),
              QStringList({"2 Two", "3 Three", "4 Four"}));
    EXPECT_EQ(dropItems(*child<HVDropDownButton>(*dialog, "playFormatDrop")),
              QStringList({"1 Standard", "20001 Firstlight Block", "20002 Emberline Block", "20003 Highlander",
                           "20004 Common Ground", "20008 Starters Only"}));
    EXPECT_EQ(dropItems(*child<HVDropDownButton>(*dialog, "matchStructDrop")),
              QStringList({"1 Single Game", "2 Two out of Three -"}));
    auto* clock = child<HVDropDownButton>(*dialog, "timeLimitDrop");
    EXPECT_EQ(clock->width(), 150);
    EXPECT_EQ(clock->selectedValue(), 0);
    EXPECT_EQ(dropItems(*clock).size(), 11);
    EXPECT_EQ(dropItems(*clock).last(), "2003 90s/30s/4m Tourney Clock");
    // Accounts keep no guild in this client: no guild row.
    EXPECT_EQ(dialog->findChild<HVCheckBox*>("guildCheck"), nullptr);
    EXPECT_EQ(dialog->findChild<HVLabel*>("guildLabel"), nullptr);

    // The map follows the player count and starts on Random each time: a
    // map chosen for two players gives way to the four-player list.
    EXPECT_EQ(child<HVLabel>(*dialog, "mapLabel")->text(), "<b>Map:</b> Random");
    auto* maps = child<VXMapList>(*dialog, "mapList");
    EXPECT_EQ(tileIDs(*maps), std::vector<int>({0, StandaloneMatchRecords::kMapID}));
    // A map other than Random has to be chosen first; otherwise the 0 expected after the change of
    // player count would prove nothing.
    maps->setSelectedId(StandaloneMatchRecords::kMapID);
    EXPECT_EQ(dialog->getMapID(), StandaloneMatchRecords::kMapID);
    child<HVDropDownButton>(*dialog, "numOfPlayersDrop")->itemSelected(4);
    // The old tiles have to be gone before the list is read again, or they could be counted with
    // the new ones.
    flushDeletes();
    EXPECT_EQ(tileIDs(*maps), std::vector<int>({0, kFourPlayerMap}));
    EXPECT_EQ(dialog->getMapID(), 0);
    EXPECT_EQ(child<HVLabel>(*dialog, "mapLabel")->text(), "<b>Map:</b> Random");
    // The label takes the name handed in with the id, so "Quad" shows here whatever the store
    // calls that map.
    dialog->handleMapSelected(kFourPlayerMap, "Quad");
    EXPECT_EQ(child<HVLabel>(*dialog, "mapLabel")->text(), "<b>Map:</b> Quad");
}

// The game's own items read in the game dialog's context.
TEST_F(VXCreateGameTest, TheDropDownItemsAreTranslatedInTheGamesFormContext)
{
    // Stands before the dialog is created, so that texts fetched while the form is being built
    // already carry their context.
    ContextTranslator translator;
    std::unique_ptr<VXCreateGameDialog> dialog = createDialog("Ann", QString());
    EXPECT_EQ(child<HVDropDownButton>(*dialog, "gameTypeDrop")->text(), "VXCreateGameDialog|Constructed");
    EXPECT_EQ(child<HVDropDownButton>(*dialog, "timeLimitDrop")->text(), "VXCreateGameDialog|No Time Limit");
    EXPECT_EQ(dropItems(*child<HVDropDownButton>(*dialog, "matchStructDrop")),
              QStringList({"1 VXCreateGameDialog|Single Game", "2 VXCreateGameDialog|Two out of Three -"}));
}

TEST_F(VXCreateGameTest, WithoutAnAccountTheTitleStartsEmpty)
{
    ClientApplication::instance()->clearCurrentAccount();
    std::unique_ptr<VXCreateGameDialog> dialog = createDialog(nullptr, QString());
    EXPECT_TRUE(child<HVLineEdit>(*dialog, "gameTitleEdit")->text().isEmpty());
}

// Observers alone give [3], a password adds 2 after it, nothing at all the
// integer 0; the map and the clock go with the game.
TEST_F(VXCreateGameTest, CreatingSendsTheOptionsTheMapAndTheClock)
{
    const struct {
        const char* name;
        bool observers;
        const char* password;
        int clock;
        // No value means that the property is expected as the integer 0 and not as a list. The
        // order within a list counts: 3 comes before 2.
        std::optional<IntegerList> codes;
    } cases[] = {
        {"observers", true, "", 0, IntegerList{3}},
        {"observers and password", true, "pw", 1090, IntegerList{3, 2}},
        {"nothing", false, "", 2002, std::nullopt},
    };
    // The deck needs a race, since a raceless one is refused and no command would reach the
    // observer.
    const QString raced = deckFile("raced", 20021);
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // The observer appends, so without this the check for exactly one game would fail from the
        // second case on.
        mCreated.clear();
        std::unique_ptr<VXCreateGameDialog> dialog = createDialog("Ann", raced);
        child<HVCheckBox>(*dialog, "observerCheck")->setChecked(each.observers);
        child<HVLineEdit>(*dialog, "passLine")->setText(each.password);
        child<HVDropDownButton>(*dialog, "timeLimitDrop")->itemSelected(each.clock);
        dialog->handleMapSelected(StandaloneMatchRecords::kMapID, "Home");
        ErrorBoxAnswerer answers;
        QTest::mouseClick(child<HVPushButton>(*dialog, "rightbutton"), Qt::LeftButton);
        // The streamed text is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(answers.mTexts.empty()) << answers.mTexts.front();
        ASSERT_EQ(mCreated.size(), 1u);
        const PropertySet& game = *mCreated.front();
        ValueData value;
        // The property is present in all three cases; only its type differs, which is why the type
        // is asserted before the value is read.
        ASSERT_TRUE(game.getProperty(HVCreateGameDialog::kGameOptionsKey, value));
        if (each.codes) {
            ASSERT_TRUE(value.isIntegerListValue());
            EXPECT_EQ(value.getValueAsIntegerList(), *each.codes);
        } else {
            ASSERT_TRUE(value.isIntegerValue());
            EXPECT_EQ(value.getValueAsInteger(), 0);
        }
        ASSERT_TRUE(game.getProperty(VXCreateGameDialog::kMapIDKey, value));
        EXPECT_EQ(value.getValueAsInteger(), StandaloneMatchRecords::kMapID);
        ASSERT_TRUE(game.getProperty(HVCreateGameDialog::kTimeLimitKey, value));
        EXPECT_EQ(value.getValueAsInteger(), each.clock);
        ASSERT_TRUE(game.getProperty(HVCreateGameDialog::kGameTitleKey, value));
        EXPECT_EQ(value.getValueAsString(), "Ann's Game");
    }
}

// A raceless game deck is refused with its box and nothing is sent.
TEST_F(VXCreateGameTest, ARacelessDeckIsRefused)
{
    std::unique_ptr<VXCreateGameDialog> dialog = createDialog("Ann", deckFile("raceless", 0));
    ErrorBoxAnswerer answers;
    QTest::mouseClick(child<HVPushButton>(*dialog, "rightbutton"), Qt::LeftButton);
    ASSERT_EQ(answers.mTexts.size(), 1u);
    EXPECT_NE(answers.mTexts.front().find("You must have a valid Race set on your deck."), std::string::npos);
    // The box alone would not show that the game was held back; the empty list does.
    EXPECT_TRUE(mCreated.empty());
}
