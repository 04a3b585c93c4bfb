#pragma once

#include "common/all/hasproperties.h"

#include <cstdint>

class Game;
class Player;

// The base of every object that takes part in a match and that the game
// knows by its element id: cards, piles, command objects. Element ids are the
// owning player's id times 100000 plus the player's running element number,
// so that every seat of a match numbers its elements alike.
class PlayElement : public HasProperties
{
public:
    PlayElement() = default;
    // Leaves the game's element map.
    ~PlayElement() override;

    // Takes the owner's next element number and registers the element under
    // the id it makes; true even when the game refused an id it already had.
    bool addToGame(Game* game);
    // Registers the element under exactly this id, replacing an entry there.
    bool addToGameWithID(Game* game, int32_t elementID);
    void removeFromGame();

    Game* getGame() const { return mGame; }
    void setGame(Game* game) { mGame = game; }
    int32_t getGameID() const { return mGameID; }
    void setGameID(int32_t gameID) { mGameID = gameID; }
    int32_t getElementID() const { return mElementID; }
    void setElementID(int32_t elementID) { mElementID = elementID; }
    int32_t getPlayerID() const { return mPlayerID; }
    void setPlayerID(int32_t playerID) { mPlayerID = playerID; }
    // The game's player of the owning player id, or null.
    Player* getPlayer() const;

    virtual int32_t getElementIDBase() const;

private:
    int32_t mGameID = 0;
    Game* mGame = nullptr;
    int32_t mElementID = 0;
    int32_t mPlayerID = 0;
};
