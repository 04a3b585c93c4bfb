/*
 * Runs a draft on the client as the commands arrive. A command either asks for the finished
 * tournament deck, which is loaded and sent back, or starts a round: its cards replace the
 * contents of the tournament's limited collection, the screens are told, and the lobby gets a
 * notice. The lobby remembers the last round, and the notice depends on comparing that with the
 * new one, so the stored round is updated last. When the draft is over, the limited collection is
 * merged into the one the player owns.
 */
#include "common/networking/lobby_command/lobbycommand_setdraft.h"

#include "common/account/account.h"
#include "common/all/annotatestream.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"
#include "common/all/valuedata.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"
#include "common/lobby/lobby.h"
#include "common/networking/lobby_command/lobbycommand_selecttournamentdeck.h"
#include "common/networking/lobbyservice.h"
#include "common/networking/networkservice.h"
#include "common/property/archetype.h"
#include "common/property/archetypedb.h"
#include "common/property/collectiondata.h"
#include "common/property/collectiondb.h"
#include "common/property/deck.h"
#include "common/property/deckdb.h"

#include <QCoreApplication>

#include <memory>

namespace {

constexpr int32_t kDraftNoticeAction = 2;
constexpr int32_t kShowCollectionAction = 54;
constexpr int32_t kDraftRoundAction = 82;
// A draft lobby whose value of this key is non-zero shows no viewing notice.
constexpr int32_t kSkipViewingNoticeKey = 4098;

std::string draftingText(const char* text)
{
    return QCoreApplication::translate("Drafting", text).toStdString();
}

// A missing key and a value that is not an integer both count as 0, so a lobby without the skip
// key still gets the viewing notice.
int32_t integerSortValue(const Lobby& lobby, int32_t key)
{
    ValueData value;
    return lobby.getSortValue(key, value) && value.isIntegerValue() ? value.getValueAsInteger() : 0;
}

} // namespace

bool LobbyCommand_SetDraft::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readLayers(stream, version) || !stream.readInt(mTournamentID) || !stream.readInt(mRound)
        || !stream.readInt(mTimer) || !readElement(stream, mCards) || !stream.readInt(mGroupID))
        return false;
    // The flag is part of the stream from version 2 on; a version 1 stream ends after the group
    // ID, and trying to read the flag there would fail it.
    if (version > 1 && !stream.readFlag(mSendDeck))
        return false;
    return endReading(stream);
}

BinaryStream& LobbyCommand_SetDraft::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting LobbyCommand_SetDraft\n");
    annotateStream(stream, "tournamentID ");
    stream.writeInt(mTournamentID);
    annotateStream(stream, "round");
    stream.writeInt(mRound);
    annotateStream(stream, "timer: ");
    stream.writeInt(mTimer);
    // The cards stand between the timer and the group ID, and the reader expects them at exactly
    // that place.
    writeElement(stream, mCards);
    annotateStream(stream, "groupID: ");
    stream.writeInt(mGroupID);
    annotateStream(stream, "SendDeck: ");
    stream.writeFlag(mSendDeck);
    annotateStream(stream, "Ending LobbyCommand_SetDraft\n");
    return endWriting(stream);
}

const char* LobbyCommand_SetDraft::passingDirection(int32_t round)
{
    // Rounds 0, 1 and 3 pass clockwise. Round 2 goes the other way, and so does every value not
    // listed, such as 4 or a negative round.
    return round == 0 || round == 1 || round == 3 ? "clockwise" : "counterClockwise";
}

bool LobbyCommand_SetDraft::execute()
{
    // The flag picks one of two separate jobs: a command that asks for the deck does not touch the
    // cards or the round.
    if (mSendDeck)
        sendTournamentDeck();
    else
        runRound();
    return true;
}

void LobbyCommand_SetDraft::sendTournamentDeck() const
{
    const std::unique_ptr<Deck> deck = DeckDB::instance()->getDeck(DeckDB::tournamentDeckPath(mTournamentID));
    if (deck) {
        // A local command is enough, since setDeck keeps its own copy of the deck. The overwrite
        // flag is not set here and goes out with its default, true.
        LobbyCommand_SelectTournamentDeck selected;
        selected.setDeck(deck.get());
        selected.setTournamentID(mTournamentID);
        selected.setGroupID(mGroupID);
        NetworkService::instance()->sendCommand(&selected);
    }
    // Outside the condition on purpose of order: the draft timer is set to 0 even when no deck was
    // found and nothing was sent.
    ClientApplication::instance()->setDraftTimer(0);
}

// Fills the limited collection first and only then posts the display actions, so that the
// collection named in the second action already holds this round's cards. Without a collection the
// whole round is skipped, timer and notice included.
void LobbyCommand_SetDraft::runRound() const
{
    Lobby* lobby = LobbyService::instance()->getLobby(mGroupID);
    CollectionData* limited = obtainLimitedCollection();
    if (!limited)
        return;
    limited->setCollectionName("Tournament ID# " + std::to_string(mTournamentID));
    // The cards of the previous round are dropped before the new ones go in; otherwise each round
    // would pile up on the last.
    limited->clearItems();
    limited->addInstances(mCards);

    ClientApplication* application = ClientApplication::instance();
    auto* round = new DisplayAction(kDraftRoundAction);
    round->addArg(mRound);
    round->addArg(passingDirection(mRound));
    application->postDisplayAction(round);
    application->setDraftTimer(mTimer);
    auto* show = new DisplayAction(kShowCollectionAction);
    show->addArg(limited->getCollectionID());
    application->postDisplayAction(show);

    // The lobby may be unknown; the cards and the timer are still shown, and just the notice and
    // the stored round are left out.
    if (lobby) {
        announce(*lobby);
        // Has to follow announce, which compares the lobby's old round with the new one. Going
        // from round 1 to 2 announces round 2; had the lobby been set to 2 first, the two would
        // match and nothing would be said. A repeated command for round 2 is silent for the same
        // reason.
        lobby->setDraftRound(mRound);
    }
    // As the collection was emptied and refilled above, what gets merged is the cards of this last
    // command, not a sum over the earlier rounds.
    if (mRound == kDraftOverRound)
        mergeIntoOwnedCollection(*limited);
    // Comes last because the merge still reads from the collection.
    CollectionDB::instance()->releaseCollection(limited);
}

// Finds the tournament's limited collection by its ID or creates it, so later rounds reuse the one
// from the first. Returns null only if a new collection cannot be added to the cache.
CollectionData* LobbyCommand_SetDraft::obtainLimitedCollection() const
{
    CollectionDB* cDB = CollectionDB::instance();
    hv_assert(cDB);
    const std::string collectionID = CollectionDB::limitedCollectionID(mTournamentID);
    if (CollectionData* existing = cDB->getCollection(collectionID))
        return existing;
    auto created = std::make_unique<CollectionData>();
    created->setCollectionID(collectionID);
    created->setCollectionType(kLimitedCollection);
    // Until the cache accepts the collection, the unique_ptr owns it and deletes it on this
    // return. Afterwards release gives up that ownership, so the object is not deleted while the
    // cache refers to it.
    if (!cDB->addToCache(created.get()))
        return nullptr;
    return created.release();
}

// Chooses between the viewing notice, the round announcement and silence. The viewing notice needs
// the lobby to be in the viewing round already, so the command that first moves it there does not
// trigger it.
void LobbyCommand_SetDraft::announce(Lobby& lobby) const
{
    std::string text;
    if (lobby.getDraftRound() == kViewingRound && mRound == kViewingRound
        && integerSortValue(lobby, kSkipViewingNoticeKey) == 0)
        text = draftingText("Press ready when you are finished viewing your draft pack contents.");
    else if (lobby.getDraftRound() != mRound && mRound != kUnannouncedRound)
        text = roundAnnouncement(lobby);
    // An empty text means no notice: either neither case applied, or the round has no pack with a
    // title.
    if (text.empty())
        return;
    auto* notice = new DisplayAction(kDraftNoticeAction);
    notice->addArg(lobby.getGroupID());
    notice->addArg(text);
    ClientApplication::instance()->postDisplayAction(notice);
}

std::string LobbyCommand_SetDraft::roundAnnouncement(const Lobby& lobby) const
{
    const std::vector<int32_t>& packs = lobby.getDraftPacks();
    // Rounds count from 1 and packs from 0. With three packs, round 3 uses index 2 and round 4
    // gives an empty text. The lower bound is tested first, so a negative round never reaches the
    // conversion to size_t.
    if (mRound < 1 || static_cast<size_t>(mRound) > packs.size())
        return {};
    const Archetype* pack = ArchetypeDB::instance().getArchetype(packs[static_cast<size_t>(mRound) - 1]);
    ValueData title;
    // An unknown pack or one without a text title yields no announcement at all, rather than one
    // with a gap in it.
    if (!pack || !pack->getSortValue(Archetype::kTitleKey, title) || !title.isStringValue())
        return {};
    // The title is filled in last, so a percent marker inside a pack's name is not mistaken for a
    // placeholder.
    return QCoreApplication::translate("Drafting", "Begin drafting round %1: %2\nPlease select a card to draft.")
        .arg(mRound)
        .arg(QString::fromStdString(title.getValueAsString()))
        .toStdString();
}

void LobbyCommand_SetDraft::mergeIntoOwnedCollection(const CollectionData& limited)
{
    const Account* account = ClientApplication::instance()->getCurrentAccount();
    // Without a current account, or below without a collection of its own, the merge is skipped
    // quietly and the limited collection stays as it is.
    if (!account)
        return;
    CollectionDB* cDB = CollectionDB::instance();
    CollectionData* owned = cDB->findCollectionByOwner(account->getID());
    if (!owned)
        return;
    owned->mergeFrom(&limited);
    // Saved after the merge, so the drafted cards are part of what is stored, and released only
    // when the save is done.
    cDB->saveCollection(owned);
    cDB->releaseCollection(owned);
}

void LobbyCommand_SetDraft::copyFrom(NetworkCommand& target) const
{
    LobbyCommand::copyFrom(target);
    auto* command = dynamic_cast<LobbyCommand_SetDraft*>(&target);
    // Guards the writes below: a target of another class gives a null pointer here.
    hv_assert(command);
    command->mTournamentID = mTournamentID;
    command->mRound = mRound;
    command->mTimer = mTimer;
    command->mCards = mCards;
    command->mGroupID = mGroupID;
    command->mSendDeck = mSendDeck;
}

void LobbyCommand_SetDraft::describe(std::string& text) const
{
    text += "SetDraft Lobby Command\n";
    // Round, timer and cards are not listed; only the base class's part follows the title.
    LobbyCommand::describe(text);
}
