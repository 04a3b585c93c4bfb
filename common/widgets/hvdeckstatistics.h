#pragma once

#include "common/widgets/hvstatisticsentry.h"

#include <QColor>
#include <QPixmap>
#include <QWidget>

#include <map>
#include <vector>

class Deck;
class HVContainerBG;
class HVDropDownButton;
class HVLabel;
class QHBoxLayout;
class QVBoxLayout;

// The statistics page of the deck being built, in a tabbed panel the deck
// builder owns: the "Chance to Draw" tab with its controls and OK button,
// the pie and bar chart painters, the chart colours, and the chance of
// drawing at least one wanted card in the opening draw, the redraw and each
// reconcile. The game's page fills the deck's data, adds its own chart tabs
// and shows, per tab, the controls and chart that belong to it.
class HVDeckStatistics : public QWidget
{
    Q_OBJECT

public:
    // The bar chart's flags.
    static constexpr int kTwoLineLabels = 1;
    static constexpr int kFirstPairJoined = 2;
    static constexpr int kPercentage = 4;
    static constexpr int kColourCount = 16;
    // The cards of the opening draw and of the redraw.
    static constexpr int kOpeningDraw = 8;
    static constexpr int kRedraw = 6;
    static constexpr int kReconcileRows = 9;

    HVDeckStatistics(QWidget* parent, const char* name);

    // The panel the page lives in; a panel shows its help button on the
    // statistics topic. Before build.
    void setContainer(HVContainerBG* container);
    HVContainerBG* container() const { return mContainer; }

    // Largest value first.
    static void sortEntries(HVStatisticsEntryList& entries);
    static void clearEntries(HVStatisticsEntryList& entries) { entries.clear(); }
    static QColor chartColour(int index);
    // A 300 by 300 pie and its legend.
    static void drawPieChart(const HVStatisticsEntryList& entries, QPixmap& pie, QPixmap& legend);
    // A 550 by 350 bar chart; the legend becomes empty.
    static void drawBarChart(const HVStatisticsEntryList& entries, QPixmap& chart, QPixmap& legend, int flags);
    // The chance, in tenths of a percent, of at least one of the wanted
    // cards among the drawn ones from a deck of the size.
    static int chanceToDraw(int wanted, int deckSize, int drawn);
    static double binomial(int n, int k);
    // A negative argument gives itself.
    static double factorial(int m);

    // The eleven rows of the chance chart for the current choice: the
    // opening draw, the redraw and the nine reconciles.
    void buildChanceEntries(HVStatisticsEntryList& entries) const;

    virtual void build(Deck* deck);
    virtual void setDeck(Deck* deck) {}
    virtual void buildChartArea(QHBoxLayout* row) {}
    virtual void populateCardTypes(HVDropDownButton* dropDown);
    virtual void buildCycleControl();
    virtual void showChanceControls();
    virtual void hideChanceControls();
    virtual void tabChanged() {}
    virtual void updateChanceChart();

    HVLabel* chartLabel() const { return mChartLabel; }
    HVLabel* legendLabel() const { return mLegendLabel; }
    QWidget* chanceSelection() const { return mChanceSelection; }
    QWidget* cycleSelection() const { return mCycleSelection; }
    int chanceTabID() const { return mChanceTabID; }
    int currentTab() const { return mCurrentTab; }

public slots:
    virtual void handleTabSelected(int tab);
    void handleChanceSelectionClicked(int mode);
    void handleChanceSelectionQuantityChanged(int quantity);
    void handleChanceSelectionCardTypeChanged(int cardType);
    void handleCyclePerTurnChanged(int cards);

protected:
    // The wanted cards of the current choice.
    int wantedCards() const;
    // Stores the value and redraws the chance chart when it changed.
    void storeAndRedraw(int& member, int value);

    HVContainerBG* mContainer = nullptr;
    HVLabel* mChartLabel = nullptr;
    HVLabel* mLegendLabel = nullptr;
    QWidget* mChanceSelection = nullptr;
    QWidget* mCycleSelection = nullptr;
    // Card type to the deck's cards of that type (archetype ids).
    std::map<int, std::vector<int>> mCardsByType;
    int mChanceTabID = 0;
    int mCurrentTab = -1;
    int mChanceMode = 0;
    int mChanceQuantity = 1;
    int mChanceType = 0;
    int mCyclePerReconcile = 1;
    int mDeckSize = 0;

private:
    void buildChanceSelection(QVBoxLayout* page, QHBoxLayout* row);
    void buildButtonBar();
};
