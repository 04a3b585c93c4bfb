#include "common/game/game.h"

#include "common/all/binarystream.h"
#include "common/all/bytebuffer.h"
#include "common/all/componentfactory.h"
#include "common/all/hverror.h"
#include "common/all/mtrandomsource.h"
#include "common/all/streamelements.h"
#include "common/command/commandobject.h"
#include "common/game/attributemodifier.h"
#include "common/game/card.h"
#include "common/game/gameturn.h"
#include "common/game/playelement.h"
#include "common/game/player.h"
#include "common/property/actiondb.h"
#include "common/rules/evaluationenvironment.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <memory_resource>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// The integer between the element blocks and the installed actions; a
// restore that finds another one has lost its place in the archive.
constexpr int32_t kArchiveElementSentinel = 99999;
// More random numbers than any match draws: a larger stored count is refused
// rather than skipped through.
constexpr int32_t kMaxArchivedRandomDraws = 10'000'000;

// One record of the game's installed actions: card element id, action id,
// origin element id; and one entry: event id, phase id, records.
using ArchivedInstalledAction = std::tuple<int32_t, int32_t, int32_t>;
using ArchivedInstalledEntry = std::tuple<int32_t, int32_t, std::vector<ArchivedInstalledAction>>;
// The (card, command) pairs of each duration as element ids.
using ArchivedDurations = std::map<int32_t, std::vector<std::pair<int32_t, int32_t>>>;
// A reveal record: value, the two flags, text, element ids.
using ArchivedRevealRecord = std::tuple<int32_t, bool, bool, std::string, std::vector<int32_t>>;
// A player's action count: card id, action id, count.
using ArchivedActionCount = std::tuple<int32_t, int32_t, int32_t>;

// The object's own archive, in a block of its own.
ByteBuffer archiveBlock(const PersistentComponent& object)
{
    BinaryStream stream;
    object.convertComponentToData(stream);
    const uint8_t* bytes = nullptr;
    int32_t length = 0;
    stream.getData(bytes, length);
    ByteBuffer block;
    block.bytes.assign(bytes, bytes + length);
    return block;
}

// The entries in the order of their keys, the first of each key kept: what a
// map that they were inserted into in turn would hold.
template <class Entry, class KeyOf>
void orderAsMap(std::vector<Entry>& entries, KeyOf keyOf)
{
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const Entry& left, const Entry& right) { return keyOf(left) < keyOf(right); });
    const auto sameKey = [&](const Entry& left, const Entry& right) { return keyOf(left) == keyOf(right); };
    entries.erase(std::unique(entries.begin(), entries.end(), sameKey), entries.end());
}

// Where one block of a map of blocks lies in the archive.
struct ArchivedBlock
{
    int32_t key = 0;
    int32_t offset = 0;
    int32_t length = 0;
};

// A map of keys to byte blocks, read as readElement reads a
// std::map<int32_t, ByteBuffer> (the blocks in ascending order of their keys,
// a repeated key keeping its first block, a length that is negative or runs
// beyond the bytes left failing the read) but without copying a block out of
// the archive: each is found where it lies.
bool locateArchivedBlocks(BinaryStream& stream, std::vector<ArchivedBlock>& blocks)
{
    int32_t count = 0;
    if (!stream.readCount(count))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        ArchivedBlock block;
        if (!stream.readInt(block.key) || !stream.readInt(block.length))
            return false;
        block.offset = stream.getReadPosition();
        if (!stream.skipBytes(block.length))
            return false;
        blocks.push_back(block);
    }
    orderAsMap(blocks, [](const ArchivedBlock& block) { return block.key; });
    return stream.endReadContainer();
}

// The object reads itself from its block of the archive through the stream,
// whose buffer a run of blocks reuses; a failed read fails the restore.
void readArchiveBlock(PersistentComponent& object, const BinaryStream& archive, const ArchivedBlock& block,
                      BinaryStream& stream)
{
    const uint8_t* bytes = nullptr;
    int32_t length = 0;
    archive.getData(bytes, length);
    stream.setData(bytes + block.offset, block.length);
    stream.rewind();
    hv_require_read(object.reconstructComponentFromData(stream));
}

// The element of the id when it is a T; anything else fails the restore.
template <class T>
T* archivedElementOf(const Game& game, int32_t elementID)
{
    auto* element = dynamic_cast<T*>(game.getPlayElement(elementID));
    hv_assert(element);
    return element;
}

// The card's own action of the id, else the action store's; a card without
// its definition knows none of its own.
Action* archivedActionOf(Card& card, int32_t actionID)
{
    if (card.getInstanceData() || card.isPlayerCard())
        return card.getActionByID(actionID);
    return ActionDB::instance().getAction(actionID);
}

// The players read their blocks once every element exists.
void readArchivedPlayers(const Game& game, const BinaryStream& archive, const std::vector<ArchivedBlock>& blocks,
                         bool preserveAccounts)
{
    BinaryStream stream;
    for (const ArchivedBlock& block : blocks) {
        Player* player = game.getPlayer(block.key);
        hv_assert(player);
        player->setPreserveAccountID(preserveAccounts);
        readArchiveBlock(*player, archive, block, stream);
    }
}

} // namespace

// Saving

BinaryStream& Game::convertComponentToData(BinaryStream& stream) const
{
    const_cast<Game*>(this)->saveGuarded(stream);
    return stream;
}

std::unique_ptr<BinaryStream> Game::convertComponentToData()
{
    auto stream = std::make_unique<BinaryStream>();
    if (!saveGuarded(*stream))
        return nullptr;
    return stream;
}

bool Game::saveGuarded(BinaryStream& stream)
{
    return runGuarded(false, [&] {
        writeArchive(stream);
        return true;
    });
}

void Game::writeArchive(BinaryStream& stream)
{
    writeHeader(stream);
    for (int32_t value : {mGameID, mMatchID, mServerID, mFirstPlayerID})
        stream.writeInt(value);
    for (bool flag : {mGameStarted, mAIEnabled, mGameEnded, mOutOfSync})
        stream.writeFlag(flag);
    for (int32_t value : {mBatchControlStatus, mPlayerCount, mOriginalPlayerCount})
        stream.writeInt(value);
    stream.writeFlag(mGameIsSetup);
    stream.writeFlag(mGameIsReadyForStart);
    for (int32_t value : {mRandomSeed, mVersion, mQueueMode, mDisplayState})
        stream.writeInt(value);
    stream.writeString(mMatchDirectory);
    stream.writeInt(mRevealID);
    stream.writeFlag(mGameOver);
    stream.writeInt(mEventID);
    stream.writeInt(mTargetID);
    writeElement(stream, mPlayerOrderData);
    writeElement(stream, mOrderedAccountIDs);
    writeSeats(stream);
    writeElement(stream, mRevealMap);
    writeElement(stream, mPlayerDrawMap);
    writeElementBlocks(stream);
    stream.writeInt(kArchiveElementSentinel);
    writeInstalledActionTable(stream);
    std::vector<int32_t> ignoreActiveIDs;
    for (const Card* card : mIgnoreActive) {
        if (card)
            ignoreActiveIDs.push_back(card->getElementID());
    }
    writeElement(stream, ignoreActiveIDs);
    writeElement(stream, mValidActionFilters);
    writeCommandDurations(stream);
    if (!mCurrentTurn) {
        setCurrentTurn(createGameTurn());
        mCurrentTurn->setGame(this);
    }
    mCurrentTurn->convertComponentToData(stream);
    writeTail(stream);
    endWriting(stream);
}

// The seats, then each seated player's own archive in a block.
void Game::writeSeats(BinaryStream& stream)
{
    std::vector<int32_t> seatedIDs;
    std::map<int32_t, int32_t> classIDs;
    std::map<int32_t, ByteBuffer> blocks;
    for (const Player* player : mPlayers) {
        const int32_t playerID = player->getPlayerID();
        seatedIDs.push_back(playerID);
        classIDs[playerID] = player->getClassID();
        ByteBuffer block = archiveBlock(*player);
        log("Serializing Player: %d, size: %d", playerID, static_cast<int32_t>(block.bytes.size()));
        blocks[playerID] = std::move(block);
    }
    std::vector<int32_t> observerIDs;
    std::vector<int32_t> observerAccountIDs;
    for (const Player* observer : mObservers) {
        observerIDs.push_back(observer->getPlayerID());
        observerAccountIDs.push_back(observer->getAccountID());
    }
    writeElement(stream, seatedIDs);
    writeElement(stream, observerIDs);
    writeElement(stream, observerAccountIDs);
    writeElement(stream, classIDs);
    writeElement(stream, blocks);
}

// The class id of every element, then each element's own archive in a block.
void Game::writeElementBlocks(BinaryStream& stream)
{
    std::map<int32_t, int32_t> classIDs;
    std::map<int32_t, ByteBuffer> blocks;
    int32_t totalSize = 0;
    for (const auto& [elementID, element] : mPlayElements) {
        if (elementID == 0 || !element)
            continue;
        classIDs[elementID] = element->getClassID();
        ByteBuffer block = archiveBlock(*element);
        const auto size = static_cast<int32_t>(block.bytes.size());
        log("Serializing Element: %d, class: %d, size: %d", elementID, element->getClassID(), size);
        totalSize += size;
        blocks[elementID] = std::move(block);
    }
    writeElement(stream, classIDs);
    writeElement(stream, blocks);
    log("total size of play elements: %d", totalSize);
}

// Records without a card or an action are left out.
void Game::writeInstalledActionTable(BinaryStream& stream)
{
    std::vector<ArchivedInstalledEntry> entries;
    for (const auto& [eventID, entry] : getInstalledActions()) {
        std::vector<ArchivedInstalledAction> records;
        for (const InstalledAction& record : entry.actions) {
            if (!record.card || !record.action)
                continue;
            log("ElementID: %d, actionID: %d", record.card->getElementID(), record.action->getActionID());
            records.emplace_back(record.card->getElementID(), record.action->getActionID(), record.originElementID);
        }
        entries.emplace_back(eventID, entry.phaseID, std::move(records));
    }
    writeElement(stream, entries);
}

// Pairs with a missing card or command are left out.
void Game::writeCommandDurations(BinaryStream& stream) const
{
    ArchivedDurations durations;
    for (const auto& [duration, pairs] : mCommandDurations) {
        std::vector<std::pair<int32_t, int32_t>>& ids = durations[duration];
        for (const auto& [card, command] : pairs) {
            if (card && command)
                ids.emplace_back(card->getElementID(), command->getElementID());
        }
    }
    writeElement(stream, durations);
}

// The fields after the current turn; a clone without an element is left out.
void Game::writeTail(BinaryStream& stream) const
{
    std::map<int32_t, ArchivedRevealRecord> reveals;
    for (const auto& [revealID, record] : mRevealedCards)
        reveals[revealID] = {record.value, record.firstFlag, record.secondFlag, record.text, record.elementIDs};
    writeElement(stream, reveals);
    writeElement(stream, mIgnorePlayerList);
    writeElement(stream, mWinMap);
    writeElement(stream, mElapsedTime);
    stream.writeInt(mDuration);
    stream.writeFlag(mRunTimer);
    std::map<int32_t, int32_t> cloneIDs;
    for (const auto& [key, element] : mClonePlayElements) {
        if (element)
            cloneIDs[key] = element->getElementID();
    }
    writeElement(stream, cloneIDs);
    stream.writeInt(mPlayType);
    writeElement(stream, mLossTypeMap);
    stream.writeInt(mWhoSelectedCard);
    writeElement(stream, mInstalledActionCards);
    writeElement(stream, mPrePassMap);
    std::map<int32_t, ArchivedActionCount> actionCounts;
    for (const auto& [playerID, count] : mPlayerActionCountMap)
        actionCounts[playerID] = {count.cardID, count.actionID, count.count};
    writeElement(stream, actionCounts);
    stream.writeInt(mExtraFormatFlag);
    writeElement(stream, mSuppressedGameTextCards);
    stream.writeInt(mGameNum);
    stream.writeInt(mLeagueID);
    writeElement(stream, mElementCounters);
    stream.writeInt(mTurnNumber);
    writeElement(stream, mGameValues);
    writeElement(stream, mPlayerIDs);
    stream.writeFlag(mStandaloneGame);
    writeElement(stream, mGameOptions);
    writeElement(stream, mEffectDurations);
    stream.writeInt(static_cast<int32_t>(mRandomSource ? mRandomSource->getDrawCount() : 0));
}

// Restoring

// A restore refused once the match was cleared empties it again, after the
// error was handled (its report carries what was read), so that no element,
// player or turn it read half stays to be played on.
bool Game::reconstructComponentFromData(BinaryStream& stream)
{
    Game* const outer = sRestoringGame;
    sRestoringGame = this;
    bool cleared = false;
    // An exception of any kind stops the reading part way: the match read so
    // far is not a restored one, so the restore answers false.
    const bool read = runGuarded(false, [&] { return readArchive(stream, cleared); });
    if (!read && cleared)
        runGuarded([this] { clearMatchForRestore(); });
    sRestoringGame = outer;
    return read;
}

bool Game::readArchive(BinaryStream& stream, bool& cleared)
{
    int32_t storedVersion = 0;
    hv_require_read(readHeader(stream, storedVersion));
    const int32_t version = getGameArchiveVersion(storedVersion);
    clearMatchForRestore();
    cleared = true;
    readHead(stream, version);
    log("foo2");
    mPlayerOrderData.clear();
    hv_require_read(readElement(stream, mPlayerOrderData));
    // A serialized restore keeps the accounts of this client.
    std::vector<int32_t> storedAccountIDs;
    hv_require_read(readElement(stream, storedAccountIDs));
    if (!mSerializedRestore)
        mOrderedAccountIDs = std::move(storedAccountIDs);
    readSeats(stream);
    log("foo4");
    std::vector<ArchivedBlock> playerBlocks;
    hv_require_read(locateArchivedBlocks(stream, playerBlocks));
    hv_require_read(readElement(stream, mRevealMap));
    mPlayerDrawMap.clear();
    hv_require_read(readElement(stream, mPlayerDrawMap));
    readElementBlocks(stream);
    log("foo7");
    readArchivedPlayers(*this, stream, playerBlocks, mSerializedRestore);
    hv_assert(!hasUnsoundContainment());
    hv_assert(!hasUnsoundContainer());
    hv_assert(!hasSharedModifier());
    log("foo8");
    int32_t foo = 0;
    hv_require_read(stream.readInt(foo));
    if (foo != kArchiveElementSentinel)
        hvAssertFailed("foo == 99999", __FILE__, __LINE__);
    readInstalledActionTable(stream);
    log("foo9");
    std::vector<int32_t> ignoreActiveIDs;
    hv_require_read(readElement(stream, ignoreActiveIDs));
    for (int32_t elementID : ignoreActiveIDs)
        mIgnoreActive.push_back(archivedElementOf<Card>(*this, elementID));
    log("foo10");
    mValidActionFilters.clear();
    hv_require_read(readElement(stream, mValidActionFilters));
    readCommandDurations(stream);
    log("foo13");
    readCurrentTurn(stream);
    readTail(stream, version);
    recomputeCardAttributes();
    log("foo14");
    return endReading(stream);
}

// A restore over a running match starts from an empty one, so that nothing
// it replaces stays named anywhere: the elements are detached from their
// containers first, so that none of what follows goes through a container
// of a graph that a refused restore left half read; then the turns with
// their states and the commands these own go, the commands held for a
// duration, the lists that name elements, the seated players with their
// areas and last every element. The observers stay, and so do selections of
// decks that no player holds.
void Game::clearMatchForRestore()
{
    detachPlayElements();
    mCurrentTurn.reset();
    for (GameTurn* turn : mArchivedTurns)
        delete turn;
    mArchivedTurns.clear();
    deleteDurationCommands();
    mCommandDurations.clear();
    clearInstalledActions();
    mIgnoreActive.clear();
    mClonePlayElements.clear();
    std::erase_if(mSelectedDecks, [this](const auto& selection) { return isDeckOfAPlayer(selection.second); });
    for (Player* player : mPlayers)
        delete player;
    mPlayers.clear();
    deletePlayElements();
}

// The ids, flags and counters before the seats.
void Game::readHead(BinaryStream& stream, int32_t version)
{
    log("foo1.1");
    int32_t gameID = 0;
    hv_require_read(stream.readInt(gameID));
    setGameID(gameID);
    log("foo1.2");
    hv_require_read(stream.readInt(mMatchID));
    mServerID = 0;
    if (version > 24)
        hv_require_read(stream.readInt(mServerID));
    log("foo1.3");
    hv_require_read(stream.readInt(mFirstPlayerID));
    log("foo1.7");
    hv_require_read(stream.readFlag(mGameStarted));
    log("foo1.8");
    hv_require_read(stream.readFlag(mAIEnabled));
    log("foo1.9");
    hv_require_read(stream.readFlag(mGameEnded) && stream.readFlag(mOutOfSync)
                    && stream.readInt(mBatchControlStatus) && stream.readInt(mPlayerCount)
                    && stream.readInt(mOriginalPlayerCount) && stream.readFlag(mGameIsSetup)
                    && stream.readFlag(mGameIsReadyForStart) && stream.readInt(mRandomSeed));
    if (!mRandomSource)
        seedRandomSource(mRandomSeed);
    hv_require_read(stream.readInt(mVersion) && stream.readInt(mQueueMode) && stream.readInt(mDisplayState)
                    && stream.readString(mMatchDirectory) && stream.readInt(mRevealID) && stream.readFlag(mGameOver)
                    && stream.readInt(mEventID) && stream.readInt(mTargetID));
}

// The seated players are replaced by new ones of their stored classes; the
// observers present stay.
void Game::readSeats(BinaryStream& stream)
{
    std::vector<int32_t> seatedIDs;
    std::vector<int32_t> observerIDs;
    std::vector<int32_t> observerAccountIDs;
    std::map<int32_t, int32_t> classIDs;
    hv_require_read(readElement(stream, seatedIDs) && readElement(stream, observerIDs)
                    && readElement(stream, observerAccountIDs) && readElement(stream, classIDs));
    log("foo3");
    for (Player* player : mPlayers)
        delete player;
    mPlayers.clear();
    for (int32_t playerID : seatedIDs) {
        const auto classID = classIDs.find(playerID);
        seatArchivedPlayer(playerID, classID == classIDs.end() ? 0 : classID->second);
    }
    // Each observer comes with its account.
    hv_assert(observerIDs.size() == observerAccountIDs.size());
    for (size_t index = 0; index < observerIDs.size(); ++index) {
        if (isObserver(observerIDs[index]))
            continue;
        auto* observer = new Player;
        observer->setPlayerID(observerIDs[index]);
        observer->setAccountID(observerAccountIDs[index]);
        observer->setGame(this);
        observer->setGameID(mGameID);
        mObservers.push_back(observer);
    }
}

// Player n plays with the account of entry n - 1 of the ordered accounts. A
// seat beyond them, as the game layer's neutral seat is, takes the account
// its own block holds. A class id of 0, or one that makes no player, gives a
// plain player.
void Game::seatArchivedPlayer(int32_t playerID, int32_t classID)
{
    hv_assert(playerID >= 1);
    std::unique_ptr<Player> player;
    if (classID != 0) {
        std::unique_ptr<PersistentComponent> created(ComponentFactory::instance().create(classID));
        if (auto* typed = dynamic_cast<Player*>(created.get())) {
            created.release();
            player.reset(typed);
        }
    }
    if (!player)
        player = std::make_unique<Player>();
    player->setPlayerID(playerID);
    if (static_cast<size_t>(playerID) <= mOrderedAccountIDs.size())
        player->setAccountID(mOrderedAccountIDs[static_cast<size_t>(playerID) - 1]);
    player->setGame(this);
    player->setGameID(mGameID);
    const auto same = std::find_if(mPlayers.begin(), mPlayers.end(),
                                   [playerID](const Player* seated) { return seated->getPlayerID() == playerID; });
    if (same != mPlayers.end()) {
        delete *same;
        mPlayers.erase(same);
    }
    mPlayers.push_back(player.release());
}

// Every element is created and registered before the first one reads
// itself, so that the references between them find their targets; the cards
// read first, the other elements after them in the order of their ids.
void Game::readElementBlocks(BinaryStream& stream)
{
    // Read as the map of element id to class id it was written from.
    std::vector<std::pair<int32_t, int32_t>> classIDs;
    hv_require_read(readElement(stream, classIDs));
    orderAsMap(classIDs, [](const std::pair<int32_t, int32_t>& entry) { return entry.first; });
    log("foo5");
    for (const auto& [elementID, classID] : classIDs)
        createArchivedElement(elementID, classID);
    log("foo6");
    std::vector<ArchivedBlock> blocks;
    hv_require_read(locateArchivedBlocks(stream, blocks));
    BinaryStream blockStream;
    std::vector<std::pair<PlayElement*, const ArchivedBlock*>> others;
    for (const ArchivedBlock& block : blocks) {
        PlayElement* element = registeredElement(block.key);
        hv_assert(element);
        if (dynamic_cast<Card*>(element))
            readArchiveBlock(*element, stream, block, blockStream);
        else
            others.emplace_back(element, &block);
    }
    for (const auto& [element, block] : others)
        readArchiveBlock(*element, stream, *block, blockStream);
}

// An element registered under the id before is detached and deleted.
void Game::createArchivedElement(int32_t elementID, int32_t classID)
{
    std::unique_ptr<PersistentComponent> created(ComponentFactory::instance().create(classID));
    auto* element = dynamic_cast<PlayElement*>(created.get());
    hv_assert(element);
    created.release();
    element->setElementID(elementID);
    element->setGame(this);
    element->setGameID(mGameID);
    if (PlayElement* replaced = registeredElement(elementID)) {
        replaced->detach();
        delete replaced;
    }
    setPlayElement(elementID, element);
}

PlayElement* Game::registeredElement(int32_t elementID) const
{
    const auto found = mPlayElements.find(elementID);
    return found == mPlayElements.end() ? nullptr : found->second;
}

// A record whose action neither its card nor the action store knows is
// dropped, and the rest of its entry is installed.
void Game::readInstalledActionTable(BinaryStream& stream)
{
    clearInstalledActions();
    std::vector<ArchivedInstalledEntry> entries;
    hv_require_read(readElement(stream, entries));
    for (const auto& [eventID, phaseID, records] : entries) {
        for (const auto& [cardID, actionID, originID] : records) {
            Card* card = archivedElementOf<Card>(*this, cardID);
            Action* action = archivedActionOf(*card, actionID);
            if (!action) {
                log("Couldn't get action for actionID: %d, %d", actionID, originID);
                continue;
            }
            installAction(eventID, phaseID, card, action, originID);
        }
    }
}

// The map owns its commands: each is listed once.
void Game::readCommandDurations(BinaryStream& stream)
{
    ArchivedDurations durations;
    hv_require_read(readElement(stream, durations));
    std::set<int32_t> listedCommandIDs;
    for (const auto& [duration, ids] : durations) {
        std::vector<std::pair<Card*, CommandObject*>> pairs;
        for (const auto& [cardID, commandID] : ids) {
            hv_assert(listedCommandIDs.insert(commandID).second);
            pairs.emplace_back(archivedElementOf<Card>(*this, cardID),
                               archivedElementOf<CommandObject>(*this, commandID));
        }
        mCommandDurations[duration] = std::move(pairs);
    }
}

void Game::readCurrentTurn(BinaryStream& stream)
{
    setCurrentTurn(nullptr);
    setCurrentTurn(createGameTurn());
    mCurrentTurn->setGame(this);
    hv_require_read(mCurrentTurn->reconstructComponentFromData(stream));
}

// The fields after the current turn, as far as the archive's version has
// them; each container read is emptied first (the clones with the match).
void Game::readTail(BinaryStream& stream, int32_t version)
{
    if (version > 1) {
        std::map<int32_t, ArchivedRevealRecord> reveals;
        hv_require_read(readElement(stream, reveals));
        mRevealedCards.clear();
        for (auto& [revealID, record] : reveals) {
            auto& [value, firstFlag, secondFlag, text, elementIDs] = record;
            mRevealedCards[revealID] = {value, firstFlag, secondFlag, std::move(text), std::move(elementIDs)};
        }
    }
    if (version > 2) {
        mIgnorePlayerList.clear();
        hv_require_read(readElement(stream, mIgnorePlayerList));
    }
    if (version > 4) {
        mWinMap.clear();
        mElapsedTime.clear();
        hv_require_read(readElement(stream, mWinMap) && readElement(stream, mElapsedTime));
    }
    if (version > 5)
        hv_require_read(stream.readInt(mDuration));
    if (version > 6)
        hv_require_read(stream.readFlag(mRunTimer));
    if (version > 7) {
        std::map<int32_t, int32_t> cloneIDs;
        hv_require_read(readElement(stream, cloneIDs));
        for (const auto& [key, elementID] : cloneIDs) {
            PlayElement* element = registeredElement(elementID);
            hv_assert(element);
            mClonePlayElements[key] = element;
        }
    }
    if (version > 9)
        hv_require_read(stream.readInt(mPlayType));
    if (version > 10) {
        mLossTypeMap.clear();
        hv_require_read(readElement(stream, mLossTypeMap));
    }
    if (version > 11)
        hv_require_read(stream.readInt(mWhoSelectedCard));
    if (version > 12) {
        mInstalledActionCards.clear();
        hv_require_read(readElement(stream, mInstalledActionCards));
    }
    if (version > 13) {
        mPrePassMap.clear();
        hv_require_read(readElement(stream, mPrePassMap));
    }
    if (version > 14) {
        std::map<int32_t, ArchivedActionCount> actionCounts;
        hv_require_read(readElement(stream, actionCounts));
        mPlayerActionCountMap.clear();
        for (const auto& [playerID, count] : actionCounts)
            mPlayerActionCountMap[playerID] = {std::get<0>(count), std::get<1>(count), std::get<2>(count)};
        hv_require_read(stream.readInt(mExtraFormatFlag));
    }
    if (version > 15) {
        mSuppressedGameTextCards.clear();
        hv_require_read(readElement(stream, mSuppressedGameTextCards));
    }
    if (version > 17)
        hv_require_read(stream.readInt(mGameNum));
    if (version > 20)
        hv_require_read(stream.readInt(mLeagueID));
    mElementCounters.clear();
    mGameValues.clear();
    hv_require_read(readElement(stream, mElementCounters) && stream.readInt(mTurnNumber)
                    && readElement(stream, mGameValues));
    if (version > 25) {
        mPlayerIDs.clear();
        hv_require_read(readElement(stream, mPlayerIDs));
    }
    if (version > 28) {
        mGameOptions.clear();
        hv_require_read(stream.readFlag(mStandaloneGame) && readElement(stream, mGameOptions));
    }
    mEffectDurations.clear();
    if (version > 31)
        hv_require_read(readElement(stream, mEffectDurations));
    // The random numbers go on from where the saved match had drawn them.
    if (version > 30) {
        int32_t drawCount = 0;
        hv_require_read(stream.readInt(drawCount));
        hv_assert(drawCount >= 0 && drawCount <= kMaxArchivedRandomDraws);
        seedRandomSource(mRandomSeed);
        mRandomSource->skip(static_cast<uint32_t>(drawCount));
    }
}

// Whether following the containment lists from some element leads back to
// it, or down a chain of more than kMaxContainmentDepth elements; walked with
// a stack of its own, so that a long chain cannot exhaust the call stack. An
// element walked before keeps the length of the longest chain below it. The
// marks take their room from one arena, and the path keeps its room from one
// root to the next.
bool Game::hasUnsoundContainment() const
{
    constexpr size_t kOnPath = SIZE_MAX;
    constexpr size_t kArenaBytesPerElement = 64;
    std::pmr::monotonic_buffer_resource arena(mPlayElements.size() * kArenaBytesPerElement);
    std::pmr::unordered_map<const PlayElement*, size_t> below(&arena);
    below.reserve(mPlayElements.size());
    struct Step
    {
        const PlayElement* element;
        PlayElementList pending;
        size_t below;
    };
    std::vector<Step> path;
    for (const auto& [elementID, root] : mPlayElements) {
        if (below.contains(root))
            continue;
        path.clear();
        below[root] = kOnPath;
        path.push_back({root, root->getAllContainedElements(), 0});
        while (!path.empty()) {
            if (path.back().pending.empty()) {
                const size_t chain = path.back().below + 1;
                below[path.back().element] = chain;
                path.pop_back();
                if (!path.empty())
                    path.back().below = std::max(path.back().below, chain);
                continue;
            }
            const PlayElement* next = path.back().pending.back();
            path.back().pending.pop_back();
            const auto walked = below.find(next);
            if (walked != below.end()) {
                if (walked->second == kOnPath || path.size() + walked->second > kMaxContainmentDepth)
                    return true;
                path.back().below = std::max(path.back().below, walked->second);
                continue;
            }
            if (path.size() + 1 > kMaxContainmentDepth)
                return true;
            below[next] = kOnPath;
            path.push_back({next, next->getAllContainedElements(), 0});
        }
    }
    return false;
}

// Whether some element's own container is one that play deletes while the
// element stays (a command, which may run out before it, or an attribute
// modifier, which goes when its card leaves play), or following the
// containers up from an element comes back to it. Each element's height
// above the top of its chain is kept once walked.
bool Game::hasUnsoundContainer() const
{
    constexpr size_t kOnPath = SIZE_MAX;
    std::unordered_map<const PlayElement*, size_t> height;
    height.reserve(mPlayElements.size());
    std::vector<const PlayElement*> climb;
    for (const auto& [elementID, root] : mPlayElements) {
        climb.clear();
        const PlayElement* at = root;
        while (at && !height.contains(at)) {
            const PlayElement* container = at->getContainingElement();
            if (dynamic_cast<const CommandObject*>(container) || dynamic_cast<const AttributeModifier*>(container))
                return true;
            height[at] = kOnPath;
            climb.push_back(at);
            at = container;
        }
        size_t above = 0;
        if (at) {
            above = height[at];
            if (above == kOnPath)
                return true;
        }
        for (auto walked = climb.rbegin(); walked != climb.rend(); ++walked)
            height[*walked] = ++above;
    }
    return false;
}

// Each card owns the modifiers it lists and deletes them when it leaves
// play: a modifier listed twice, by one card or by two, would be deleted
// twice.
bool Game::hasSharedModifier() const
{
    std::set<const AttributeModifier*> listed;
    for (const auto& [elementID, element] : mPlayElements) {
        auto* card = dynamic_cast<Card*>(element);
        if (!card)
            continue;
        for (int32_t key : card->getModifiedKeys()) {
            std::vector<AttributeModifier*>* modifiers = nullptr;
            card->getModifierList(key, modifiers);
            for (const AttributeModifier* modifier : *modifiers) {
                if (!listed.insert(modifier).second)
                    return true;
            }
        }
    }
    return false;
}

// Every card recomputes its attributes past its cache, its owner acting.
void Game::recomputeCardAttributes()
{
    CardList cards;
    collectAllCards(cards);
    for (Card* card : cards) {
        EvaluationEnvironment environment;
        environment.setGame(this);
        environment.setOriginCard(card);
        environment.setPlayer(card->getPlayer());
        card->updateAttributesUncached(&environment);
    }
}
