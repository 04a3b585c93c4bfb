/*
 * Carries the answer to a league challenge, together with the responder's deck, and reports it to
 * the client. Executing it can post two display actions: a text notice for a cancelled challenge,
 * then the answer itself. The deck is handled by the CarriedDeck member, which reads, writes and
 * copies it for this class. Streams come in two layouts, told apart by the version.
 */
#include "common/networking/lobby_command/lobbycommand_challengeleagueplayerresponse.h"

#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"
#include "common/lobby/lobby.h"
#include "common/property/deck.h"

#include <QCoreApplication>

namespace {

constexpr int32_t kChallengeNoticeAction = 2;
constexpr int32_t kChallengeAnsweredAction = 88;

} // namespace

bool LobbyCommand_ChallengeLeaguePlayerResponse::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // The deck id comes before the deck, as in the writer. Each failed read ends the method at
    // once and leaves the later fields as they were.
    if (!readLayers(stream, version) || !stream.readInt(mLeagueID) || !stream.readInt(mRespondingAccountID)
        || !stream.readInt(mResponseCode) || !stream.readInt(mResponseValue) || !mDeck.readID(stream)
        || !mDeck.readDeck(stream))
        return false;
    // A version 1 stream has no observer flag and ends after the deck. The field then keeps its
    // value, which is false in a new command.
    if (version > 1 && !stream.readFlag(mObserversAllowed))
        return false;
    return endReading(stream);
}

BinaryStream& LobbyCommand_ChallengeLeaguePlayerResponse::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting LobbyCommand_ChallengeLeaguePlayerResponse\n");
    annotateStream(stream, "leagueID ");
    stream.writeInt(mLeagueID);
    stream.writeInt(mRespondingAccountID);
    stream.writeInt(mResponseCode);
    stream.writeInt(mResponseValue);
    annotateStream(stream, "Deck ID: ");
    mDeck.writeID(stream);
    annotateStream(stream, "Deck:");
    mDeck.writeDeck(stream);
    annotateStream(stream, "AllowObserver");
    // Written without a condition, since getVersion returns 2 and the reader expects the flag from
    // that version on.
    stream.writeFlag(mObserversAllowed);
    annotateStream(stream, "Ending LobbyCommand_ChallengeLeaguePlayerResponse\n");
    return endWriting(stream);
}

bool LobbyCommand_ChallengeLeaguePlayerResponse::execute()
{
    ClientApplication* application = ClientApplication::instance();
    const Lobby* lobby = application->getLobby();
    // The notice is addressed to a group, so without a current lobby it is left out. With code 40
    // and no lobby, only the answer below is posted.
    if (mResponseCode == kCancelledCode && lobby) {
        const std::string notice = cancelNotice();
        // An unknown responder gives an empty text, and then no notice is posted.
        if (!notice.empty()) {
            auto* posted = new DisplayAction(kChallengeNoticeAction);
            posted->addArg(lobby->getGroupID());
            posted->addArg(notice);
            application->postDisplayAction(posted);
        }
    }
    // Posted for each response code, after the notice if there is one. It carries only the league
    // and the response value, not the code or the responder.
    auto* answered = new DisplayAction(kChallengeAnsweredAction);
    answered->addArg(mLeagueID);
    answered->addArg(mResponseValue);
    application->postDisplayAction(answered);
    return true;
}

std::string LobbyCommand_ChallengeLeaguePlayerResponse::cancelNotice() const
{
    const Account* me = ClientApplication::instance()->getCurrentAccount();
    // The own account is tested first, so the player who cancelled reads a text in the second
    // person and needs no registry lookup.
    if (me && me->getID() == mRespondingAccountID)
        return QCoreApplication::translate("League", "You cancel the challenge request.").toStdString();
    const Account* responder = AccountRegistry::instance()->find(mRespondingAccountID);
    if (!responder)
        return {};
    // The name is put in after translation, so the lookup uses the fixed text and a translation
    // can place %1 where its grammar needs it.
    return QCoreApplication::translate("League", "%1 cancels the challenge request.")
        .arg(QString::fromStdString(responder->getDisplayName()))
        .toStdString();
}

std::unique_ptr<Deck> LobbyCommand_ChallengeLeaguePlayerResponse::getDeck() const
{
    return mDeck.get();
}

void LobbyCommand_ChallengeLeaguePlayerResponse::copyFrom(NetworkCommand& target) const
{
    LobbyCommand::copyFrom(target);
    auto* command = dynamic_cast<LobbyCommand_ChallengeLeaguePlayerResponse*>(&target);
    hv_assert(command);
    command->mLeagueID = mLeagueID;
    command->mRespondingAccountID = mRespondingAccountID;
    command->mResponseCode = mResponseCode;
    command->mResponseValue = mResponseValue;
    // The carried deck is copied through its own method, while the other fields are plain
    // assignments.
    mDeck.copyTo(command->mDeck);
    command->mObserversAllowed = mObserversAllowed;
}

void LobbyCommand_ChallengeLeaguePlayerResponse::describe(std::string& text) const
{
    text += "Challenge League Player Response Lobby Command\n";
    LobbyCommand::describe(text);
}
