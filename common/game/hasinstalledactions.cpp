/*
 * Keeps a multimap from event id to entries of one phase each, and answers which cards may act on
 * an event in a phase. Installing and removing compare event and phase ids exactly, while
 * collecting scans the whole table with matching that admits wildcards. Blanked records keep their
 * places in the lists, so collecting filters them out before the searches built on it look at a
 * card or action. The playability check runs on a collected copy and puts its question to the card
 * in a separate environment per record.
 */
#include "common/game/hasinstalledactions.h"

#include "common/all/hverror.h"
#include "common/all/textutilities.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/game/player.h"
#include "common/property/action.h"
#include "common/rules/environmentkey.h"
#include "common/rules/evaluationenvironment.h"

#include <algorithm>

namespace {

// Installed actions of this type stay when their card's records are cleared.
constexpr int32_t kKeptInstalledActionType = 5;

} // namespace

// Wildcard ids count as plain numbers here. Installing under (7, 3), (7, 5) and again (7, 3)
// leaves two entries for event 7, the first holding two records.
bool HasInstalledActions::installAction(int32_t eventID, int32_t phaseID, Card* card, Action* action,
                                        int32_t originElementID)
{
    const InstalledAction record{card, action, originElementID};
    auto [first, last] = mInstalledActions.equal_range(eventID);
    for (auto entry = first; entry != last; ++entry) {
        if (entry->second.phaseID == phaseID) {
            entry->second.actions.push_back(record);
            return true;
        }
    }
    // A new entry goes after the entries of the same event.
    mInstalledActions.emplace(eventID, Entry{phaseID, {record}});
    return true;
}

// Card, action and origin element must all agree, so the same action installed on behalf of
// another element stays.
bool HasInstalledActions::removeInstalledAction(int32_t eventID, int32_t phaseID, Card* card, Action* action,
                                                int32_t originElementID)
{
    const InstalledAction wanted{card, action, originElementID};
    auto [first, last] = mInstalledActions.equal_range(eventID);
    for (auto entry = first; entry != last; ++entry) {
        if (entry->second.phaseID != phaseID)
            continue;
        InstalledActionList& actions = entry->second.actions;
        const auto found = std::find(actions.begin(), actions.end(), wanted);
        if (found == actions.end())
            continue;
        actions.erase(found);
        // Erasing the entry invalidates the iterator, so the loop must not go on: the method
        // returns straight after.
        if (actions.empty())
            mInstalledActions.erase(entry);
        return true;
    }
    return false;
}

// The other table must be a different object, since otherwise the lists would grow while they are
// being walked. Records join entries already present here, and running this twice doubles them.
bool HasInstalledActions::installActionsFrom(const HasInstalledActions& other)
{
    for (const auto& [eventID, entry] : other.mInstalledActions) {
        for (const InstalledAction& record : entry.actions)
            installAction(eventID, entry.phaseID, record.card, record.action, record.originElementID);
    }
    return true;
}

// Overwriting in place keeps list positions and entries, so the walking direction does not affect
// the result. The type is read from the actions themselves, so they must still exist.
bool HasInstalledActions::clearInstalledActionsOfCard(const Card* card)
{
    for (auto& [eventID, entry] : mInstalledActions) {
        for (auto record = entry.actions.rbegin(); record != entry.actions.rend(); ++record) {
            const bool kept = record->action && record->action->getActionType() == kKeptInstalledActionType;
            if (record->card == card && !kept)
                *record = InstalledAction{};
        }
    }
    return true;
}

// Unlike clearing, this also blanks actions of type 5, since no record may keep a pointer to a
// card that goes away. It compares the card pointer and never looks into the card or the action.
void HasInstalledActions::forgetInstalledActionsOfCard(const Card* card)
{
    for (auto& [eventID, entry] : mInstalledActions) {
        for (InstalledAction& record : entry.actions) {
            if (record.card == card)
                record = InstalledAction{};
        }
    }
}

bool HasInstalledActions::collectInstalledActions(int32_t playerID, int32_t phaseID, int32_t eventID,
                                                  InstalledActionList& installedActions) const
{
    // The whole table is walked because a wildcard event id, in the table or in the query, cannot
    // be found by key.
    for (const auto& [entryEventID, entry] : mInstalledActions) {
        if (!eventMatches(nullptr, entryEventID, eventID) || !phaseMatches(nullptr, entry.phaseID, phaseID))
            continue;
        for (const InstalledAction& record : entry.actions) {
            if (!record.isBlank())
                installedActions.push_back(record);
        }
    }
    return true;
}

void HasInstalledActions::collectInstalledActionsOfCards(const CardList& cards, int32_t phaseID, int32_t eventID,
                                                         const CardTest& test,
                                                         InstalledActionList& installedActions) const
{
    InstalledActionList matching;
    // The player id plays no part in collecting, so 0 serves here.
    collectInstalledActions(0, phaseID, eventID, matching);
    for (const InstalledAction& record : matching) {
        // Membership is tested first, so the test sees only cards from the list. A card with two
        // matching records yields two results.
        if (std::find(cards.begin(), cards.end(), record.card) != cards.end() && test(*record.card))
            installedActions.push_back(record);
    }
}

bool HasInstalledActions::checkInstalledActions(int32_t playerID, int32_t phaseID, int32_t eventID,
                                                CardList& playableCards, const CardList& candidateCards, Game* game,
                                                bool includeAutomaticActions) const
{
    InstalledActionList installedActions;
    collectInstalledActions(playerID, phaseID, eventID, installedActions);
    Player* player = game->getPlayer(playerID);
    for (const InstalledAction& record : installedActions) {
        if (!includeAutomaticActions && record.action->isAutomatic())
            continue;
        if (std::find(candidateCards.begin(), candidateCards.end(), record.card) == candidateCards.end())
            continue;
        // A fresh environment per record keeps the origin, action and targets of one check from
        // reaching the next.
        EvaluationEnvironment environment;
        // A player id the game does not know (a remote seat's) is an error
        // in the match, where preparing the environment would crash.
        hv_assert(player);
        player->setupEnvironment(&environment);
        environment.setOriginCard(record.card);
        environment.setCurrentAction(record.action);
        environment.setTestingPreconditions(true);
        environment.setWithEnterState(false);
        environment.setKeepAllTargets(false);
        // The origin key is set just when another element installed the action; for a card's own
        // action it stays as the player's setup left it.
        if (record.originElementID != record.card->getElementID()) {
            environment.setInt(kOriginObjectKey, record.originElementID);
            game->log("Action is from %d", record.originElementID);
        }
        game->log("Checking action %d on card %d", record.action->getActionID(), record.card->getElementID());
        record.action->logAction(game);
        record.card->dump(0);
        if (record.card->isActionPlayable(record.action, &environment, true)) {
            game->log("Accepted and pushing.");
            playableCards.push_back(record.card);
        }
        environment.setTarget(nullptr);
        environment.setTarget2(nullptr);
        game->log("(Done)");
    }
    return true;
}
