/*
 * Drives a deck builder controller on a real screen and checks how copies of cards move between a
 * collection and a deck, by direct calls and through the popup menus. The fixture stores four,
 * three and two copies of three cards and none of a fourth, then selects the collection and the
 * first of two deck tabs. A move lowers the count on one side and raises it on the other, so most
 * checks compare the copies available with those in the deck. The last tests cover the splitter,
 * whose proportions are stored in the account settings and read back from there.
 */
#include "cardcatalog.h"
#include "common/kernel/hvcardrep.h"
#include "common/kernel/hvdbcarddatasource.h"
#include "common/kernel/hvdeckbuildercontroller.h"
#include "common/ui/hvdeckbuilderscreen.h"
#include "common/widgets/hvcontainerbg.h"
#include "testsupport/qtapplication.h"

#include <QAction>
#include <QMenu>
#include <QSplitter>
#include <QTabBar>

#include <gtest/gtest.h>

#include <memory>

namespace {

class DeckBuilderControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testApplication();
        mFour = mCatalog.add({1, 1, "Four"});
        mThree = mCatalog.add({1, 2, "Three"});
        mTwo = mCatalog.add({1, 3, "Two"});
        // In the database but not in the collection, where its representation has a count of 0.
        mNone = mCatalog.add({1, 4, "None"});
        mCatalog.save();
        CardCatalog::storeCollection("default", "Binder", {{mFour, 4}, {mThree, 3}, {mTwo, 2}});
        mScreen = std::make_unique<HVDeckBuilderScreen>(nullptr, "deckBuilder");
        mController = std::make_unique<HVDeckBuilderController>(nullptr, "controller");
        mController->setScreen(mScreen.get());
        mController->prepareContainer(mScreen->collectionPanel());
        mController->prepareContainer(mScreen->deckPanel());
        mController->addCollectionEntry("Offline", HVDeckBuilderEntry::kOffline, "default");
        mController->addDeckEntry("Draw Deck (%1)", 0);
        mController->addDeckEntry("Kept (%1)", HVDeckBuilderEntry::kKeepsCards);
        ASSERT_TRUE(mController->selectCollection(0));
        ASSERT_TRUE(mController->selectDeck(0));
    }

    void TearDown() override
    {
        // The controller works on the screen through a plain pointer, so it goes first.
        mController.reset();
        mScreen.reset();
    }

    HVDBCardDataSource* collection() { return mController->currentCollectionSource(); }
    HVDBCardDataSource* deck() { return mController->currentDeckSource(); }
    int collectionElement(int archetypeId) { return collection()->getRepForDataID(archetypeId)->getElementID(); }
    int available(int archetypeId) { return collection()->getRepForDataID(archetypeId)->getCount(); }
    // Copies of the card in the deck.
    int inDeck(int archetypeId)
    {
        // The first copy is the top-level representation and the others are its secondary
        // children: three copies are 1 + 2.
        HVCardRep* first = deck()->findTopLevelRep(archetypeId);
        return first ? 1 + static_cast<int>(first->getSecondaryChildren().size()) : 0;
    }

    static std::map<int, bool> enabledEntries(QMenu* menu)
    {
        std::map<int, bool> entries;
        // A separator carries no id and would otherwise turn up as entry 0.
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                entries[action->data().toInt()] = action->isEnabled();
        return entries;
    }

    static void trigger(QMenu* menu, int id)
    {
        for (QAction* action : menu->actions())
            if (action->data().toInt() == id)
                action->trigger();
    }

    CardCatalog mCatalog;
    int mFour = 0;
    int mThree = 0;
    int mTwo = 0;
    int mNone = 0;
    std::unique_ptr<HVDeckBuilderScreen> mScreen;
    std::unique_ptr<HVDeckBuilderController> mController;
};

// Entries 1 to 4 take that many copies back to the collection, and 1001 to 1004 add that many to
// the deck. With 3 in the deck, 1 to 3 are enabled; 1001 is enabled for mFour, with 4 - 3 = 1
// left, but not for mThree.
TEST_F(DeckBuilderControllerTest, DeckMenuEnablesWhatTheCopiesAllow)
{
    // Three copies in the deck: one left of the four, none of the three.
    for (const auto& [card, addOneEnabled] : {std::pair{mFour, true}, std::pair{mThree, false}}) {
        SCOPED_TRACE(card);
        ASSERT_TRUE(mController->moveToDeck(collectionElement(card), 3));
        EXPECT_EQ(inDeck(card), 3);
        // The menu is asked for on a secondary copy and still has to count all three copies of the
        // card.
        HVCardRep* lastCopy = deck()->findTopLevelRep(card)->getSecondaryChildren().back();
        std::unique_ptr<QMenu> menu(mController->deckPopup(lastCopy->getElementID()));
        ASSERT_NE(menu, nullptr);
        const std::map<int, bool> expected{{1, true},     {2, true},     {3, true},     {4, false},
                                           {1001, addOneEnabled}, {1002, false}, {1003, false}, {1004, false},
                                           {5000, true}};
        EXPECT_EQ(enabledEntries(menu.get()), expected);
        trigger(menu.get(), 2);
        EXPECT_EQ(inDeck(card), 1);
        // A move neither makes nor loses copies: 3 + 1 for mFour and 2 + 1 for mThree.
        EXPECT_EQ(available(card) + inDeck(card), card == mFour ? 4 : 3);
    }
    EXPECT_EQ(mController->deckPopup(987654), nullptr);
}

TEST_F(DeckBuilderControllerTest, CollectionMenuMovesTheCopiesAvailable)
{
    std::unique_ptr<QMenu> menu(mController->collectionPopup(collectionElement(mTwo)));
    ASSERT_NE(menu, nullptr);
    // With two copies available and none in the deck, adding stops at 2 and nothing can be taken
    // back.
    const std::map<int, bool> expected{{1001, true}, {1002, true}, {1003, false}, {1004, false},
                                       {1, false},   {2, false},   {3, false},    {4, false}};
    EXPECT_EQ(enabledEntries(menu.get()), expected);
    trigger(menu.get(), 1002);
    EXPECT_EQ(available(mTwo), 0);
    EXPECT_EQ(inDeck(mTwo), 2);
    EXPECT_FALSE(mController->moveToDeck(collectionElement(mTwo), 1)) << "none left";
    EXPECT_TRUE(mScreen->isDeckChanged());
    EXPECT_EQ(mScreen->deckPanel()->tabBar()->tabText(0), QString("Draw Deck (2)"));

    // The deck now has 2 copies, so a new menu allows taking back 2 but not 3.
    std::unique_ptr<QMenu> again(mController->collectionPopup(collectionElement(mTwo)));
    EXPECT_EQ(enabledEntries(again.get()).at(2), true);
    EXPECT_EQ(enabledEntries(again.get()).at(3), false);
    trigger(again.get(), 1);
    EXPECT_EQ(available(mTwo), 1);
    EXPECT_EQ(inDeck(mTwo), 1);
}

TEST_F(DeckBuilderControllerTest, SecondCopiesLeaveTheDeckFirst)
{
    ASSERT_TRUE(mController->moveToDeck(collectionElement(mTwo), 2));
    HVCardRep* first = deck()->findTopLevelRep(mTwo);
    // Kept as a number, since the representation must not be used once the last copy has left the
    // deck.
    const int firstElement = first->getElementID();
    EXPECT_TRUE(mController->moveToCollection(firstElement, 1));
    // The first copy's element was named, yet a secondary copy went and the first kept its place.
    ASSERT_EQ(deck()->findTopLevelRep(mTwo), first);
    EXPECT_TRUE(first->getSecondaryChildren().empty());
    EXPECT_TRUE(mController->moveToCollection(firstElement, 1));
    EXPECT_EQ(deck()->findTopLevelRep(mTwo), nullptr);
    EXPECT_EQ(available(mTwo), 2);
    EXPECT_FALSE(mController->moveToCollection(firstElement, 1));
}

// A move that stops before its first copy leaves the deck as it was and
// unmarked; one that stops later keeps and marks the copies it moved.
TEST_F(DeckBuilderControllerTest, AMoveThatStopsMarksTheDeckOnlyForCopiesMoved)
{
    const struct {
        const char* what;
        bool toDeck;
        int card;
        int count;
        // Counts mTwo whatever card the row moves. Copies stay in the deck from row to row, so the
        // row that moves mTwo comes last.
        int inDeck;
        bool changed;
    } cases[] = {
        {"an element the collection lacks", true, 0, 1, 0, false},
        {"a card with no copy left", true, mNone, 1, 0, false},
        {"an element the deck lacks", false, 0, 1, 0, false},
        {"three of two", true, mTwo, 3, 2, true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        mScreen->setDeckChanged(false);
        // Card 0 means no card and becomes an element id that neither side has.
        const int element = each.card == 0 ? 987654 : collectionElement(each.card);
        EXPECT_FALSE(each.toDeck ? mController->moveToDeck(element, each.count)
                                 : mController->moveToCollection(element, each.count));
        // In the last row two copies move before the third is refused: the call fails, yet the
        // deck is changed and holds 2.
        EXPECT_EQ(mScreen->isDeckChanged(), each.changed);
        EXPECT_EQ(inDeck(mTwo), each.inDeck);
        EXPECT_EQ(mScreen->deckPanel()->tabBar()->tabText(0), QString("Draw Deck (%1)").arg(each.inDeck));
    }
}

TEST_F(DeckBuilderControllerTest, ClearingReturnsCardsUnlessTheDeckKeepsThem)
{
    // Both tabs draw on one collection, so their order counts: tab 0 gives its 2 copies back,
    // while tab 1 keeps them from returning and leaves 3 - 2 = 1.
    for (const int tab : {0, 1}) {
        SCOPED_TRACE(tab);
        ASSERT_TRUE(mController->selectDeck(tab));
        ASSERT_TRUE(mController->moveToDeck(collectionElement(mThree), 2));
        mController->clearCurrentDeckContainer();
        EXPECT_EQ(inDeck(mThree), 0);
        std::vector<int> left;
        deck()->getAllElementIDs(left);
        EXPECT_TRUE(left.empty());
        EXPECT_EQ(available(mThree), tab == 0 ? 3 : 1);
    }
}

TEST_F(DeckBuilderControllerTest, LongDeckNamesAreCut)
{
    // A name may take 20 letters: 25 are cut to 17 and three dots, while exactly 20 stay whole.
    const struct {
        QString name;
        bool online;
        QString title;
    } cases[] = {
        {"ABCDEFGHIJKLMNOPQRSTUVWXY", false, "ABCDEFGHIJKLMNOPQ... loaded"},
        {"ABCDEFGHIJKLMNOPQRST", false, "ABCDEFGHIJKLMNOPQRST loaded"},
        {"Mine", true, "Online Deck Mine loaded"},
    };
    for (const auto& each : cases) {
        mController->setDeckTitle(each.name, each.online);
        EXPECT_EQ(mScreen->deckPanel()->titleText(), each.title);
    }
    // Clearing the deck leaves the title as it was last set.
    mController->clearDeck();
    EXPECT_EQ(mScreen->deckPanel()->titleText(), QString("Online Deck Mine loaded"));
    EXPECT_FALSE(mScreen->isDeckChanged());
}

TEST_F(DeckBuilderControllerTest, AnOpenedCardTheCollectionLacksShowsMasked)
{
    // The last argument decides whether opening takes copies from the collection. A card the
    // collection has none of is still listed, with a count of 0, and its second copy becomes a
    // secondary child that also counts 0.
    mController->performOpenDeckHelper({mTwo, mNone, mNone}, deck(), false);
    EXPECT_EQ(deck()->findTopLevelRep(mTwo)->getCount(), 1);
    HVCardRep* missing = deck()->findTopLevelRep(mNone);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getCount(), 0);
    ASSERT_EQ(missing->getSecondaryChildren().size(), 1u);
    EXPECT_EQ(missing->getSecondaryChildren().back()->getCount(), 0);
    EXPECT_EQ(available(mTwo), 2) << "nothing taken from the collection";

    mController->performOpenDeckHelper({mTwo}, deck(), true);
    EXPECT_EQ(available(mTwo), 1);
}

TEST_F(DeckBuilderControllerTest, TheMagnifiedCardFollowsTheCollection)
{
    std::vector<int> shown;
    QObject::connect(mController.get(), &HVDeckBuilderController::updateMOZ,
                     [&shown](int archetypeId) { shown.push_back(archetypeId); });
    // The signal carries the archetype's id, not the element's; an element the collection lacks
    // gives -1.
    mController->updateMOZFromCollection(collectionElement(mThree));
    mController->updateMOZFromCollection(424242);
    EXPECT_EQ(shown, (std::vector<int>{mThree, -1}));
}

TEST_F(DeckBuilderControllerTest, SplitterProportionsAreStoredAndRestored)
{
    mController->buildLayout();
    QSplitter* splitter = mController->getSplitter();
    ASSERT_NE(splitter, nullptr);
    // The panes share the height, so at 0 there is no proportion to work out.
    splitter->resize(300, 0);
    mController->storeSplitter();
    EXPECT_FALSE(HVSettings::instance()->readAccountEntry("/deckbuilder/splitter2").size() > 0)
        << "nothing stored without room";
    splitter->resize(300, 505);
    mController->storeSplitter();
    // The handle takes 5 of the 505 pixels, and the other 500 are shared 65 to 35.
    EXPECT_EQ(splitter->sizes(), (QList<int>{325, 175}));

    // What is stored is the first pane's share in thousandths: 100 of 500 gives 200.
    splitter->setSizes({100, 400});
    mController->storeSplitter();
    EXPECT_EQ(HVSettings::instance()->readAccountNumEntry("/deckbuilder/splitter2", -1), 200);
    splitter->resize(300, 0);
    mController->storeSplitter();
    EXPECT_EQ(HVSettings::instance()->readAccountNumEntry("/deckbuilder/splitter2", -1), 200)
        << "a splitter squeezed to no room keeps what was stored";
    splitter->resize(300, 505);
    // Moved away from the stored proportion first, so that 100 and 400 can come only from the
    // stored 200.
    splitter->setSizes({250, 250});
    mController->setSplitter();
    EXPECT_EQ(splitter->sizes(), (QList<int>{100, 400}));

    // A share above 1000 is held to the whole: the first pane gets all 500 pixels.
    HVSettings::instance()->writeAccountEntry("/deckbuilder/splitter2", 5000);
    mController->setSplitter();
    EXPECT_EQ(splitter->sizes(), (QList<int>{500, 0}));
}

TEST_F(DeckBuilderControllerTest, ThreePanesShareWhatTheFirstLeaves)
{
    // The screen is the holder's parent and deletes it together with the pane inside.
    auto* holder = new QWidget(mScreen.get());
    // The pane has to be set before buildLayout, which puts it into the splitter.
    mScreen->setThirdPane(new QWidget(holder), holder);
    mController->buildLayout();
    mController->connectSignals();
    QSplitter* splitter = mController->getSplitter();
    splitter->resize(300, 510);
    mController->setSplitter();
    // 500 pixels: 275 first, and of the 225 left 85 per cent, then the rest.
    EXPECT_EQ(splitter->sizes(), (QList<int>{275, 191, 34}));
    // The first share is of the whole, 200 of 500 or 400 thousandths; the second is of what the
    // first pane leaves, 150 of 300 or 500 thousandths.
    splitter->setSizes({200, 150, 150});
    mController->storeSplitter();
    EXPECT_EQ(HVSettings::instance()->readAccountNumEntry("/deckbuilder/splitter3", -1), 400);
    EXPECT_EQ(HVSettings::instance()->readAccountNumEntry("/deckbuilder/splitter3_2", -1), 500);
    mController->setSplitter();
    EXPECT_EQ(splitter->sizes(), (QList<int>{200, 150, 150}));

    // The first pane takes it all: nothing is left to share.
    splitter->setSizes({500, 0, 0});
    mController->storeSplitter();
    EXPECT_EQ(HVSettings::instance()->readAccountNumEntry("/deckbuilder/splitter3", -1), 1000);
    EXPECT_EQ(HVSettings::instance()->readAccountNumEntry("/deckbuilder/splitter3_2", -1), 500);
}

} // namespace
