#pragma once

#include "common/all/valuedata.h"
#include "common/client/displayaction.h"
#include "common/game/containmenttype.h"
#include "common/game/playarea.h"
#include "common/networking/game_command/gamecommand.h"
#include "common/property/actiondb.h"
#include "common/property/archetypedb.h"
#include "common/property/formatspecificdata.h"
#include "common/rules/evaluationenvironment.h"
#include "rules/game/vxattributemodifier.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxfleet.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxgameturn.h"
#include "rules/game/vxplayer.h"
#include "rules/property/propertyfactories.h"
#include "rules/property/vxaction.h"
#include "rules/property/vxarchetype.h"
#include "testsupport/logdirectory.h"
#include "testsupport/matchrecords.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/temporarydatadirectory.h"
#include "testsupport/values.h"
#include "vxgamefixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A display action as its type and arguments joined by "|": all arguments,
// or those from the first index given up to the end index given.
inline std::string describeDisplayAction(const DisplayAction& action, size_t firstArg = 0,
                                         size_t endArg = std::numeric_limits<size_t>::max())
{
    std::string text = std::to_string(action.getType());
    for (size_t index = firstArg; index < std::min(endArg, action.getNumArgs()); ++index) {
        const ValueData& arg = action.getArg(index);
        text += "|";
        if (arg.isStringValue())
            text += arg.getValueAsString();
        else if (arg.isBooleanValue())
            text += arg.getValueAsBoolean() ? "true" : "false";
        else
            text += std::to_string(arg.getValueAsInteger());
    }
    return text;
}

// The display actions the game queued, as their types and integer and
// boolean (0 or 1) arguments after the game id (-1 for any other argument);
// forgotten by the game.
inline std::vector<std::vector<int32_t>> takeShown(Game& game)
{
    std::vector<std::vector<int32_t>> shown;
    for (const DisplayAction* action : game.getDisplayActions()) {
        std::vector<int32_t> entry{action->getType()};
        for (size_t index = 1; index < action->getNumArgs(); ++index) {
            const ValueData& argument = action->getArg(index);
            entry.push_back(argument.isIntegerValue()   ? argument.getValueAsInteger()
                            : argument.isBooleanValue() ? (argument.getValueAsBoolean() ? 1 : 0)
                                                        : -1);
        }
        shown.push_back(entry);
    }
    game.deleteDisplayActions();
    return shown;
}

// The game's display actions of the types, in order, as takeShown gives them;
// all are taken.
inline std::vector<std::vector<int32_t>> takeShownOf(Game& game, std::initializer_list<int32_t> types)
{
    std::vector<std::vector<int32_t>> shown;
    for (auto& entry : takeShown(game)) {
        if (std::find(types.begin(), types.end(), entry.front()) != types.end())
            shown.push_back(entry);
    }
    return shown;
}

// The commands the game queued for the player, taken from the queue: those of
// the command class, handed to the caller; the others are deleted.
template <class Command = GameCommand>
std::vector<std::unique_ptr<Command>> takeCommandsSent(Game& game, int32_t playerID)
{
    std::vector<std::unique_ptr<Command>> taken;
    while (GameCommand* command = game.popOutgoingCommand(playerID)) {
        std::unique_ptr<GameCommand> owned(command);
        if (auto* kept = dynamic_cast<Command*>(command)) {
            owned.release();
            taken.emplace_back(kept);
        }
    }
    return taken;
}

// How many commands of the command class the game queued for the seats; all
// the commands queued for them are taken.
template <class Command>
size_t countCommandsSent(Game& game, std::initializer_list<int32_t> seats)
{
    size_t count = 0;
    for (const int32_t seat : seats)
        count += takeCommandsSent<Command>(game, seat).size();
    return count;
}

// A turn whose cards are those of the players' areas and of the board, the
// area that holds the map's nodes.
class BoardTurn : public VXGameTurn
{
public:
    explicit BoardTurn(PlayArea* board) : mBoard(board) {}

    bool getPlayAreas(PlayAreaList& playAreas) override
    {
        for (const Player* player : getGame()->getPlayers()) {
            if (player->getPlayArea())
                playAreas.push_back(player->getPlayArea());
        }
        playAreas.push_back(mBoard);
        return true;
    }

private:
    PlayArea* mBoard;
};

// A match of the game with a board and card definitions of set 1 kept by the
// archetype store; the seats are added by the test. The default play action
// 10001 is a play action of the game, so that a card's main play action
// costs the card's own tech attributes.
class VXCardTest : public ::testing::Test
{
protected:
    static constexpr int32_t kMatchID = 7;
    using Properties = std::initializer_list<std::pair<int32_t, ValueData>>;

    void SetUp() override
    {
        registerGameTestFactories();
        registerPropertyFactories();
        setTestNetworkDefaults();
        define(100, 16, {});
        define(100, 542, {});
        mPlayAction = addAction(Card::kDefaultPlayActionID);
        mPlayAction->setActionType(1);
        mBoard = new PlayArea;
        mBoard->addToGame(&mGame);
        auto* turn = new BoardTurn(mBoard);
        turn->setGame(&mGame);
        mGame.setCurrentTurn(turn);
        mEnvironment.setGame(&mGame);
    }

    // The definition of card set × 1000000 + number with the properties.
    static int32_t define(int32_t set, int32_t cardNumber, Properties properties)
    {
        std::unique_ptr<VXArchetype> archetype = makeGameArchetype(set, cardNumber, properties);
        EXPECT_TRUE(ArchetypeDB::instance().addToCache(archetype.get()));
        return archetype.release()->getArchetypeID();
    }
    static int32_t define(int32_t cardNumber, Properties properties) { return define(1, cardNumber, properties); }

    static VXAction* addAction(int32_t actionID)
    {
        auto* action = new VXAction;
        action->setActionID(actionID);
        ActionDB::instance().addToCache(action);
        return action;
    }

    VXPlayer* addPlayer(bool neutral = false)
    {
        auto* player = new VXPlayer;
        player->setNeutralPlayer(neutral);
        mGame.addPlayer(player);
        return player;
    }

    // A card of the class, of the player, bound to the definition (0: none).
    template <class CardClass = VXCard>
    CardClass* addCard(int32_t playerID, int32_t archetypeID)
    {
        auto* card = new CardClass;
        card->addCardToGameForPlayer(&mGame, playerID);
        if (archetypeID != 0)
            card->setArchetypeID(archetypeID);
        return card;
    }
    // A card of the definition in play on the board.
    VXCard* addNode(int32_t playerID, int32_t archetypeID)
    {
        VXCard* node = addCard(playerID, archetypeID);
        node->moveTo(mBoard, kPlayAreaContainmentType);
        node->setInPlay(true);
        return node;
    }
    // A card of the class and the definition in play, held by the other card.
    template <class CardClass = VXCard>
    CardClass* addOn(VXCard* holder, int32_t playerID, int32_t archetypeID)
    {
        CardClass* card = addCard<CardClass>(playerID, archetypeID);
        card->moveTo(holder, kBorneContainmentType);
        card->setInPlay(true);
        return card;
    }

    // A static modifier of the card's key by the amount, from the source card
    // or else the card itself.
    void modify(VXCard* card, int32_t key, int32_t amount, VXCard* source = nullptr)
    {
        ASSERT_TRUE(addStaticModifier(mGame, card, source ? source : card, key, amount));
    }

    // Switches the general log on; the rule traces go there.
    void startGeneralLog()
    {
        mGame.setMatchID(kMatchID);
        mGame.setLoggingEnabled(true);
        mGame.setGeneralLogEnabled(true);
    }
    // The general log written so far, forgotten afterwards.
    std::string takeGeneralLog()
    {
        QFile file(QString::fromStdString(mData.path()) + QString("/hv_general_%1.log").arg(kMatchID));
        std::string text;
        if (file.open(QIODevice::ReadOnly))
            text = file.readAll().toStdString();
        file.remove();
        return text;
    }

    int32_t holderID(int32_t playerID) const { return mGame.getPlayer(playerID)->getHolderCard()->getElementID(); }

    // The record stores keep their files here.
    TemporaryDataDirectory mData;
    TemporaryLogDirectory mLogs;
    VXGame mGame;
    PlayArea* mBoard = nullptr;
    VXAction* mPlayAction = nullptr;
    EvaluationEnvironment mEnvironment;
};
