#include "soakmatch.h"

#include "common/client/displayaction.h"
#include "common/game/pileplayarea.h"
#include "common/game/playerplayarea.h"
#include "common/state/statemachine.h"
#include "rules/controller/vxaicontroller.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxgameturn.h"
#include "rules/game/vxplayer.h"
#include "testsupport/bundledloopback.h"
#include "testsupport/computerseat.h"
#include "testsupport/loopbackmatch.h"
#include "testsupport/streambytes.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int32_t kBattleStartedAction = 20035;
// Deliveries and seat answers without a new turn before the match counts
// as stuck within its turn.
constexpr int32_t kStepsPerTurnBound = 400;

// The battles the game shows; the seat that plays on it takes its display
// actions after each count.
int32_t countBattles(VXGame& game)
{
    int32_t battles = 0;
    for (const DisplayAction* action : game.getDisplayActions())
        battles += action->getType() == kBattleStartedAction;
    return battles;
}

size_t recordSize(const std::string& name)
{
    std::ifstream file(name, std::ios::binary | std::ios::ate);
    return file ? static_cast<size_t>(file.tellg()) : 0;
}

std::string recordFrom(const std::string& name, size_t offset)
{
    std::ifstream file(name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str().substr(std::min(offset, text.str().size()));
}

// The archive of the game without what its seats note for themselves, which
// a replay, whose seats do not decide again, does not have, and with each
// modifier's last calculation made of the game as it stands: the seats ask
// for attributes as they decide.
std::vector<uint8_t> archiveWithoutSeatsNotes(VXGame& game)
{
    LoopbackMatch::forgetSeatsNotes(game);
    LoopbackMatch::askModifiedAttributes(game);
    const std::unique_ptr<BinaryStream> saved = game.convertComponentToData();
    return saved ? bytesOf(*saved) : std::vector<uint8_t>{};
}

} // namespace

std::string SoakMatch::replayMismatch(VXGame& played, const std::string& recordName, size_t recordStart) const
{
    const std::string record = recordFrom(recordName, recordStart);
    LoopbackMatch replay;
    if (const std::string failed = bundledloopback::start(replay, mSeed); !failed.empty())
        return "the replay: " + failed;
    if (!replay.authority().replayCommandLog(record))
        return "a line of the record could not be replayed";
    if (const std::string difference = LoopbackMatch::firstDifference(played, replay.authority(), true);
        !difference.empty())
        return difference;
    // The played authority was restored once; the replay was not.
    const std::vector<uint8_t> replayed = archiveWithoutSeatsNotes(replay.authority());
    const std::vector<uint8_t> original = archiveWithoutSeatsNotes(played);
    if (const size_t at = LoopbackMatch::firstOtherByte(replayed, original); at != LoopbackMatch::kSameBytes)
        return "the replay saves other bytes, from byte " + std::to_string(at) + " of "
               + std::to_string(original.size()) + " (" + std::to_string(replayed.size()) + " replayed)";
    return "";
}

bool SoakMatch::ditchFirstCard(VXGame& game, int32_t seat)
{
    const VXSimultaneousQueuedPlayState* orders = ordersStateOf(game);
    if (!orders || orders->getStep() != VXSimultaneousQueuedPlayState::kWaitForCommandsPlayState
        || orders->isPlayerDone(seat))
        return false;
    CardList hand;
    game.getPlayer(seat)->getPlayArea()->getHand()->collectContainedCards(hand);
    return !hand.empty() && game.ditchCard(seat, hand.front()->getElementID(), false);
}

SoakMatch::Result SoakMatch::play()
{
    Result result;
    LoopbackMatch match;
    result.stuck = bundledloopback::start(match, mSeed);
    if (!result.stuck.empty())
        return result;
    // The inputs are recorded from here on.
    const std::string recordName = "hv_game_" + std::to_string(match.authority().getMatchID()) + ".log";
    const size_t recordStart = recordSize(recordName);
    auto authoritySeat = std::make_unique<ComputerSeat>(match.authority(), LoopbackMatch::kAuthoritySeat);
    ComputerSeat clientSeat(match.client(), LoopbackMatch::kClientSeat);
    // The input, counted from the start, after which the authority is saved
    // and restored.
    const int32_t restoreAt = 5 + static_cast<int32_t>(static_cast<uint32_t>(mSeed) * 2654435761u % 200);
    int32_t inputs = 0;
    int32_t steps = 0;
    int32_t turn = 0;
    bool ditched = false;
    while (result.stuck.empty()) {
        if (!match.deliverAll()) {
            result.stuck = "a message loop at turn " + std::to_string(match.authority().getTurnNumber());
            break;
        }
        result.battles += countBattles(match.client());
        if (match.authority().getTurnNumber() != turn || match.authority().isGameOver()) {
            turn = match.authority().getTurnNumber();
            steps = 0;
            result.desync = match.firstDifference();
            if (!result.desync.empty() || match.authority().isGameOver())
                break;
        }
        if (turn > kTurnBound) {
            result.stuck = "no end within " + std::to_string(kTurnBound) + " turns";
            break;
        }
        if (++steps > kStepsPerTurnBound) {
            result.stuck = "turn " + std::to_string(turn) + " does not end";
            break;
        }
        // The client's seat ditches a card of its hand in its first planning,
        // as the board's drop on the black hole does: the computer gives no
        // such order of its own.
        if (!ditched && turn == 1)
            ditched = ditchFirstCard(match.client(), LoopbackMatch::kClientSeat);
        if (!ditched && turn > 1) {
            result.stuck = "the client's seat could not ditch a card in its first planning";
            break;
        }
        // Each seat plays on what its game shows now; what they send is
        // delivered before they look again.
        const bool authorityPlayed = authoritySeat->playTurn();
        if (!clientSeat.playTurn() && !authorityPlayed) {
            result.stuck = "turn " + std::to_string(turn) + " waits for nobody";
            break;
        }
        if (++inputs == restoreAt) {
            if (!match.deliverAll()) {
                result.stuck = "a message loop before the restore";
                break;
            }
            authoritySeat.reset();
            result.restoreMismatch = match.restoreAuthority([](VXGame&) {});
            if (!result.restoreMismatch.empty())
                break;
            authoritySeat = std::make_unique<ComputerSeat>(match.authority(), LoopbackMatch::kAuthoritySeat);
        }
    }
    if (result.stuck.empty() && result.desync.empty() && result.restoreMismatch.empty())
        result.replayMismatch = replayMismatch(match.authority(), recordName, recordStart);
    result.turns = match.authority().getTurnNumber();
    result.ended = match.authority().isGameOver();
    for (const auto& [accountID, lossType] : match.authority().getLossTypeMap()) {
        if (lossType != 0)
            result.victoryKind = lossType;
    }
    for (const auto& [accountID, outcome] : match.authority().getWinMap()) {
        if (outcome == 1)
            result.winner = accountID;
    }
    return result;
}
