/*
 * Keeps the part of a match's state that lives in plain fields: the map number, extra time,
 * information boxes, the breakthrough schedule and the lanes between nodes. Both kinds of
 * information box go through one append step, which stores an independent copy under a turn number
 * or under -2. The lane map is the source from which the neighbour lists can be rebuilt, so code
 * that edits the map directly has to rebuild them afterwards. The rest adapts the generic game:
 * its turn type, its computer opponent and the display actions queued when the match ends.
 */
#include "rules/game/vxgame.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/client/displayaction.h"
#include "rules/controller/vxaicontroller.h"
#include "rules/game/vxgameturn.h"

#include <memory>

namespace {

// The key of the centred information boxes.
constexpr int32_t kCenterMessageKey = -2;
// The fields of an information box.
constexpr int32_t kInfoBoxKindKey = 2;
constexpr int32_t kInfoBoxTextKey = 3;
constexpr int32_t kInfoBoxButtonKey = 4;

// The display actions of the end of the game: the game notice, the game
// log in the hand area, the phase and turn change, the game over.
constexpr int32_t kGameNoticeAction = 101;
constexpr int32_t kGameOverNotice = 20005;
constexpr int32_t kShowGameLogAction = 20062;
constexpr int32_t kPhaseChangeAction = 115;
constexpr int32_t kEndOfGamePhase = 20042;
constexpr int32_t kGameOverAction = 113;

// A copy that owns everything it holds, as a restored value does, so that a
// box is saved as the same bytes before and after a restore.
std::unique_ptr<ValueData> ownedCopy(const ValueData& value)
{
    // The copy is a round trip through the archive format: written to a stream, then read back
    // from it into a fresh value.
    BinaryStream stream;
    value.convertComponentToData(stream);
    auto copy = std::make_unique<ValueData>();
    hv_require_read(copy->reconstructComponentFromData(stream));
    return copy;
}

ValueData stringValue(const std::string& text)
{
    ValueData value;
    value.setString(text);
    return value;
}

} // namespace

// Defined here because the header only forward-declares the types its unique_ptr members own, and
// destroying those needs the complete types.
VXGame::VXGame() = default;

VXGame::~VXGame()
{
    log("KILLING VXGAME VIA DESTRUCTOR");
    // The controller holds a pointer back to this game, so it goes first, while the game's other
    // members still exist.
    mAIController.reset();
}

void VXGame::setMapID(int32_t mapID)
{
    logGameCommand("mapID\t%d", mapID);
    mMapID = mapID;
}

int32_t VXGame::getExtraTimeLeft(int32_t playerID) const
{
    // A lookup with find adds no entry for a player who has none.
    const auto found = mExtraTimeLeft.find(playerID);
    return found == mExtraTimeLeft.end() ? 0 : found->second;
}

void VXGame::addCenterMessage(const std::string& text)
{
    ValueData box;
    box.ensureIntValueMap();
    for (const auto& [key, field] : {std::pair<int32_t, const char*>{kInfoBoxKindKey, "Center"},
                                     {kInfoBoxTextKey, text.c_str()},
                                     {kInfoBoxButtonKey, "ok"}}) {
        const ValueData fieldValue = stringValue(field);
        box.setIntValueMapEntry(key, &fieldValue);
    }
    appendInfoBox(kCenterMessageKey, box);
}

void VXGame::addInfoBoxMessage(const ValueData* value)
{
    hv_assert(value);
    appendInfoBox(getTurnNumber(), *value);
}

void VXGame::appendInfoBox(int32_t key, const ValueData& box)
{
    // Callers can change the whole value through getInfoBoxMessages, so the map is ensured again
    // on each append.
    mInfoBoxMessages.ensureIntValueMap();
    // Indexing creates a null slot for a new key, and the reference lets the next step fill that
    // slot in place.
    std::unique_ptr<ValueData>& boxes = mInfoBoxMessages.getValueAsIntValueMap()[key];
    if (!boxes)
        boxes = std::make_unique<ValueData>();
    boxes->ensureValueDataList();
    boxes->getValueAsValueDataList().push_back(ownedCopy(box));
}

void VXGame::setBreakthroughSchedule(int32_t nextTurn, int32_t interval, int32_t breakthroughsAtInterval)
{
    mNextBreakthroughTurn = nextTurn;
    mBreakthroughInterval = interval;
    mBreakthroughsAtInterval = breakthroughsAtInterval;
}

bool VXGame::hasTechBreakthrough(int32_t value)
{
    log("hasTechBreakthrough %d", value);
    const bool breakthrough = getTurnNumber() == mNextBreakthroughTurn;
    log(breakthrough ? "returning true" : "returning false");
    return breakthrough;
}

void VXGame::advanceBreakthroughSchedule()
{
    if (getTurnNumber() != mNextBreakthroughTurn)
        return;
    // The old interval is added before it can grow. From the initial 1, 1, 1 the breakthroughs
    // fall on turns 1, 2, 4, 6, 9, 12 and 16.
    mNextBreakthroughTurn += mBreakthroughInterval;
    ++mBreakthroughsAtInterval;
    if (mBreakthroughsAtInterval > 1) {
        mBreakthroughsAtInterval = 0;
        ++mBreakthroughInterval;
    }
}

// Lanes

void VXGame::addEdge(int32_t laneID, int32_t fromNode, int32_t toNode, bool oneWay)
{
    mEdgeMap[{fromNode, toNode}] = laneID;
    mAdjacency[fromNode].push_back(toNode);
    if (oneWay)
        return;
    mEdgeMap[{toNode, fromNode}] = laneID;
    mAdjacency[toNode].push_back(fromNode);
}

void VXGame::rebuildAdjacency()
{
    mAdjacency.clear();
    // One-way lanes need no special case, since each direction is a key of its own: a two-way lane
    // between 3 and 7 yields both (3, 7) and (7, 3).
    for (const auto& [nodes, laneID] : mEdgeMap)
        mAdjacency[nodes.first].push_back(nodes.second);
}

int32_t VXGame::getEdgeID(int32_t fromNode, int32_t toNode) const
{
    const auto found = mEdgeMap.find({fromNode, toNode});
    return found == mEdgeMap.end() ? 0 : found->second;
}

void VXGame::getAdjacentNodes(int32_t node, std::vector<int32_t>& nodes) const
{
    const auto found = mAdjacency.find(node);
    if (found != mAdjacency.end())
        nodes = found->second;
}

// Overrides of the generic game

GameTurn* VXGame::createGameTurn()
{
    return new VXGameTurn;
}

void VXGame::setAIEnabled(bool enabled)
{
    Game::setAIEnabled(enabled);
    // Disabling keeps an existing controller, and enabling again reuses it.
    if (!enabled || mAIController)
        return;
    mAIController = std::make_unique<VXAIController>();
    mAIController->setGame(this);
}

void VXGame::setGameOver()
{
    auto* notice = new DisplayAction(kGameNoticeAction);
    notice->addArg(getGameID());
    notice->addArg(kGameOverNotice);
    queueDisplayAction(notice);
    auto* gameLog = new DisplayAction(kShowGameLogAction);
    gameLog->addArg(getGameID());
    queueDisplayAction(gameLog);
    auto* phaseChange = new DisplayAction(kPhaseChangeAction);
    phaseChange->addArg(getGameID());
    phaseChange->addArg(kEndOfGamePhase);
    phaseChange->addArg(getTurnNumber());
    queueDisplayAction(phaseChange);
    auto* gameOver = new DisplayAction(kGameOverAction);
    gameOver->addArg(getGameID());
    gameOver->addArg(getGameID());
    queueDisplayAction(gameOver);
    // The generic step comes last, after all four display actions are queued.
    Game::setGameOver();
}
