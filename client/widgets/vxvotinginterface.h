#pragma once

#include "client/kernel/vxboardtypes.h"
#include "common/ui/hvscreen.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <map>
#include <utility>

class HVCanvasContainer;
class QGridLayout;
class VXGameDataSource;
class VXVotingCategory;
class VXVotingDataSource;

// The council vote's page, shown in place of the galaxy board while a vote
// runs: the voting canvas with its frame, avatar panels, title bars and
// results, over which a column per player holds that player's three
// categories, and the cards the match shows during the vote. It routes each
// of the game data source's voting signals to the category of its player
// and category; it sends nothing to the match itself.
class VXVotingInterface : public QWidget
{
    Q_OBJECT

public:
    VXVotingInterface(QWidget* parent, const char* name, Qt::WindowFlags flags = {});
    ~VXVotingInterface() override;

    void setGameScreen(HVScreen* screen) { mGameScreen = screen; }
    // Stores the data source and takes its voting signals.
    void setDataSource(VXGameDataSource* dataSource);
    // The canvas and the grid of categories; once, after the two setters.
    void buildInterface();
    VXVotingCategory* findCategory(int playerID, eVotingCategory category) const;
    static QColor categoryColor(eVotingCategory category);

    VXVotingDataSource* getVotingDataSource() const { return mVotingDataSource; }
    HVCanvasContainer* getCanvasContainer() const { return mCanvasContainer; }
    QGridLayout* getGrid() const { return mGrid; }
    int categoryCount() const { return static_cast<int>(mCategories.size()); }
    int playmatCardCount() const { return static_cast<int>(mPlaymatCards.size()); }

public slots:
    void handleVotingLocked();
    void handleVoterAdded(int playerID, eVotingCategory category, int voterID, bool locked);
    void handleVoterRemoved(int playerID, eVotingCategory category, int voterID);
    void handleVotersCleared(int playerID, eVotingCategory category);
    void handleVotersAllCleared();
    void handleVotingInfluenceTotalSet(int playerID, eVotingCategory category, int total);
    void handleVotingAtStakeTextSet(int playerID, eVotingCategory category, const QString& stake);
    void handleVotingTieBreakerSet(int playerID, int value);
    void handleDisplayCardAndWait(int cardID, int sourceID, int secondID, eCardDeploymentStatus status,
                                  float zoomSeconds, int displayTime, bool small);
    void removePlaymatCard(QObject* card);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void addCategory(QGridLayout* grid, int row, int column, int playerID, eVotingCategory category);

    QPointer<VXGameDataSource> mDataSource;
    QPointer<HVScreen> mGameScreen;
    std::map<std::pair<int, eVotingCategory>, VXVotingCategory*> mCategories;
    HVCanvasContainer* mCanvasContainer = nullptr;
    VXVotingDataSource* mVotingDataSource = nullptr;
    QGridLayout* mGrid = nullptr;
    QList<QObject*> mPlaymatCards;
};
