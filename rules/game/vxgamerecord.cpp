#include "rules/game/vxgame.h"

#include "common/all/mtrandomsource.h"
#include "common/game/commandlogfields.h"
#include "rules/controller/vxaicontroller.h"
#include "rules/property/vxdeck.h"
#include "rules/queuedcommands/queuedcommand.h"

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <tuple>

// The record's words of the game: the set-up's clocks and map, the decks,
// the player inputs of the game and the queued orders. They are asked
// before the generic game's words, so "actionPlayed" is the game's own.

namespace {

using GameLogHandler = std::function<void(VXGame& game, CommandLogFields& fields)>;

constexpr int32_t kRecordSeats = 6;

// An input word: reads its integers in the order written, hands them to the
// entry point and traces them with the entry point's answer.
template <size_t Count, class Operation>
GameLogHandler replayInput(const char* format, Operation operation)
{
    return [format, operation](VXGame& game, CommandLogFields& fields) {
        std::array<int32_t, Count> values{};
        for (int32_t& value : values)
            value = fields.readInteger();
        const bool result = std::apply([&](auto... arguments) { return operation(game, arguments...); }, values);
        std::apply([&](auto... arguments) { game.logMessage(format, arguments..., static_cast<int32_t>(result)); },
                   values);
    };
}

// The deck that the record's deck lines of the seat fill, made a deck of
// the game when the seat has none of that kind.
VXDeck* replayedDeck(VXGame& game, int32_t seat)
{
    if (auto* deck = dynamic_cast<VXDeck*>(game.getSelectedDeck(seat)))
        return deck;
    auto* deck = new VXDeck;
    game.setSelectedDeck(seat, deck);
    return deck;
}

void addDeckWords(std::map<std::string, GameLogHandler>& handlers)
{
    for (int32_t seat = 1; seat <= kRecordSeats; ++seat) {
        const std::string prefix = "Player" + std::to_string(seat) + " Deck:";
        handlers[prefix + " Race:"] = [seat](VXGame& game, CommandLogFields& fields) {
            replayedDeck(game, seat)->setRace(fields.readInteger());
        };
        // Each line is one card, as the authority wrote it: its second
        // number is the card's instance number, not a count. Read as a
        // count, the replay would build another deck than the match had.
        handlers[prefix + " DrawDeck:"] = [seat](VXGame& game, CommandLogFields& fields) {
            const int32_t archetypeID = fields.readInteger();
            const int32_t instanceNumber = fields.readInteger();
            replayedDeck(game, seat)->addCard({archetypeID, instanceNumber});
        };
    }
}

// The order reads the rest of the line itself; an order of an unknown class
// has been traced already.
void replayQueuedCommand(VXGame& game, CommandLogFields& fields)
{
    char* cursor = fields.takeRest();
    QueuedCommand* order = QueuedCommand::createFromLogLine(&game, cursor);
    if (!order)
        return;
    const int32_t playerID = order->getPlayerID();
    const int32_t orderID = order->getID();
    const bool result = game.receiveQueuedCommand(playerID, order);
    game.logMessage("receiveQueuedCommand(%d, %d) => %d", playerID, orderID, static_cast<int32_t>(result));
}

// "receiveList" has no word here on purpose: the generic game replays it, so
// that the picks of a pick list (the purge's design) reach the waiting list
// again and the replayed record repeats the match instead of stalling at the
// list.
std::map<std::string, GameLogHandler> makeGameLogHandlers()
{
    std::map<std::string, GameLogHandler> handlers = {
        {"setup",
         [](VXGame& game, CommandLogFields& fields) {
             const int32_t seed = fields.readInteger();
             game.logMessage("setup(%d) => %d", seed, static_cast<int32_t>(game.setup(seed)));
         }},
        {"classicTimer",
         [](VXGame& game, CommandLogFields& fields) {
             game.setClassicTimer(fields.readInteger());
             game.logMessage("classicTimer set.");
         }},
        {"duration",
         [](VXGame& game, CommandLogFields& fields) {
             game.setDuration(fields.readInteger());
             game.logMessage("duration set.");
         }},
        {"mapID",
         [](VXGame& game, CommandLogFields& fields) {
             const int32_t mapID = fields.readInteger();
             game.setMapID(mapID);
             game.logMessage("setting MapID: %d", mapID);
         }},
        {"ditchCard", replayInput<2>("ditchCard(%d, %d) => %d",
                                     [](VXGame& game, int32_t player, int32_t card) {
                                         return game.ditchCard(player, card, false);
                                     })},
        {"actionPlayed",
         replayInput<4>("actionPlayed(%d, %d, %d, %d) => %d",
                        [](VXGame& game, int32_t player, int32_t card, int32_t action, int32_t origin) {
                            return game.actionPlayed(player, card, action, origin, false, false);
                        })},
        {"changeProduction",
         replayInput<4>("changeProduction(%d, %d, %d, %d) => %d",
                        [](VXGame& game, int32_t player, int32_t card, int32_t type, int32_t number) {
                            return game.changeProduction(player, card, type, number);
                        })},
        {"moveEntityToFleet", replayInput<3>("moveEntityToFleet(%d, %d, %d) => %d",
                                             [](VXGame& game, int32_t player, int32_t card, int32_t fleet) {
                                                 return game.moveEntityToFleet(player, card, fleet);
                                             })},
        {"setWaypointForFleet", replayInput<3>("setWaypointForFleet(%d, %d, %d) => %d",
                                               [](VXGame& game, int32_t player, int32_t fleet, int32_t waypoint) {
                                                   return game.setWaypointForFleet(player, fleet, waypoint);
                                               })},
        {"cancelCardPlay", replayInput<2>("cancelCardPlay(%d, %d) => %d",
                                          [](VXGame& game, int32_t player, int32_t element) {
                                              return game.cancelCardPlay(player, element);
                                          })},
        {"listItemSelected", replayInput<3>("listItemSelected(%d, %d, %d) => %d",
                                            [](VXGame& game, int32_t player, int32_t list, int32_t item) {
                                                return game.listItemSelected(player, list, item, false);
                                            })},
        {"voterDrag", replayInput<3>("voterDrag(%d, %d, %d) => %d",
                                     [](VXGame& game, int32_t player, int32_t category, int32_t entity) {
                                         return game.voterDrag(player, category, entity);
                                     })},
        {"queuedCommand", replayQueuedCommand},
        // The random numbers a computer seat drew while it decided the input
        // that follows, which the replay takes from the record.
        {VXAIController::kRandomDrawsWord,
         [](VXGame& game, CommandLogFields& fields) {
             const int32_t count = fields.readInteger();
             if (count > 0 && game.getRandomSource())
                 game.getRandomSource()->skip(static_cast<uint32_t>(count));
             game.logMessage("randomDraws(%d)", count);
         }},
    };
    addDeckWords(handlers);
    return handlers;
}

} // namespace

bool VXGame::executeGameLogCommand(const std::string& name, CommandLogFields& fields)
{
    static const std::map<std::string, GameLogHandler> handlers = makeGameLogHandlers();
    const auto found = handlers.find(name);
    if (found == handlers.end())
        return false;
    found->second(*this, fields);
    return true;
}
