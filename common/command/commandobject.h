#pragma once

#include "common/game/playelement.h"
#include "common/messages/messageparameters.h"
#include "common/rules/evaluationenvironment.h"

#include <cstdint>
#include <string>

class Action;
class BinaryStream;
class Card;
class CommandResult;
class ReturnValueMap;

// The undoable unit of game effect that rule evaluation builds: one change to
// the game or one interactive step, run, undone, kept for a duration, saved
// and restored. A command is a play element of its game, numbered apart from
// the players' elements, so environments and states refer to it by its
// element id. Every concrete command overrides
// doCommand and undoCommand and names itself in mCommandTypeName.
class CommandObject : public PlayElement
{
public:
    static constexpr int32_t kClassID = 178;

    // For the component factory, before a stored command is read: no game.
    CommandObject();
    // Keeps a copy of the environment the command is built in and enters the
    // environment's game with a fresh element id.
    explicit CommandObject(EvaluationEnvironment* environment);
    // Leaves the game, also where the game keeps it for a duration; the
    // return-value map goes with the command unless a state has taken it.
    ~CommandObject() override;

    // The command's environment takes over what it would read from the
    // environments the command was built in and forgets them, so that the
    // command can outlive the states that own them.
    void detachEnvironment();

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "CommandObject"; }

    // How long the effect lasts, the key under which the game keeps the
    // command: 0 when it does not expire, else the environment's alternate
    // duration when set, else the current action's duration.
    virtual int32_t getDuration();
    virtual bool doCommand(CommandResult& result);
    virtual bool undoCommand();
    virtual int32_t getEmittedPreEvent() { return mEmittedPreEvent; }
    virtual void setEmittedEvent(int32_t eventID) { mEmittedEvent = eventID; }
    virtual void setEmittedPreEvent(int32_t eventID) { mEmittedPreEvent = eventID; }
    virtual int32_t getEmittedEvent() { return mEmittedEvent; }
    // Appends the command's own (token, text) pairs for the text of a message.
    virtual bool getMessageParameters(MessageParameterList& parameters) { return false; }
    // Whether the command may run now in the environment; a plain command
    // always may.
    virtual bool checkPreconditions(EvaluationEnvironment* environment) { return true; }
    // The given environment copies the command's own.
    virtual void copyEnvironmentTo(EvaluationEnvironment* environment);
    virtual void copyEventEnvironmentTo(EvaluationEnvironment* environment);

    // The card whose rule built the command; without one set, the origin card
    // of the command's environment, which is kept from then on.
    Card* getOriginatingCard();
    void setOriginatingCard(Card* card) { mOriginatingCard = card; }
    PlayElement* getTarget() const { return mTarget; }
    void setTarget(PlayElement* target) { mTarget = target; }
    bool getPushesState() const { return mPushesState; }
    int32_t getStateToPush() const { return mStateToPush; }
    void setStateToPush(int32_t classID) { mStateToPush = classID; }
    // Hands the map of the state the command pushes to the caller, who owns
    // it from then on; null, changing nothing, when there is none.
    ReturnValueMap* takeReturnValueMap();
    bool getWillExpire() const { return mWillExpire; }
    void setWillExpire(bool willExpire) { mWillExpire = willExpire; }
    bool getIsOwned() const { return mIsOwned; }
    void setIsOwned(bool isOwned) { mIsOwned = isOwned; }
    // The concrete class's name, for logs and the rule trace.
    const std::string& getCommandTypeName() const { return mCommandTypeName; }
    int32_t getNumEmittedEvents() const { return mNumEmittedEvents; }
    void decrementNumEmittedEvents() { --mNumEmittedEvents; }

protected:
    // The game's next command id, which no player's element can have.
    int32_t newElementID(Game* game) override;

    std::string mCommandTypeName = "CommandObject";
    Card* mOriginatingCard = nullptr;
    PlayElement* mTarget = nullptr;
    Action* mAction = nullptr;
    ReturnValueMap* mReturnValueMap = nullptr;
    int32_t mEmittedPreEvent = 0;
    int32_t mEmittedEvent = 0;
    bool mStatePushed = false;
    bool mWillExpire = true;
    bool mIsOwned = false;
    EvaluationEnvironment mEnvironment;
    bool mPushesState = false;
    int32_t mStateToPush = 0;
    int32_t mNumEmittedEvents = 1;
};
