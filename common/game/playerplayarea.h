#pragma once

#include "common/game/playarea.h"

#include <array>
#include <cstdint>
#include <memory>

class EvaluationEnvironment;
class PilePlayArea;

// The area every player owns, with the player's draw deck, discard pile and
// hand. The piles are elements of the game in their own right, not held in
// the area's lists; the area owns them. Setters of the three piles and a
// count of cards by play-area code are left out: nothing would call them.
class PlayerPlayArea : public PlayArea
{
public:
    static constexpr int32_t kClassID = 174;

    PlayerPlayArea();
    // Deletes the draw deck, the discard pile and the hand, in that order.
    ~PlayerPlayArea() override;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    // The piles are resolved by their stored ids; each must be a pile of the
    // game.
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "PlayerPlayArea"; }

    // The cards of the draw deck, then of the discard pile, then of the hand.
    void collectAllCards(CardList& cards) override;
    // Enters the area, then creates the draw deck, the discard pile and the
    // hand, each taking the owner's next element number.
    bool addToGame(Game* game) override;

    // The pile a play-area code names: 6, 7 and 11 the own draw deck, discard
    // pile and hand; 30 and 35 the hand and draw deck of the environment's
    // selected player. Null, logged, for other codes.
    virtual PilePlayArea* getPlayAreaByEnum(int32_t code, EvaluationEnvironment* environment);
    // The pile a node target names: 7, 11 and 12 the own draw deck, discard
    // pile and hand; 16 and 26 the draw deck and hand of the environment's
    // selected player. Null, logged, for other targets.
    virtual PilePlayArea* getNodeTargetPlayArea(int32_t nodeTarget, EvaluationEnvironment* environment);

    PilePlayArea* getDrawDeck() const { return mDrawDeck.get(); }
    PilePlayArea* getDiscardPile() const { return mDiscardPile.get(); }
    PilePlayArea* getHand() const { return mHand.get(); }
    // Whether the pile is one of this area's three.
    bool holdsPile(const PilePlayArea* pile) const override;

private:
    // The area of the environment's selected player, which must exist.
    static PlayerPlayArea* getSelectedPlayerArea(EvaluationEnvironment* environment);
    PilePlayArea* createPile(Game* game);
    // The registered pile of a stored id, if any, and whether an element
    // other than this area holds it.
    struct StoredPile
    {
        PilePlayArea* pile = nullptr;
        bool heldElsewhere = false;
    };
    std::array<StoredPile, 3> findStoredPiles(const std::array<int32_t, 3>& elementIDs) const;
    // Takes the registered pile of a stored id, 0 for none.
    void restorePile(std::unique_ptr<PilePlayArea>& pile, int32_t elementID, const StoredPile& stored);

    std::unique_ptr<PilePlayArea> mDrawDeck;
    std::unique_ptr<PilePlayArea> mDiscardPile;
    std::unique_ptr<PilePlayArea> mHand;
};
