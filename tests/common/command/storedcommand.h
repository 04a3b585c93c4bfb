/*
 * A minimal command for tests of what the command base class stores and restores. Running it
 * succeeds and changes nothing, undoing it is only counted, and the accessors open inherited
 * members to the test. Reading must follow the order of writing: this class's header first, then
 * the base part.
 */
#pragma once

#include "common/all/binarystream.h"
#include "common/command/commandobject.h"
#include "common/rules/returnvaluemap.h"

#include <cstdint>
#include <string>

// A command class of its own id and version with no fields of its own,
// stored as every such class is: its header, then the command part.
class StoredCommand : public CommandObject
{
public:
    static constexpr int32_t kClassID = 999;

    StoredCommand() { mCommandTypeName = "StoredCommand"; }
    explicit StoredCommand(EvaluationEnvironment* environment) : CommandObject(environment)
    {
        mCommandTypeName = "StoredCommand";
    }

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    std::string getClassName() const override { return "StoredCommand"; }

    BinaryStream& convertComponentToData(BinaryStream& stream) const override
    {
        writeHeader(stream);
        CommandObject::convertComponentToData(stream);
        return endWriting(stream);
    }

    bool reconstructComponentFromData(BinaryStream& stream) override
    {
        // The version has to be taken from the stream but is not compared with anything. If the
        // header fails to read, the command part is left unread.
        int32_t version = 0;
        return readHeader(stream, version) && CommandObject::reconstructComponentFromData(stream);
    }

    bool doCommand(CommandResult& result) override { return true; }
    bool undoCommand() override
    {
        // Counted, so that a test can tell how often the undo was called.
        ++mUndone;
        return true;
    }

    void setReturnValues(ReturnValueMap* returnValues) { mReturnValueMap = returnValues; }
    Action* getAction() const { return mAction; }
    void setAction(Action* action) { mAction = action; }
    PlayElement* getTarget() const { return mTarget; }
    const EvaluationEnvironment& getEnvironment() const { return mEnvironment; }
    int32_t getUndone() const { return mUndone; }

private:
    int32_t mUndone = 0;
};
