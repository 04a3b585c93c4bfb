#pragma once

#include "common/messages/message.h"
#include "common/node/expressiontreenode.h"

#include <cstdint>
#include <memory>
#include <string>

// Puts a rule's text into the game's message flow: evaluating the node builds
// one text-message command from its message and the readers it names, filed
// among the costs or effects being collected. The text is shown when the
// command runs.
class EmitTextMessageNode : public ExpressionTreeNode
{
public:
    static constexpr int32_t kClassID = 48;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    // A stream of version 1 holds the text itself, which becomes a new text
    // of the message store.
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "EmitTextMessageNode"; }

    // Always true; the command is built even while the environment is told
    // to keep silent, so only an empty text shows nothing.
    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override;
    // The node narrows nothing: false, the list untouched.
    bool getValidTargets(CardList& targets, EvaluationEnvironment* environment) override;

    Message* getMessage() const { return mMessage.get(); }
    void setMessage(Message* message) { mMessage.reset(message); }
    // Stores the text in the message store and takes its new id.
    void setMessageText(const std::string& text);
    int32_t getMessageTargetClass() const { return mMessageTargetClass; }
    void setMessageTargetClass(int32_t targetClass) { mMessageTargetClass = targetClass; }

private:
    std::unique_ptr<Message> mMessage;
    // The acting player alone reads the text unless told otherwise.
    int32_t mMessageTargetClass = 1;
};
