/*
 * Builds card entries in a card data source and compares the texts, tips, links, sizes and drag
 * answers the game's helper gives for them with exact expected values. The fixture sets up the
 * board and three players first, then the data source with its helper; most tests add entries
 * through collectionCard or boardCard and read them back by element id through cell and info. A
 * collection entry answers from a definition alone, while a board entry also carries the game and
 * the board's data source, so its texts follow match state such as fleet values, targets and
 * controllers. Messages, accounts, artist names and tips live outside the fixture, so the tests
 * that depend on them fill them before they ask.
 */
#include "boardfixture.h"

#include "client/kernel/vxcarddatasourcehelper.h"
#include "client/kernel/vxcardrep.h"
#include "client/kernel/vxplaymatfleet.h"
#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/kernel/hvcarddatasource.h"
#include "common/kernel/textcleaning.h"
#include "common/messages/messagedb.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvtipmanager.h"
#include "rules/all/artistnames.h"
#include "rules/all/enumnames.h"
#include "rules/game/vxplayer.h"
#include "testsupport/messagecapture.h"
#include "testsupport/temporarydatadirectory.h"
#include "testsupport/values.h"

#include <QDir>

namespace {

// Packs keyword ids into one property value, in the order given. The value must be made an integer
// list first, because the assignment then writes into the list held inside it.
ValueData keywordList(const IntegerList& keywords)
{
    ValueData value;
    value.ensureIntegerList();
    value.getValueAsIntegerList() = keywords;
    return value;
}

// Expected names come from the same name table the rules use, so the tests pin down which keywords
// appear and in what order, not how they are spelled.
QString keyword(int id)
{
    return QString::fromStdString(getKeywordName(id));
}

// A card data source with the game's helper, holding collection entries
// and cards of a match.
class CardHelperTest : public BoardTest
{
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        // Seats 0, 1 and 2 get accounts 71, 72 and 73, and only the last is neutral. The tests
        // address them as players 1, 2 and 3, so a card of player 1 is expected to name "Player
        // 71".
        for (int seat = 0; seat < 3; ++seat) {
            auto* player = new VXPlayer;
            player->setAccountID(71 + seat);
            player->setNeutralPlayer(seat == 2);
            mGame->addPlayer(player);
        }
        mCards = std::make_unique<HVCardDataSource>(nullptr);
        mHelper = new VXCardDataSourceHelper;
        mCards->setHelper(mHelper);
    }

    void TearDown() override
    {
        // The source goes before the board is torn down, because the entries made by boardCard
        // hold pointers to mGame and mSource.
        mCards.reset();
        BoardTest::TearDown();
    }

    // A collection entry of a new definition; its element id is returned.
    int collectionCard(Properties properties, int number = 410)
    {
        // The 7 and the number come back in the collector line of the tip: number 410 with the
        // rarity letter R reads "7-R-410".
        const int archetypeID = define(number, properties, 7);
        // Number 410 gives element 910 and 411 gives 911. Two entries in one test need different
        // numbers, or they would share an element id.
        const int elementID = 500 + number;
        // The helper makes the entry, as it does for the data source itself, and the archetype is
        // set before registering so the entry can answer as soon as it can be found.
        HVCardRep* rep = mHelper->createCardRep(elementID);
        rep->setArchetypeID(archetypeID);
        mCards->registerRep(elementID, archetypeID, rep);
        return elementID;
    }

    // A card of the player in the match, shown on the board.
    int boardCard(Properties properties, int playerID, int number = 420)
    {
        // Unlike a collection entry, this one stands for a real card of the match, and its element
        // id serves as both ids when it is registered.
        VXCard* card = addCard(playerID, define(number, properties, 7));
        auto* rep = new VXCardRep(card->getElementID());
        // The links to the match are set by hand here. Without the game and the board's data
        // source the entry could not show fleet damage, controllers or other match state; the last
        // two tests cover entries that lack them.
        rep->setGame(mGame);
        rep->setGameElement(true);
        rep->setDataID(card->getElementID());
        rep->setGameDataSource(mSource.get());
        mCards->registerRep(card->getElementID(), card->getElementID(), rep);
        return card->getElementID();
    }

    QString cell(int elementID, int key) { return mHelper->getElementText(elementID, key); }
    QString info(int elementID) { return mHelper->toolTipText(elementID, 0); }

    std::unique_ptr<HVCardDataSource> mCards;
    // Set in SetUp and handed to mCards; the fixture keeps this pointer for direct calls and does
    // not delete it itself.
    VXCardDataSourceHelper* mHelper = nullptr;
};

} // namespace

TEST_F(CardHelperTest, CellTextsOfACollectionCard)
{
    // Of the four keywords, 20064 and 20087 are left out of the keyword list, and 20064 shows up
    // as the unique icon under key 3 instead. The value 0 for 20612 is there to show that a zero
    // counts as nothing.
    const int card = collectionCard({{Card::kTitleKey, stringValue("Lancer")},
                                     {2, keywordList({20075, 20064, 20086, 20087})},
                                     {Archetype::kRarityKey, integerValue(20010)},
                                     {20618, integerValue(2)},
                                     {20613, integerValue(1)},
                                     {20612, integerValue(0)},
                                     {20617, integerValue(20005)},
                                     {5, stringValue("Picket")},
                                     {20760, integerValue(12)}});
    // Holds just the keyword that the list leaves out, so its keyword cell must be empty while the
    // unique icon still appears.
    const int plain = collectionCard({{Card::kTitleKey, stringValue("Plain")}, {2, keywordList({20064})}}, 411);
    struct Case {
        int element;
        int key;
        QString text;
    };
    // Key 4118 is the list of key 2 with each name wrapped in a message link. Key 24063 joins
    // number and icon for each value above zero: 20618 at 2 and 20613 at 1 give two pairs, 20612
    // at 0 gives none. Key 4039 reads "0" although the card does not set it, and element 999,
    // which has no entry, gives an empty text.
    const Case cases[] = {
        {card, 2, keyword(20075) + ", " + keyword(20086)},
        {card, 4118,
         "<link target=\"msg:10160\">" + keyword(20075) + "</link>, <link target=\"msg:10165\">" + keyword(20086) +
             "</link>"},
        {card, 3, "<img src=\"text_icon_unique\">"},
        {card, 76, "R"},
        {card, 24063, " 2<img src=\"text_icon_order\"> 1<img src=\"text_icon_life\"> "},
        {card, 20618, "2"},
        {card, 20612, ""},
        {card, 20617, ""},
        {card, 4039, "0"},
        {card, 5, "Picket"},
        {card, 20760, "12"},
        {plain, 2, ""},
        {plain, 3, "<img src=\"text_icon_unique\">"},
        {plain, 24063, ""},
        {plain, 28, ""},
        {999, 1, ""},
    };
    for (const Case& entry : cases)
        EXPECT_EQ(cell(entry.element, entry.key), entry.text) << entry.element << " key " << entry.key;
    // The small icon is the archetype's picture name.
    ValueData icon;
    // The card sets no picture name of its own, so the expected one is read back from the entry;
    // the assertion stops the test if there is none to compare with.
    ASSERT_TRUE(mCards->getRepForElement(card)->getProperty(300, icon));
    EXPECT_EQ(cell(card, 300),
              QString("<img src=\"small_%1\" width=\"16\" height=\"16\">").arg(QString::fromStdString(icon.getValueAsString())));
    // The heading goes away together with the list: a lone 20064 leaves nothing to name, so no
    // empty "Keywords:" line may remain.
    EXPECT_FALSE(info(plain).contains("Keywords:"));
    EXPECT_TRUE(info(card).contains("<hr>\nKeywords: " + keyword(20075) + ", " + keyword(20086)));
    EXPECT_EQ(info(999), "");
}

TEST_F(CardHelperTest, AbilitiesSummaryLinksKeywordsInfluenceAndCounter)
{
    // Each line of the summary has its own source: the keyword 20063, the influence 20750, the
    // Wanderlust count 20689, and a counter whose name is in 20628 and whose value is in 20629.
    // The 0 in 20749 must add no line.
    const int ship = collectionCard({{28, integerValue(20015)},
                                     {2, keywordList({20063})},
                                     {20750, integerValue(3)},
                                     {20749, integerValue(0)},
                                     {20689, integerValue(2)},
                                     {20628, stringValue("Charge")},
                                     {20629, integerValue(4)}});
    // Has the same influence of 3 as the ship but another value under key 28, which alone must
    // keep the influence line out and leave the summary empty.
    const int station = collectionCard({{28, integerValue(20016)}, {20750, integerValue(3)}}, 411);
    EXPECT_EQ(cell(ship, 24022), "<link target=\"msg:10167\">" + keyword(20063) +
                                     "</link><br><link target=\"msg:10164\">Territorial Influence</link>: 3"
                                     "<br><link target=\"msg:10170\">Wanderlust</link>: 2<br>Charge: 4");
    EXPECT_EQ(cell(station, 24022), "");
}

TEST_F(CardHelperTest, InformationTextLines)
{
    // The values are picked for what must not appear as much as for what must: 20649 is 4, yet a
    // collection entry shows the full hull of 7, and the 0 in 20640 drops the influence line.
    const int card = collectionCard({{Card::kTitleKey, stringValue("Lancer")},
                                     {Archetype::kRarityKey, integerValue(20010)},
                                     {20650, integerValue(7)},
                                     {20649, integerValue(4)},
                                     {20640, integerValue(0)},
                                     {20642, integerValue(2)},
                                     {20659, integerValue(3)},
                                     {20660, integerValue(5)},
                                     {2, keywordList({20092})},
                                     {20628, stringValue("Charge")},
                                     {630, stringValue("Gains <link target=\"msg:10167\">Eternal</link>.")},
                                     {643, stringValue("Old words")}});
    const QString text = info(card);
    EXPECT_TRUE(text.startsWith("<font size=\"16\">Lancer</font>")) << text.toStdString();
    // The counter is named in 20628 but has no value in 20629, so it reads "Charge: 0" rather than
    // being left out as zero stats are.
    EXPECT_TRUE(text.contains("<hr>\nLeadership: 2<hr>\nHull: 7\nBeam: 3<br>Charge: 0")) << text.toStdString();
    EXPECT_FALSE(text.contains("Influence:"));
    EXPECT_FALSE(text.contains("Cannon"));
    // The game text keeps its words but loses the link around them, unlike the cells above, which
    // keep their links. The lore follows in italics behind its own rule.
    EXPECT_TRUE(text.contains("<hr>\nGains Eternal.\n<hr>\n<i>Old words</i>")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("\nCollector Info: 7-R-410")) << text.toStdString();

    // The category value 2 makes this a product, which has no collector line although it is
    // defined with a set and a number like other cards.
    const int pack = collectionCard({{Card::kTitleKey, stringValue("Pack")}, {Archetype::kCategoryKey, integerValue(2)}},
                                    411);
    EXPECT_FALSE(info(pack).contains("Collector Info"));
}

TEST_F(CardHelperTest, BoardCardsShowDamageTargetAndOwner)
{
    const int owned = boardCard({{Card::kTitleKey, stringValue("Lancer")}, {20650, integerValue(7)}}, 1);
    const int neutral = boardCard({{Card::kTitleKey, stringValue("Drifter")}}, 3, 421);
    // The fleet is made for the same element as the card, so the tip takes the hull from it: 20650
    // is the full value and 20649 what is left.
    VXPlaymatFleet* shown = mSource->createFleet(owned, 1);
    shown->setIntProperty(20650, 7);
    shown->setIntProperty(20649, 7);
    // With 7 left of 7 the plain number must stand alone. Checking for a line break or a tag right
    // after it rules out the form "7(7)" without fixing which line comes next.
    EXPECT_TRUE(info(owned).contains("Hull: 7\n") || info(owned).contains("Hull: 7<"));
    shown->setIntProperty(20649, 4);
    EXPECT_TRUE(info(owned).contains("Hull: 4(7)")) << info(owned).toStdString();
    EXPECT_TRUE(info(owned).endsWith("\n<hr>Player: Player 71")) << info(owned).toStdString();
    // Player 3 is the neutral seat, whose cards name no player at all.
    EXPECT_FALSE(info(neutral).contains("Player:"));
    EXPECT_FALSE(info(owned).contains("Target:"));
    // The target line did not exist before this call. It names the target by its title and goes in
    // ahead of the player line, which stays last.
    mHelper->handleSetCardTarget(owned, neutral, false);
    EXPECT_TRUE(info(owned).contains("\n<hr>Target: Drifter\n<hr>Player: Player 71")) << info(owned).toStdString();
}

// A card whose controller is another player's names the owner and then, in
// parentheses, the controller; a card held by its own owner's card, by no
// card or by a neutral card names the owner alone.
TEST_F(CardHelperTest, ABoardCardNamesItsControllerAfterItsOwner)
{
    // Three holders, one for each kind of seat. Their numbers stay clear of the ones counted up
    // from 430 below, since every card here needs a definition of its own.
    const int ownHolder = boardCard({{Card::kTitleKey, stringValue("Keep")}}, 1, 422);
    const int otherHolder = boardCard({{Card::kTitleKey, stringValue("Warden")}}, 2, 423);
    const int neutralHolder = boardCard({{Card::kTitleKey, stringValue("Drifter")}}, 3, 424);
    const struct {
        const char* name;
        int holder;
        QString player;
    } cases[] = {
        {"held by another player's card", otherHolder, "Player 71 (Player 72)"},
        {"held by the owner's own card", ownHolder, "Player 71"},
        {"held by a neutral card", neutralHolder, "Player 71"},
        {"held by no card", 0, "Player 71"},
    };
    int number = 430;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const int card = boardCard({{Card::kTitleKey, stringValue("Lancer")}}, 1, number++);
        // Property 20620 holds the element id of the holding card, not a player id; the controller
        // is then the player of that card. For holder 0 the property is left unset instead of
        // being set to zero.
        if (each.holder)
            mGame->getPlayElement(card)->setProperty(20620, integerValue(each.holder));
        EXPECT_EQ(cell(card, 158), each.player);
        EXPECT_TRUE(info(card).endsWith("\n<hr>Player: " + each.player)) << info(card).toStdString();
    }
}

// The owner's and the controller's names are the accounts' own: the cell
// and the information text show their angle brackets as characters, never
// as tags.
TEST_F(CardHelperTest, PlayerNamesShowAsTypedNotAsMarkup)
{
    // Accounts 71 and 72 are those of the first two seats, so the owner and the controller both
    // get names that look like tags.
    AccountRegistry::instance()->findOrCreate(71)->setName("<b>Ann</b>");
    AccountRegistry::instance()->findOrCreate(72)->setName("Bo <img src=\"x\">");
    const int holder = boardCard({{Card::kTitleKey, stringValue("Warden")}}, 2, 440);
    const int card = boardCard({{Card::kTitleKey, stringValue("Lancer")}}, 1, 441);
    mGame->getPlayElement(card)->setProperty(20620, integerValue(holder));
    // Each name is escaped by itself, and the space and parentheses are put around it afterwards,
    // as the cell is expected to do.
    const QString shown = escapeEngineMarkup("<b>Ann</b>") + " (" + escapeEngineMarkup("Bo <img src=\"x\">") + ")";
    // Guards the test itself: if escaping left an angle bracket in place, the comparisons below
    // could pass with live tags in the text.
    ASSERT_FALSE(shown.contains('<'));
    EXPECT_EQ(cell(card, 158), shown);
    EXPECT_TRUE(info(card).endsWith("\n<hr>Player: " + shown)) << info(card).toStdString();
}

// A target for a card the source does not show is told in the log, and the
// cards the source shows keep their targets.
TEST_F(CardHelperTest, ATargetForAnUnshownCardIsLogged)
{
    const int shown = boardCard({{Card::kTitleKey, stringValue("Lancer")}}, 1);
    const int target = boardCard({{Card::kTitleKey, stringValue("Drifter")}}, 2, 421);
    // A valid target is set first, so that the last check can tell whether the failing call
    // changed it.
    mHelper->handleSetCardTarget(shown, target, false);
    // Capturing starts after the valid call, so the message found below belongs to the call for
    // element 9999, which has no entry.
    MessageCapture messages;
    mHelper->handleSetCardTarget(9999, target, false);
    EXPECT_TRUE(messages.contains("Couldn't get cardRep in handleSetCardTarget"));
    EXPECT_EQ(dynamic_cast<VXCardRep*>(mCards->getRepForElement(shown))->getTargetID(), target);
}

TEST_F(CardHelperTest, IllustratorLineNamesTheArtist)
{
    // The temporary directory has to be in place before the path is built from it, and the folder
    // has to exist before the artist names can be saved there.
    TemporaryDataDirectory data;
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(getDataDirectory().value_or("") + "data/archetypes")));
    ASSERT_TRUE(saveArtistNames({{3, "Orla Penn"}, {7, "Mira Solt"}}));
    // Names read earlier in the process would hide the file just saved, so the tables are cleared
    // after saving and before the first lookup.
    clearEnumNameTables();
    const int card = collectionCard({{Card::kTitleKey, stringValue("Lancer")}, {20733, integerValue(7)}});
    // Artist 9 is not among the saved names, so the whole line must be empty instead of ending
    // after "Illus. by".
    const int unknown = collectionCard({{Card::kTitleKey, stringValue("Other")}, {20733, integerValue(9)}}, 411);
    EXPECT_EQ(cell(card, 24021), "Illus. by Mira Solt");
    EXPECT_TRUE(info(card).contains("\n<hr>Illus. by Mira Solt\nCollector Info:"));
    EXPECT_EQ(cell(unknown, 24021), "");
}

TEST_F(CardHelperTest, MessageLinksTipTheMessageText)
{
    MessageDB::instance().setCachedText(10167, "Eternal cards stay.");
    // Message 0 gets a text on purpose: text that is no number commonly converts to 0, so a link
    // such as "msg:abc" would show "message zero" if the helper did not refuse it.
    MessageDB::instance().setCachedText(0, "message zero");
    // A link counts when it starts with "msg:" and has nothing but digits after it. The sign in
    // "+10167" and the prefix before "msg:" are refused although a usable number is in there.
    const std::pair<QString, QString> cases[] = {
        {"msg:10167", "Eternal cards stay."}, {"msg:", ""},  {"msg:abc", ""},
        {"msg:+10167", ""},                   {"msg:12x", ""}, {"http://msg:10167", ""},
    };
    for (const auto& [link, text] : cases)
        EXPECT_EQ(mHelper->linkText(1, link), text) << link.toStdString();
}

// A pressed message link tips the message's text over the link's rectangle
// in a 200 by 50 box 5 pixels right of the link, else 5 pixels left of it;
// the release hides the tip and forgets it. Another link, or a helper whose
// data source has no container yet, tips nothing.
TEST_F(CardHelperTest, AMessageLinkShowsItsTipBesideTheLinkAndHidesItOnRelease)
{
    MessageDB::instance().setCachedText(10167, "Eternal cards stay.");
    // A local of the test, so the canvas is gone before TearDown resets the data source it shows.
    HVCanvasContainer canvas(nullptr);
    canvas.buildCanvas();
    const QRect link(40, 30, 60, 12);
    HVTipManager* tips = HVTipManager::instance();
    // The source is not on a canvas yet, so the helper has nothing to show a tip on; the press
    // must pass without effect.
    mHelper->linkPressed(1, "msg:10167", link);
    EXPECT_TRUE(tips->tipsOf(&canvas).empty());

    // Showing the source on the canvas is what gives it the container the helper looks for, which
    // the assertion confirms before the real presses.
    canvas.setDataSource(mCards.get());
    canvas.rebuild();
    ASSERT_EQ(mCards->getCanvasContainer(), &canvas);
    mHelper->linkPressed(1, "http://msg:10167", link);
    EXPECT_TRUE(tips->tipsOf(&canvas).empty());
    mHelper->linkPressed(1, "msg:10167", link);
    const std::vector<const HVTipManager::Tip*> shown = tips->tipsOf(&canvas);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->text, "Eternal cards stay.");
    EXPECT_EQ(shown[0]->rect, link);
    // The right edge of a QRect is left + width - 1, here 40 + 60 - 1 = 99, so the box starts at
    // 104. On the other side it starts at 40 - 5 - 200 = -165.
    EXPECT_EQ(shown[0]->geometry, QRect(link.right() + 5, 30, 200, 50));
    EXPECT_EQ(shown[0]->alternativeGeometry, QRect(link.left() - 5 - 200, 30, 200, 50));
    mHelper->linkReleased(1, "msg:10167", link);
    EXPECT_TRUE(tips->tipsOf(&canvas).empty());
    EXPECT_FALSE(tips->isLabelShown());
}

TEST_F(CardHelperTest, OptionsSizesSpriteIdsDragsAndAlignment)
{
    // The size follows from the mode alone, so no entry is passed. Modes 2 and 3 give the same
    // size.
    const std::pair<int, QSize> sizes[] = {{0, {120, 120}}, {1, {120, 179}}, {2, {240, 385}}, {3, {240, 385}}};
    for (const auto& [mode, size] : sizes) {
        mHelper->setCardSizeMode(mode);
        EXPECT_EQ(mHelper->getCardSize(nullptr), size) << mode;
    }
    EXPECT_EQ(mHelper->nextSpriteID(77), 77);
    // By default the element's own id comes back; with serial ids on, the argument is ignored and
    // the helper counts up from 1.
    mHelper->setSerialSpriteIDs(true);
    EXPECT_EQ(mHelper->nextSpriteID(77), 1);
    EXPECT_EQ(mHelper->nextSpriteID(90), 2);

    // Starts off zero, so that the later check proves the helper wrote the zero offset itself.
    QPoint offset(9, 9);
    EXPECT_FALSE(mHelper->dragOffset(1, QPoint(3, 3), offset));
    EXPECT_FALSE(mHelper->setupDrag(1, nullptr));
    // With drag feedback on, both drag calls answer false; turning it off makes them answer true,
    // with no offset for the drag picture.
    mHelper->setDragFeedbackEnabled(false);
    EXPECT_TRUE(mHelper->dragOffset(1, QPoint(3, 3), offset));
    EXPECT_EQ(offset, QPoint(0, 0));
    EXPECT_TRUE(mHelper->setupDrag(1, nullptr));
    // The null arguments show that the answer rests on the drop setting alone, which is off until
    // it is turned on.
    EXPECT_FALSE(mHelper->acceptDrop(1, nullptr, nullptr, QPoint(), nullptr));
    mHelper->setDropAllowed(true);
    EXPECT_TRUE(mHelper->acceptDrop(1, nullptr, nullptr, QPoint(), nullptr));

    // Columns fall into two groups with one alignment value each. Keys 3 and 76, an icon and a
    // single rarity letter, are in the first; keys 2 and 158, the keyword list and the player
    // names, are in the second.
    for (const int key : {3, 76, 4088, 20660, 24052})
        EXPECT_EQ(mHelper->cellAlignment(key), 68) << key;
    for (const int key : {1, 2, 158, 24063})
        EXPECT_EQ(mHelper->cellAlignment(key), 65) << key;
}

TEST_F(CardHelperTest, WithoutTheGameScreenABoardSourceReadsArchetypes)
{
    VXCard* card = addCard(1, define(430, {{Card::kTitleKey, stringValue("Lancer")}}, 7));
    // The source makes the entry through its helper here, instead of boardCard wiring one by hand,
    // so neither the game nor the board's data source gets set.
    mCards->addElement(card->getElementID(), 0, 0, false);
    auto* rep = dynamic_cast<VXCardRep*>(mCards->getRepForElement(card->getElementID()));
    ASSERT_NE(rep, nullptr);
    EXPECT_EQ(rep->getGame(), nullptr);
    EXPECT_EQ(rep->getGameDataSource(), nullptr);
    // With no game to look the card up in, the id passed to addElement is kept as the archetype
    // id, even though in this test it is an element id.
    EXPECT_EQ(rep->getArchetypeID(), card->getElementID());
}

// The entry stands for a match card whose element cannot be had without the
// game screen: its archetype is the one stored by the helper, and the title,
// the sort values and the tip come from it.
TEST_F(CardHelperTest, WithoutTheGameScreenABoardEntryAnswersFromItsStoredArchetype)
{
    const int archetypeID = define(431, {{Card::kTitleKey, stringValue("Lancer")}, {20650, integerValue(7)}}, 7);
    // Passes the archetype's own id this time, so the stored id leads to a real definition. The
    // element id is chosen by the source, so the entry is found by data id and asked for its
    // element id later.
    mCards->addElement(archetypeID, 0, 0, false);
    HVCardRep* rep = mCards->getRepForDataID(archetypeID);
    ASSERT_NE(rep, nullptr);
    // The entry still counts as part of a match although it has no element, so the flag alone does
    // not promise that getElement returns one.
    EXPECT_TRUE(rep->isGameElement());
    EXPECT_EQ(rep->getElement(), nullptr);
    ASSERT_NE(rep->getArchetype(), nullptr);
    EXPECT_EQ(rep->getArchetype()->getArchetypeID(), archetypeID);
    ValueData title;
    ASSERT_TRUE(rep->getProperty(Card::kTitleKey, title));
    EXPECT_EQ(title.getValueAsString(), "Lancer");
    ValueData hull;
    ASSERT_TRUE(rep->getProperty(20650, hull));
    EXPECT_EQ(hull.getValueAsInteger(), 7);
    const QString tip = info(rep->getElementID());
    EXPECT_TRUE(tip.contains("<hr>\nHull: 7")) << tip.toStdString();
    // The definition gives no rarity, and the collector line then shows the letter I.
    EXPECT_TRUE(tip.endsWith("\nCollector Info: 7-I-431")) << tip.toStdString();
}
