#pragma once

#include "common/all/binarystream.h"
#include "common/all/componentfactory.h"
#include "common/all/exception.h"
#include "common/game/cardfixture.h"
#include "common/game/game.h"
#include "common/networking/game_command/gamecommand.h"
#include "common/networking/game_command/gamecommand_drawcards.h"
#include "common/networking/game_command/gamecommand_fatalerror.h"
#include "common/networking/game_command/gamecommand_introducecard.h"
#include "common/networking/game_command/gamecommand_outofcards.h"
#include "common/networking/game_command/gamecommand_outofsync.h"
#include "common/networking/game_command/gamecommand_readyforstartofgame.h"
#include "testsupport/streambytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Reads the bytes into a command created by the class id they begin with;
// complete when the read took every byte.
inline std::unique_ptr<GameCommand> readBack(const std::vector<uint8_t>& bytes, bool& complete)
{
    BinaryStream stream;
    load(stream, bytes);
    int32_t classID = 0;
    EXPECT_TRUE(stream.peekInt(classID));
    std::unique_ptr<GameCommand> command(dynamic_cast<GameCommand*>(ComponentFactory::instance().create(classID)));
    EXPECT_NE(command, nullptr);
    complete = command && command->reconstructComponentFromData(stream) && !stream.hasMoreData();
    return command;
}

// Match 9 of local player 1, whose players have used 40 and 12 seconds, with
// a card of a known definition.
class GameCommandTest : public CardTest
{
protected:
    void SetUp() override
    {
        CardTest::SetUp();
        mGame.setGameID(9);
        mGame.setMyPlayerID(1);
        mGame.setElapsedTime(3, 40);
        mGame.setElapsedTime(5, 12);
        mCard = addCard(addDefinition(12, "Scout")->getArchetypeID());
    }

    Card* mCard = nullptr;
};

// A command of every class with its own fields filled, the bytes its headers
// begin with and the description that follows the base lines.
struct GameCommandCase {
    const char* name;
    std::function<GameCommand*(Game*, Card*)> make;
    std::vector<uint8_t> header;
    std::string title;
    std::string ownLines;
};

inline std::vector<GameCommandCase> gameCommandCases()
{
    return {
        {"GameCommand", [](Game* game, Card*) { return new GameCommand(game); }, {0x27, 0x03, 0x02, 0x27, 0x03, 0x02},
         "", ""},
        {"GameCommand_ReadyForStartOfGame", [](Game* game, Card*) { return new GameCommand_ReadyForStartOfGame(game); },
         {0x25, 0x07, 0x02, 0x25, 0x07, 0x02, 0x25, 0x07, 0x02}, "Ready For Start Of Game Game Command\n", ""},
        {"GameCommand_OutOfSync", [](Game* game, Card*) { return new GameCommand_OutOfSync(game); },
         {0x20, 0x04, 0x02, 0x20, 0x04, 0x02, 0x20, 0x04, 0x02}, "Out Of Sync Game Command\n", ""},
        {"GameCommand_OutOfCards", [](Game* game, Card*) { return new GameCommand_OutOfCards(game); },
         {0x25, 0x04, 0x02, 0x25, 0x04, 0x02, 0x25, 0x04, 0x02}, "Out of Cards Game Command\n", ""},
        {"GameCommand_DrawCards",
         [](Game* game, Card*) {
             auto* command = new GameCommand_DrawCards(game);
             command->setCards({100006, 100007});
             command->setSource(100002);
             return command;
         },
         {0x24, 0x04, 0x02, 0x24, 0x04, 0x02, 0x24, 0x04, 0x02}, "Draw Cards Game Command\n",
         "Source: 100002\nCard count: 2\nCards: 100006  100007 \n"},
        {"GameCommand_IntroduceCard",
         [](Game* game, Card* card) {
             auto* command = new GameCommand_IntroduceCard(game);
             command->setIntroducedCard(card);
             return command;
         },
         {0x28, 0x03, 0x02, 0x28, 0x03, 0x02, 0x28, 0x03, 0x02}, "Introduce Card Game Command\n",
         "Introduced Card ID: 100006\nIntroduced Instance ID: 1000012, 0\n"},
        {"GameCommand_FatalError",
         [](Game* game, Card*) {
             auto* command = new GameCommand_FatalError(game);
             Exception exception;
             exception.setErrorMsg("Reached a hv_assert");
             exception.setFileName("card.cpp");
             exception.setLineNumber(120);
             exception.setExpression("player");
             exception.setPlayerID(1);
             exception.setFromServer(true);
             command->setException(exception);
             return command;
         },
         {0x24, 0x08, 0x03, 0x24, 0x08, 0x03, 0x24, 0x08, 0x03}, "Fatal Error Game Command\n",
         "Error Message: Reached a hv_assert\n"},
    };
}
