#pragma once

#include "common/all/persistentcomponent.h"
#include "common/messages/messageparameters.h"

#include <cstdint>
#include <string>

// A reference to a localised text of the message store: the message id and
// the message's own parameters, substituted into the stored text when the
// message is resolved. Id 0 is no message and resolves to the empty text.
class Message : public PersistentComponent
{
public:
    static constexpr int32_t kClassID = 337;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "Message"; }

    int32_t getMessageID() const { return mMessageID; }
    void setMessageID(int32_t messageID) { mMessageID = messageID; }

    void addParameter(const std::string& key, const std::string& value);
    MessageParameterList getParameters() const { return mParameters; }
    void setParameters(const MessageParameterList& parameters) { mParameters = parameters; }
    void clearParameters() { mParameters.clear(); }

    // Takes the other message's id and parameters; asserts that there is one.
    void copyFrom(const Message* message);

    // The stored text with the message's own parameters substituted.
    std::string getText() const;
    // The same with the extra parameters applied first, so that they win over
    // the message's own parameters of the same key.
    std::string getText(const MessageParameterList& extraParameters) const;
    // The stored text as it is; empty for id 0.
    std::string getRawText() const;

private:
    int32_t mMessageID = 0;
    MessageParameterList mParameters;
};
