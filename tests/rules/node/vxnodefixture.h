#pragma once

#include "common/command/commandobject.h"
#include "common/game/containmenttype.h"
#include "common/game/pileplayarea.h"
#include "common/game/player.h"
#include "common/game/playerplayarea.h"
#include "rules/game/vxcardfixture.h"
#include "rules/node/gamenodefactories.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Two seats and a small board: a node holding seat 1's unit, which bears an
// attachment; another node holding seat 2's ship, which bears two cards;
// the galaxy card; the black hole holding a ditched card of seat 2. Seat 2
// has two cards in hand and one in its draw deck, seat 1 one in hand.
class VXNodeBoardTest : public VXCardTest
{
protected:
    void SetUp() override
    {
        VXCardTest::SetUp();
        registerGameNodeFactories();
        mSeat1 = addPlayer();
        mSeat2 = addPlayer();
        mNodeType = define(20, {{Card::kCardTypeKey, integerValue(VXCard::kNodeType)}});
        mShipType = define(21, {{Card::kCardTypeKey, integerValue(VXCard::kShipType)}});
        mPlainType = define(23, {{Card::kCardTypeKey, integerValue(VXCard::kGalaxyType)}});
        mNode = addNode(0, mNodeType);
        mUnit = addOn(mNode, 1, mShipType);
        mAttachment = addOn(mUnit, 1, mPlainType);
        mOtherNode = addNode(0, mNodeType);
        mShip = addOn(mOtherNode, 2, mShipType);
        mBorne1 = addOn(mShip, 2, mPlainType);
        mBorne2 = addOn(mShip, 2, mPlainType);
        mGalaxy = addNode(0, mPlainType);
        mBlackHole = addNode(0, mNodeType);
        mDitched = addOn(mBlackHole, 2, mPlainType);
        mHand2a = cardIn(mSeat2->getPlayArea()->getHand(), 2);
        mHand2b = cardIn(mSeat2->getPlayArea()->getHand(), 2);
        mDeck2 = cardIn(mSeat2->getPlayArea()->getDrawDeck(), 2);
        mHand1 = cardIn(mSeat1->getPlayArea()->getHand(), 1);
        mGame.deleteDisplayActions();
    }

    void placeGalaxyAndBlackHole()
    {
        mGame.setGalaxyID(mGalaxy->getElementID());
        mGame.setBlackHoleID(mBlackHole->getElementID());
    }

    VXCard* cardIn(PlayElement* container, int32_t playerID)
    {
        VXCard* card = addCard(playerID, mPlainType);
        card->moveTo(container, kPlayAreaContainmentType);
        return card;
    }

    using Commands = std::vector<std::unique_ptr<CommandObject>>;

    // The effects the evaluation filed, owned by the test from then on.
    Commands takeEffects()
    {
        CommandObjectList effects;
        mEnvironment.getEffectCommandObjects(effects);
        mEnvironment.clearEffectCommandObjects();
        Commands owned;
        for (CommandObject* command : effects)
            owned.emplace_back(command);
        return owned;
    }
    // The environment a filed command carries.
    static void environmentOf(CommandObject& command, EvaluationEnvironment& environment)
    {
        environment.setGame(command.getGame());
        command.copyEnvironmentTo(&environment);
    }

    static std::vector<const Card*> listed(const CardList& cards) { return {cards.begin(), cards.end()}; }

    Player* mSeat1 = nullptr;
    Player* mSeat2 = nullptr;
    int32_t mNodeType = 0;
    int32_t mShipType = 0;
    int32_t mPlainType = 0;
    VXCard* mNode = nullptr;
    VXCard* mUnit = nullptr;
    VXCard* mAttachment = nullptr;
    VXCard* mOtherNode = nullptr;
    VXCard* mShip = nullptr;
    VXCard* mBorne1 = nullptr;
    VXCard* mBorne2 = nullptr;
    VXCard* mGalaxy = nullptr;
    VXCard* mBlackHole = nullptr;
    VXCard* mDitched = nullptr;
    VXCard* mHand2a = nullptr;
    VXCard* mHand2b = nullptr;
    VXCard* mDeck2 = nullptr;
    VXCard* mHand1 = nullptr;
};
