#pragma once

#include "common/messages/message.h"
#include "common/node/expressiontreenode.h"

#include <cstdint>
#include <memory>
#include <string>

// Makes a card be played as part of an effect: a card of the environment
// (target 1, target 2 or the origin card) is played with one of its play
// actions, or the acting player is offered the cards of a pile to play one.
// The node only builds the command objects that do it.
class ActionPlayNode : public ExpressionTreeNode
{
public:
    static constexpr int32_t kClassID = 49;
    // The state that lets the player pick which action of the card to play.
    static constexpr int32_t kPlaySingleCardStateClassID = 331;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 4; }
    // Version 1 holds the prompt as text, which becomes a new text of the
    // message store; versions before 3 and 4 lack the default and no-effect
    // flags, which then stay false.
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "ActionPlayNode"; }

    // Plays what the play-area code names; an unknown code is false.
    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override;
    // The node narrows nothing: false, the list untouched.
    bool getValidTargets(CardList& targets, EvaluationEnvironment* environment) override;

    // Offers the pile's cards that the first node-key value (an expression
    // tree) accepts, through a reveal.
    virtual bool playFromPile(EvaluationEnvironment* environment);
    // Plays the environment's target card onto its target 2; false without a
    // target card. A card this side does not know that another seat plays
    // builds nothing.
    virtual bool playTarget(EvaluationEnvironment* environment);

    int32_t getPlayAreaID() const { return mPlayAreaID; }
    void setPlayAreaID(int32_t playAreaID) { mPlayAreaID = playAreaID; }
    const Message* getPlayText() const { return mPlayText.get(); }
    // Creates the prompt on first use.
    void setPlayText(int32_t messageID);
    bool getPlayDefault() const { return mPlayDefault; }
    void setPlayDefault(bool playDefault) { mPlayDefault = playDefault; }
    bool getPlayNoEffect() const { return mPlayNoEffect; }
    void setPlayNoEffect(bool playNoEffect) { mPlayNoEffect = playNoEffect; }

private:
    int32_t mPlayAreaID = 0;
    std::unique_ptr<Message> mPlayText;
    bool mPlayDefault = false;
    bool mPlayNoEffect = false;
};
