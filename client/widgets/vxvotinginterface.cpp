/*
 * Lays a grid of VXVotingCategory cells over a canvas and keeps the cells in step with the game
 * data source. setGameScreen and setDataSource come before buildInterface, which hands both on to
 * the voting data source and fills mCategories, the map from player and category to cell. The
 * voting slots look their cell up there and drop a signal that has none, as happens before the
 * build. Cards shown during the vote live outside the grid: mPlaymatCards lists them until they
 * are destroyed, and the destructor ends those still there.
 */
#include "client/widgets/vxvotinginterface.h"

#include "client/kernel/vxgamedatasource.h"
#include "client/kernel/vxplaymatcard.h"
#include "client/kernel/vxvotingdatasource.h"
#include "client/ui/vxgamescreen.h"
#include "client/widgets/blackbackground.h"
#include "client/widgets/vxvotingcategory.h"
#include "common/widgets/hvcanvas.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvcanvasview.h"

#include <QGridLayout>
#include <QResizeEvent>

namespace {

constexpr int kInterfaceGridRows = 5;
constexpr int kInterfaceFirstColumnWidth = 275;
constexpr int kInterfaceTopRowHeight = 75;
constexpr int kInterfaceBottomRowHeight = 30;
constexpr int kInterfaceSpacerWidth = 50;
constexpr int kInterfaceLastColumnWidth = 10;
constexpr int kInterfaceCardLeft = 130;
// The order gives the grid rows: the first entry stands in row 1, below the top row, and the third
// in row 3.
constexpr eVotingCategory kInterfaceCategories[] = {VXVotingDataSource::kPowerPlay,
                                                     VXVotingDataSource::kAlienSupport,
                                                     VXVotingDataSource::kPeacekeepers};

} // namespace

VXVotingInterface::VXVotingInterface(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setBlackBackground(this);
}

VXVotingInterface::~VXVotingInterface()
{
    // A card still shown ends now, and with it the board's hold on the
    // match's display actions.
    const QList<QObject*> cards = mPlaymatCards;
    // The loop runs over a copy, and each card is disconnected first, so a card destroyed by
    // handleDone cannot call removePlaymatCard on this half-destroyed object.
    mPlaymatCards.clear();
    for (QObject* card : cards) {
        disconnect(card, nullptr, this, nullptr);
        // The cast holds because removePlaymatCard drops a card once it is destroyed, so each one
        // listed is still a whole VXPlaymatCard.
        static_cast<VXPlaymatCard*>(card)->handleDone(true);
    }
    // The data source takes its items off the canvas before the canvas goes.
    delete mVotingDataSource;
    mVotingDataSource = nullptr;
}

QColor VXVotingInterface::categoryColor(eVotingCategory category)
{
    switch (category) {
    case VXVotingDataSource::kPowerPlay: return QColor(QStringLiteral("#fe7c00"));
    case VXVotingDataSource::kAlienSupport: return QColor(QStringLiteral("#fdff03"));
    default: return QColor(Qt::white);
    }
}

void VXVotingInterface::setDataSource(VXGameDataSource* dataSource)
{
    // Without this, setting the same source twice would connect each slot twice and pass every
    // added voter on twice. Cells already built keep the source they were given.
    if (mDataSource)
        disconnect(mDataSource, nullptr, this, nullptr);
    mDataSource = dataSource;
    if (!dataSource)
        return;
    connect(dataSource, &VXGameDataSource::votingLocked, this, &VXVotingInterface::handleVotingLocked);
    connect(dataSource, &VXGameDataSource::voterAdded, this, &VXVotingInterface::handleVoterAdded);
    connect(dataSource, &VXGameDataSource::voterRemoved, this, &VXVotingInterface::handleVoterRemoved);
    connect(dataSource, &VXGameDataSource::votersCleared, this, &VXVotingInterface::handleVotersCleared);
    connect(dataSource, &VXGameDataSource::votersAllCleared, this, &VXVotingInterface::handleVotersAllCleared);
    connect(dataSource, &VXGameDataSource::votingAtStakeTextSet, this,
            &VXVotingInterface::handleVotingAtStakeTextSet);
    connect(dataSource, &VXGameDataSource::votingInfluenceTotalSet, this,
            &VXVotingInterface::handleVotingInfluenceTotalSet);
    connect(dataSource, &VXGameDataSource::votingTieBreakerSet, this, &VXVotingInterface::handleVotingTieBreakerSet);
    connect(dataSource, &VXGameDataSource::displayCardAndWait, this, &VXVotingInterface::handleDisplayCardAndWait);
}

void VXVotingInterface::buildInterface()
{
    mVotingDataSource = new VXVotingDataSource(this, "votingDS");
    mVotingDataSource->setOwnerScreen(mGameScreen);
    mVotingDataSource->setVotingInterface(this);
    mVotingDataSource->setGameDataSource(mDataSource);

    mCanvasContainer = new HVCanvasContainer(this);
    mCanvasContainer->setObjectName(QStringLiteral("canvas"));
    mCanvasContainer->buildCanvas();
    mCanvasContainer->getCanvas()->setAdvancePeriod(VXGameDataSource::kAdvanceMilliseconds);
    mCanvasContainer->setScale(1.0f);
    mCanvasContainer->setHScrollBarMode(1);
    mCanvasContainer->setVScrollBarMode(1);
    mCanvasContainer->setDragEnabled(false);
    mCanvasContainer->setMargin(QPoint(4, 4));
    mCanvasContainer->setSpacing(QPoint(4, 4));
    mCanvasContainer->setGeometry(rect());
    mCanvasContainer->setDataSource(mVotingDataSource);
    mCanvasContainer->rebuild();
    mCanvasContainer->setBackdrop(QStringLiteral("bg_gameslobby"), true, true);
    mCanvasContainer->setBackground(QStringLiteral("black"), 0);
    mCanvasContainer->show();
    mVotingDataSource->buildVotingView();
    if (mDataSource)
        connect(mCanvasContainer, &HVContainer::defaultRequestedContextMenu, mDataSource.data(),
                &VXGameDataSource::handleDefaultRequestedContextMenu);

    // Without a data source, or with no players, the list stays empty and the loop below makes no
    // cell, so the division by count never sees zero.
    IntegerList players;
    if (mDataSource)
        mDataSource->collectPlayerIDs(players, true, true);
    const int count = static_cast<int>(players.size());
    // The grid is the layout of the canvas view itself, so the cells float above what the canvas
    // draws and follow the view's size.
    mGrid = new QGridLayout(mCanvasContainer->getCanvasView());
    mGrid->setContentsMargins(10, 10, 10, 10);
    mGrid->setSpacing(10);
    mGrid->setColumnMinimumWidth(0, kInterfaceFirstColumnWidth);
    mGrid->setRowMinimumHeight(0, kInterfaceTopRowHeight);
    for (int row = 1; row <= 3; ++row)
        mGrid->setRowStretch(row, 1);
    mGrid->setRowMinimumHeight(kInterfaceGridRows - 1, kInterfaceBottomRowHeight);
    for (int i = 0; i < count; ++i) {
        // Each player takes three columns: spacer, cell, spacer. With two players the cells stand
        // in columns 2 and 5, each spacer is at least 50 / 2 = 25 wide, and the last column set
        // below is 3 * 2 + 1 = 7.
        const int column = 3 * i + 2;
        mGrid->setColumnMinimumWidth(column - 1, kInterfaceSpacerWidth / count);
        mGrid->setColumnStretch(column, 1);
        for (int row = 1; row <= 3; ++row)
            addCategory(mGrid, row, column, players[i], kInterfaceCategories[row - 1]);
        mGrid->setColumnMinimumWidth(column + 1, kInterfaceSpacerWidth / count);
    }
    mGrid->setColumnMinimumWidth(3 * count + 1, kInterfaceLastColumnWidth);
    // Called directly, with no event, to fit the canvas and lay out the avatar bar now that they
    // exist; the null skips QWidget's handler.
    resizeEvent(nullptr);
}

void VXVotingInterface::addCategory(QGridLayout* grid, int row, int column, int playerID, eVotingCategory category)
{
    // The view owns the cell as its parent; the map only points to it. The setters must run before
    // buildCategory, which reads their values.
    auto* cell = new VXVotingCategory(mCanvasContainer->getCanvasView());
    cell->setDataSource(mDataSource);
    cell->setVotingInterface(this);
    cell->setPlayerID(playerID);
    cell->setCategory(category);
    cell->buildCategory();
    grid->addWidget(cell, row, column);
    mCategories[{playerID, category}] = cell;
}

VXVotingCategory* VXVotingInterface::findCategory(int playerID, eVotingCategory category) const
{
    // find leaves the map as it is; operator[] would insert a null cell for an unknown key, and
    // the loops over all cells would then call through it.
    const auto found = mCategories.find({playerID, category});
    return found == mCategories.end() ? nullptr : found->second;
}

void VXVotingInterface::handleVotingLocked()
{
    for (const auto& [key, cell] : mCategories)
        cell->lock();
}

void VXVotingInterface::handleVoterAdded(int playerID, eVotingCategory category, int voterID, bool locked)
{
    if (VXVotingCategory* cell = findCategory(playerID, category))
        cell->addVoter(voterID, locked);
}

void VXVotingInterface::handleVoterRemoved(int playerID, eVotingCategory category, int voterID)
{
    if (VXVotingCategory* cell = findCategory(playerID, category))
        cell->removeVoter(voterID);
}

void VXVotingInterface::handleVotersCleared(int playerID, eVotingCategory category)
{
    if (VXVotingCategory* cell = findCategory(playerID, category))
        cell->clearVoters();
}

void VXVotingInterface::handleVotersAllCleared()
{
    for (const auto& [key, cell] : mCategories)
        cell->clearVoters();
}

void VXVotingInterface::handleVotingInfluenceTotalSet(int playerID, eVotingCategory category, int total)
{
    if (VXVotingCategory* cell = findCategory(playerID, category))
        cell->setInfluenceTotal(total);
}

void VXVotingInterface::handleVotingAtStakeTextSet(int playerID, eVotingCategory category, const QString& stake)
{
    if (VXVotingCategory* cell = findCategory(playerID, category))
        cell->setAtStakeText(stake);
}

void VXVotingInterface::handleVotingTieBreakerSet(int playerID, int value)
{
    // Only the power play has a tie breaker.
    if (VXVotingCategory* cell = findCategory(playerID, VXVotingDataSource::kPowerPlay))
        cell->setTieBreaker(value);
}

// The card is shown small, as the battle view shows it, whatever the action's
// last flag says.
void VXVotingInterface::handleDisplayCardAndWait(int cardID, int sourceID, int secondID, eCardDeploymentStatus status,
                                                 float zoomSeconds, int displayTime, bool small)
{
    if (!mDataSource || !mCanvasContainer)
        return;
    const HVCanvasView* view = mCanvasContainer->getCanvasView();
    // The target is 130 pixels from the view's left edge at half its height, turned into scene
    // coordinates: a view 600 high gives the view point (130, 300).
    const QPoint target = view->mapToScene(QPoint(kInterfaceCardLeft, view->height() / 2)).toPoint();
    auto* card = new VXPlaymatCard(mDataSource, "playmatcard");
    // A screen that is gone or of another type gives null; the card is then shown without reacting
    // to this screen's clicks.
    if (auto* screen = qobject_cast<VXGameScreen*>(mGameScreen.data()))
        connect(screen, &VXGameScreen::leftMouseButtonClicked, card, &VXPlaymatCard::handleLeftMouseButtonClicked);
    card->attachToCanvas(mDataSource);
    card->setContainer(mCanvasContainer);
    card->setElementID(cardID);
    card->setDisplayTime(displayTime);
    card->setStatus(status);
    card->setSmall(true);
    card->startDisplay(zoomSeconds, 0.2f, 1.0f, target);
    mPlaymatCards.append(card);
    // destroyed is sent from QObject's destructor, when the card's own class is already gone, so
    // the slot takes a QObject and only compares the pointer.
    connect(card, &QObject::destroyed, this, &VXVotingInterface::removePlaymatCard);
}

void VXVotingInterface::removePlaymatCard(QObject* card)
{
    mPlaymatCards.removeAll(card);
}

void VXVotingInterface::resizeEvent(QResizeEvent* event)
{
    if (event)
        QWidget::resizeEvent(event);
    // Qt may resize the widget before buildInterface, when both pointers are null. The canvas
    // takes its new size first, so that the layout requested below can work with it.
    if (mCanvasContainer)
        mCanvasContainer->setGeometry(rect());
    if (mVotingDataSource) {
        mVotingDataSource->updateAvatarBar();
        mVotingDataSource->requestPerformLayout();
    }
}

#include "moc_vxvotinginterface.cpp"
