#pragma once

#include "common/command/commandobject.h"
#include "common/messages/messageparameters.h"

#include <cstdint>
#include <string>

class Card;
class Player;

// Shows a rule's text to the players when it runs. The text is a template
// whose tokens between two # signs (the acting player, the targets, numbers,
// the endings of verbs) are replaced by plain string replacement, with words
// fitting each reader: the acting player reads "You", the others the acting
// player's name; a card becomes its clickable title. The text is never used
// as a format.
class CommandObject_EmitTextMessage : public CommandObject
{
public:
    static constexpr int32_t kClassID = 211;

    // Who reads the text.
    enum MessageTargetClass : int32_t {
        kNobodyReads = 0,
        // The acting player, in the second person.
        kActorReads = 1,
        // The acting player, and the owner of the target in the target
        // player's form.
        kActorAndTargetPlayerRead = 2,
        // The acting player, and everybody else in the third person.
        kActorAndOthersRead = 3,
        // Every player and observer in the third person.
        kEverybodyReadsThirdPerson = 4,
    };

    CommandObject_EmitTextMessage() { mCommandTypeName = "CommandObject_EmitTextMessage"; }
    // The tokens of the origin card, its holder, the environment's keyed
    // cards and numbers are appended to the caller's parts, after the
    // environment's own message parts; the command keeps a copy. An empty
    // text makes the command silent.
    CommandObject_EmitTextMessage(const std::string& messageText, int32_t targetClass, MessageParameterList& parts,
                                  EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "CommandObject_EmitTextMessage"; }

    // Adds the targets' tokens and sends each reader its text; a class
    // outside 0 to 4 fails an assertion.
    bool doCommand(CommandResult& result) override;
    bool undoCommand() override { return false; }
    bool getMessageParameters(MessageParameterList& parameters) override { return true; }

    const std::string& getMessageText() const { return mMessageID; }
    int32_t getMessageTargetClass() const { return mMessageTargetClass; }
    MessageParameterList getMessageParts() const { return mMessageParts; }
    MessageParameterList& getMessagePartsList() { return mMessageParts; }

private:
    // The acting player's text, in the second person.
    void sendSecondPersonText(const Player* actor);
    // The target player's text, naming the actor.
    void sendTargetPlayerText(const Player* actor);
    // Every player's and observer's text in the third person; the actor may
    // be left out.
    void sendThirdPersonText(const Player* actor, bool actorReads);
    // The target player's name with the possessive ending.
    void addTargetPlayerName(MessageParameterList& parts) const;
    void addTargetParts();
    // The tokens of a card others can name, under the token's name.
    void addCardTargetParts(const Card* card, const char* name, const char* alias);
    // "you" and "your" in place of the tokens of the local player's card.
    void addLocalPlayerParts(const Card* card, const char* name, const char* alias);
    std::string textFor(const MessageParameterList& parts) const;

    std::string mMessageID;
    int32_t mMessageTargetClass = kNobodyReads;
    MessageParameterList mMessageParts;
};
