#pragma once

#include "common/ui/hvgenericdialog.h"

#include <cstdint>
#include <vector>

class HVCanvasContainer;
class HVDBCardDataSource;
class HVPushButton;

// The deck builder's test draw: it shuffles a copy of the deck being built
// and deals cards from it into a hand of card sprites, so that the player
// can try opening hands. A card clicked leaves the hand (not back into the
// pile). The game's dialog chooses the sizes and the buttons and deals its
// opening hand in doShuffleInitialDraw.
class HVTestDraw : public HVGenericDialog
{
    Q_OBJECT

public:
    // The setting that picks the card size, and its default.
    static constexpr const char* kCardSizeKey = "/prefs/deckCardSize";
    static constexpr int kDefaultCardSize = 3;

    HVTestDraw(QWidget* parent, const char* name);

    // One archetype id per copy; then the opening deal.
    void setDeckCards(const std::vector<int>& cards);
    // Empties the hand and shuffles a new pile from the deck, seeded by the
    // clock's whole seconds.
    void shuffleDeck();
    // Up to the count from the top of the pile into the hand; when the pile
    // runs out first, the player is told.
    void drawCards(int count);

    // The frame at the chosen card size, the hand and the button bar.
    void buildFrame() override;

    const std::vector<int>& deckCards() const { return mDeckCards; }
    // The top is the last element.
    const std::vector<int>& drawPile() const { return mDrawPile; }
    HVCanvasContainer* handView() const { return mHandView; }
    HVDBCardDataSource* handDataSource() const { return mHandDataSource; }

public slots:
    virtual void doShuffleInitialDraw() {}
    virtual void doCardClicked(int elementId);
    // The card of the hand's element, -1 for none.
    void updateMOZFromTestDraw(int elementId);

signals:
    void updateMOZ(int archetypeId);

protected:
    // The card scale and dialog size of a card-size setting; a setting
    // without a size of its own leaves the values given.
    virtual void cardSizeParameters(int setting, float& scale, int& width, int& height);
    virtual void createHandView(float scale);
    virtual QWidget* createButtonBar();
    // The style's empty button bar of the frame panel.
    QWidget* emptyButtonBar();
    // A button of the picture and text at the bar's right.
    HVPushButton* addBarButton(QWidget* bar, const char* name, const char* pixmap, const QString& label);

private:
    // Shuffles the pile anew and deals the count.
    void shuffleAndDraw(int count);

    std::vector<int> mDeckCards;
    std::vector<int> mDrawPile;
    HVCanvasContainer* mHandView = nullptr;
    HVDBCardDataSource* mHandDataSource = nullptr;
};
