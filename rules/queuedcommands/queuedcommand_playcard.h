#pragma once

#include "rules/queuedcommands/queuedcommand.h"

#include <initializer_list>

class VXCard;

// The play, or the withdrawal (action 0), of one action of a card; the
// ditch action is kDitchActionID.
class QueuedCommand_PlayCard : public QueuedCommand
{
public:
    static constexpr int32_t kClassID = 20023;
    static constexpr int32_t kCardIDKey = 1;
    static constexpr int32_t kActionIDKey = 2;
    static constexpr int32_t kTarget1Key = 3;
    static constexpr int32_t kTarget2Key = 4;
    static constexpr int32_t kArchetypeIDKey = 5;
    static constexpr int32_t kOldActionIDKey = 6;
    static constexpr int32_t kOriginCardIDKey = 7;
    static constexpr int32_t kOldOriginCardIDKey = 8;
    static constexpr int32_t kDitchActionID = 9000;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "QueuedCommand_PlayCard"; }

    QueuedCommand* clone() const override;
    bool runCommand(CommandObjectList& commands, EvaluationEnvironment* environment) override;
    // The newer order for the same card replaces this one's play, unless the
    // card is in play: the same activation again withdraws it, another one
    // stays an order of its own.
    bool mergeCommand(QueuedCommand* other) override;
    // Reserves the play's tech and marks it queued on the card, giving back
    // what a replaced play had reserved; refuses a card that another player
    // controls.
    bool validateCommand(EvaluationEnvironment* environment) override;
    bool validateCommandAndDisplay(EvaluationEnvironment* environment) override;
    void writeValues(std::string& text) const override;
    void readValues(char*& cursor) override;

    // Keys of the card, action, origin card and targets, and the card's
    // archetype when the card id names a card.
    void setParameters(int32_t cardID, int32_t actionID, int32_t originCardID, int32_t target1, int32_t target2);
    // Sets the played card aside in its player's deployment limbo pile
    // before the deploy phase runs the orders.
    void moveToDeploymentLimbo();
    // The card this order ditches in the black hole; 0 when it is no ditch.
    int32_t ditchedCardID() const;

    static constexpr int32_t kDitchCountKey = 24035;
    static constexpr int32_t kTargetDisplayType = 20069;
    static constexpr int32_t kTechDisplayType = 103;
    static constexpr int32_t kActivatedAbilityMessageID = 10099;

private:
    VXCard* card(int32_t cardID) const;
    // The withdrawn play of a card in play, or the newer play in place of
    // this one's; the replaced action and origin are kept.
    void takeOver(int32_t cardID, int32_t actionID, int32_t originCardID, int32_t target1, int32_t target2,
                  int32_t previousActionID, int32_t previousOriginCardID);
    void countDitchPlay(int32_t actionID, int32_t oldActionID, EvaluationEnvironment* environment) const;
    void showTechLeft(EvaluationEnvironment* environment) const;
    void post(int32_t type, std::initializer_list<ValueData> arguments) const;
};
