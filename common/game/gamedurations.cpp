/*
 * Keeps commands whose effect lasts for a duration and undoes them when it ends. mCommandDurations
 * maps a duration to pairs of card and command; addCommandWithDuration fills it, and expiry or
 * removal by card takes a pair out, undoes the command and deletes it. The map owns its commands,
 * but the cards are only referred to, so a card that goes away has to be reported through
 * forgetCard. An undo can change the map, which is why the walks that undo commands run over
 * copies and look each pair up again.
 */
#include "common/game/game.h"

#include "common/command/commandobject.h"
#include "common/game/card.h"
#include "common/game/gameturn.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

// The card's name for the log lines; empty without a card.
std::string durationCardName(const Card* card)
{
    std::string name;
    if (card)
        card->getName(name);
    return name;
}

} // namespace

// Takes over the command. After true the map owns it; after false for a missing card it has
// already been deleted, so the caller must not use it in that case either.
bool Game::addCommandWithDuration(int32_t duration, CommandObject* command, Card* card)
{
    if (!command) {
        log("Trying to add Null command!");
        return false;
    }
    if (!card) {
        log("Trying to add NULL card command.");
        // Kept nowhere, the command goes; what it did stays.
        delete command;
        return false;
    }
    log("Adding Command: %s (%d) (%p) with duration: %d from card: %d (%p)", command->getCommandTypeName().c_str(),
        command->getElementID(), static_cast<void*>(command), duration, card->getElementID(),
        static_cast<void*>(card));
    // The command outlives the state whose environment it was built in.
    command->detachEnvironment();
    // A new duration gets its entry here. Nothing checks for duplicates, so one command may stand
    // in several pairs, which the deleting methods below allow for.
    mCommandDurations[duration].emplace_back(card, command);
    return true;
}

bool Game::expireCommands(int32_t duration)
{
    log("Game::expireCommands %d", duration);
    expireDurationCommands(duration, [](const CommandDuration&) { return true; });
    return true;
}

void Game::expireCommandsFromCard(int32_t duration, Card* card)
{
    if (card)
        log("Game::expireCommandsFromCard %d, %d (%p)", duration, card->getElementID(), static_cast<void*>(card));
    // A null card is accepted: it selects the pairs whose card forgetCard has set to null.
    expireDurationCommands(duration, [card](const CommandDuration& pair) { return pair.first == card; });
}

// The walk goes over a copy: undoing a command may change the map, and a
// command taken out of it meanwhile is no longer the game's to expire.
void Game::expireDurationCommands(int32_t duration, const std::function<bool(const CommandDuration&)>& considered)
{
    const auto found = mCommandDurations.find(duration);
    if (found == mCommandDurations.end())
        return;
    const std::vector<CommandDuration> pairs = found->second;
    for (const CommandDuration& pair : pairs) {
        if (!considered(pair))
            continue;
        CommandObject* command = pair.second;
        // A suspended command is passed over, not dropped: its pair stays in the map, and a later
        // expiry of the same duration can still undo it.
        if (command && mCurrentTurn && mCurrentTurn->isSuspended(command->getElementID())) {
            if (isLoggingEnabled())
                log("card: %s is suspended", durationCardName(command->getOriginatingCard()).c_str());
            continue;
        }
        // Only the call that really takes the pair out of the map may go on to undo the command. A
        // pair without a command leaves the map here with nothing to undo.
        if (!takeCommandDuration(duration, pair) || !command)
            continue;
        if (isLoggingEnabled())
            log("Expiring command: %s from card: %s", command->getCommandTypeName().c_str(),
                durationCardName(command->getOriginatingCard()).c_str());
        undoAndDeleteCommand(command);
    }
    // The entry is looked up afresh because the undos may have changed the map. It goes only when
    // empty; suspended commands keep it.
    const auto left = mCommandDurations.find(duration);
    if (left != mCommandDurations.end() && left->second.empty())
        mCommandDurations.erase(left);
}

bool Game::removeCommandFromCard(Card* card)
{
    if (card)
        log("Game::removeCommandsFromCard %d (%p)", card->getElementID(), static_cast<void*>(card));
    // The durations are listed first, since an undo inside the loop may add or erase entries and
    // so break a walk over the map itself.
    std::vector<int32_t> durations;
    for (const auto& [duration, pairs] : mCommandDurations)
        durations.push_back(duration);
    for (int32_t duration : durations) {
        if (isNonDiscardDuration(duration)) {
            log("Game::removeCommandFromCard: command doesn't have discard duration. duration: %d", duration);
            continue;
        }
        const auto found = mCommandDurations.find(duration);
        if (found == mCommandDurations.end())
            continue;
        const std::vector<CommandDuration> pairs = found->second;
        log("Game::removeCommandFromCard: Command has Discard Duration. %d", duration);
        log("Game::removeCommandFromCard: length of pairList: %d", static_cast<int32_t>(pairs.size()));
        for (const CommandDuration& pair : pairs) {
            // Unlike expiry, this does not ask whether the command is suspended. The card is
            // compared first, so pairs of other cards stay in the map.
            if (pair.first != card || !pair.second || !takeCommandDuration(duration, pair))
                continue;
            log("Found Command %s from sourceCard, doing undo.", pair.second->getCommandTypeName().c_str());
            undoAndDeleteCommand(pair.second);
        }
    }
    return true;
}

void Game::removeCommandFromCommandDurationMap(CommandObject* command)
{
    if (command)
        log("Game::removeCommandFromCommandDurationMap %d (%p)", command->getElementID(), static_cast<void*>(command));
    // The command is neither undone nor deleted. Once its pairs are gone the map no longer owns
    // it, and expiry will not reach it.
    for (auto& [duration, pairs] : mCommandDurations) {
        std::erase_if(pairs, [&](const CommandDuration& pair) {
            if (pair.second != command)
                return false;
            if (isLoggingEnabled())
                log("Removing command: %s from card: %s", command->getCommandTypeName().c_str(),
                    durationCardName(pair.first).c_str());
            return true;
        });
    }
}

// The pairs leave the map before their commands are deleted, so that no
// destructor meets a command of the map that is gone.
void Game::deleteDurationCommands()
{
    std::vector<CommandObject*> commands;
    for (auto& [duration, pairs] : mCommandDurations) {
        for (const CommandDuration& pair : pairs) {
            // A command in several pairs is collected once, so it is deleted once. If it stands
            // under durations 1 and 4, the second find meets it and skips it. No command is undone
            // here.
            if (pair.second && std::find(commands.begin(), commands.end(), pair.second) == commands.end())
                commands.push_back(pair.second);
        }
        pairs.clear();
    }
    for (CommandObject* command : commands)
        delete command;
}

bool Game::holdsCommandForDuration(const CommandObject* command) const
{
    // Searches the pairs of every duration, not those of a particular one.
    return std::any_of(mCommandDurations.begin(), mCommandDurations.end(), [command](const auto& entry) {
        return std::any_of(entry.second.begin(), entry.second.end(),
                           [command](const CommandDuration& pair) { return pair.second == command; });
    });
}

bool Game::isNonDiscardDuration(int32_t duration)
{
    return false;
}

bool Game::takeCommandDuration(int32_t duration, const CommandDuration& pair)
{
    const auto found = mCommandDurations.find(duration);
    if (found == mCommandDurations.end())
        return false;
    // Card and command must both match, and just the first equal pair is taken. An emptied entry
    // stays in the map; expireDurationCommands clears it away.
    const auto held = std::find(found->second.begin(), found->second.end(), pair);
    if (held == found->second.end())
        return false;
    found->second.erase(held);
    return true;
}

// A command held twice leaves the map with its first pair, so that the map
// never keeps a command that has been deleted.
void Game::undoAndDeleteCommand(CommandObject* command)
{
    // The command is deleted on leaving, after its undo, even if the undo throws.
    std::unique_ptr<CommandObject> owned(command);
    forgetCommand(command);
    owned->undoCommand();
}

void Game::forgetCard(const Card* card)
{
    forgetInstalledActionsOfCard(card);
    // The commands of the card stay and still expire with their duration; only the pointer to the
    // card is cleared, so that no pair refers to a card that is gone.
    for (auto& [duration, pairs] : mCommandDurations) {
        for (CommandDuration& pair : pairs) {
            if (pair.first == card)
                pair.first = nullptr;
        }
    }
    std::erase(mIgnoreActive, card);
    if (mCurrentTurn)
        mCurrentTurn->forgetCard(card);
}

void Game::forgetCommand(const CommandObject* command)
{
    // Only the address is compared, and the command itself is not read. Entries emptied by this
    // remain in the map.
    for (auto& [duration, pairs] : mCommandDurations)
        std::erase_if(pairs, [command](const CommandDuration& pair) { return pair.second == command; });
}
