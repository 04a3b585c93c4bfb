/*
 * Counts a deck's cards by race, type, rarity and tech cost and draws the counts as pies and bars,
 * along with the chance to draw wanted cards turn by turn. setDeck does the counting and keeps
 * entry lists, which tabChanged draws for the current tab. Tech costs are kept per tech and merged
 * again whenever a tech box is toggled. The tech cost entries therefore need both the counts from
 * setDeck and the boxes from buildChartArea. The chance chart is worked out afresh from the deck
 * size and the three turn settings.
 */
#include "client/widgets/vxdeckstatistics.h"

#include "common/all/deckbuilderutilities.h"
#include "common/all/hverror.h"
#include "common/game/card.h"
#include "common/kernel/hvstyle.h"
#include "common/property/archetype.h"
#include "common/property/deck.h"
#include "common/widgets/hvcheckbox.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvdropdownbutton.h"
#include "common/widgets/hvlabel.h"
#include "rules/all/enumnames.h"
#include "rules/property/vxarchetype.h"

#include <QHBoxLayout>
#include <QSpinBox>

#include <algorithm>
#include <iterator>

namespace {

// Order, Mind, Life, Cyber, Entropy.
constexpr int kTechKeys[VXDeckStatistics::kTechCount] = {20618, 20612, 20613, 20614, 20615};
// In the order of kTechKeys, as are the box names below: one index picks the key, the name and the
// box of a tech. The macro only marks the text; statisticsText translates it in the same context.
const char* const kTechNames[VXDeckStatistics::kTechCount] = {
    QT_TRANSLATE_NOOP("VXDeckStatistics", "Order"), QT_TRANSLATE_NOOP("VXDeckStatistics", "Mind"),
    QT_TRANSLATE_NOOP("VXDeckStatistics", "Life"), QT_TRANSLATE_NOOP("VXDeckStatistics", "Cyber"),
    QT_TRANSLATE_NOOP("VXDeckStatistics", "Entropy")};
const char* const kTechBoxNames[VXDeckStatistics::kTechCount] = {"orderCheckBox", "mindCheckBox", "lifeCheckBox",
                                                                  "cyberCheckBox", "entropyCheckBox"};
const char* const kGamePalette[] = {"#79839D", "#B66E1E", "#81A8B4", "#A3A077", "#7E66A7", "#A17D7D",
                                    "#8AB156", "#FFAF2C", "#E38D00", "#D5481C", "#E1BB28", "#97717E",
                                    "#FF1602", "#AFBE64", "#007655", "#6F9098", "#707955"};
// The table has 17 colours, so this is 16, the colour of races outside the known range.
constexpr int kLastColour = static_cast<int>(std::size(kGamePalette)) - 1;
// The races and techs take the colours from 1 on.
constexpr int kFirstRaceValue = 20017;
constexpr int kLastRaceValue = 20031;
// One below the first race value, so 20017 takes colour 1 and 20031 colour 15.
constexpr int kRaceColourBase = 20016;

QString statisticsText(const char* text)
{
    return QCoreApplication::translate("VXDeckStatistics", text);
}

void addEntry(HVStatisticsEntryList& entries, const QString& name, const QColor& colour, int value)
{
    // A negative value is raised to 0 before the cast, which would otherwise turn it into a huge
    // unsigned count.
    entries.push_back(std::make_unique<HVStatisticsEntry>(HVStatisticsEntry{name, colour, unsigned(std::max(0, value))}));
}

int cardTypeColour(int type)
{
    switch (type) {
    case 20013: return 4;
    case 20014: return 2;
    case 20015: return 1;
    case 20016: return 3;
    default: return 0;
    }
}

// Cards the helper puts in the ungrouped list are dropped here, so they count in no group of the
// result.
DeckBuilderUtilities::ArchetypeGroups groupsOf(const SortableList& cards, int key)
{
    DeckBuilderUtilities::ArchetypeGroups groups;
    SortableList ungrouped;
    DeckBuilderUtilities::instance()->groupArchetypesByIntegerProperty(cards, groups, ungrouped, key);
    return groups;
}

// The range is set before the value, since a spin box clamps its value to the range it has at that
// time. Callers connect their handlers afterwards, so the starting value triggers no redraw.
QSpinBox* makeTurnSpinBox(QWidget* parent, const char* name, int minimum, int maximum, int value)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(minimum, maximum);
    box->setSingleStep(1);
    box->setValue(value);
    if (HVStyle* style = HVStyle::instance())
        style->applyPalette(box);
    return box;
}

HVLabel* makeTurnLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new HVLabel(parent, name);
    label->setUseTextEngine(true);
    label->setText(text);
    return label;
}

} // namespace

VXDeckStatistics::VXDeckStatistics(QWidget* parent, const char* name) : HVDeckStatistics(parent, name) {}

QColor VXDeckStatistics::gameColour(int index)
{
    return QColor(kGamePalette[std::clamp(index, 0, kLastColour)]);
}

// Without a deck only the base page is built and the game's tabs are not added.
void VXDeckStatistics::build(Deck* deck)
{
    HVDeckStatistics::build(deck);
    if (!deck)
        return;
    mRarityTab = mContainer->addTab(tr("By Rarity"));
    mTechCostTab = mContainer->addTab(tr("By Tech Cost"));
    mCardTypeTab = mContainer->addTab(tr("By Card Type"));
    mRaceTab = mContainer->addTab(tr("By Race"));
    buildTechCostEntries();
    // The tab comes last, when the tab ids tabChanged compares against are stored and the tech
    // cost entries are ready.
    mContainer->setCurrentTab(mRaceTab);
}

// The deck must not be null. Its size is the number of sortables, which also serves as the deck's
// starting size in the chance chart.
void VXDeckStatistics::setDeck(Deck* deck)
{
    SortableList cards;
    deck->getSortables(cards);
    mDeckSize = static_cast<int>(cards.size());

    for (const auto& [race, archetypes] : groupsOf(cards, VXArchetype::kRaceKey)) {
        const QString name = race == 0 ? tr("Zero Tech") : QString::fromStdString(getRaceName(race));
        // Race 0 falls outside the range too, so "Zero Tech" shares the last colour with unknown
        // races.
        const int colour = race >= kFirstRaceValue && race <= kLastRaceValue ? race - kRaceColourBase : kLastColour;
        addEntry(mRaceEntries, name, gameColour(colour), static_cast<int>(archetypes.size()));
    }
    sortEntries(mRaceEntries);

    mCardsByType.clear();
    for (const auto& [type, archetypes] : groupsOf(cards, Card::kCardTypeKey)) {
        // An archetype id is added once for each of its cards in the group, so copies repeat in
        // the list.
        for (const Archetype* archetype : archetypes)
            mCardsByType[type].push_back(archetype->getArchetypeID());
        addEntry(mCardTypeEntries, QString::fromStdString(getCardTypeName(type)), gameColour(cardTypeColour(type)),
                 static_cast<int>(archetypes.size()));
    }
    sortEntries(mCardTypeEntries);

    for (int tech = 0; tech < kTechCount; ++tech) {
        for (const auto& [value, archetypes] : groupsOf(cards, kTechKeys[tech])) {
            for (const Archetype* archetype : archetypes) {
                // A new entry starts at (0, 0) and each copy adds one to the first number. Three
                // copies of an archetype with a value of 2 in this tech end as (3, 2).
                auto& [copies, cost] = mTechCosts[tech][archetype->getArchetypeID()];
                ++copies;
                cost = value;
            }
        }
    }

    // Rarities take colours by their place in the group order, not by their value, and are left
    // unsorted.
    int position = 0;
    for (const auto& [rarity, archetypes] : groupsOf(cards, Archetype::kRarityKey))
        addEntry(mRarityEntries, QString::fromStdString(getRarityName(rarity)), gameColour(position++),
                 static_cast<int>(archetypes.size()));
}

void VXDeckStatistics::buildChartArea(QHBoxLayout* row)
{
    for (int tech = 0; tech < kTechCount; ++tech) {
        auto* box = new HVCheckBox(this, kTechBoxNames[tech]);
        box->setText(statisticsText(kTechNames[tech]));
        // Checked before the connect, so building the boxes does not run handleTechToggled.
        box->setChecked(true);
        connect(box, &QAbstractButton::toggled, this, &VXDeckStatistics::handleTechToggled);
        row->addWidget(box, tech + 1 < kTechCount ? 1 : 0);
        mTechBoxes[tech] = box;
    }
}

void VXDeckStatistics::populateCardTypes(HVDropDownButton* dropDown)
{
    int first = 0;
    for (const auto& [type, cards] : mCardsByType) {
        if (cards.empty())
            continue;
        dropDown->insertItem(QString::fromStdString(getCardTypeName(type)), type);
        // Remembers the first type that has cards; with none it stays 0, and 0 becomes the chosen
        // type.
        if (first == 0)
            first = type;
    }
    dropDown->itemSelected(first);
    mChanceType = first;
}

void VXDeckStatistics::buildCycleControl()
{
    mCycleSelection = new QWidget(this);
    mCycleSelection->setObjectName("drawOptions");
    auto* row = new QHBoxLayout(mCycleSelection);
    row->addStretch(1);
    row->addWidget(makeTurnLabel(mCycleSelection, "maxHandSizeLabel", tr("Max hand size:")));
    QSpinBox* handSize = makeTurnSpinBox(mCycleSelection, "maxHandSizeSpinBox", 4, 10, mMaxHandSize);
    connect(handSize, &QSpinBox::valueChanged, this, &VXDeckStatistics::handleMaxHandSizeChanged);
    row->addWidget(handSize);
    row->addSpacing(10);
    row->addWidget(makeTurnLabel(mCycleSelection, "drawnPerTurnLabel", tr("Cards drawn per Turn:")));
    QSpinBox* drawn = makeTurnSpinBox(mCycleSelection, "drawnPerTurnSpinBox", 1, 6, mDrawnPerTurn);
    connect(drawn, &QSpinBox::valueChanged, this, &VXDeckStatistics::handleDrawnPerTurnChanged);
    row->addWidget(drawn);
    row->addSpacing(10);
    row->addWidget(makeTurnLabel(mCycleSelection, "usedPerTurnLabel", tr("Cards used per turn:")));
    QSpinBox* used = makeTurnSpinBox(mCycleSelection, "usedPerTurnSpinBox", 1, 10, mUsedPerTurn);
    connect(used, &QSpinBox::valueChanged, this, &VXDeckStatistics::handleUsedPerTurnChanged);
    row->addWidget(used);
    row->addStretch(1);
}

// Merges the checked techs into one total cost per archetype, then counts copies by cost. With 3
// copies whose checked techs cost 2 and 1, the entry goes from (3, 2) to (3, 3) and adds 3 to the
// bar of cost 3.
void VXDeckStatistics::buildTechCostEntries()
{
    mTechCostEntries.clear();
    TechCosts merged;
    bool anyChecked = false;
    for (int tech = 0; tech < kTechCount; ++tech) {
        if (!mTechBoxes[tech] || !mTechBoxes[tech]->isChecked())
            continue;
        anyChecked = true;
        for (const auto& [archetype, countCostPair] : mTechCosts[tech]) {
            const auto [found, added] = merged.try_emplace(archetype, countCostPair);
            if (added)
                continue;
            const int count = found->second.first;
            // Costs are added but copies are not, as both techs counted the same cards; the two
            // counts must agree.
            hv_assert(count == countCostPair.first);
            found->second.second += countCostPair.second;
        }
    }
    // With no tech checked each card costs nothing, so the whole deck goes into one bar of cost 0.
    if (!anyChecked) {
        addEntry(mTechCostEntries, tr("Cost %1").arg(0), gameColour(0), mDeckSize);
        return;
    }
    std::map<int, int> buckets;
    // Costs above the cap land on its key: 12 and 14 are both counted under 12, shown as "Cost
    // 12+".
    for (const auto& [archetype, countCostPair] : merged)
        buckets[std::min(countCostPair.second, kCostCap)] += countCostPair.first;
    for (const auto& [cost, copies] : buckets) {
        const QString name = cost == kCostCap ? tr("Cost %1+").arg(kCostCap) : tr("Cost %1").arg(cost);
        addEntry(mTechCostEntries, name, gameColour(cost), copies);
    }
}

void VXDeckStatistics::showTechBoxes(bool shown)
{
    // Boxes are null until buildChartArea has made them.
    for (HVCheckBox* box : mTechBoxes)
        if (box)
            box->setVisible(shown);
}

void VXDeckStatistics::drawPie(const HVStatisticsEntryList& entries)
{
    QPixmap chart;
    QPixmap legend;
    drawPieChart(entries, chart, legend);
    mChartLabel->setPixmap(chart);
    mLegendLabel->setPixmap(legend);
}

// Controls of the tab being left are hidden before the new chart is drawn. An id that matches no
// tab leaves the last pictures in place.
void VXDeckStatistics::tabChanged()
{
    if (mCurrentTab == mChanceTabID) {
        showTechBoxes(false);
        showChanceControls();
        updateChanceChart();
        return;
    }
    hideChanceControls();
    if (mCurrentTab == mTechCostTab) {
        showTechBoxes(true);
        QPixmap chart;
        QPixmap legend;
        drawBarChart(mTechCostEntries, chart, legend, kTwoLineLabels);
        mChartLabel->setPixmap(chart);
        mLegendLabel->setPixmap(legend);
        return;
    }
    showTechBoxes(false);
    if (mCurrentTab == mCardTypeTab)
        drawPie(mCardTypeEntries);
    else if (mCurrentTab == mRaceTab)
        drawPie(mRaceEntries);
    else if (mCurrentTab == mRarityTab)
        drawPie(mRarityEntries);
}

// Plays the turns through in numbers: draw, take the chance, then use cards. With a hand limit of
// 6 and 1 card used per turn, turn 1 draws 6 and leaves 5 in hand, so turn 2 has room for 1 card
// even if 3 could be drawn.
void VXDeckStatistics::buildTurnEntries(HVStatisticsEntryList& entries) const
{
    const int wanted = wantedCards();
    int left = mDeckSize;
    int hand = 0;
    for (int turn = 1; turn <= kTurns; ++turn) {
        // The first draw ignores the hand limit, so the room can be negative: with a limit of 4
        // and 1 card used, turn 2 starts at 5 in hand. The outer max makes that a draw of 0.
        const int drawn = turn == 1 ? kInitialDraw : std::max(0, std::min(mDrawnPerTurn, mMaxHandSize - hand));
        const QString name = turn == 1 ? tr("Initial") : tr("Turn %1").arg(turn);
        hand += drawn;
        addEntry(entries, name, gameColour(turn), chanceToDraw(wanted, left, drawn));
        hand -= std::min(mUsedPerTurn, hand);
        // Lowered after the chance is taken, so each chance is worked out on the deck as it stood
        // before that draw.
        left -= drawn;
    }
}

void VXDeckStatistics::updateChanceChart()
{
    HVStatisticsEntryList entries;
    buildTurnEntries(entries);
    QPixmap chart;
    QPixmap legend;
    drawBarChart(entries, chart, legend, kTwoLineLabels | kPercentage);
    if (mChartLabel)
        mChartLabel->setPixmap(chart);
    if (mLegendLabel)
        mLegendLabel->setPixmap(legend);
}

void VXDeckStatistics::handleTechToggled(bool on)
{
    // The new state is read from the boxes themselves, so the argument is not needed. Entries are
    // rebuilt first, since tabChanged draws the stored list.
    buildTechCostEntries();
    tabChanged();
}

void VXDeckStatistics::handleDrawnPerTurnChanged(int cards)
{
    storeAndRedraw(mDrawnPerTurn, cards);
}

void VXDeckStatistics::handleUsedPerTurnChanged(int cards)
{
    storeAndRedraw(mUsedPerTurn, cards);
}

void VXDeckStatistics::handleMaxHandSizeChanged(int cards)
{
    storeAndRedraw(mMaxHandSize, cards);
}

#include "moc_vxdeckstatistics.cpp"
