/*
 * Declares a command that runs in one direction: it holds a card and one of its actions, removes
 * the action when done, and stores both as ids. Either pointer can be null after a read, and
 * doCommand handles a missing action by failing.
 */
#pragma once

#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

// Removes an action that an installed action map put on the origin card;
// undoing installs nothing back.
class CommandObject_UnInstallActionMap : public CommandObject
{
public:
    static constexpr int32_t kClassID = 203;

    CommandObject_UnInstallActionMap() { mCommandTypeName = "CommandObject_UnInstallActionMap"; }
    // The environment must not be null: its origin card is read here, and that card is the one the
    // action is removed from.
    CommandObject_UnInstallActionMap(Action* action, EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "CommandObject_UnInstallActionMap"; }

    bool doCommand(CommandResult& result) override;
    bool undoCommand() override;
    bool getMessageParameters(MessageParameterList& parameters) override { return true; }

    Card* getOriginCard() const { return mOriginCard; }
    Action* getAction() const { return mAction; }

private:
    // Not deleted here; the stream holds its element id, with 0 standing for null.
    Card* mOriginCard = nullptr;
};
