#pragma once

#include "rules/queuedcommands/queuedcommand.h"

// A change of how many units of one type a node is to build.
class QueuedCommand_ChangeProduction : public QueuedCommand
{
public:
    static constexpr int32_t kClassID = 20021;
    static constexpr int32_t kElementIDKey = 1;
    static constexpr int32_t kTypeKey = 2;
    static constexpr int32_t kNumberKey = 3;
    static constexpr int32_t kOldNumberKey = 4;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "QueuedCommand_ChangeProduction"; }

    QueuedCommand* clone() const override;
    void writeValues(std::string& text) const override;
    void readValues(char*& cursor) override;

    void setParameters(int32_t elementID, int32_t type, int32_t number);
};
