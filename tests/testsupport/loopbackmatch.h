#pragma once

#include "common/all/hverror.h"
#include "common/game/containmenttype.h"
#include "common/game/pileplayarea.h"
#include "common/game/playerplayarea.h"
#include "common/networking/game_command/gamecommand.h"
#include "common/property/deck.h"
#include "common/property/deckdb.h"
#include "common/state/statemachine.h"
#include "common/state/statemachinestate.h"
#include "common/property/archetypedb.h"
#include "common/property/formatspecificdata.h"
#include "rules/game/gamevalues.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxgameturn.h"
#include "rules/game/vxplayer.h"
#include "rules/property/vxarchetype.h"
#include "testsupport/receivedcommand.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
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
    // Both games draw from a source of this seed, as the match's set-up
    // seeds every seat alike.
    static constexpr int32_t kRandomSeed = 1700000000;

    // The homeworlds' definition, of card set 1.
    static constexpr int32_t kHomeworldCardNumber = 990;
    static constexpr int32_t kPowerGoalKey = 20764;
    static constexpr int32_t kGalaxyArchetypeID = 100000018;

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

    // Gives each seat, on both games, a copy of its deck from the deck store,
    // seat 1's deck first. False when the store holds no such deck or a seat
    // has a deck already.
    bool dealDecks(const std::string& firstSeatDeckID, const std::string& secondSeatDeckID)
    {
        for (VXGame* game : {mAuthority.get(), mClient.get()}) {
            int32_t seat = 0;
            for (const std::string& deckID : {firstSeatDeckID, secondSeatDeckID}) {
                const Deck* stored = DeckDB::instance()->getCachedDeck(deckID);
                if (!stored)
                    return false;
                std::unique_ptr<Deck> copy(stored->clone());
                if (!game->getPlayer(++seat)->setDeck(copy.get()))
                    return false;
                copy.release();
            }
        }
        return true;
    }

    // Each seat of both games gets what the victory check looks at: a
    // homeworld of its own, a planet node it owns, made in the same order on
    // both sides, and a power goal of three votes.
    void giveStandings()
    {
        // The holder cards read their properties through their definition.
        defineCard(VXPlayer::kHolderArchetypeID / 1000000, VXPlayer::kHolderArchetypeID % 1000000, {});
        ValueData keywords;
        keywords.ensureIntegerList();
        keywords.getValueAsIntegerList().push_back(VXCard::kPlanetKeyword);
        const int32_t homeworldID = defineCard(
            1, kHomeworldCardNumber, {{Card::kCardTypeKey, integerValueOf(VXCard::kNodeType)}, {Card::kKeywordsKey, keywords}});
        for (VXGame* game : {mAuthority.get(), mClient.get()}) {
            for (int32_t seat = 1; seat <= 2; ++seat) {
                Card* holder = game->getPlayer(seat)->getHolderCard();
                hv_assert(holder);
                holder->setArchetypeID(VXPlayer::kHolderArchetypeID);
                auto* homeworld = new VXCard;
                homeworld->addCardToGameForPlayer(game, seat);
                homeworld->setArchetypeID(homeworldID);
                holder->setProperty(VXCard::kHomePlanetKey, integerValueOf(homeworld->getElementID()));
                holder->setProperty(kPowerGoalKey, integerValueOf(3));
            }
        }
    }

    // Hands on what both games queue until both are quiet; false, dropping
    // the rest, once the bound is reached.
    bool deliverAll()
    {
        return deliverUntil([] { return false; });
    }
    // Hands on what both games queue, as deliverAll does, until the
    // condition holds after a delivery; what was taken from the queues and
    // not yet handed on is then dropped.
    bool deliverUntil(const std::function<bool()>& reached)
    {
        for (;;) {
            std::vector<std::unique_ptr<GameCommand>> toClient = takeSent(*mAuthority, kClientSeat);
            std::vector<std::unique_ptr<GameCommand>> toAuthority = takeSent(*mClient, kClientSeat);
            if (toClient.empty() && toAuthority.empty())
                return true;
            for (const auto& command : toClient) {
                if (!deliver(*command, *mClient))
                    return false;
                if (reached())
                    return true;
            }
            for (const auto& command : toAuthority) {
                if (!deliver(*command, *mAuthority))
                    return false;
                if (reached())
                    return true;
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

    // A card of the definition for the seat on both games, made in the same
    // order so that it has the same id on both: in the seat's hand, or in
    // play on its own. Answers its id.
    int32_t addCard(int32_t seat, int32_t archetypeID, bool inHand)
    {
        int32_t elementID = 0;
        for (VXGame* game : {mAuthority.get(), mClient.get()}) {
            auto* card = new VXCard;
            card->addCardToGameForPlayer(game, seat);
            card->setArchetypeID(archetypeID);
            if (inHand)
                card->moveTo(game->getPlayer(seat)->getPlayArea()->getHand(), kPlayAreaContainmentType);
            else
                card->setInPlay(true);
            hv_assert(elementID == 0 || elementID == card->getElementID());
            elementID = card->getElementID();
        }
        return elementID;
    }

    // What a start needs beside the decks, on both games alike: the galaxy,
    // the neutral seat after the two, each seat's race on its holder card
    // (the holders' definitions the test stores) and the map the authority
    // loads.
    void prepareStart(int32_t mapID, int32_t race)
    {
        for (VXGame* game : {mAuthority.get(), mClient.get()}) {
            auto* galaxy = new VXCard;
            galaxy->addCardToGameForPlayer(game, 0);
            galaxy->setArchetypeID(kGalaxyArchetypeID);
            galaxy->setInPlay(true);
            game->setGalaxyID(galaxy->getElementID());
            auto* neutral = new VXPlayer;
            neutral->setNeutralPlayer(true);
            game->addPlayer(neutral);
            neutral->getHolderCard()->setArchetypeID(VXPlayer::kNeutralHolderArchetypeID);
            for (int32_t seat = 1; seat <= 2; ++seat) {
                Card* holder = game->getPlayer(seat)->getHolderCard();
                holder->setArchetypeID(VXPlayer::kHolderArchetypeID);
                holder->setProperty(VXPlayer::kRaceKey, integerValueOf(race));
            }
            game->setMapID(mapID);
        }
    }

private:
    // Adds the definition of card set × 1000000 + number, with the
    // properties, to the archetype store; answers its id.
    static int32_t defineCard(int32_t set, int32_t cardNumber,
                              std::initializer_list<std::pair<int32_t, ValueData>> properties)
    {
        auto archetype = std::make_unique<VXArchetype>();
        auto data = std::make_unique<FormatSpecificData>();
        data->setProperty(Archetype::kSetKey, integerValueOf(set));
        data->setProperty(Archetype::kCardNumberKey, integerValueOf(cardNumber));
        for (const auto& [key, value] : properties)
            data->setProperty(key, value);
        archetype->setFormatSpecificData(std::move(data));
        archetype->computeArchetypeID();
        hv_assert(ArchetypeDB::instance().addToCache(archetype.get()));
        return archetype.release()->getArchetypeID();
    }

    static void seat(VXGame& game, int32_t gameID, int32_t localSeat)
    {
        game.setGameID(gameID);
        for (int32_t seat = 0; seat < 2; ++seat)
            game.addPlayer(new VXPlayer);
        game.setMyPlayerID(localSeat);
        game.seedRandomSource(kRandomSeed);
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
        const std::unique_ptr<NetworkCommand> copy = receivedCopy(command);
        auto* received = dynamic_cast<GameCommand*>(copy.get());
        hv_assert(received);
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

    // Each card the game registered, also those in piles: where it is, who
    // owns and who controls it.
    static std::map<int32_t, std::string> cardsOf(const VXGame& game)
    {
        std::map<int32_t, std::string> described;
        game.forEachPlayElement([&described](PlayElement* element) {
            const auto* card = dynamic_cast<const Card*>(element);
            if (!card)
                return;
            const PlayElement* container = card->getContainingElement();
            const auto* gameCard = dynamic_cast<const VXCard*>(card);
            described[card->getElementID()] = "in " + std::to_string(container ? container->getElementID() : 0)
                                              + " owner " + std::to_string(card->getPlayerID()) + " controller "
                                              + std::to_string(gameCard ? gameCard->getControllerPlayerID() : 0);
        });
        return described;
    }

    Game* mCurrentGame;
    std::unique_ptr<VXGame> mAuthority;
    std::unique_ptr<VXGame> mClient;
    int mDeliveries = 0;
};
