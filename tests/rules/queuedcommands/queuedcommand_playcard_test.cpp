/*
 * Exercises the life of a queued order to play a card: it is validated, perhaps merged with a
 * later order, shown on the board and at last run as a real play. Validation leaves its traces
 * outside the order, as reserved tech on the player's holder card and as queued marks on the
 * played card, and the tests read them there. Merging changes the older order, so the merging
 * helper validates that order again before a test looks at the reservations. Display actions pile
 * up in the shared game, so tests clear them before the step they measure. Commands from a run are
 * freed by the test.
 */
#include "common/command/commandobject_emittextmessage.h"
#include "common/command/commandobject_playcard.h"
#include "common/game/pileplayarea.h"
#include "common/game/playerplayarea.h"
#include "common/rules/returnvaluekey.h"
#include "common/rules/returnvaluemap.h"
#include "rules/game/vxcardfixture.h"
#include "rules/queuedcommands/queuedcommand_playcard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// A ditch is queued as an ordinary play order that carries this action id, not as an order class
// of its own.
constexpr int32_t kDitch = QueuedCommand_PlayCard::kDitchActionID;

// Two seats; player 1 holds a card in hand and a card in play, and knows
// action 600 (one life) and action 601 (two mind).
class PlayCardOrderTest : public VXCardTest
{
protected:
    // The players come before the cards, because addCard and addNode name the player they are for,
    // and a second seat is needed for orders on somebody else's card.
    void SetUp() override
    {
        VXCardTest::SetUp();
        addPlayer();
        addPlayer();
        mLife = addAction(600);
        // The two actions cost different techs in different amounts, so when one replaces the
        // other a test can see one reservation fall to 0 while another rises to 2.
        mLife->setTechCost(VXAction::kLifeTech, 1);
        mMind = addAction(601);
        mMind->setTechCost(VXAction::kMindTech, 2);
        mInHand = addCard(1, define(30, {}));
        mInPlay = addNode(1, define(31, {}));
    }

    // Returns an order that has not been validated yet, so nothing is reserved or marked until the
    // test asks for it. Only card, action and origin vary between the tests; the last two
    // parameters stay 0.
    std::unique_ptr<QueuedCommand_PlayCard> order(int32_t playerID, VXCard* card, int32_t actionID, int32_t originID)
    {
        auto made = std::make_unique<QueuedCommand_PlayCard>();
        made->setGame(&mGame);
        made->setPlayerID(playerID);
        made->setParameters(card->getElementID(), actionID, originID, 0, 0);
        return made;
    }
    // The newer order added after the older one, as a player's list adds it:
    // true when the older one absorbed it.
    bool add(QueuedCommand_PlayCard& older, QueuedCommand_PlayCard& newer)
    {
        // A refused merge returns before the validation, so the older order is not validated a
        // second time for an order it did not take in.
        if (!older.mergeCommand(&newer))
            return false;
        EXPECT_TRUE(older.validateCommand(&mEnvironment));
        return true;
    }
    // A property that is absent from the holder card reads as 0, so a reservation that was given
    // back and one that was never made look the same here.
    int32_t holderProperty(int32_t playerID, int32_t key)
    {
        ValueData value;
        return mGame.getPlayer(playerID)->getHolderCard()->getProperty(key, value) ? value.getValueAsInteger() : 0;
    }
    // An absent key gives -1, which keeps it apart from a key stored as 0; a cancelled order is
    // recognised by an action id that is present and 0.
    int32_t parameter(const QueuedCommand& command, int32_t key)
    {
        const IntIntMap& map = command.getValue().getValueAsIntIntMap();
        return map.count(key) ? map.at(key) : -1;
    }

    // These are plain pointers that this fixture never deletes; SetUp fills them again for each
    // test.
    VXAction* mLife = nullptr;
    VXAction* mMind = nullptr;
    VXCard* mInHand = nullptr;
    VXCard* mInPlay = nullptr;
};

// For a card in hand a different action does not refuse the merge. The older order object
// survives, takes over the newer action and origin, and remembers its former pair under the two
// old keys.
TEST_F(PlayCardOrderTest, ANewerPlayOfACardInHandReplacesTheOlder)
{
    const int32_t card = mInHand->getElementID();
    auto first = order(1, mInHand, 600, card);
    ASSERT_TRUE(first->validateCommand(&mEnvironment));
    EXPECT_EQ(holderProperty(1, VXCard::kReservedLifeKey), 1);
    // The origin changes together with the action, from the card itself to 77, so that both pairs
    // of keys are seen to move.
    auto second = order(1, mInHand, 601, 77);
    ASSERT_TRUE(add(*first, *second));
    EXPECT_EQ(parameter(*first, QueuedCommand_PlayCard::kActionIDKey), 601);
    EXPECT_EQ(parameter(*first, QueuedCommand_PlayCard::kOriginCardIDKey), 77);
    EXPECT_EQ(parameter(*first, QueuedCommand_PlayCard::kOldActionIDKey), 600);
    EXPECT_EQ(parameter(*first, QueuedCommand_PlayCard::kOldOriginCardIDKey), card);
    // The change of action gives back the 1 life held for action 600 and then holds the 2 mind of
    // action 601; keeping both would charge the player for a play that no longer exists.
    EXPECT_EQ(holderProperty(1, VXCard::kReservedLifeKey), 0);
    EXPECT_EQ(holderProperty(1, VXCard::kReservedMindKey), 2);
    // A queued mark belongs to an action and its origin together: the pair of 600 and the card is
    // gone, the pair of 601 and 77 has taken its place.
    EXPECT_FALSE(mInHand->isActionQueued(600, card));
    EXPECT_TRUE(mInHand->isActionQueued(601, 77));

    // Orders merge only over the same card; an order for another card is refused even though the
    // player is the same.
    auto otherCard = order(1, mInPlay, 600, mInPlay->getElementID());
    EXPECT_FALSE(first->mergeCommand(otherCard.get()));
}

// A card in play follows another rule than a card in hand: repeating the same ability works as a
// switch and takes the first order back, where a different ability is not merged at all.
TEST_F(PlayCardOrderTest, TheSameActivationOfACardInPlayCancelsIt)
{
    const int32_t card = mInPlay->getElementID();
    auto first = order(1, mInPlay, 600, card);
    ASSERT_TRUE(first->validateCommand(&mEnvironment));
    auto other = order(1, mInPlay, 601, card);
    EXPECT_FALSE(first->mergeCommand(other.get())) << "another ability stays an order of its own";

    auto again = order(1, mInPlay, 600, card);
    ASSERT_TRUE(add(*first, *again));
    // The cancelled order is not destroyed. Its action id becomes 0, its life reservation falls
    // from 1 to 0 and its queued mark is removed.
    EXPECT_EQ(parameter(*first, QueuedCommand_PlayCard::kActionIDKey), 0);
    EXPECT_EQ(holderProperty(1, VXCard::kReservedLifeKey), 0);
    EXPECT_FALSE(mInPlay->isActionQueued(600, card));
    CommandObjectList commands;
    // Running a cancelled order counts as a success that adds no command, so a caller must not
    // take true to mean that a play was pushed.
    EXPECT_TRUE(first->runCommand(commands, &mEnvironment));
    EXPECT_TRUE(commands.empty());
}

TEST_F(PlayCardOrderTest, TheDitchCounterFollowsTheQueuedDitchPlays)
{
    auto played = order(1, mInHand, kDitch, mInHand->getElementID());
    ASSERT_TRUE(played->validateCommand(&mEnvironment));
    // The rows build on one another, since each newer order is merged into the same older one. The
    // first row replaces the initial ditch and brings the count to 0, the next two queue ditches
    // and reach 1 and 2, action 600 takes one off, and going from 600 to 601 touches no ditch and
    // leaves 1.
    const struct {
        int32_t actionID, count;
    } steps[] = {{600, 0}, {kDitch, 1}, {kDitch, 2}, {600, 1}, {601, 1}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.actionID);
        auto newer = order(1, mInHand, step.actionID, mInHand->getElementID());
        ASSERT_TRUE(add(*played, *newer));
        EXPECT_EQ(holderProperty(1, QueuedCommand_PlayCard::kDitchCountKey), step.count);
    }
}

TEST_F(PlayCardOrderTest, AnotherPlayersCardIsRefusedAndAMissingCardAccepted)
{
    // Player 2 orders a card of player 1. The refusal must come without side effects, so the
    // owner's reservation and the card's queued mark are both looked at afterwards.
    auto foreign = order(2, mInHand, 600, mInHand->getElementID());
    EXPECT_FALSE(foreign->validateCommand(&mEnvironment));
    EXPECT_EQ(holderProperty(1, VXCard::kReservedLifeKey), 0);
    EXPECT_FALSE(mInHand->isActionQueued(600, mInHand->getElementID()));

    // The helper takes its id from an existing card, so an order for an absent one is put together
    // by hand.
    auto missing = std::make_unique<QueuedCommand_PlayCard>();
    missing->setGame(&mGame);
    missing->setPlayerID(1);
    missing->setParameters(999, 600, 999, 0, 0);
    // An order whose card cannot be found is accepted and later runs to nothing, in contrast to
    // the refusal of a card that belongs to another player.
    EXPECT_TRUE(missing->validateCommand(&mEnvironment));
    CommandObjectList commands;
    EXPECT_TRUE(missing->runCommand(commands, &mEnvironment));
    EXPECT_TRUE(commands.empty());
}

TEST_F(PlayCardOrderTest, ADitchShowsTheBlackHoleAndTheTechLeft)
{
    // A ditch has no target of its own choosing; the id set here is expected back as the target
    // shown for the card.
    mGame.setBlackHoleID(555);
    mGame.deleteDisplayActions();
    auto ditch = order(1, mInHand, kDitch, mInHand->getElementID());
    ASSERT_TRUE(ditch->validateCommandAndDisplay(&mEnvironment));
    std::vector<std::vector<int32_t>> shown;
    for (const DisplayAction* action : mGame.getDisplayActions()) {
        // Validation may show other things too; only the target display (20069) and the tech
        // displays (103) are compared.
        if (action->getType() != 20069 && action->getType() != 103)
            continue;
        std::vector<int32_t> entry{action->getType()};
        // Argument 0 is left out, and the type stands at the front of the entry instead.
        for (size_t index = 1; index < action->getNumArgs(); ++index)
            entry.push_back(action->getArg(index).getValueAsInteger());
        // The last argument of a tech display is the amount. It is dropped here, so this test
        // fixes only which techs are shown and in what order.
        if (entry[0] == 103)
            entry.pop_back();
        shown.push_back(entry);
    }
    mGame.deleteDisplayActions();
    // The target display comes first and the five tech displays follow it; a change of that order
    // breaks the comparison, as the whole list is matched.
    EXPECT_EQ(shown, (std::vector<std::vector<int32_t>>{{20069, mInHand->getElementID(), 555},
                                                       {103, 1, 24005},
                                                       {103, 1, 24004},
                                                       {103, 1, 24001},
                                                       {103, 1, 24002},
                                                       {103, 1, 24000}}));
}

TEST_F(PlayCardOrderTest, AnOrderShowsTheTechLeftAfterItsReservation)
{
    Card* holder = mGame.getPlayer(1)->getHolderCard();
    // The amounts are chosen so that the sums can be followed. Life is 5 with 1 reserved, and the
    // order reserves 1 more, so 5 - 2 = 3 is shown. Mind is 6 with 3 reserved, so 6 - 3 = 3.
    // Cyber, entropy and order have no reservation and appear as 7, 8 and 9.
    const std::pair<int32_t, int32_t> held[] = {{VXCard::kLifeKey, 5}, {VXCard::kMindKey, 6},
                                                {VXCard::kCyberKey, 7}, {VXCard::kEntropyKey, 8},
                                                {VXCard::kOrderKey, 9}, {VXCard::kReservedLifeKey, 1},
                                                {VXCard::kReservedMindKey, 3}};
    for (const auto& [key, value] : held)
        holder->setProperty(key, integerValue(value));
    mGame.deleteDisplayActions();
    auto play = order(1, mInHand, 600, mInHand->getElementID());
    // The reservation has to be made before the amounts are shown; shown first, life would read 4
    // instead of 3.
    ASSERT_TRUE(play->validateCommandAndDisplay(&mEnvironment));
    std::vector<std::vector<int32_t>> shown;
    for (const DisplayAction* action : mGame.getDisplayActions()) {
        if (action->getType() != 103)
            continue;
        std::vector<int32_t> entry;
        for (size_t index = 1; index < action->getNumArgs(); ++index)
            entry.push_back(action->getArg(index).getValueAsInteger());
        shown.push_back(entry);
    }
    mGame.deleteDisplayActions();
    // Life and mind less what is reserved, the order's own life among it;
    // cyber, entropy and order whole.
    EXPECT_EQ(holderProperty(1, VXCard::kReservedLifeKey), 2);
    EXPECT_EQ(shown, (std::vector<std::vector<int32_t>>{
                         {1, 24005, 3}, {1, 24004, 3}, {1, 24001, 7}, {1, 24002, 8}, {1, 24000, 9}}));
}

// An activated ability announces itself before the play; a card's own play
// action and the ditch do not.
TEST_F(PlayCardOrderTest, RunningPushesThePlayAfterTheAbilitysMessage)
{
    const int32_t ability = mInPlay->getElementID();
    // The card in play is the origin of these orders, so it is its title that the message must
    // carry and its subtitle that must stay out.
    mInPlay->setProperty(Card::kTitleKey, stringValue("Relay"));
    mInPlay->setProperty(Card::kSubtitleKey, stringValue("Array"));
    const std::string abilityLink = "<cardtitle cardid=\"card|" + std::to_string(ability) + "\">Relay</cardtitle>";
    const struct {
        int32_t actionID, originID;
        bool message;
        // A ditch's once-a-turn precondition was asked when it was queued.
        bool skipsPreconditions;
    } cases[] = {{600, ability, true, false},
                 {Card::kDefaultPlayActionID, ability, false, false},
                 {kDitch, ability, false, true}};
    // SetUp adds only 600 and 601, and the last case runs the ditch, so its action is added before
    // the loop.
    addAction(kDitch);
    // None of these orders is validated beforehand, which shows that running does not depend on an
    // earlier reservation or queued mark.
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.actionID);
        auto played = order(1, mInHand, testCase.actionID, testCase.originID);
        CommandObjectList commands;
        ASSERT_TRUE(played->runCommand(commands, &mEnvironment));
        ASSERT_EQ(commands.size(), testCase.message ? 2u : 1u);
        if (testCase.message) {
            // The origin is named by its linked title, without the subtitle.
            auto* message = dynamic_cast<CommandObject_EmitTextMessage*>(commands.front());
            ASSERT_TRUE(message);
            const MessageParameterList parts = message->getMessageParts();
            const auto origin = std::find_if(parts.begin(), parts.end(),
                                             [](const auto& part) { return part.first == "#originobj#"; });
            ASSERT_NE(origin, parts.end());
            EXPECT_EQ(origin->second, abilityLink);
        }
        // The play is the last command in each case; the front of the list is the message only
        // when there are two commands.
        auto* play = dynamic_cast<CommandObject_PlayCard*>(commands.back());
        ASSERT_TRUE(play);
        EXPECT_EQ(play->getStateToPush(), 20014);
        // Taking the map hands it over to the caller, so it is held here and freed apart from the
        // play command.
        const std::unique_ptr<ReturnValueMap> map(play->takeReturnValueMap());
        const ValueData* skipped = map->getValue(kSkipPreconditionsReturn);
        // The key may be missing from the map altogether, which counts the same as false.
        EXPECT_EQ(skipped && skipped->getValueAsBoolean(), testCase.skipsPreconditions);
        for (CommandObject* command : commands)
            delete command;
    }
    // Once the origin has left play its ability can no longer be used. This run fails with an
    // empty list, where an order for a missing card succeeds with one.
    mInPlay->setInPlay(false);
    auto stale = order(1, mInHand, 600, ability);
    CommandObjectList commands;
    EXPECT_FALSE(stale->runCommand(commands, &mEnvironment));
    EXPECT_TRUE(commands.empty());
}

// The play pushed at deploy is the ordering player's, of the order's card,
// action, target and origin; a card this side never saw face up takes the
// order's definition first, a card it knows keeps its own; the board's
// queued target of the card is cleared without the sound of a new target.
TEST_F(PlayCardOrderTest, TheDeployedPlayCarriesTheOrdersPlayerCardTargetAndOrigin)
{
    const int32_t definition = define(32, {});
    VXCard* target = addNode(2, define(33, {}));
    const int32_t origin = mInPlay->getElementID();
    // Runs an order for the given card and returns the values of the play it pushed, or null when
    // the last command is not a play. The parameters are written straight into the map, since
    // setParameters has no place for the definition.
    const auto run = [&](VXCard* card) {
        auto played = std::make_unique<QueuedCommand_PlayCard>();
        played->setGame(&mGame);
        played->setPlayerID(1);
        ValueData parameters;
        parameters.ensureIntIntMap();
        parameters.getValueAsIntIntMap() = {{QueuedCommand_PlayCard::kCardIDKey, card->getElementID()},
                                            {QueuedCommand_PlayCard::kActionIDKey, 600},
                                            {QueuedCommand_PlayCard::kOriginCardIDKey, origin},
                                            {QueuedCommand_PlayCard::kTarget1Key, target->getElementID()},
                                            {QueuedCommand_PlayCard::kArchetypeIDKey, definition}};
        played->setValue(parameters);
        // Cleared at each run, so that what is taken afterwards comes from this run alone.
        mGame.deleteDisplayActions();
        CommandObjectList commands;
        EXPECT_TRUE(played->runCommand(commands, &mEnvironment));
        std::unique_ptr<ReturnValueMap> map;
        // The list is tested for being empty first, because back() on an empty list is undefined.
        if (auto* play = commands.empty() ? nullptr : dynamic_cast<CommandObject_PlayCard*>(commands.back()))
            map.reset(play->takeReturnValueMap());
        // The map was taken out of the play above, so it outlives the commands deleted here.
        for (CommandObject* command : commands)
            delete command;
        return map;
    };

    // Definition 0 makes a card that this side does not know yet, the one case in which the
    // order's definition is put to use.
    VXCard* hidden = addCard(1, 0);
    const std::unique_ptr<ReturnValueMap> map = run(hidden);
    EXPECT_EQ(hidden->getArchetypeID(), definition);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->getIntegerValue(kPlayerReturn), 1);
    EXPECT_EQ(map->getIntegerValue(kCardPlayedReturn), hidden->getElementID());
    EXPECT_EQ(map->getIntegerValue(kActionReturn), 600);
    EXPECT_EQ(map->getIntegerValue(kTarget1Return), target->getElementID());
    EXPECT_EQ(map->getIntegerValue(kOriginCardReturn), origin);
    // The value must be there and be a boolean false; a missing entry would not do, hence the
    // check for null and for the type.
    const ValueData* dependent = map->getValue(kDependentActionReturn);
    ASSERT_NE(dependent, nullptr);
    EXPECT_TRUE(dependent->isBooleanValue());
    EXPECT_FALSE(dependent->getValueAsBoolean());
    std::vector<std::vector<int32_t>> cleared;
    for (const std::vector<int32_t>& shown : takeShown(mGame)) {
        if (shown.front() == QueuedCommand_PlayCard::kTargetDisplayType)
            cleared.push_back(shown);
    }
    // The target shown is 0 although the order has a real one: the marker on the board is cleared
    // while the play above keeps its target.
    EXPECT_EQ(cleared, (std::vector<std::vector<int32_t>>{{20069, hidden->getElementID(), 0, 0}}));

    // The order still brings the other definition along, but a card that already has one must not
    // be overwritten by it.
    const int32_t own = mInHand->getArchetypeID();
    EXPECT_TRUE(run(mInHand));
    EXPECT_EQ(mInHand->getArchetypeID(), own);
}

} // namespace

TEST_F(PlayCardOrderTest, AtDeployThePlayedCardWaitsInTheLimboUnlessItsActionKeepsItWhereItIs)
{
    PlayElement* hand = mGame.getPlayer(1)->getPlayArea()->getHand();
    PlayElement* limbo = static_cast<VXPlayer*>(mGame.getPlayer(1))->getDeploymentLimbo();
    // The card is put into the hand element itself, so that staying there and leaving it can be
    // told apart by its container.
    mInHand->moveTo(hand, kPlayAreaContainmentType);
    // A new action keeps its card where it is (type 4).
    mLife->setActionType(1);
    mGame.deleteDisplayActions();
    struct Case {
        const char* name;
        int32_t actionID;
        PlayElement* container;
    };
    // The card is not put back between the cases, so the one that moves it has to be last. An
    // order with action 0 is a withdrawn one and leaves the card alone.
    for (const Case& entry : {Case{"withdrawn", 0, hand}, Case{"kept in place", 601, hand}, Case{"played", 600, limbo}}) {
        order(1, mInHand, entry.actionID, mInHand->getElementID())->moveToDeploymentLimbo();
        EXPECT_EQ(mInHand->getContainingElement(), entry.container) << entry.name;
    }
    const int32_t id = mInHand->getElementID();
    // Three orders were tried but only one departure is shown: the withdrawn order and the one
    // kept in place display nothing.
    EXPECT_EQ(takeShown(mGame), (std::vector<std::vector<int32_t>>{{98, id}, {103, 1, 757, 0}}))
        << "the card leaves the hand";
}
