#pragma once

#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

class Player;

// Takes one card from wherever it is to a destination: into a pile, onto
// another card or to the discard pile. The move property names the kind;
// building the move settles its events and keeps the rule's revealed cards in
// step, running it discards what a card carries when it goes to its owner's
// hand, and an expiring move is taken back by discarding the card.
class CommandObject_Move : public CommandObject
{
public:
    static constexpr int32_t kClassID = 201;
    // The kinds of move, by node property.
    static constexpr int32_t kDiscardMove = 4;
    static constexpr int32_t kAttachMove = 10;
    static constexpr int32_t kPermanentMove = 49;
    static constexpr int32_t kExpiringMove = 50;
    // Where in the destination the card goes.
    static constexpr int32_t kTopPosition = 1;
    static constexpr int32_t kBottomPosition = 2;
    static constexpr int32_t kDiscardEvent = 13;
    static constexpr int32_t kTakenIntoHandEvent = 67;
    static constexpr int32_t kBorneCardMovePreEvent = 78;

    CommandObject_Move() { mCommandTypeName = "CommandObject_Move"; }
    // Moves the environment's origin card to its target.
    CommandObject_Move(EvaluationEnvironment* environment, int32_t property);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "CommandObject_Move"; }

    // False, leaving the card where it is, for a property that names no
    // kind of move.
    bool doCommand(CommandResult& result) override;
    bool undoCommand() override;
    bool getMessageParameters(MessageParameterList& parameters) override { return true; }

    void setPosition(int32_t position) { mMovePosition = position; }
    void setMoveProperty(int32_t property) { mProperty = property; }
    int32_t getMoveProperty() const { return mProperty; }
    int32_t getPosition() const { return mMovePosition; }
    void setHolderEvent(int32_t holderEvent) { mHolderEvent = holderEvent; }
    int32_t getHolderEvent() const { return mHolderEvent; }
    Player* getPlayer() const { return mPlayer; }
    PlayElement* getOriginalLocation() const { return mOriginalLocation; }
    PlayElement* getDestination() const { return mTarget; }

    // The pile the current action sends its discarded cards to in place of
    // the discard pile, and the position there; null and the bottom when it
    // names none.
    PlayElement* findAlternateDiscardArea();
    int32_t getAlternateDiscardPosition();

private:
    void forgetRevealedCard(EvaluationEnvironment* environment, Card* card);
    void chooseEvents(Card* card);
    bool goesToOwnersHand(Card* card) const;
    void addDiscardsOfCarriedCards(CommandResult& result, Card* card);
    // To the alternate discard area when the action names one, else to the
    // owner's discard pile.
    void discardCard(Card* card);

    int32_t mProperty = 0;
    PlayElement* mOriginalLocation = nullptr;
    Player* mPlayer = nullptr;
    int32_t mMovePosition = kBottomPosition;
    int32_t mCloneID = 0;
    int32_t mHolderEvent = 0;
};
