#pragma once

#include "common/all/clock.h"
#include "common/property/deckdb.h"
#include "common/state/statemachine.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxgameturn.h"
#include "rules/game/vxplayer.h"
#include "rules/property/vxdeck.h"
#include "testsupport/loopbackmatch.h"
#include "tools/content/matchrecords.h"
#include "tools/content/rulescontent.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

// The two-seat loopback on the bundled content: the authority's seat plays
// the human race, the client's the computer's, each with its race's deck
// cards, on the bundled map. The process's data directory holds the bundled
// data and every class is registered.
namespace bundledloopback {

inline const std::string kAuthorityDeckID = "soak authority";
inline const std::string kClientDeckID = "soak client";

// Stores the two seats' decks in the deck store; false when it cannot.
inline bool storeDecks()
{
    for (const auto& [deckID, race] : {std::pair{kAuthorityDeckID, RulesContent::kHumanRace},
                                       std::pair{kClientDeckID, RulesContent::kComputerRace}}) {
        if (DeckDB::instance()->getCachedDeck(deckID))
            continue;
        const std::unique_ptr<VXDeck> deck = makeDeck(deckID, race, RulesContent::deckCards(race));
        if (!DeckDB::instance()->saveDeck(deck.get()))
            return false;
    }
    return true;
}

// Seeds, deals and starts both games of the match on the stored decks, the
// clock fixed by the seed; empty when they started, else why not.
inline std::string start(LoopbackMatch& match, int32_t seed)
{
    Clock::setFixedTime(static_cast<int64_t>(1760000000 + seed) * 1000);
    match.seedRandomSources(seed);
    if (!match.dealDecks(kAuthorityDeckID, kClientDeckID))
        return "the decks could not be dealt";
    match.prepareStart(RulesContent::kMapID, RulesContent::kHumanRace);
    for (VXGame* game : {&match.authority(), &match.client()})
        game->getPlayer(LoopbackMatch::kClientSeat)
            ->getHolderCard()
            ->setProperty(VXPlayer::kRaceKey, integerValueOf(RulesContent::kComputerRace));
    for (VXGame* game : {&match.authority(), &match.client()}) {
        if (!game->advanceTurn())
            return "the match did not start";
        for (int32_t seat = 1; seat <= 2; ++seat)
            game->getCurrentTurn()->getCurrentStateMachine()->deckSetUpForPlayer(seat);
    }
    return "";
}

} // namespace bundledloopback
