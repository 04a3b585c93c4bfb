/*
 * Saves a match to a binary stream and restores it from one. Writer and reader go through the
 * fields in the same order, so a change to one needs the same change in the other. The stored
 * version tells the reader which of the later fields the archive holds. The generic game's part
 * comes last and is read from the same stream, after the match's own fields are back in place.
 */
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"
#include "rules/game/vxgame.h"

// The match's own fields come first; the generic game's archive, with its
// own header, follows them.

BinaryStream& VXGame::convertComponentToData(BinaryStream& stream) const
{
    // Saving may give the generic game a turn first.
    const_cast<VXGame*>(this)->writeMatchArchive(stream);
    return stream;
}

// A failed write gives null here, whereas the overload above returns its stream either way.
std::unique_ptr<BinaryStream> VXGame::convertComponentToData()
{
    auto stream = std::make_unique<BinaryStream>();
    if (!writeMatchArchive(*stream))
        return nullptr;
    return stream;
}

bool VXGame::writeMatchArchive(BinaryStream& stream)
{
    return runGuarded(false, [&] {
        writeHeader(stream);
        for (int32_t value : {mGalaxyID, mBlackHoleID, mMapID})
            stream.writeInt(value);
        writeElement(stream, mFleetMap);
        writeElement(stream, mEdgeMap);
        for (int32_t value : {mNextBreakthroughTurn, mBreakthroughInterval, mBreakthroughsAtInterval})
            stream.writeInt(value);
        writeElement(stream, mClockRunning);
        stream.writeInt(mClassicTimer);
        stream.writeInt(mClassicTimerGrace);
        writeElement(stream, mClockAwaitingStart);
        stream.writeInt(mClassicTimerLengthIncrement);
        stream.writeInt(mPlayerExtraTime);
        writeElement(stream, mExtraTimeLeft);
        mInfoBoxMessages.convertComponentToData(stream);
        stream.writeInt(mPlaySequence);
        // The generic game has handled its own error.
        const std::unique_ptr<BinaryStream> gamePart = Game::convertComponentToData();
        if (!gamePart)
            return false;
        const uint8_t* bytes = nullptr;
        int32_t length = 0;
        gamePart->getData(bytes, length);
        stream.writeBytes(bytes, length);
        endWriting(stream);
        return true;
    });
}

bool VXGame::reconstructComponentFromData(BinaryStream& stream)
{
    return runGuarded(false, [&] { return readMatchArchive(stream); });
}

bool VXGame::readMatchArchive(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    for (int32_t* value : {&mGalaxyID, &mBlackHoleID, &mMapID})
        hv_require_read(stream.readInt(*value));
    // Cleared first, so that entries from before the restore do not stay beside the stored ones.
    mFleetMap.clear();
    hv_require_read(readElement(stream, mFleetMap));
    mEdgeMap.clear();
    hv_require_read(readElement(stream, mEdgeMap));
    // The adjacency is not written to the archive, so it is derived again once both maps are read.
    rebuildAdjacency();
    for (int32_t* value : {&mNextBreakthroughTurn, &mBreakthroughInterval, &mBreakthroughsAtInterval})
        hv_require_read(stream.readInt(*value));
    mClockRunning.clear();
    hv_require_read(readElement(stream, mClockRunning));
    // Fields added later are read only from archives new enough to hold them; otherwise the
    // members keep their present values. An archive of version 28, for example, gives the timers
    // and the extra time, but neither the info box messages nor the play sequence.
    if (version > 26) {
        mClockAwaitingStart.clear();
        hv_require_read(stream.readInt(mClassicTimer) && stream.readInt(mClassicTimerGrace)
                        && readElement(stream, mClockAwaitingStart));
    }
    if (version > 27) {
        mExtraTimeLeft.clear();
        hv_require_read(stream.readInt(mClassicTimerLengthIncrement) && stream.readInt(mPlayerExtraTime)
                        && readElement(stream, mExtraTimeLeft));
    }
    if (version > 28)
        hv_require_read(mInfoBoxMessages.reconstructComponentFromData(stream));
    if (version > 29)
        hv_require_read(stream.readInt(mPlaySequence));
    // The generic game has handled its own error.
    if (!Game::reconstructComponentFromData(stream))
        return false;
    // A restored match with a computer seat gets its opponent.
    setAIEnabled(isAIEnabled());
    return endReading(stream);
}

// Turns the stored match version into the one for the generic part. If getVersion() were 30, a
// stored 30 would give Game::getVersion(), while a stored 28 would stay 28.
int32_t VXGame::getGameArchiveVersion(int32_t storedVersion) const
{
    return storedVersion >= getVersion() ? Game::getVersion() : storedVersion;
}
