/*
 * Checks how a VXAction keeps its tech costs, turns them and its presentation text into display
 * text, and survives archiving. Costs go in through setTechCost(), land in the action's value map
 * and come out again as numbers, as the bracketed icon list of getCostText(), or inside getText()
 * where the text has a cost marker. The text tests need real cards, because the markers are
 * resolved against the card passed in, its archetype's title and the card that holds it. Plain
 * Action objects serve as the contrast.
 */
#include "common/all/binarystream.h"
#include "common/all/persistentio.h"
#include "common/game/card.h"
#include "common/game/containmenttype.h"
#include "common/property/archetypedb.h"
#include "gamerecordfixture.h"
#include "rules/property/vxaction.h"
#include "testsupport/rulestestgame.h"
#include "testsupport/streambytes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Adds a test game to the record fixture, since title and owner markers need cards that have
// archetypes and can be moved onto one another.
class VXActionTest : public GameRecordTest
{
protected:
    // A card of the game bound to a stored archetype of the title.
    Card* addTitledCard(int32_t cardNumber, const std::string& title)
    {
        // The title belongs to the archetype; the card gets just its id, so the archetype has to
        // be stored before the text is asked for.
        const VXArchetype* archetype = addArchetype(cardNumber, {{Archetype::kTitleKey, stringValue(title)}});
        Card* card = mGame.addCard(0);
        card->setArchetypeID(archetype->getArchetypeID());
        return card;
    }

    // Builds a fresh action for each call, so no cost or message carries over from one expectation
    // to the next.
    static std::string textOf(const std::string& message, const Card* card, std::initializer_list<std::pair<int32_t, int32_t>> costs = {})
    {
        VXAction action;
        action.setPresentationText(message);
        for (const auto& [tech, amount] : costs)
            action.setTechCost(tech, amount);
        return action.getText(card);
    }

    RulesTestGame mGame;
};

} // namespace

TEST_F(VXActionTest, EachTechCostLivesUnderItsOwnValueKey)
{
    const std::pair<int32_t, int32_t> techKeys[] = {{VXAction::kLifeTech, 27},    {VXAction::kMindTech, 26},
                                                    {VXAction::kCyberTech, 28},   {VXAction::kEntropyTech, 29},
                                                    {VXAction::kOrderTech, 25}};
    for (const auto& [tech, key] : techKeys) {
        // A new action per row keeps a cost set for an earlier tech from satisfying this one.
        VXAction action;
        action.setTechCost(tech, 4);
        EXPECT_EQ(action.getValue(key), 4) << tech;
        EXPECT_EQ(action.getTechCost(tech), 4) << tech;
    }
    // Other ids are no techs: they neither change nor read the value map.
    VXAction action;
    // The 5 lies under the same number as the id tried below. Code that took the id itself as the
    // key would overwrite it with 9, or return it as a cost, where 0 is expected.
    action.setValue(20001, 5);
    // Comparing whole archives also catches a value added under a new key, such as 20007, which a
    // look at key 20001 alone would miss.
    const std::vector<uint8_t> before = archiveBytes(action);
    action.setTechCost(20001, 9);
    action.setTechCost(20007, 9);
    EXPECT_EQ(archiveBytes(action), before);
    EXPECT_EQ(action.getTechCost(20001), 0);
}

TEST_F(VXActionTest, TheCostTextListsTheCostsInTheirOrderWithIcons)
{
    // The costs are set in another order than they are listed: entropy before mind still prints
    // mind first. Amounts of 0 and -1 leave no entry, yet the brackets remain.
    const struct
    {
        std::vector<std::pair<int32_t, int32_t>> costs;
        std::string text;
    } cases[] = {
        {{{VXAction::kEntropyTech, 1}, {VXAction::kMindTech, 2}},
         "[2<img src=\"text_icon_mind\">1<img src=\"text_icon_entropy\">]"},
        {{}, "[]"},
        {{{VXAction::kLifeTech, 0}, {VXAction::kCyberTech, -1}}, "[]"},
        {{{VXAction::kCyberTech, 3}, {VXAction::kLifeTech, 1}, {VXAction::kOrderTech, 12}},
         "[12<img src=\"text_icon_order\">1<img src=\"text_icon_life\">3<img src=\"text_icon_cyber\">]"},
    };
    for (const auto& testCase : cases) {
        VXAction action;
        for (const auto& [tech, amount] : testCase.costs)
            action.setTechCost(tech, amount);
        EXPECT_EQ(action.getCostText(), testCase.text);
    }
}

TEST_F(VXActionTest, TheRulesTextResolvesTheCardMarkersAndTheCost)
{
    Card* card = addTitledCard(1, "Scout Wing");
    // The first letter is raised, the plural markers take their singular form ("ship#s#" gives
    // "ship", "ferr#ies#" gives "ferry"), and [COST] becomes the bracketed list of getCostText().
    EXPECT_EQ(textOf("pay [COST]: #title# gains one ship#s#, one bomb#es# and one ferr#ies#; #he# #his# #him#", card,
                     {{VXAction::kMindTech, 2}}),
              "Pay [2<img src=\"text_icon_mind\">]: Scout Wing gains one ship, one bomb and one ferry; he his him");
    // Without a holding card the owner markers stay as they are.
    EXPECT_EQ(textOf("#owner# and #owner_he#", card), "#owner# and #owner_he#");
    Card* holder = addTitledCard(2, "Flagship");
    // The owner markers refer to the card that holds this one, so they resolve only after this
    // move.
    card->moveTo(holder, kBorneContainmentType);
    EXPECT_EQ(textOf("on #owner#, with #owner_he#", card), "On Flagship, with him");
    EXPECT_EQ(VXAction().getText(card), "");
    // The cost marker is the game's: a plain action leaves it.
    Action plain;
    plain.setPresentationText("#title# [COST]");
    EXPECT_EQ(plain.getText(card), "Scout Wing [COST]");
}

TEST_F(VXActionTest, ItsArchiveHoldsTwoHeadersAndReadsBackThroughTheFactory)
{
    VXAction action;
    action.setActionID(42);
    action.setTechCost(VXAction::kOrderTech, 3);
    action.setPresentationMessageID(7);
    BinaryStream stream;
    action.convertComponentToData(stream);
    const std::vector<uint8_t> bytes = bytesOf(stream);
    const std::vector<uint8_t> header = compactInteger(VXAction::kClassID) + compactInteger(9);
    // Guards the iterator ranges below, which would run past the end of a shorter archive.
    ASSERT_GT(bytes.size(), 2 * header.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + header.size()), header);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + header.size(), bytes.begin() + 2 * header.size()), header);

    std::unique_ptr<PersistentComponent> read;
    ASSERT_TRUE(readComponent(stream, read));
    // The factory hands back a base pointer; the cast succeeds only if it built a VXAction from
    // the archived class id.
    auto* copy = dynamic_cast<VXAction*>(read.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getActionID(), 42);
    EXPECT_EQ(copy->getTechCost(VXAction::kOrderTech), 3);
    // Archiving the copy again also covers what is not compared singly, such as the message id 7.
    EXPECT_EQ(archiveBytes(*copy), bytes);

    // A plain action's archive is not a game action's.
    BinaryStream plain;
    Action().convertComponentToData(plain);
    EXPECT_FALSE(VXAction().reconstructComponentFromData(plain));
}
