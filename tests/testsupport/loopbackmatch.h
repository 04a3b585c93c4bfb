#pragma once

#include "common/all/binarystream.h"
#include "common/all/componentfactory.h"
#include "common/all/hverror.h"
#include "common/game/containmenttype.h"
#include "common/networking/game_command/gamecommand.h"
#include "common/state/statemachine.h"
#include "common/state/statemachinestate.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxgameturn.h"
#include "rules/game/vxplayer.h"
#include "testsupport/streambytes.h"

#include <cstdint>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

// Two seats of an online match in one process: the authority, a game in
// server mode whose local player is seat 1, and the client of seat 2, each
// under a game id of its own. What one game queues for the other is written
// to bytes, made again from its class id, bound to the receiving game and
// executed there, in order, until neither game queues more; what the
// authority queues for its own seat is dropped, as the relay would. Seat 1
// plays through the authority's entry points. The games' registration and the
// process's current game are left as they were found.
class LoopbackMatch
{
public:
    static constexpr int32_t kAuthorityGameID = 61;
    static constexpr int32_t kClientGameID = 62;
    static constexpr int32_t kAuthoritySeat = 1;
    static constexpr int32_t kClientSeat = 2;
    // More deliveries than this are a message loop.
    static constexpr int kMaxDeliveries = 1000;

    LoopbackMatch() : mCurrentGame(Game::getCurrentGame())
    {
        mAuthority = std::make_unique<VXGame>();
        mClient = std::make_unique<VXGame>();
        seat(*mAuthority, kAuthorityGameID, kAuthoritySeat);
        seat(*mClient, kClientGameID, kClientSeat);
        mAuthority->setServerMode(true);
        Game::setCurrentGame(mCurrentGame);
    }
    ~LoopbackMatch()
    {
        mClient.reset();
        mAuthority.reset();
        Game::setCurrentGame(mCurrentGame);
    }
    LoopbackMatch(const LoopbackMatch&) = delete;
    LoopbackMatch& operator=(const LoopbackMatch&) = delete;

    VXGame& authority() { return *mAuthority; }
    VXGame& client() { return *mClient; }

    // Both games in a turn of the number, each on a fresh machine, the game
    // started.
    void startTurn(int32_t turnNumber)
    {
        for (VXGame* game : {mAuthority.get(), mClient.get()}) {
            game->setGameStarted();
            auto* turn = static_cast<VXGameTurn*>(game->createGameTurn());
            turn->setGame(game);
            turn->setTurnNumber(turnNumber);
            game->setTurnNumber(turnNumber);
            game->setCurrentTurn(turn);
            turn->createStateMachine();
        }
    }

    // The same card of the player, bound to the definition, in play on both
    // seats under one element id; borne by the card of the holder id unless
    // that is 0. The authority's copy.
    VXCard* addCard(int32_t playerID, int32_t archetypeID, int32_t holderID)
    {
        VXCard* copies[2] = {};
        int32_t index = 0;
        for (VXGame* game : {mAuthority.get(), mClient.get()}) {
            auto* card = new VXCard;
            card->addCardToGameForPlayer(game, playerID);
            card->setArchetypeID(archetypeID);
            card->setInPlay(true);
            if (holderID != 0)
                card->moveTo(game->getPlayElement(holderID), kBorneContainmentType);
            copies[index++] = card;
        }
        hv_assert(copies[0]->getElementID() == copies[1]->getElementID());
        return copies[0];
    }

    // A property set on the card of the element id on both seats.
    void setProperty(int32_t elementID, int32_t key, const ValueData& value)
    {
        for (VXGame* game : {mAuthority.get(), mClient.get()})
            game->getPlayElement(elementID)->setProperty(key, value);
    }

    // Hands on what both games queue until both are quiet; false, dropping
    // the rest, once the bound is reached.
    bool deliverAll()
    {
        for (;;) {
            std::vector<std::unique_ptr<GameCommand>> toClient = takeSent(*mAuthority, kClientSeat);
            std::vector<std::unique_ptr<GameCommand>> toAuthority = takeSent(*mClient, kClientSeat);
            if (toClient.empty() && toAuthority.empty())
                return true;
            for (const auto& command : toClient) {
                if (!deliver(*command, *mClient))
                    return false;
            }
            for (const auto& command : toAuthority) {
                if (!deliver(*command, *mAuthority))
                    return false;
            }
        }
    }
    int getDeliveries() const { return mDeliveries; }

    // The first difference between the two games, empty when there is none.
    std::string firstDifference() const
    {
        std::ostringstream difference;
        const auto differs = [&](const char* what, const auto& authority, const auto& client) {
            if (authority == client)
                return false;
            difference << what << ": authority " << authority << ", client " << client;
            return true;
        };
        if (differs("turn", mAuthority->getTurnNumber(), mClient->getTurnNumber())
            || differs("phase", phaseOf(*mAuthority), phaseOf(*mClient))
            || differs("states", stackOf(*mAuthority), stackOf(*mClient))
            || differs("element counters", countersOf(*mAuthority), countersOf(*mClient)))
            return difference.str();
        const std::map<int32_t, std::string> authorityCards = cardsOf(*mAuthority);
        const std::map<int32_t, std::string> clientCards = cardsOf(*mClient);
        for (const auto& [elementID, card] : authorityCards) {
            const auto found = clientCards.find(elementID);
            const std::string clientCard = found == clientCards.end() ? "none" : found->second;
            if (differs(("card " + std::to_string(elementID)).c_str(), card, clientCard))
                return difference.str();
        }
        for (const auto& [elementID, card] : clientCards) {
            if (!authorityCards.contains(elementID)
                && differs(("card " + std::to_string(elementID)).c_str(), std::string("none"), card))
                return difference.str();
        }
        return {};
    }

private:
    static void seat(VXGame& game, int32_t gameID, int32_t localSeat)
    {
        game.setGameID(gameID);
        for (int32_t seat = 0; seat < 2; ++seat)
            game.addPlayer(new VXPlayer);
        game.setMyPlayerID(localSeat);
        game.setGameIsSetup(true);
    }

    // What the game sends through the network to the other seat; everything
    // else it queued is dropped.
    static std::vector<std::unique_ptr<GameCommand>> takeSent(VXGame& game, int32_t seat)
    {
        std::vector<std::unique_ptr<GameCommand>> sent;
        while (GameCommand* command = game.popOutgoingCommand(seat))
            sent.emplace_back(command);
        game.discardOutgoingCommands(seat);
        return sent;
    }

    bool deliver(const GameCommand& command, VXGame& receiver)
    {
        if (++mDeliveries > kMaxDeliveries) {
            takeSent(*mAuthority, kClientSeat);
            takeSent(*mClient, kClientSeat);
            return false;
        }
        BinaryStream stream;
        load(stream, archiveBytes(command));
        int32_t classID = 0;
        hv_assert(stream.peekInt(classID));
        std::unique_ptr<PersistentComponent> created(ComponentFactory::instance().create(classID));
        auto* received = dynamic_cast<GameCommand*>(created.get());
        hv_assert(received);
        hv_assert(received->reconstructComponentFromData(stream));
        received->attachToGame(&receiver);
        received->execute();
        return true;
    }

    static int32_t phaseOf(VXGame& game)
    {
        return game.getCurrentTurn() ? game.getCurrentTurn()->getCurrentPhase() : 0;
    }

    // The class ids of the stacked states, the top first.
    static std::string stackOf(VXGame& game)
    {
        std::string stack = "[";
        StateMachine* machine = game.getCurrentTurn() ? game.getCurrentTurn()->findCurrentStateMachine() : nullptr;
        for (StateMachineState* state = machine ? machine->getCurrentState() : nullptr; state;
             state = state->getPreviousState())
            stack += std::to_string(state->getClassID()) + " ";
        return stack + "]";
    }

    static std::string countersOf(const VXGame& game)
    {
        std::string counters;
        for (const auto& [playerID, counter] : game.getElementCounters())
            counters += std::to_string(playerID) + ":" + std::to_string(counter) + " ";
        return counters;
    }

    // Each card of the game: where it is, who owns and who controls it.
    static std::map<int32_t, std::string> cardsOf(VXGame& game)
    {
        CardList cards;
        if (game.getCurrentTurn())
            game.collectAllCards(cards);
        std::map<int32_t, std::string> described;
        for (Card* card : cards) {
            const PlayElement* container = card->getContainingElement();
            const auto* gameCard = dynamic_cast<VXCard*>(card);
            described[card->getElementID()] = "in " + std::to_string(container ? container->getElementID() : 0)
                                              + " owner " + std::to_string(card->getPlayerID()) + " controller "
                                              + std::to_string(gameCard ? gameCard->getControllerPlayerID() : 0);
        }
        return described;
    }

    Game* mCurrentGame;
    std::unique_ptr<VXGame> mAuthority;
    std::unique_ptr<VXGame> mClient;
    int mDeliveries = 0;
};
