#pragma once

#include "common/command/commandobject.h"
#include "common/command/commandobject_emittextmessage.h"
#include "common/command/commandresult.h"
#include "common/messages/messagedb.h"
#include "rules/command/commandobjectfactories.h"
#include "rules/game/vxcardfixture.h"
#include "testsupport/damagecarddefinition.h"

#include <memory>
#include <string>
#include <vector>

// A play action of the store whose modifiers are static, lasting for the
// duration.
inline VXAction* defineModifyingAction(int32_t actionID, int32_t duration)
{
    auto* action = new VXAction;
    action->setActionID(actionID);
    action->setValue4(kStaticAttributeModifierType);
    action->setDuration(duration);
    ActionDB::instance().addToCache(action);
    return action;
}

// Seat 1, seat 2, the neutral seat 3 and a galaxy card; the turn is in the
// phase the test enters. Commands run as the game's response state runs
// them: pre-event, the effect, the event, then the follow-ups in order,
// each the same way.
class EffectTest : public VXCardTest
{
protected:
    void SetUp() override
    {
        VXCardTest::SetUp();
        registerCommandObjectFactories();
        defineDamageCard();
        // Each text is its id, then the location when it has one.
        for (const int32_t messageID : {10082, 10216, 10224, 10083, 10086, 10084, 10100, 10171, 10172, 10173, 10174})
            MessageDB::instance().setCachedText(messageID, std::to_string(messageID) + " #location#");
        addPlayer();
        addPlayer();
        addPlayer(true);
        mGalaxy = addNode(0, define(80, {{Card::kCardTypeKey, integerValue(VXCard::kGalaxyType)}}));
        mGame.setGalaxyID(mGalaxy->getElementID());
        mEnvironment.setPlayer(mGame.getPlayer(1));
        auto* turn = static_cast<VXGameTurn*>(mGame.getCurrentTurn());
        turn->createStateMachine();
        turn->enterPhase(20028);
    }

    // A card of the type in play on the board for the player.
    VXCard* addTyped(int32_t playerID, int32_t cardType, Properties properties = {})
    {
        VXCard* card = addNode(playerID, define(++mNextNumber, {{Card::kCardTypeKey, integerValue(cardType)}}));
        for (const auto& [key, value] : properties)
            card->setProperty(key, value);
        return card;
    }

    // Runs the command and what follows it; the record names each event as
    // "e<id>" and each command that ran by its class name.
    void run(CommandObject* command)
    {
        std::unique_ptr<CommandObject> owned(command);
        if (command->getEmittedPreEvent() != 0)
            mRecord.push_back("e" + std::to_string(command->getEmittedPreEvent()));
        mRecord.push_back(command->getClassName());
        if (auto* message = dynamic_cast<CommandObject_EmitTextMessage*>(command))
        {
            mMessageParts.push_back(message->getMessageParts());
            mMessages.push_back(message->getMessageText());
        }
        CommandResult result;
        mResults.push_back(command->doCommand(result));
        if (command->getEmittedEvent() != 0)
            mRecord.push_back("e" + std::to_string(command->getEmittedEvent()));
        const CommandObjectList followUps = result.getFollowUpCommands();
        result.clearFollowUpCommands();
        for (CommandObject* followUp : followUps)
            run(followUp);
    }

    VXCard* mGalaxy = nullptr;
    std::vector<std::string> mRecord;
    // What each doCommand returned, in the order they ran.
    std::vector<bool> mResults;
    // The parts of each text message that ran.
    std::vector<MessageParameterList> mMessageParts;
    // Their texts.
    std::vector<std::string> mMessages;
    int32_t mNextNumber = 200;
};
