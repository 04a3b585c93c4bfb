#pragma once

#include "common/game/card.h"
#include "common/game/pileplayarea.h"
#include "common/game/playerplayarea.h"

#include <functional>
#include <string>

// The first card of a player's hand, or else of the draw deck, whose name
// the test asks for, moved into the hand when it lay in the deck: a match's
// shuffle puts the card a scene needs anywhere in the deck. Null when neither
// pile holds one.
inline Card* handCard(PlayerPlayArea& area, const std::function<bool(const std::string&)>& wanted)
{
    for (PlayElement* pile : {static_cast<PlayElement*>(area.getHand()), static_cast<PlayElement*>(area.getDrawDeck())}) {
        CardList cards;
        pile->collectAllCards(cards);
        for (Card* each : cards) {
            std::string name;
            if (!wanted(each->getName(name)))
                continue;
            if (pile != area.getHand())
                each->moveToElement(area.getHand());
            return each;
        }
    }
    return nullptr;
}
