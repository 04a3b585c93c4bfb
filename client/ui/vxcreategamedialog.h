#pragma once

#include "common/widgets/hvcreategamedialog.h"

class HVLabel;

// The game's form for a new online game of a lobby: the platform's form
// with the game's types, player counts, formats, clocks and a map; the deck
// must be one of the game's decks with a race.
class VXCreateGameDialog : public HVCreateGameDialog
{
    Q_OBJECT

public:
    static constexpr int32_t kMapIDKey = 24053;

    VXCreateGameDialog(QWidget* parent, const char* name) : HVCreateGameDialog(parent, name) {}

    // The player's name made into a game title: "%1' Game" after a final
    // "s", else "%1's Game".
    static QString gameTitle(const QString& playerName);
    int getMapID() const { return mMapID; }

    void addExtraProperties(PropertySet* properties) override;
    bool validateDeck(Deck* deck) override;

public slots:
    void handleMapSelected(int mapID, const QString& title);

protected:
    void buildGameGrid(QWidget* page, QGridLayout* grid) override;
    HVDropDownButton* addTimeLimitDrop(QWidget* page) override;

private:
    HVLabel* mMapLabel = nullptr;
    int mMapID = 0;
};
