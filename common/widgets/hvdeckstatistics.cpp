/*
 * Builds the deck statistics page inside its container and turns the user's choices into the
 * chance chart. The deck's data comes in first through the virtual setDeck, because the card type
 * list is filled from it; then come the control rows, the two picture labels and the button bar.
 * Afterwards the signals of the controls built here end in storeAndRedraw, which keeps the choice
 * in a member and calls updateChanceChart. That one gets its rows from buildChanceEntries and puts
 * the painted pictures into the labels.
 */
#include "common/widgets/hvdeckstatistics.h"

#include "common/all/hverror.h"
#include "common/all/textutilities.h"
#include "common/kernel/hvstyle.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvdropdownbutton.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvpushbutton.h"
#include "common/widgets/hvradiobutton.h"
#include "common/widgets/hvwidgetutils.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The enumeration of the card types in the pair-name table.
constexpr int kCardTypeKey = 28;
// Both constants serve as button ids in the radio group and as values of mChanceMode, so a clicked
// id can be stored as it comes. Card type must stay 0: mChanceMode starts at 0 and that button
// starts checked.
constexpr int kCardTypeMode = 0;
constexpr int kQuantityMode = 1;

QSpinBox* makeStatisticsSpinBox(QWidget* parent, const char* name, int maximum)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    // The minimum also lifts the box's value from 0 to 1, which is what mChanceQuantity and
    // mCyclePerReconcile start with. The callers connect valueChanged afterwards, so this change
    // starts no redraw.
    box->setRange(1, maximum);
    box->setSingleStep(1);
    if (HVStyle* style = HVStyle::instance())
        style->applyPalette(box);
    return box;
}

// The row shows the page's picture, which its skinned children continue.
void shareBackground(QWidget* row, const QWidget* page)
{
    const QPixmap picture = HVWidgetUtils::backgroundPixmap(page);
    if (!picture.isNull())
        HVWidgetUtils::setBackgroundPixmap(row, picture);
}

} // namespace

HVDeckStatistics::HVDeckStatistics(QWidget* parent, const char* name) : QWidget(parent)
{
    setObjectName(name);
}

void HVDeckStatistics::setContainer(HVContainerBG* container)
{
    mContainer = container;
    if (!mContainer)
        return;
    mContainer->showHelpButton();
    mContainer->setHelpTopic("deckstatistics.");
}

// Runs once, since a widget takes a single layout, and after setContainer, since the tab and the
// button bar go into the container. A null deck returns before anything is built; the labels and
// rows then stay null, which the show, hide and update methods check for.
void HVDeckStatistics::build(Deck* deck)
{
    hv_assert_quoted(mContainer, "this->containerBG");
    if (!deck)
        return;
    // The setDeck of this class is empty, so an override has to fill mCardsByType and mDeckSize
    // here, before populateCardTypes reads the map.
    setDeck(deck);
    if (HVStyle* style = HVStyle::instance()) {
        // Set before the rows are made, because shareBackground reads this picture for them.
        HVWidgetUtils::setBackgroundPixmap(this, style->parchmentPixmap(this));
        setAutoFillBackground(true);
    }
    setMinimumHeight(380);
    mChanceTabID = mContainer->addTab(tr("Chance to Draw"));

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(10, 10, 10, 10);
    auto* row = new QHBoxLayout;
    page->addLayout(row);
    row->addStretch(1);
    buildChartArea(row);
    buildChanceSelection(page, row);

    auto* charts = new QHBoxLayout;
    page->addLayout(charts);
    mChartLabel = new HVLabel(this, "chartLabel");
    charts->addWidget(mChartLabel);
    charts->addSpacing(20);
    mLegendLabel = new HVLabel(this, "legendLabel");
    charts->addWidget(mLegendLabel);
    charts->addStretch();
    // Comes last because it connects tabSelected: a tabChanged override may use the labels and
    // rows, which exist by now.
    buildButtonBar();
}

void HVDeckStatistics::buildChanceSelection(QVBoxLayout* page, QHBoxLayout* row)
{
    mChanceSelection = new QWidget(this);
    mChanceSelection->setObjectName("chanceSelection");
    shareBackground(mChanceSelection, this);
    row->addWidget(mChanceSelection);
    auto* layout = new QHBoxLayout(mChanceSelection);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    layout->addSpacing(10);
    auto* group = new QButtonGroup(mChanceSelection);

    auto* cardType = new HVRadioButton(mChanceSelection, "cardTypeCS");
    cardType->setText(tr("Card type:"));
    cardType->setChecked(true);
    group->addButton(cardType, kCardTypeMode);
    layout->addWidget(cardType);
    auto* dropDown = new HVDropDownButton(mChanceSelection, "csDropDown");
    dropDown->setShowSelection(true);
    dropDown->setFixedWidth(150);
    // Filled before valueChanged is connected, so preselecting a type cannot start a redraw in the
    // middle of the build.
    populateCardTypes(dropDown);
    connect(dropDown, qOverload<int>(&HVDropDownButton::valueChanged), this,
            &HVDeckStatistics::handleChanceSelectionCardTypeChanged);
    layout->addWidget(dropDown);

    auto* quantity = new HVRadioButton(mChanceSelection, "quantityCS");
    quantity->setText(tr("Quantity:"));
    group->addButton(quantity, kQuantityMode);
    layout->addWidget(quantity);
    QSpinBox* quantityBox = makeStatisticsSpinBox(mChanceSelection, "quantitySpinBox", 20);
    connect(quantityBox, &QSpinBox::valueChanged, this, &HVDeckStatistics::handleChanceSelectionQuantityChanged);
    layout->addWidget(quantityBox);
    // idClicked reports user clicks only, not setChecked, and passes the mode constant given to
    // addButton.
    connect(group, &QButtonGroup::idClicked, this, &HVDeckStatistics::handleChanceSelectionClicked);
    layout->addStretch();
    mChanceSelection->hide();

    buildCycleControl();
    // buildCycleControl is virtual, so an override may leave mCycleSelection null; the page then
    // has no cycle row.
    if (mCycleSelection) {
        page->addWidget(mCycleSelection);
        mCycleSelection->hide();
    }
    page->addSpacing(5);
}

void HVDeckStatistics::buildButtonBar()
{
    QWidget* bar = HVStyle::instance() ? HVStyle::instance()->buildButtonBar(mContainer) : new QWidget(mContainer);
    auto* close = new HVPushButton(bar, "closeButton");
    close->setPixmapName("button_lg");
    close->setText(tr("OK"));
    connect(close, &HVPushButton::clicked, mContainer, &HVContainerBG::emitCloseClicked);
    // The plain widget used when there is no style has no layout: the cast gives null and a row is
    // made for it.
    auto* row = qobject_cast<QBoxLayout*>(bar->layout());
    if (!row)
        row = new QHBoxLayout(bar);
    row->addWidget(close, 0, Qt::AlignRight | Qt::AlignVCenter);
    mContainer->insertWidget(bar, false);
    connect(mContainer, &HVContainerBG::tabSelected, this, &HVDeckStatistics::handleTabSelected);
}

void HVDeckStatistics::buildCycleControl()
{
    mCycleSelection = new QWidget(this);
    mCycleSelection->setObjectName("cycleSelection");
    shareBackground(mCycleSelection, this);
    auto* layout = new QHBoxLayout(mCycleSelection);
    layout->addStretch(1);
    auto* label = new HVLabel(mCycleSelection, "cycleLabel");
    label->setUseTextEngine(true);
    label->setFontFace(1);
    label->setFontSize(12);
    label->setText(tr("Cards cycled per reconcile:"));
    layout->addWidget(label);
    layout->addSpacing(5);
    QSpinBox* cycleBox = makeStatisticsSpinBox(mCycleSelection, "cycleSpinBox", 8);
    connect(cycleBox, &QSpinBox::valueChanged, this, &HVDeckStatistics::handleCyclePerTurnChanged);
    layout->addWidget(cycleBox);
    layout->addStretch(1);
}

// Lists the types that have cards, in ascending order because the map is sorted, and preselects
// the first nonzero one. If type 2 has no cards, type 3 has twelve and type 5 has four, the list
// holds 3 and 5, first is 3 and wantedCards gives 12. With nothing listed first stays 0 and
// wantedCards gives 0.
void HVDeckStatistics::populateCardTypes(HVDropDownButton* dropDown)
{
    int first = 0;
    for (const auto& [type, cards] : mCardsByType) {
        if (cards.empty())
            continue;
        // No pair names are registered: a type without one shows its number.
        QString name = QString::fromStdString(getPairName(kCardTypeKey, type));
        if (name.isEmpty())
            name = QString::number(type);
        dropDown->insertItem(name, type);
        if (first == 0)
            first = type;
    }
    dropDown->itemSelected(first);
    // Stored directly, because buildChanceSelection connects the drop-down only after this call.
    mChanceType = first;
}

void HVDeckStatistics::showChanceControls()
{
    for (QWidget* row : {mChanceSelection, mCycleSelection})
        if (row)
            row->show();
}

void HVDeckStatistics::hideChanceControls()
{
    for (QWidget* row : {mChanceSelection, mCycleSelection})
        if (row)
            row->hide();
}

void HVDeckStatistics::handleTabSelected(int tab)
{
    if (tab == mCurrentTab)
        return;
    // Updated before tabChanged, so that an override can compare currentTab with chanceTabID. The
    // start value of -1 makes even a first selection of tab 0 count as a change.
    mCurrentTab = tab;
    tabChanged();
}

// The reference lets the four slots share one path. The value must be stored before the redraw,
// which reads the choice from the members and not from an argument.
void HVDeckStatistics::storeAndRedraw(int& member, int value)
{
    if (member == value)
        return;
    member = value;
    updateChanceChart();
}

void HVDeckStatistics::handleChanceSelectionClicked(int mode)
{
    storeAndRedraw(mChanceMode, mode);
}

void HVDeckStatistics::handleChanceSelectionQuantityChanged(int quantity)
{
    storeAndRedraw(mChanceQuantity, quantity);
}

void HVDeckStatistics::handleChanceSelectionCardTypeChanged(int cardType)
{
    storeAndRedraw(mChanceType, cardType);
}

void HVDeckStatistics::handleCyclePerTurnChanged(int cards)
{
    storeAndRedraw(mCyclePerReconcile, cards);
}

int HVDeckStatistics::wantedCards() const
{
    if (mChanceMode == kQuantityMode)
        return mChanceQuantity;
    const auto found = mCardsByType.find(mChanceType);
    return found == mCardsByType.end() ? 0 : int(found->second.size());
}

// With 60 cards and 2 cycled per reconcile, the opening draw takes 8 of 60 and the redraw 6 of 60,
// both from the full deck. Then left is 52 for the first reconcile, 50 for the second and 36 for
// the ninth. In a small deck left can fall below zero, where chanceToDraw gives 0.
void HVDeckStatistics::buildChanceEntries(HVStatisticsEntryList& entries) const
{
    const int wanted = wantedCards();
    int left = mDeckSize;
    auto add = [&entries](const QString& name, const QColor& colour, int value) {
        entries.push_back(std::make_unique<HVStatisticsEntry>(HVStatisticsEntry{name, colour, unsigned(value)}));
    };
    add(tr("Initial draw /\nRedraw"), QColor("#79839D"), chanceToDraw(wanted, left, kOpeningDraw));
    // The name is empty because the first row's label is drawn across both bars of the joined
    // pair.
    add(QString(), chartColour(0), chanceToDraw(wanted, left, kRedraw));
    left -= kOpeningDraw;
    for (int reconcile = 1; reconcile <= kReconcileRows; ++reconcile) {
        // The first reconcile draws from what the opening draw left; each later one first takes
        // off the cards of the one before.
        if (reconcile >= 2)
            left -= mCyclePerReconcile;
        add(tr("Recon %1").arg(reconcile), chartColour(reconcile),
            chanceToDraw(wanted, left, mCyclePerReconcile));
    }
}

void HVDeckStatistics::updateChanceChart()
{
    HVStatisticsEntryList entries;
    buildChanceEntries(entries);
    QPixmap chart;
    QPixmap legend;
    // The flags must agree with buildChanceEntries: its values are tenths of a percent, its first
    // two rows form the pair and its first name has two lines. The legend comes back as a null
    // pixmap.
    drawBarChart(entries, chart, legend, kTwoLineLabels | kFirstPairJoined | kPercentage);
    if (mChartLabel)
        mChartLabel->setPixmap(chart);
    if (mLegendLabel)
        mLegendLabel->setPixmap(legend);
}

#include "moc_hvdeckstatistics.cpp"
