#pragma once

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/mtrandomsource.h"
#include "common/command/commandobject.h"
#include "common/game/attributemodifier.h"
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
#include "rules/game/vxfleet.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxgameturn.h"
#include "rules/game/vxplayer.h"
#include "rules/property/vxarchetype.h"
#include "testsupport/receivedcommand.h"
#include "testsupport/streambytes.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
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
    // The fields compared, by a key that orders them so that the first
    // difference is the one that matters first: the game's own, then the
    // elements' by id. Each field has the name a difference shows.
    using Fields = std::map<std::string, std::pair<std::string, std::string>>;

public:
    static constexpr int32_t kAuthorityGameID = 61;
    static constexpr int32_t kClientGameID = 62;
    static constexpr int32_t kAuthoritySeat = 1;
    static constexpr int32_t kClientSeat = 2;
    // More deliveries than this in one exchange are a message loop. The
    // Done of a late turn of many units is answered with the whole turn up
    // to the next orders, some 1,200 messages.
    static constexpr int kMaxDeliveries = 10000;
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
        mExchangeDeliveries = 0;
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
    // The deliveries since the match began.
    int getDeliveries() const { return mDeliveries; }

    // The first difference between the two games, empty when there is none:
    // the turn, the phase, the state stack, the element counters, the
    // game's options, values and durations, the random source's position,
    // then every registered element (cards, holder cards, fleets,
    // modifiers) with its place, owner, controller, properties, modifiers
    // and, last, its whole archive.
    // The position of the random source is compared where both games draw
    // alike: the authority alone draws what it then tells the client (the
    // edge player, the battles' rolls), and each seat's computer opponent
    // draws from its own game's source.
    std::string firstDifference() const { return firstDifference(*mAuthority, *mClient, mRandomPositionCompared); }
    void setRandomPositionCompared(bool compared) { mRandomPositionCompared = compared; }

    // The same between any two games of one match.
    static std::string firstDifference(const Game& authority, const Game& client, bool randomPosition)
    {
        Fields authorityFields = describe(authority, randomPosition);
        Fields clientFields = describe(client, randomPosition);
        forgetHiddenDefinitions(authorityFields, clientFields);
        return firstDifference(authorityFields, clientFields);
    }

    // Both games draw from a source of the seed from here on.
    void seedRandomSources(int32_t seed)
    {
        for (VXGame* game : {mAuthority.get(), mClient.get()})
            game->seedRandomSource(seed);
    }

    // Saves the authority and goes on with a fresh game restored from the
    // bytes, under the authority's id and in server mode, made ready by the
    // function before it reads them (its computer seat), and shown again.
    // Empty when the restored game stands where the saved one stood, random
    // position too, and saves back the same bytes (firstOtherByte); else
    // what differs.
    std::string restoreAuthority(const std::function<void(VXGame&)>& prepare)
    {
        const std::unique_ptr<BinaryStream> saved = mAuthority->convertComponentToData();
        if (!saved)
            return "the authority could not be saved";
        const std::vector<uint8_t> bytes = bytesOf(*saved);
        const Fields before = describe(*mAuthority, true);
        mAuthority.reset();
        mAuthority = std::make_unique<VXGame>();
        mAuthority->setGameID(kAuthorityGameID);
        mAuthority->setServerMode(true);
        prepare(*mAuthority);
        BinaryStream stream;
        load(stream, bytes);
        const bool restored = mAuthority->reconstructComponentFromData(stream);
        Game::setCurrentGame(mCurrentGame);
        if (!restored)
            return "the saved authority could not be restored";
        const std::string difference = firstDifference(before, describe(*mAuthority, true));
        if (!difference.empty())
            return difference;
        const std::unique_ptr<BinaryStream> again = mAuthority->convertComponentToData();
        if (!again)
            return "the restored authority could not be saved";
        const std::vector<uint8_t> againBytes = bytesOf(*again);
        if (const size_t at = firstOtherByte(bytes, againBytes); at != kSameBytes)
            return "the restored authority saves other bytes, from byte " + std::to_string(at) + " of "
                   + std::to_string(bytes.size()) + " (" + std::to_string(againBytes.size()) + " restored)";
        // As the screen that opens a restored match has it do, the game
        // describes itself again, so that its seat sees the choices that
        // wait for it.
        mAuthority->resetQueueMode();
        return "";
    }

    // Removes from every element of the game what its seats note for
    // themselves (isSeatsOwnKey).
    static void forgetSeatsNotes(Game& game)
    {
        game.forEachPlayElement([](PlayElement* element) {
            std::vector<int32_t> keys;
            element->getPropertyKeys(keys);
            for (const int32_t key : keys) {
                if (isSeatsOwnKey(key))
                    element->HasProperties::removeProperty(key);
            }
        });
    }

    // Asks every card of the game for each attribute its modifiers change,
    // so that every modifier's last calculation is of the game as it stands.
    static void askModifiedAttributes(Game& game)
    {
        game.forEachPlayElement([](PlayElement* element) {
            if (auto* card = dynamic_cast<Card*>(element)) {
                for (const int32_t key : card->getModifiedKeys())
                    card->getAttributeValue(key, nullptr);
            }
        });
    }

    static constexpr size_t kSameBytes = static_cast<size_t>(-1);
    // Where a restored match's bytes first differ from the saved ones,
    // kSameBytes when they do not. A value that shares a rule's tree is
    // saved as not owning it, and a value read back always owns its tree,
    // so that owning word of a tree value may be 0 in the saved bytes and 1
    // in the restored ones; nothing else may differ.
    static size_t firstOtherByte(const std::vector<uint8_t>& saved, const std::vector<uint8_t>& restored)
    {
        // The header and the tag that come before the owning word.
        const std::vector<uint8_t> treeValue =
            joinedBytes(joinedBytes(compactInteger(ValueData::kClassID), compactInteger(ValueData().getVersion())),
                        compactInteger(kExpressionTreeTypeID));
        const auto ownedTree = [&](size_t at) {
            return at >= treeValue.size() && saved[at] == 0 && restored[at] == 1
                   && std::equal(treeValue.begin(), treeValue.end(),
                                 saved.begin() + static_cast<std::ptrdiff_t>(at - treeValue.size()));
        };
        const size_t common = std::min(saved.size(), restored.size());
        for (size_t at = 0; at < common; ++at) {
            if (saved[at] != restored[at] && !ownedTree(at))
                return at;
        }
        return saved.size() == restored.size() ? kSameBytes : common;
    }

private:
    static std::string firstDifference(const Fields& authorityFields, const Fields& clientFields)
    {
        auto first = authorityFields.begin();
        auto second = clientFields.begin();
        while (first != authorityFields.end() || second != clientFields.end()) {
            if (second == clientFields.end() || (first != authorityFields.end() && first->first < second->first))
                return differenceText(first->second.first, first->second.second, "none");
            if (first == authorityFields.end() || second->first < first->first)
                return differenceText(second->second.first, "none", second->second.second);
            if (first->second.second != second->second.second)
                return differenceText(first->second.first, first->second.second, second->second.second);
            ++first;
            ++second;
        }
        return {};
    }

public:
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
        ++mDeliveries;
        if (++mExchangeDeliveries > kMaxDeliveries) {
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

    // A card the client has not been shown stands there without its
    // definition, and what the definition gave the card (its actions) is
    // not there either: of such a card only the place, owner, controller,
    // own properties and modifiers are compared.
    static void forgetHiddenDefinitions(Fields& authority, Fields& client)
    {
        std::vector<std::string> hidden;
        for (const auto& [key, field] : client) {
            const auto known = authority.find(key);
            if (key.ends_with(kDefinitionField) && field.second == "0" && known != authority.end()
                && known->second.second != "0")
                hidden.push_back(key.substr(0, key.size() - kDefinitionField.size()));
        }
        for (const std::string& element : hidden) {
            for (Fields* fields : {&authority, &client}) {
                fields->erase(element + kDefinitionField);
                fields->erase(element + kArchiveField);
            }
        }
    }

    static std::string differenceText(const std::string& what, const std::string& authority,
                                      const std::string& client)
    {
        return what + ": authority " + authority + ", client " + client;
    }

    static int32_t phaseOf(const Game& game)
    {
        return game.getCurrentTurn() ? game.getCurrentTurn()->getCurrentPhase() : 0;
    }

    // The class ids of the stacked states, the top first.
    static std::string stackOf(const Game& game)
    {
        std::string stack = "[";
        StateMachine* machine = game.getCurrentTurn() ? game.getCurrentTurn()->findCurrentStateMachine() : nullptr;
        for (StateMachineState* state = machine ? machine->getCurrentState() : nullptr; state;
             state = state->getPreviousState())
            stack += std::to_string(state->getClassID()) + " ";
        return stack + "]";
    }

    template <typename Map>
    static std::string mapText(const Map& map)
    {
        std::ostringstream text;
        for (const auto& [key, value] : map)
            text << key << ":" << value << " ";
        return text.str();
    }

    // The command durations: by duration code, each command's element id
    // with the id of the card it came from.
    static std::string durationsOf(const Game& game)
    {
        std::string text;
        for (const auto& [duration, commands] : game.getCommandDurations()) {
            text += std::to_string(duration) + "[";
            for (const auto& [card, command] : commands)
                text += std::to_string(command ? command->getElementID() : 0) + "/"
                        + std::to_string(card ? card->getElementID() : 0) + " ";
            text += "] ";
        }
        return text;
    }

    static Fields describe(const Game& game, bool randomPosition)
    {
        auto& mutableGame = const_cast<Game&>(game);
        const std::vector<std::pair<std::string, std::string>> own{
            {"turn", std::to_string(game.getTurnNumber())},
            {"phase", std::to_string(phaseOf(game))},
            {"states", stackOf(game)},
            {"game over", std::to_string(game.isGameOver())},
            {"game options", mapText(game.getGameOptions())},
            {"game values", mapText(mutableGame.getGameValues())},
            {"effect durations", mapText(mutableGame.getEffectDurationMap())},
            {"command durations", durationsOf(game)},
            {"win map", mapText(game.getWinMap())},
            {"random source", std::to_string(game.getRandomSeed())},
        };
        Fields fields;
        for (size_t at = 0; at < own.size(); ++at)
            fields["0 " + std::string(1, static_cast<char>('a' + at))] = own[at];
        if (randomPosition)
            fields["0 z"] = {"random source position",
                             std::to_string(game.getRandomSource() ? game.getRandomSource()->getDrawCount() : 0)};
        game.forEachPlayElement([&fields](PlayElement* element) { describeElement(*element, fields); });
        // After the elements: an element one seat lacks tells more than
        // the count of them.
        fields["2"] = {"element counters", mapText(game.getElementCounters())};
        return fields;
    }

    // What a difference calls the element: a card, a fleet or its class.
    static std::string kindOf(const PlayElement& element)
    {
        if (dynamic_cast<const Card*>(&element))
            return "card";
        if (dynamic_cast<const VXFleet*>(&element))
            return "fleet";
        return element.getClassName();
    }

    static void describeElement(PlayElement& element, Fields& fields)
    {
        // Ids with a sign and ten digits sort by id.
        char order[32];
        std::snprintf(order, sizeof order, "1 %+011d ", element.getElementID());
        const std::string name = kindOf(element) + " " + std::to_string(element.getElementID()) + " ";
        const auto add = [&](const std::string& sortKey, const std::string& what, const std::string& value) {
            fields[order + sortKey] = {name + what, value};
        };
        const PlayElement* container = element.getContainingElement();
        const auto* card = dynamic_cast<const VXCard*>(&element);
        add("a", "class", element.getClassName());
        if (const auto* definition = dynamic_cast<const Card*>(&element))
            add(kDefinitionField, "definition", std::to_string(definition->getArchetypeID()));
        add("b", "place",
            "in " + std::to_string(container ? container->getElementID() : 0) + " as "
                + std::to_string(element.getCurrentContainmentType()));
        add("c", "owner", std::to_string(element.getPlayerID()));
        add("d", "controller", std::to_string(card ? card->getControllerPlayerID() : 0));
        std::vector<int32_t> keys;
        element.getPropertyKeys(keys);
        // The element's own properties: a card of the client may not know
        // its definition, through which a card reads them.
        for (const int32_t key : keys) {
            if (isSeatsOwnKey(key))
                continue;
            ValueData value;
            element.HasProperties::getProperty(key, value);
            add("e" + std::to_string(key), "property " + std::to_string(key), value.toString());
        }
        if (auto* modified = dynamic_cast<Card*>(&element)) {
            for (const int32_t key : modified->getModifiedKeys()) {
                std::vector<AttributeModifier*>* modifiers = nullptr;
                modified->getModifierList(key, modifiers);
                std::string text;
                for (const AttributeModifier* modifier : *modifiers) {
                    ValueData calculator;
                    modifier->getCalculatorValue(calculator);
                    text += std::to_string(modifier->getElementID()) + "=" + calculator.toString()
                            + (modifier->isEnabled() ? "" : " off") + " ";
                }
                add("f" + std::to_string(key), "modifiers " + std::to_string(key), text);
            }
        }
        // A modifier's archive holds the evaluation environment and the
        // value of its last calculation, which each game makes when it
        // needs the attribute, bound to its own game's id; the fields that
        // make its value stand in.
        if (const auto* modifier = dynamic_cast<const AttributeModifier*>(&element)) {
            ValueData calculator;
            modifier->getCalculatorValue(calculator);
            const Card* source = modifier->getSourceCard();
            add("g", "modifier", "key " + std::to_string(modifier->getPropertyKey()) + " of "
                                     + std::to_string(source ? source->getElementID() : 0) + " = "
                                     + calculator.toString() + (modifier->isEnabled() ? "" : " off"));
        } else {
            add(kArchiveField, "archive", archiveOf(element));
        }
    }

    // The element's archive as it would be written in the other game: the
    // game id, which the seats write differently, and what the seat keeps
    // for itself are left out. A card's queued plays are the planning's
    // record of the orders the seat validated: the authority validates every
    // seat's orders, a client only its own, and the record lasts until the
    // turn ends, so of a card only the generic card's part is compared.
    static std::string archiveOf(PlayElement& element)
    {
        std::vector<int32_t> keys;
        element.getPropertyKeys(keys);
        std::vector<std::pair<int32_t, ValueData>> ownValues;
        for (const int32_t key : keys) {
            if (!isSeatsOwnKey(key))
                continue;
            ownValues.emplace_back(key, ValueData());
            element.HasProperties::getProperty(key, ownValues.back().second);
            element.HasProperties::removeProperty(key);
        }
        const int32_t gameID = element.getGameID();
        element.setGameID(0);
        BinaryStream stream;
        if (auto* card = dynamic_cast<VXCard*>(&element))
            card->Card::convertComponentToData(stream);
        else
            element.convertComponentToData(stream);
        element.setGameID(gameID);
        for (const auto& [key, value] : ownValues)
            element.HasProperties::setProperty(key, value);
        const uint8_t* bytes = nullptr;
        int32_t length = 0;
        std::string text;
        if (stream.getData(bytes, length)) {
            char hex[3];
            for (int32_t at = 0; at < length; ++at) {
                std::snprintf(hex, sizeof hex, "%02x", bytes[at]);
                text += hex;
            }
        }
        return text;
    }

    // What a seat keeps on the elements for itself: its planning's values
    // on a planet (the build points left, the units queued) and on its
    // holder card (the tech its planned plays reserve) until its orders
    // run, and its computer opponent's notes (the task properties and the
    // keys of its own range).
    static bool isSeatsOwnKey(int32_t key)
    {
        constexpr int32_t kLastPlanningValueKey = 24034;
        constexpr int32_t kFirstTaskKey = 4121;
        constexpr int32_t kLastTaskKey = 4124;
        constexpr int32_t kFirstComputerKey = 26000;
        constexpr int32_t kLastComputerKey = 26199;
        return (key >= VXCard::kPlanningBuildPointsKey && key <= kLastPlanningValueKey)
               || (key >= VXCard::kReservedOrderKey && key <= VXCard::kReservedEntropyKey)
               || (key >= kFirstTaskKey && key <= kLastTaskKey) || (key >= kFirstComputerKey && key <= kLastComputerKey);
    }
    inline static const std::string kDefinitionField = "a1";
    inline static const std::string kArchiveField = "g";

    Game* mCurrentGame;
    std::unique_ptr<VXGame> mAuthority;
    std::unique_ptr<VXGame> mClient;
    int mDeliveries = 0;
    int mExchangeDeliveries = 0;
    bool mRandomPositionCompared = false;
};
