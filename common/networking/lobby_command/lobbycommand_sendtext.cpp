/*
 * Carries a line of chat and delivers it when executed: a notice goes to the client application as
 * action 15, other lines go to the lobby of their group. The text is kept as Latin-1 bytes, so
 * setMarkup turns wider characters into character references when a line is composed, and
 * getMarkup turns the bytes into a QString on delivery.
 */
#include "common/networking/lobby_command/lobbycommand_sendtext.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/client/clientapplication.h"
#include "common/lobby/lobby.h"
#include "common/networking/lobbyservice.h"


namespace {

constexpr int32_t kTextOutsideGroupAction = 15;
// The highest code point that fits in one Latin-1 byte, 255.
constexpr char32_t kLastLatin1 = 0xff;

} // namespace

bool LobbyCommand_SendText::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readLayers(stream, version) && stream.readInt(mGroupID) && stream.readInt(mTargetUserID)
           && stream.readInt(mTextDisposition) && stream.readString(mText) && endReading(stream);
}

BinaryStream& LobbyCommand_SendText::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting LobbyCommand_SendText\n");
    annotateStream(stream, "Group ID: ");
    stream.writeInt(mGroupID);
    annotateStream(stream, "Target user ID: ");
    stream.writeInt(mTargetUserID);
    annotateStream(stream, "Text Disposition: ");
    stream.writeInt(mTextDisposition);
    annotateStream(stream, "Text:\n");
    stream.writeString(mText);
    annotateStream(stream, "Ending LobbyCommand_SendText\n");
    return endWriting(stream);
}

bool LobbyCommand_SendText::execute()
{
    // A notice is handled before any lobby lookup because it belongs to no group, so it still
    // arrives when the group ID matches no lobby.
    if (mTextDisposition == kNoticeDisposition) {
        ClientApplication::instance()->postAction(
            kTextOutsideGroupAction, mTargetUserID, getMarkup().toStdString(), mTextDisposition, getAccountID());
    } else if (Lobby* lobby = LobbyService::instance()->getLobby(mGroupID)) {
        // Reached only when the group's lobby is known here. For an unknown group the line is
        // dropped, and execute still returns true.
        lobby->emitReceiveText(mGroupID, mTargetUserID, getMarkup(), mTextDisposition, getAccountID());
    }
    return true;
}

void LobbyCommand_SendText::setMarkup(const QString& markup)
{
    mText.clear();
    // Going through UCS-4 yields whole code points. U+1F600, two units in a QString, is seen once
    // as 128512 and becomes "&#128512;", not two references to surrogate halves.
    for (const char32_t character : markup.toUcs4()) {
        // U+00E9 is 233 and stays a single byte. An ampersand is copied as it is, so the input has
        // to be markup already, not plain text.
        if (character <= kLastLatin1)
            mText += char(character);
        else
            mText += "&#" + std::to_string(character) + ';';
    }
}

QString LobbyCommand_SendText::getMarkup() const
{
    // The length is passed explicitly, so a zero byte does not cut the text short. Character
    // references stay as they are written; they are not decoded here.
    return QString::fromLatin1(mText.data(), qsizetype(mText.size()));
}

NetworkCommand* LobbyCommand_SendText::clone() const
{
    auto* copy = new LobbyCommand_SendText;
    copyFrom(*copy);
    return copy;
}

void LobbyCommand_SendText::copyFrom(NetworkCommand& target) const
{
    // Checked before the shared part, so that a target of another class
    // fails as "lobbyCommand" rather than "clone".
    auto* lobbyCommand = dynamic_cast<LobbyCommand_SendText*>(&target);
    // Must hold before the fields below are written through the pointer.
    hv_assert(lobbyCommand);
    LobbyCommand::copyFrom(target);
    lobbyCommand->mGroupID = mGroupID;
    lobbyCommand->mTargetUserID = mTargetUserID;
    lobbyCommand->mTextDisposition = mTextDisposition;
    lobbyCommand->mText = mText;
}

void LobbyCommand_SendText::describe(std::string& text) const
{
    text += "Send Text Lobby Command\n";
    LobbyCommand::describe(text);
    text += "GroupID: " + std::to_string(mGroupID) + "\n";
    text += "Target User ID: " + std::to_string(mTargetUserID) + "\n";
    text += "Text disposition: " + std::to_string(mTextDisposition) + "\n";
    text += "Text: " + mText + "\n";
}
