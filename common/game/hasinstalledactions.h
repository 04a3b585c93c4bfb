#pragma once

#include "common/game/cardlist.h"
#include "common/game/installedaction.h"

#include <cstdint>
#include <functional>
#include <map>

class Game;

// A table of installed actions by event and phase, and the check that finds
// the cards whose installed actions may answer an event now. Every card keeps
// one for its own actions and the game one for the whole match. Events match
// when neither is 0 and they are equal or either is 1 (any event); phases the
// same way with 27 for any phase.
class HasInstalledActions
{
public:
    // The installed actions of one event and phase.
    struct Entry
    {
        int32_t phaseID = 0;
        InstalledActionList actions;
    };
    // Several entries may share an event id, each with its own phase id.
    using EntryMap = std::multimap<int32_t, Entry>;

    HasInstalledActions() = default;
    HasInstalledActions(const HasInstalledActions&) = delete;
    HasInstalledActions& operator=(const HasInstalledActions&) = delete;
    virtual ~HasInstalledActions() = default;

    // Appends to the entry of the event and phase, creating it; installing
    // an action twice gives two records.
    bool installAction(int32_t eventID, int32_t phaseID, Card* card, Action* action, int32_t originElementID);
    // Removes the first matching record of the event and phase and the entry
    // it leaves empty; false when there is none.
    bool removeInstalledAction(int32_t eventID, int32_t phaseID, Card* card, Action* action,
                               int32_t originElementID);
    // Installs every record of the other table, blank ones included.
    bool installActionsFrom(const HasInstalledActions& other);
    // Blanks the card's records except those of actions of type 5.
    bool clearInstalledActionsOfCard(const Card* card);
    // Blanks every record of a card that is being deleted.
    void forgetInstalledActionsOfCard(const Card* card);
    // Appends the non-blank records of every entry that matches the event
    // and phase, of all players alike.
    bool collectInstalledActions(int32_t playerID, int32_t phaseID, int32_t eventID,
                                 InstalledActionList& installedActions) const;
    // Appends the non-blank records that match the event and phase and whose
    // card is one of the cards and passes the test, in table order.
    using CardTest = std::function<bool(const Card& card)>;
    void collectInstalledActionsOfCards(const CardList& cards, int32_t phaseID, int32_t eventID,
                                        const CardTest& test, InstalledActionList& installedActions) const;
    // Appends to the playable cards each candidate card whose matching
    // installed action the card accepts as playable now, once per accepted
    // record; automatic actions only when asked to.
    bool checkInstalledActions(int32_t playerID, int32_t phaseID, int32_t eventID, CardList& playableCards,
                               const CardList& candidateCards, Game* game, bool includeAutomaticActions) const;

    const EntryMap& getInstalledActions() const { return mInstalledActions; }
    void clearInstalledActions() { mInstalledActions.clear(); }

private:
    EntryMap mInstalledActions;
};
