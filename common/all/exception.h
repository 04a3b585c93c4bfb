/*
 * Declares an error record that is both a C++ object to throw and a persistent component to
 * stream. Code that raises an error fills it through the setters; the streaming pair then carries
 * the same six fields, and copyFrom transfers them between records. The setters check nothing.
 */
#pragma once

#include "common/all/persistentcomponent.h"

#include <string>

// The error record thrown by assertions and fatal errors, and carried to and
// from the server.
class Exception : public PersistentComponent
{
public:
    // Static, so the id can be used without an object; getClassID answers the same number through
    // the base class.
    static constexpr int32_t kClassID = 131;

    int32_t getClassID() const override { return kClassID; }
    // The reader does not branch on the version, so one field layout serves whichever version
    // readHeader accepts.
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "Exception"; }

    void setErrorMsg(const std::string& message) { mErrorMsg = message; }
    const std::string& getErrorMsg() const { return mErrorMsg; }
    void setFileName(const std::string& fileName) { mFileName = fileName; }
    const std::string& getFileName() const { return mFileName; }
    void setLineNumber(int32_t line) { mLineNumber = line; }
    int32_t getLineNumber() const { return mLineNumber; }
    void setExpression(const std::string& expression) { mExpression = expression; }
    const std::string& getExpression() const { return mExpression; }
    void setPlayerID(int32_t playerID) { mPlayerID = playerID; }
    int32_t getPlayerID() const { return mPlayerID; }
    void setFromServer(bool fromServer) { mFromServer = fromServer; }
    bool isFromServer() const { return mFromServer; }

    // Assigns the six fields declared here and nothing of the base class.
    void copyFrom(const Exception& other);

private:
    std::string mErrorMsg;
    std::string mFileName;
    // The numbers and the flag have defaults because they would otherwise be indeterminate in a
    // new record; the strings start empty by themselves.
    int32_t mLineNumber = 0;
    std::string mExpression;
    int32_t mPlayerID = 0;
    bool mFromServer = false;
};
