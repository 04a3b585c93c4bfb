#pragma once

#include "common/kernel/hvcardrep.h"

#include <QPointer>

class Card;
class VXGameDataSource;
class VXPlaymatBase;

// The game's representation of one card that a card data source shows. For
// a collection, deck or trade it stands for an archetype; for the game
// screen it stands for a card of the running match and reads the board's
// live values (the display object's first, then the card's). It also
// remembers the element the card now targets, for the game screen's target
// lines.
class VXCardRep : public HVCardRep
{
public:
    static constexpr int kSetKey = 73;
    static constexpr int kCardNumberKey = 74;
    static constexpr int kRarityKey = 76;
    static constexpr int kPlayerKey = 158;
    static constexpr int kSmallIconKey = 300;
    static constexpr int kDisplayTitleKey = 766;
    static constexpr int kControllerKey = 20620;
    static constexpr int kTargetKey = 24043;

    explicit VXCardRep(int elementID);
    ~VXCardRep() override;

    void setTargetID(int elementID) { mTargetID = elementID; }
    // 0: no target.
    int getTargetID() const { return mTargetID; }
    void setGameDataSource(VXGameDataSource* dataSource);
    VXGameDataSource* getGameDataSource() const;

    bool getProperty(int key, ValueData& value) override;
    // The rarity as its name ("C", "U", ...) rather than its number.
    bool getCollectorInfo(int& set, QString& rarity, int& number) override;

    // The keys whose value on the board is a number, the display object's
    // when there is one, else the card's computed attribute.
    static bool isBoardNumberKey(int key);

private:
    bool getArchetypeProperty(int key, ValueData& value);
    bool getBoardProperty(Card* card, int key, ValueData& value);
    // The name of the player with the id, false for none or the neutral one.
    bool getPlayerName(int playerID, ValueData& value) const;

    int mTargetID = 0;
    QPointer<QObject> mGameDataSource;
};
