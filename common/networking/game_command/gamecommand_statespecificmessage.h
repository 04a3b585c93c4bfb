#pragma once

#include "common/all/valuedata.h"
#include "common/networking/game_command/gamecommand.h"

#include <cstdint>
#include <memory>

// A message from a state of one seat to the same state at the other seats:
// up to two values of any kind, with the class of the state that sent it and
// the turn's phase and event at that moment, by which the receiving state
// knows the message is meant for it.
class GameCommand_StateSpecificMessage : public GameCommand
{
public:
    static constexpr int32_t kClassID = 63;

    GameCommand_StateSpecificMessage();
    // Bound to the game, with its turn's phase and event and the class id of
    // the current state (0 when there is none).
    explicit GameCommand_StateSpecificMessage(Game* game);
    ~GameCommand_StateSpecificMessage() override;

    int32_t getClassID() const override { return kClassID; }
    // Version 3 carries the values as objects and the state's moment;
    // earlier versions hold two integers.
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "GameCommand_StateSpecificMessage"; }

    // Hands the values to the game's current state, strictly: a refusal is
    // an error of the match.
    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;

    // A copy of the value, or none for null.
    void setValue1(const ValueData* value);
    void setValue2(const ValueData* value);
    // The value becomes the integer, made when missing.
    void setNumber1(int32_t number);
    void setNumber2(int32_t number);
    const ValueData* getValue1() const { return mNumber1.get(); }
    const ValueData* getValue2() const { return mNumber2.get(); }
    int32_t getOriginatingClassID() const { return mOriginatingClassID; }
    int32_t getCurrentPhase() const { return mCurrentPhase; }
    int32_t getCurrentEvent() const { return mCurrentEvent; }

private:
    static void setValue(std::unique_ptr<ValueData>& field, const ValueData* value);
    static void setNumber(std::unique_ptr<ValueData>& field, int32_t number);

    int32_t mOriginatingClassID = 0;
    int32_t mCurrentPhase = 0;
    int32_t mCurrentEvent = 0;
    std::unique_ptr<ValueData> mNumber1;
    std::unique_ptr<ValueData> mNumber2;
};
