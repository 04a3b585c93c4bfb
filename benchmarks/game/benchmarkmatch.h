#pragma once

#include "common/all/valuedata.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/game/player.h"
#include "common/game/playarea.h"
#include "common/property/archetypedb.h"
#include "common/property/formatspecificdata.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxgameturn.h"
#include "rules/game/vxplayer.h"
#include "rules/property/vxarchetype.h"
#include "testsupport/values.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// What the game's benchmark matches share: a turn whose cards are the
// players' and the board's, card definitions kept by the archetype store and
// cards in play.

class BoardTurn : public VXGameTurn
{
public:
    explicit BoardTurn(PlayArea* board) : mBoard(board) {}

    bool getPlayAreas(PlayAreaList& playAreas) override
    {
        for (const Player* player : getGame()->getPlayers())
            playAreas.push_back(player->getPlayArea());
        playAreas.push_back(mBoard);
        return true;
    }

private:
    PlayArea* mBoard;
};

// A match of the players on a board of its own, the turn's cards being the
// players' and the board's; answers the board.
inline PlayArea* startBoardMatch(VXGame& game, int32_t playerCount)
{
    for (int32_t index = 0; index < playerCount; ++index)
        game.addPlayer(new VXPlayer);
    auto* board = new PlayArea;
    board->addToGame(&game);
    auto* turn = new BoardTurn(board);
    turn->setGame(&game);
    game.setCurrentTurn(turn);
    return board;
}

// A definition of card set 1 (set 100 for numbers above 1000) with the
// properties; answers its id.
inline int32_t defineCard(int32_t cardNumber, const std::vector<std::pair<int32_t, ValueData>>& properties)
{
    auto archetype = std::make_unique<VXArchetype>();
    auto data = std::make_unique<FormatSpecificData>();
    data->setProperty(Archetype::kSetKey, integerValue(cardNumber > 1000 ? 100 : 1));
    data->setProperty(Archetype::kCardNumberKey, integerValue(cardNumber % 1000));
    for (const auto& [key, value] : properties)
        data->setProperty(key, value);
    archetype->setFormatSpecificData(std::move(data));
    archetype->computeArchetypeID();
    ArchetypeDB::instance().addToCache(archetype.get());
    return archetype.release()->getArchetypeID();
}

// A definition as above of the type with the integer properties.
inline int32_t defineCard(int32_t cardNumber, int32_t cardType, const std::vector<std::pair<int32_t, int32_t>>& properties)
{
    std::vector<std::pair<int32_t, ValueData>> values{{Card::kCardTypeKey, integerValue(cardType)}};
    for (const auto& [key, value] : properties)
        values.emplace_back(key, integerValue(value));
    return defineCard(cardNumber, values);
}

// A card of the player bound to the definition, in play.
inline VXCard* addCardInPlay(VXGame& game, int32_t playerID, int32_t archetypeID)
{
    auto* card = new VXCard;
    card->addCardToGameForPlayer(&game, playerID);
    card->setArchetypeID(archetypeID);
    card->setInPlay(true);
    return card;
}
