#pragma once

#include "common/game/game.h"
#include "common/game/gameturn.h"
#include "common/game/player.h"

// A turn whose play areas are those of the seated players, so that their cards
// are the cards of the match.
class PlayerAreasTurn : public GameTurn
{
public:
    bool getPlayAreas(PlayAreaList& playAreas) override
    {
        for (const Player* player : getGame()->getPlayers()) {
            if (player->getPlayArea())
                playAreas.push_back(player->getPlayArea());
        }
        return true;
    }
};
