#pragma once

#include "common/widgets/hvdeckstatistics.h"

#include <array>
#include <map>
#include <utility>

class HVCheckBox;

// The game's deck statistics: pies by rarity, card type and race, a bar
// chart of the tech costs over the techs the player checks, and a chance to
// draw over twelve turns with a hand limit, draws and plays per turn.
class VXDeckStatistics : public HVDeckStatistics
{
    Q_OBJECT

public:
    static constexpr int kTechCount = 5;
    // Costs from this one up share the last bar.
    static constexpr int kCostCap = 12;
    static constexpr int kTurns = 12;
    static constexpr int kInitialDraw = 6;

    VXDeckStatistics(QWidget* parent, const char* name);

    // The platform's page, then the four distribution tabs; "By Race" shows.
    void build(Deck* deck) override;
    void setDeck(Deck* deck) override;
    void buildChartArea(QHBoxLayout* row) override;
    void populateCardTypes(HVDropDownButton* dropDown) override;
    void buildCycleControl() override;
    void tabChanged() override;
    void updateChanceChart() override;

    // The chance of the wanted cards in each of the twelve turns.
    void buildTurnEntries(HVStatisticsEntryList& entries) const;
    // The colour of the game's charts at the index (16 for any beyond).
    static QColor gameColour(int index);

    int rarityTab() const { return mRarityTab; }
    int techCostTab() const { return mTechCostTab; }
    int cardTypeTab() const { return mCardTypeTab; }
    int raceTab() const { return mRaceTab; }
    const HVStatisticsEntryList& raceEntries() const { return mRaceEntries; }
    const HVStatisticsEntryList& cardTypeEntries() const { return mCardTypeEntries; }
    const HVStatisticsEntryList& techCostEntries() const { return mTechCostEntries; }
    const HVStatisticsEntryList& rarityEntries() const { return mRarityEntries; }
    HVCheckBox* techBox(int tech) const { return mTechBoxes[tech]; }

public slots:
    void handleTechToggled(bool on);
    void handleDrawnPerTurnChanged(int cards);
    void handleUsedPerTurnChanged(int cards);
    void handleMaxHandSizeChanged(int cards);

private:
    // Archetype id to (copies in the deck, the tech's value).
    using TechCosts = std::map<int, std::pair<int, int>>;

    void buildTechCostEntries();
    void showTechBoxes(bool shown);
    void drawPie(const HVStatisticsEntryList& entries);

    int mRarityTab = 0;
    int mTechCostTab = 0;
    int mCardTypeTab = 0;
    int mRaceTab = 0;
    int mDrawnPerTurn = 1;
    int mUsedPerTurn = 1;
    int mMaxHandSize = 6;
    HVStatisticsEntryList mRaceEntries;
    HVStatisticsEntryList mCardTypeEntries;
    HVStatisticsEntryList mTechCostEntries;
    HVStatisticsEntryList mRarityEntries;
    std::array<HVCheckBox*, kTechCount> mTechBoxes{};
    std::array<TechCosts, kTechCount> mTechCosts;
};
