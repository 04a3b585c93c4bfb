/*
 * Replays a text log of game commands against a Game. The text is cut into lines, and the first
 * field of a line names the command, which is offered to executeGameLogCommand before the handler
 * table is searched. A handler takes its arguments from the same CommandLogFields object, so its
 * reads must follow the order of the fields in the line. Commands act on the state that earlier
 * lines left behind, so the lines must run in their recorded order. The functions at the end keep
 * the map of selected decks, from which setupDeckForPlayer takes its deck and which decides when a
 * replaced deck is deleted.
 */
#include "common/game/game.h"

#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/all/exception.h"
#include "common/all/hverror.h"
#include "common/game/commandlogfields.h"

#include <algorithm>
#include <QFile>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using CommandLogHandler = std::function<void(Game& game, CommandLogFields& fields)>;

// Seats are numbered from 1, so the names registered below run from "Player1 Order" to "Player6
// Account".
constexpr int32_t kCommandLogSeats = 6;
// The value tag that no value has.
constexpr int32_t kCommandLogUnusedValueType = 4;

void replaySetup(Game& game, CommandLogFields& fields)
{
    const int32_t seed = fields.readInteger();
    const bool result = game.setup(seed);
    // The turn advances even when setup returns false; the result goes to the log and stops
    // nothing.
    game.advanceTurn();
    game.logMessage("setup(%d) => %d", seed, result);
}

// The value of an account preference as its type gives it: an integer, a
// text or an empty value of another kind. False for a type that is no kind
// of value: such a value cannot be copied into the account's property set,
// whose copy would fail its assertion out of the replay.
bool makeReplayedPreferenceValue(int32_t type, const std::string& text, ValueData& value)
{
    // Both ends of the range count as value types, while the unused tag is turned away by a test
    // of its own.
    if (type < kBooleanTypeID || type > kIntValueMapTypeID || type == kCommandLogUnusedValueType)
        return false;
    // The text matters for integers and strings alone. For another type it is dropped, and the
    // value carries nothing but its type tag.
    if (type == kIntegerTypeID)
        value.setInteger(CommandLogFields::parseInteger(text.c_str()));
    else if (type == kStringTypeID)
        value.setString(text);
    else
        value.setType(type);
    return true;
}

void replayAccountPreference(Game& game, CommandLogFields& fields)
{
    // The five fields are read before the type is judged, so the log shows the full request even
    // when it is refused afterwards.
    const int32_t playerID = fields.readInteger();
    const int32_t accountID = fields.readInteger();
    const int32_t key = fields.readInteger();
    const int32_t type = fields.readInteger();
    const std::string text = fields.readText();
    game.logMessage("Setting AccontPref: playerID: %d, accountID: %d, key: %d, type: %d, value: %s", playerID,
                    accountID, key, type, text.c_str());
    ValueData value;
    // The refusal comes before findOrCreate, so a line with a bad type does not create an account
    // as a side effect.
    if (!makeReplayedPreferenceValue(type, text, value)) {
        game.logMessage("AccountPref refused: %d is no value type.", type);
        return;
    }
    AccountRegistry::instance()->findOrCreate(accountID)->getPropertySet().setProperty(key, value);
}

void replaySetupDeck(Game& game, CommandLogFields& fields)
{
    const int32_t playerID = fields.readInteger();
    // The deck ID serves the log line alone. The deck itself is looked up by player, so it must
    // have been selected for that player before this command runs.
    const std::string deckID = fields.readText();
    Deck* deck = game.getSelectedDeck(playerID);
    // A player without a selection gives a null deck, and the command must not go on to
    // setupDeckForPlayer with it.
    hv_assert(deck);
    // Handed to no player, the deck would be deleted while the selection
    // still names it.
    Player* player = game.getPlayer(playerID);
    if (!player) {
        game.logMessage("setupDeckForPlayer refused: there is no player %d.", playerID);
        return;
    }
    const bool result = game.setupDeckForPlayer(player, deck);
    game.logMessage("setupDeckForPlayer(%d, %s) -> %d", playerID, deckID.c_str(), result);
}

// The chosen texts go to a waiting pick-list state as the picks of the
// player it asked; without one the list reaches no state. A count beyond the
// texts of the line is refused rather than read as that many repeats: a
// count read from the line would otherwise allocate that many copies of the
// last text.
void replayReceiveList(Game& game, CommandLogFields& fields)
{
    const int32_t count = fields.readInteger();
    // Counted after the count itself has been read, so it covers the texts alone. A line
    // announcing 3 texts but holding 2 gives 3 > 2 and is refused before any text is read.
    const int32_t present = fields.countRemainingFields();
    if (count < 0 || count > present) {
        game.logMessage("receiveList refused: %d texts announced, %d given.", count, present);
        return;
    }
    std::vector<std::string> texts;
    // Joined without separators and used for the log alone: "ab" and "c" appear there as "abc",
    // while the game receives two texts.
    std::string runTogether;
    for (int32_t index = 0; index < count; ++index) {
        texts.push_back(fields.readText());
        runTogether += texts.back();
    }
    // The replay hands the texts on as they were recorded, without what a
    // game adds after a live answer.
    const bool result = game.Game::receiveList(texts);
    // Naming the class in the call above switches off virtual dispatch, so an override in a
    // derived game is not run here.
    game.logMessage("receiveList(%d, %s) => %d", count, runTogether.c_str(), static_cast<int32_t>(result));
}

// A command that reads integers and answers with an entry point's result.
template <int32_t Count, class Operation>
CommandLogHandler replayIntegerCommand(const char* format, Operation operation)
{
    // The handler outlives this call, so both captures are copies. The format is copied as a
    // pointer and must stay valid as long as the handler, as a string literal does. It needs one
    // %d per argument and one more for the result.
    return [format, operation](Game& game, CommandLogFields& fields) {
        // Reading into an array fixes the order. Calls to readInteger written directly as function
        // arguments could be evaluated in any order and swap the fields.
        int32_t values[Count];
        for (int32_t& value : values)
            value = fields.readInteger();
        // Just the branch for this Count is compiled, since the operation could not be called with
        // another number of arguments. The operation runs while the arguments of logMessage are
        // evaluated, so whatever it logs itself appears before this line.
        if constexpr (Count == 1)
            game.logMessage(format, values[0], static_cast<int32_t>(operation(game, values[0])));
        else if constexpr (Count == 2)
            game.logMessage(format, values[0], values[1], static_cast<int32_t>(operation(game, values[0], values[1])));
        else
            game.logMessage(format, values[0], values[1], values[2],
                            static_cast<int32_t>(operation(game, values[0], values[1], values[2])));
    };
}

// The order lines of the match's parameters: only the order of the lines
// counts, not the seat number in the name.
void addReplaySeatCommands(std::map<std::string, CommandLogHandler>& commands)
{
    for (int32_t seat = 1; seat <= kCommandLogSeats; ++seat) {
        commands["Player" + std::to_string(seat) + " Order"] = [seat](Game& game, CommandLogFields& fields) {
            // The value is appended to what the game already holds. If "Player3 Order" with 7
            // comes before "Player1 Order" with 9, the result is 7, 9. Replaying the lines on the
            // same game again makes the list longer.
            std::vector<int32_t> order = game.getPlayerOrderData();
            order.push_back(fields.readInteger());
            game.setPlayerOrderData(order);
            game.logMessage("Player %d Order set.", seat);
        };
        commands["Player" + std::to_string(seat) + " Account"] = [seat](Game& game, CommandLogFields& fields) {
            // This list grows independently of the order list, so a left-out account line moves
            // the later accounts one place forward.
            std::vector<int32_t> accounts = game.getOrderedAccountIDs();
            accounts.push_back(fields.readInteger());
            game.setOrderedAccountIDs(accounts);
            game.logMessage("Player %d Account set.", seat);
        };
    }
}

// The commands that the replay knows, by name. Each reads its arguments in
// the order they were written and writes what it did to the general log.
std::map<std::string, CommandLogHandler> makeCommandLogHandlers()
{
    // Names are matched exactly, including upper and lower case.
    std::map<std::string, CommandLogHandler> commands = {
        {"setup", replaySetup},
        {"matchID",
         [](Game& game, CommandLogFields& fields) {
             game.setMatchID(fields.readInteger());
             // The value is read back from the game, so the log shows what the game now holds
             // rather than what the line said.
             game.logMessage("Setting matchID: %d", game.getMatchID());
         }},
        {"playerCount",
         [](Game& game, CommandLogFields& fields) {
             game.setPlayerCount(fields.readInteger());
             game.logMessage("playercount set.");
         }},
        {"leagueID",
         [](Game& game, CommandLogFields& fields) {
             game.setLeagueID(fields.readInteger());
             game.logMessage("setting LeagueID: %d", game.getLeagueID());
         }},
        {"playFormat",
         [](Game& game, CommandLogFields& fields) {
             game.setPlayType(fields.readInteger());
             game.logMessage("setting playFormat: %d", game.getPlayType());
         }},
        {"addLeagueCardAction",
         [](Game& game, CommandLogFields& fields) {
             // Written out by hand because replayIntegerCommand handles at most three integers and
             // expects a result to log.
             int32_t values[4];
             for (int32_t& value : values)
                 value = fields.readInteger();
             game.addLeagueCardAction(values[0], values[1], values[2], values[3]);
             game.logMessage("setting leagueCardAction: %d, %d, %d, %d", values[0], values[1], values[2], values[3]);
         }},
        {"AccountPref", replayAccountPreference},
        {"stop", [](Game& game, CommandLogFields&) { game.logMessage("stop()"); }},
        {"setupDeckForPlayer", replaySetupDeck},
        {"cardPlayed", replayIntegerCommand<2>("cardPlayed(%d, %d) => %d",
                                         [](Game& game, int32_t player, int32_t card) {
                                             // The line supplies the player and the card; both
                                             // flags are fixed at false for a replay.
                                             return game.cardPlayed(player, card, false, false);
                                         })},
        {"cardIntroduced", replayIntegerCommand<2>("cardIntroduced(%d, %d) => %d",
                                             [](Game& game, int32_t player, int32_t card) {
                                                 return game.cardIntroduced(player, card);
                                             })},
        {"beginCardPlayed", replayIntegerCommand<2>("beginCardPlayed(%d, %d, ...) => %d",
                                              [](Game& game, int32_t player, int32_t card) {
                                                  // The targets are handed over as an empty list, and
                                                  // the log text shows "..." in their place.
                                                  IntegerList targets;
                                                  return game.beginCardPlayed(player, card, targets, false);
                                              })},
        {"actionPlayed", replayIntegerCommand<3>("actionPlayed(%d, %d, %d) => %d",
                                           [](Game& game, int32_t player, int32_t card, int32_t action) {
                                               return game.actionPlayed(player, card, action, false, false);
                                           })},
        {"cardSelected", replayIntegerCommand<2>("cardSelected(%d, %d) => %d",
                                           [](Game& game, int32_t player, int32_t card) {
                                               return game.cardSelected(player, card, false, false);
                                           })},
        {"concede",
         [](Game& game, CommandLogFields& fields) {
             // The ID is kept in a variable because it is needed twice, and a second read would
             // take the next field.
             const int32_t playerID = fields.readInteger();
             game.concede(playerID);
             game.logMessage("concedeGame(%d)", playerID);
         }},
        {"cardDeselected", replayIntegerCommand<2>("cardDeselected(%d, %d) => %d",
                                             [](Game& game, int32_t player, int32_t card) {
                                                 return game.cardDeselected(player, card);
                                             })},
        {"playAreaSelected", replayIntegerCommand<2>("playAreaSelected(%d, %d) => %d",
                                               [](Game& game, int32_t player, int32_t playArea) {
                                                   return game.playAreaSelected(player, playArea);
                                               })},
        {"tokensMoved", replayIntegerCommand<3>("tokensMoved(%d, %d, %d) => %d",
                                          [](Game& game, int32_t first, int32_t second, int32_t third) {
                                              return game.tokensMoved(first, second, third);
                                          })},
        {"stateSpecificMessage",
         replayIntegerCommand<3>("stateSpecificMessage(%d, %d, %d) => %d",
                           [](Game& game, int32_t message, int32_t first, int32_t second) {
                               // The two integers are wrapped in local values and passed by
                               // address, so the pointers are valid only until the call returns.
                               ValueData firstValue;
                               firstValue.setInteger(first);
                               ValueData secondValue;
                               secondValue.setInteger(second);
                               return game.stateSpecificMessage(message, &firstValue, &secondValue, 0, 0, 0, false);
                           })},
        {"buttonPressed", replayIntegerCommand<2>("buttonPressed(%d, %d) => %d",
                                            [](Game& game, int32_t player, int32_t button) {
                                                return game.buttonPressed(player, button, false);
                                            })},
        {"synchPointReached", replayIntegerCommand<1>("synchPointReached(%d) => %d",
                                                [](Game& game, int32_t synchPoint) {
                                                    return game.synchPointReached(synchPoint);
                                                })},
        {"dragStopped", replayIntegerCommand<2>("dragStopped(%d,%d) => %d",
                                          [](Game& game, int32_t first, int32_t second) {
                                              return game.dragStopped(first, second);
                                          })},
        {"prepass",
         [](Game& game, CommandLogFields& fields) {
             const int32_t playerID = fields.readInteger();
             game.prepass(playerID);
             // The 1 is part of the fixed text, not a result returned by prepass; cancelprepass
             // logs in the same way.
             game.logMessage("prepass(%d) => 1", playerID);
         }},
        {"cancelprepass",
         [](Game& game, CommandLogFields& fields) {
             const int32_t playerID = fields.readInteger();
             game.cancelPrepass(playerID);
             game.logMessage("cancelprepass(%d) => 1", playerID);
         }},
        {"receiveList", replayReceiveList},
    };
    // Added last and by assignment, so a seat command would replace an entry of the same name in
    // the table above.
    addReplaySeatCommands(commands);
    return commands;
}

} // namespace

void Game::executeLogCommand(char* line)
{
    // Null and comment lines are dropped without a log entry. The '#' must be the very first
    // character; after a leading blank the line is treated as a command.
    if (!line || line[0] == '#')
        return;
    CommandLogFields fields(line);
    const std::string name = fields.readName();
    // Asked first, so it can take over a name that the table also has. The name has already been
    // read from fields, and if this returns false the handler continues from wherever the fields
    // then stand.
    if (executeGameLogCommand(name, fields))
        return;
    // Built on the first command that gets this far and then shared by all games. That works
    // because handlers receive the game as an argument and capture none.
    static const std::map<std::string, CommandLogHandler> handlers = makeCommandLogHandlers();
    const auto found = handlers.find(name);
    if (found == handlers.end()) {
        // An unknown name is logged but not thrown, so replayCommandLog does not count it as a
        // failure.
        logMessage("Unknown command: '%s'", name.c_str());
        return;
    }
    found->second(*this, fields);
}

// Each line is handed over as a writable copy; the interpreter cuts it.
bool Game::replayCommandLog(const std::string& text)
{
    // Turns false only when a line throws an Exception. Refused or unknown commands leave it true,
    // and so does an empty text.
    bool everyLineExecuted = true;
    int32_t lineNumber = 0;
    size_t start = 0;
    while (start < text.size()) {
        // The last line may lack a newline. For "a\nb" the first line spans 0 to 1, the second
        // starts at 2 and ends at the text size, 3.
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::vector<char> line(text.begin() + static_cast<std::ptrdiff_t>(start),
                               text.begin() + static_cast<std::ptrdiff_t>(end));
        // Removes the carriage return of a Windows line ending. The test for empty comes first
        // because back() on an empty vector is undefined.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The interpreter expects a C string. The terminator must follow the carriage return test,
        // which would otherwise see '\0' as the last character.
        line.push_back('\0');
        // Blank and comment lines are counted too, so the number in the log matches the line's
        // position in the text.
        ++lineNumber;
        // A failing line does not end the replay. What it changed before failing stays in place,
        // and the next line runs on that state.
        try {
            executeLogCommand(line.data());
        } catch (Exception* exception) {
            // The exception is thrown as a pointer, so it must be deleted here, after its
            // expression has been logged. Exceptions of other types leave the function.
            std::unique_ptr<Exception> owned(exception);
            logMessage("Command log line %d skipped: %s failed.", lineNumber, exception->getExpression().c_str());
            everyLineExecuted = false;
        }
        // Steps over the newline. With a final newline, start equals the text size and the loop
        // ends without an extra empty line.
        start = end + 1;
    }
    return everyLineExecuted;
}

bool Game::replayCommandLogFile(const std::string& fileName)
{
    // Opened without text mode, so carriage returns reach replayCommandLog, which removes them. An
    // unreadable file returns false, the same answer as a failed line.
    QFile file(QString::fromStdString(fileName));
    if (!file.open(QIODevice::ReadOnly)) {
        logMessage("Can't read the command log %s.", fileName.c_str());
        return false;
    }
    return replayCommandLog(file.readAll().toStdString());
}

Deck* Game::getSelectedDeck(int32_t playerID) const
{
    // Searches with find rather than the index operator, which would add an entry. Null can mean
    // either no entry or a stored null.
    const auto found = mSelectedDecks.find(playerID);
    return found == mSelectedDecks.end() ? nullptr : found->second;
}

void Game::setSelectedDeck(int32_t playerID, Deck* deck)
{
    // Creates a null entry for a player without a selection; deleting null does nothing, so the
    // first selection needs no special case.
    Deck*& selected = mSelectedDecks[playerID];
    // The map owns a selected deck until a player holds it. Selecting the same deck again must not
    // delete it, and a player's deck is left to that player. Other entries are not checked here,
    // so a deck should be selected for one player at a time.
    if (selected != deck && !isDeckOfAPlayer(selected))
        delete selected;
    selected = deck;
}

bool Game::isSelectedDeck(const Deck* deck) const
{
    // Compares addresses, not contents: a copy of a selected deck does not count as selected.
    return std::any_of(mSelectedDecks.begin(), mSelectedDecks.end(),
                       [deck](const auto& selection) { return selection.second == deck; });
}

bool Game::isDeckOfAPlayer(const Deck* deck) const
{
    // Each entry in mPlayers must be non-null, as it is dereferenced without a test. Asked about
    // null, this answers true if some player has no deck.
    return std::any_of(mPlayers.begin(), mPlayers.end(), [deck](const Player* player) { return player->getDeck() == deck; });
}
