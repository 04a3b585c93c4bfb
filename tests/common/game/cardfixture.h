#pragma once

#include "common/all/valuedata.h"
#include "common/game/card.h"
#include "common/game/player.h"
#include "common/messages/messagedb.h"
#include "common/property/action.h"
#include "common/property/actiondb.h"
#include "common/property/archetype.h"
#include "common/property/archetypedb.h"
#include "common/property/formatspecificdata.h"
#include "common/property/rulesetdb.h"
#include "testsupport/values.h"
#include "testsupport/logdirectory.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/rulestestgame.h"
#include "testsupport/testfactories.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A match with one seated player, whose holder card, play area and piles are
// its elements 100001 to 100005, and card definitions of set 1 kept by the
// archetype store.
class CardTest : public ::testing::Test
{
public:
    // The definition of card 1000000 + number, titled, kept by the store.
    static Archetype* addDefinition(int32_t cardNumber, const std::string& title)
    {
        auto archetype = std::make_unique<Archetype>();
        auto data = std::make_unique<FormatSpecificData>();
        data->setProperty(Archetype::kSetKey, integerValue(1));
        data->setProperty(Archetype::kCardNumberKey, integerValue(cardNumber));
        data->setProperty(Archetype::kTitleKey, stringValue(title));
        archetype->setFormatSpecificData(std::move(data));
        archetype->computeArchetypeID();
        EXPECT_TRUE(ArchetypeDB::instance().addToCache(archetype.get()));
        return archetype.release();
    }

protected:
    static constexpr int32_t kHolderCardID = 100001;

    void SetUp() override
    {
        registerTestFactories();
        // Definitions answer for the account of the client application.
        setTestNetworkDefaults();
        mGame.addPlayer(new Player);
        mPlayer = mGame.getPlayer(1);
    }

    void TearDown() override
    {
        ArchetypeDB::destroyInstance();
        ActionDB::destroyInstance();
        RuleSetDB::destroyInstance();
        MessageDB::destroyInstance();
    }

    // An action of the store answering the event in the phase.
    static Action* addAction(int32_t actionID, int32_t eventID, int32_t phaseID)
    {
        auto* action = new Action;
        action->setActionID(actionID);
        action->setEvent(eventID);
        action->setPhase(phaseID);
        ActionDB::instance().addToCache(action);
        return action;
    }

    // A card of player 1 bound to the definition (0: none).
    Card* addCard(int32_t archetypeID)
    {
        Card* card = mGame.addCard(1);
        if (archetypeID != 0)
            card->setArchetypeID(archetypeID);
        return card;
    }

    // The display actions queued so far, taken out of the game's queue.
    std::vector<std::unique_ptr<DisplayAction>> takeDisplayActions()
    {
        std::vector<std::unique_ptr<DisplayAction>> actions;
        for (DisplayAction* action : mGame.getDisplayActions())
            actions.emplace_back(action);
        mGame.getDisplayActions().clear();
        return actions;
    }

    TemporaryLogDirectory mLogs;
    RulesTestGame mGame;
    Player* mPlayer = nullptr;
};
