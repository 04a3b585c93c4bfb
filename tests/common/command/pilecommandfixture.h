#pragma once

#include "commandfixture.h"

#include "common/game/containmenttype.h"
#include "common/game/gameturn.h"
#include "common/game/pileplayarea.h"
#include "common/game/playerplayarea.h"
#include "common/rules/returnvaluemap.h"

#include <cstdint>
#include <memory>
#include <vector>

// A card that goes where its move hooks send it, as the game layer's cards
// do: position 1 is the top of a pile, any other the bottom.
class PositionedCard : public Card
{
public:
    bool moveHook(PlayElement* element, int32_t mode) override
    {
        moveTo(element, kPlayAreaContainmentType);
        if (mode == 1) {
            element->removeContainedElement(this, kPlayAreaContainmentType);
            element->addContainedElementAtFront(this, kPlayAreaContainmentType);
        }
        return true;
    }
    bool discardMoveHook(PlayElement* element, int32_t mode) override { return moveHook(element, mode); }
};

// A turn that lets nobody draw.
class NoDrawTurn : public GameTurn
{
public:
    int32_t canDrawCards(int32_t count, int32_t playerID) override { return 0; }
};

// The command fixture's player with moving cards in its piles; the
// environment's target is the fixture's card.
class PileCommandTest : public CommandTest
{
public:
    // Public, so that case tables can name the piles.
    PilePlayArea* hand() const { return mPlayer->getPlayArea()->getHand(); }
    PilePlayArea* drawDeck() const { return mPlayer->getPlayArea()->getDrawDeck(); }
    PilePlayArea* discardPile() const { return mPlayer->getPlayArea()->getDiscardPile(); }

protected:

    // A moving card of player 1 with the fixture's definition, at the bottom
    // of the element, held as the containment type says.
    PositionedCard* addPositionedCard(PlayElement* holder, int32_t containmentType = kPlayAreaContainmentType)
    {
        auto* card = new PositionedCard;
        card->addCardToGameForPlayer(&mGame, 1);
        card->setArchetypeID(mOrigin->getArchetypeID());
        if (holder)
            card->moveTo(holder, containmentType);
        return card;
    }

    // The element ids of the cards a pile holds, top first.
    static std::vector<int32_t> idsIn(PlayElement* pile)
    {
        CardList cards;
        pile->collectContainedCards(cards);
        std::vector<int32_t> ids;
        for (const Card* card : cards)
            ids.push_back(card->getElementID());
        return ids;
    }

    static std::vector<int32_t> idsOf(const CardList& cards)
    {
        std::vector<int32_t> ids;
        for (const Card* card : cards)
            ids.push_back(card->getElementID());
        return ids;
    }

    static std::vector<uint8_t> compactBytes(int32_t value)
    {
        BinaryStream stream;
        stream.writeInt(value);
        return bytesOf(stream);
    }

    // A stream of a command whose map is stored as missing, as version 1
    // writes it: every header says 1, the command part has no count of
    // emitted events, and the fields of later versions are cut off.
    static std::vector<uint8_t> asVersionOne(std::vector<uint8_t> bytes, const std::vector<uint8_t>& header,
                                             size_t versionOneFields, size_t laterFields)
    {
        for (size_t level = 0; level < 3; ++level) {
            EXPECT_TRUE(std::equal(header.begin(), header.end(), bytes.begin() + level * header.size()));
            bytes[level * header.size() + header.size() - 1] = 0x01;
        }
        bytes.resize(bytes.size() - laterFields);
        // The count (1), the pushed flag and the missing map (1) precede the
        // fields.
        const auto count = bytes.end() - versionOneFields - 3;
        EXPECT_EQ(*count, 0x01);
        EXPECT_EQ(*(count + 2), 0x01);
        bytes.erase(count);
        return bytes;
    }

    // The follow-up commands of a run, owned by the caller.
    static std::vector<std::unique_ptr<CommandObject>> takeFollowUps(CommandResult& result)
    {
        std::vector<std::unique_ptr<CommandObject>> followUps;
        for (CommandObject* command : result.getFollowUpCommands())
            followUps.emplace_back(command);
        result.clearFollowUpCommands();
        return followUps;
    }

    // Reads the bytes into a fresh object of the class in the game, under
    // the written command's element id.
    template <class Command>
    std::unique_ptr<Command> readBack(const CommandObject& written, const std::vector<uint8_t>& bytes)
    {
        auto read = std::make_unique<Command>();
        read->setGame(&mGame);
        read->setGameID(written.getGameID());
        read->setElementID(written.getElementID());
        BinaryStream stream;
        load(stream, bytes);
        EXPECT_TRUE(read->reconstructComponentFromData(stream));
        EXPECT_EQ(stream.remaining(), 0);
        return read;
    }
};
