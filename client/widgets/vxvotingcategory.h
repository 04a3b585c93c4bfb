#pragma once

#include "client/kernel/vxboardtypes.h"

#include <QColor>
#include <QFrame>
#include <QPointer>
#include <QString>

class HVLabel;
class VXGameDataSource;
class VXVoterListView;
class VXVotingInterface;

// One cell of the council vote: the voters one player placed in one
// category, the player's influence total in it and what winning it earns.
class VXVotingCategory : public QFrame
{
    Q_OBJECT

public:
    VXVotingCategory(QWidget* parent, const char* name = nullptr, Qt::WindowFlags flags = {});

    void setDataSource(VXGameDataSource* dataSource) { mDataSource = dataSource; }
    void setVotingInterface(VXVotingInterface* votingInterface) { mVotingInterface = votingInterface; }
    void setPlayerID(int playerID) { mPlayerID = playerID; }
    int getPlayerID() const { return mPlayerID; }
    void setCategory(eVotingCategory category) { mCategory = category; }
    eVotingCategory getCategory() const { return mCategory; }

    void buildCategory();
    void lock();
    // A voter of the local player's unlocked category can be dragged.
    void addVoter(int voterID, bool locked);
    void removeVoter(int voterID);
    void clearVoters();
    void setInfluenceTotal(int total);
    void setAtStakeText(const QString& stake);
    void setTieBreaker(int value);
    int getTieBreaker() const { return mTieBreaker; }
    QColor textColor() const;
    static QString stakePixmapName(eVotingCategory category);

    VXVoterListView* getVoterList() const { return mVoterList; }
    HVLabel* getInfluenceTotalLabel() const { return mInfluenceTotalLabel; }
    HVLabel* getAtStakeIconLabel() const { return mAtStakeIconLabel; }
    HVLabel* getAtStakeTextLabel() const { return mAtStakeTextLabel; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool isLocalPlayer() const;
    // The stake's explanation for this category and player; empty for
    // another category, or for a player the board does not show.
    QString explainStake(const QString& stake) const;

    QPointer<VXGameDataSource> mDataSource;
    VXVotingInterface* mVotingInterface = nullptr;
    int mPlayerID = -1;
    eVotingCategory mCategory = 20002;
    VXVoterListView* mVoterList = nullptr;
    HVLabel* mInfluenceTotalLabel = nullptr;
    HVLabel* mAtStakeIconLabel = nullptr;
    HVLabel* mAtStakeTextLabel = nullptr;
    int mTieBreaker = 0;
    bool mLocked = false;
};
