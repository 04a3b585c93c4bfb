#pragma once

#include "rules/queuedcommands/queuedcommand.h"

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
    void writeValues(std::string& text) const override;
    void readValues(char*& cursor) override;

    // Keys of the card, action, origin card and targets, and the card's
    // archetype when the card id names a card.
    void setParameters(int32_t cardID, int32_t actionID, int32_t originCardID, int32_t target1, int32_t target2);
};
