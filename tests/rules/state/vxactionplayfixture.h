#pragma once

#include "common/game/pileplayarea.h"
#include "common/game/playerplayarea.h"
#include "common/messages/messagedb.h"
#include "common/property/actiondb.h"
#include "common/rules/returnvaluekey.h"
#include "common/rules/returnvaluemap.h"
#include "common/state/statemachine.h"
#include "common/state/statemachinestate.h"
#include "rules/game/vxmatchfixture.h"
#include "rules/property/vxaction.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <regex>
#include <string>
#include <utility>
#include <vector>

// The state a card play is pushed on: it waits for the play's result.
class PlayResultState : public StateMachineState
{
public:
    // A phase of its own: target choices show their dialog in it.
    explicit PlayResultState(StateMachine* machine) : StateMachineState(machine) { mPhase = 1; }
    bool restoreState() override { return true; }
    void updateHints(std::vector<Player*>& players) override {}
};

// Stores the main play action of the cards, a default play of type 1.
inline void storeDefaultPlayAction()
{
    auto* action = new VXAction;
    action->setActionID(Card::kDefaultPlayActionID);
    action->setActionType(1);
    action->setDefaultAction(true);
    ActionDB::instance().addToCache(action);
}

using PlayOptions = std::initializer_list<std::pair<int32_t, bool>>;

// The input of a play of the card's action (the main play action unless
// given) by the player, with the target and boolean options.
inline ReturnValueMap* cardPlayMap(int32_t playerID, int32_t cardID, int32_t targetID = 0, PlayOptions options = {},
                                   int32_t actionID = Card::kDefaultPlayActionID, int32_t originID = 0)
{
    auto* map = new ReturnValueMap;
    map->setIntegerValue(kPlayerReturn, playerID);
    map->setIntegerValue(kCardPlayedReturn, cardID);
    map->setIntegerValue(kActionReturn, actionID);
    map->setIntegerValue(kOriginCardReturn, originID != 0 ? originID : cardID);
    if (targetID != 0)
        map->setIntegerValue(kTarget1Return, targetID);
    for (const auto& [key, value] : options)
        map->setBooleanValue(key, value);
    return map;
}

// A card whose play needs a target (the second one with mSecond): its
// playability asks the play being resolved for one and accepts only the
// wanted card; the candidates of a target choice are given by the test.
class TargetWantingCard : public VXCard
{
public:
    bool isActionPlayable(Action* action, EvaluationEnvironment* environment, bool flag) override
    {
        ++mChecks;
        StateMachine* machine = getGame()->getCurrentTurn()->getCurrentStateMachine();
        return (mSecond ? machine->getWhatCardSelected2() : machine->getWhatCardSelected()) == mWanted;
    }
    bool getValidTargets(CardList& targets, EvaluationEnvironment* environment) override
    {
        targets = mCandidates;
        return true;
    }

    int32_t mWanted = 0;
    bool mSecond = false;
    CardList mCandidates;
    int mChecks = 0;
};

// Ana (1) and Boris (2) on the authority of the match, so that events
// nobody answers end at once, with 5 of every tech, a node of the map, and
// the card kinds a play puts on the board. A play is pushed on a state that
// waits for its result.
class VXActionPlayTest : public VXMatchTest
{
protected:
    static constexpr int32_t kDeployedMessage = 10017;
    static constexpr int32_t kNegatedMessage = 10091;
    using Options = PlayOptions;

    void SetUp() override
    {
        VXMatchTest::SetUp();
        mGame.setServerMode(true);
        mPlayAction->setDefaultAction(true);
        startGeneralLog();
        for (int32_t playerID : {1, 2}) {
            for (int32_t key :
                 {VXCard::kLifeKey, VXCard::kMindKey, VXCard::kCyberKey, VXCard::kEntropyKey, VXCard::kOrderKey})
                mGame.getPlayer(playerID)->getHolderCard()->setProperty(key, integerValue(5));
        }
        mShip = define(800, {{Card::kTitleKey, stringValue("Scout")},
                             {Card::kCardTypeKey, integerValue(VXCard::kShipType)},
                             {VXCard::kLifeKey, integerValue(2)}});
        mNodeKind = define(801, {{Card::kTitleKey, stringValue("Vexhall")},
                                 {Card::kCardTypeKey, integerValue(VXCard::kNodeType)}});
        mModification = define(802, {{Card::kTitleKey, stringValue("Armour")},
                                     {Card::kCardTypeKey, integerValue(VXCard::kModificationType)}});
        mZap = define(803, {{Card::kTitleKey, stringValue("Flare")}, {Card::kCardTypeKey, integerValue(20016)}});
        mGroupKind = define(804, {{Card::kTitleKey, stringValue("Group")},
                                  {Card::kCardTypeKey, integerValue(VXCard::kTravelGroupType)}});
        mNode = addNode(3, mNodeKind);
        MessageDB::instance().setCachedText(kDeployedMessage, "A card is deployed #location#.");
        MessageDB::instance().setCachedText(kNegatedMessage, "A card is negated.");
        mMachine = mGame.getCurrentTurn()->createStateMachine();
        mMachine->pushState(new PlayResultState(mMachine));
        mGame.getCurrentTurn()->setActivePlayer(mGame.getPlayer(1));
        takeGeneralLog();
    }

    PlayerPlayArea* areas(int32_t playerID) const { return mGame.getPlayer(playerID)->getPlayArea(); }
    Card* holder(int32_t playerID) const { return mGame.getPlayer(playerID)->getHolderCard(); }
    int32_t reservedLife(int32_t playerID) const
    {
        return holder(playerID)->getAttributeValue(VXCard::kReservedLifeKey, nullptr);
    }

    // A card of the class and the definition in the player's hand.
    template <class CardClass = VXCard>
    CardClass* inHand(int32_t playerID, int32_t archetypeID)
    {
        CardClass* card = addCard<CardClass>(playerID, archetypeID);
        card->moveTo(areas(playerID)->getHand(), kPlayAreaContainmentType);
        return card;
    }

    // Pushes the input and the play state; the machine's answer.
    bool play(ReturnValueMap* input, StateMachineState* state)
    {
        mMachine->pushReturnValueMap(input);
        return mMachine->pushState(state);
    }

    // The one map the play left for the state below, taken.
    std::unique_ptr<ReturnValueMap> takeResult()
    {
        EXPECT_EQ(mMachine->getStateCount(), 1u) << "the play is over";
        EXPECT_EQ(mMachine->getReturnValueMapCount(), 1u) << "exactly one map is left";
        return std::unique_ptr<ReturnValueMap>(mMachine->popReturnValueMap());
    }

    // The events emitted since the last look, in their order.
    std::vector<int32_t> takeEvents()
    {
        const std::string log = takeGeneralLog();
        static const std::regex kEventLine("nextState \\(init\\) Event: (\\d+)");
        std::vector<int32_t> events;
        for (auto it = std::sregex_iterator(log.begin(), log.end(), kEventLine); it != std::sregex_iterator(); ++it)
            events.push_back(std::stoi((*it)[1]));
        return events;
    }

    StateMachine* mMachine = nullptr;
    VXCard* mNode = nullptr;
    int32_t mShip = 0;
    int32_t mNodeKind = 0;
    int32_t mModification = 0;
    int32_t mZap = 0;
    int32_t mGroupKind = 0;
};
