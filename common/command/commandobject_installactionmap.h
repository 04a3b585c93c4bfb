#pragma once

#include "common/all/valuedata.h"
#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

// Installs a given action under a given event and phase on a card and makes
// it one of the card's own actions, for as long as the action's duration.
class CommandObject_InstallActionMap : public CommandObject
{
public:
    static constexpr int32_t kClassID = 202;

    CommandObject_InstallActionMap() { mCommandTypeName = "CommandObject_InstallActionMap"; }
    // The card is the environment's target card when onTarget and there is
    // one, else the environment's origin card.
    CommandObject_InstallActionMap(bool onTarget, int32_t eventID, int32_t phaseID, Action* action,
                                   const ValueData& value, EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "CommandObject_InstallActionMap"; }

    int32_t getDuration() override;
    bool doCommand(CommandResult& result) override;
    bool undoCommand() override;
    bool getMessageParameters(MessageParameterList& parameters) override { return true; }

    Card* getOriginCard() const { return mOriginCard; }
    Action* getAction() const { return mAction; }

private:
    ValueData mValue;
    int32_t mEvent = 0;
    int32_t mPhase = 0;
    Card* mOriginCard = nullptr;
};
