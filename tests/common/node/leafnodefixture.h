#pragma once

#include "common/all/binarystream.h"
#include "common/all/persistentio.h"
#include "common/all/valuedata.h"
#include "common/game/card.h"
#include "common/game/containmenttype.h"
#include "common/game/pileplayarea.h"
#include "common/game/player.h"
#include "common/game/playerplayarea.h"
#include "common/rules/evaluationenvironment.h"
#include "testsupport/logdirectory.h"
#include "testsupport/playerareasturn.h"
#include "testsupport/propertymatchinggame.h"
#include "testsupport/testfactories.h"
#include "testsupport/treevalue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// Two seated players whose areas are the turn's play areas; player 1 acts.
// Attribute 574 of a card is its element id, which lets a test filter cards
// by id through the matching game.
class LeafNodeTest : public ::testing::Test
{
protected:
    static constexpr int32_t kElementIDAttribute = 574;

    void SetUp() override
    {
        registerTestFactories();
        mGame.addPlayer(new Player);
        mGame.addPlayer(new Player);
        auto* turn = new PlayerAreasTurn;
        turn->setGame(&mGame);
        mGame.setCurrentTurn(turn);
        mEnvironment.setGame(&mGame);
        mEnvironment.setPlayer(player(1));
        mGame.generalLog(true);
    }

    Player* player(int32_t playerID) { return mGame.getPlayer(playerID); }

    // A card of the player, put at the bottom of the pile.
    Card* addCardTo(PilePlayArea* pile, int32_t playerID)
    {
        Card* card = mGame.addCard(playerID);
        card->moveTo(pile, kPlayAreaContainmentType);
        return card;
    }

    Card* addToHand(int32_t playerID) { return addCardTo(player(playerID)->getPlayArea()->getHand(), playerID); }

    // The trace written since the last call.
    std::string trace() { return mGame.generalLog(true); }

    PropertyMatchingGame mGame;
    EvaluationEnvironment mEnvironment;
    TemporaryLogDirectory mLogs;
};

