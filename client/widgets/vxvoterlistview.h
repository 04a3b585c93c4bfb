#pragma once

#include "client/kernel/vxboardtypes.h"
#include "common/widgets/hvlistview.h"

#include <QPointer>

#include <map>

class QMimeData;
class VXGameDataSource;
class VXVoterListViewItem;

// The voters one player placed in one category of the council vote: a row
// per voter with its picture, its influence and its name, and the tie
// breaker's row in the power-play category. The local player drags voters
// between their own lists; a drop asks the game to move the voter into this
// list's category, and the rows change only when the game answers. A right
// click lists the voter and what is related to it; choosing an entry
// executes that element.
class VXVoterListView : public HVListView
{
    Q_OBJECT

public:
    static constexpr int kTieBreakerKey = -1;
    static constexpr int kInfluenceKey = 20640;
    static constexpr int kVotingBonusKey = 20705;
    static constexpr int kPictureSize = 24;

    VXVoterListView(QWidget* parent, const char* name, Qt::WindowFlags flags = {});

    void setDataSource(VXGameDataSource* dataSource) { mDataSource = dataSource; }
    void setPlayerID(int playerID) { mPlayerID = playerID; }
    int getPlayerID() const { return mPlayerID; }
    void setCategory(eVotingCategory category) { mCategory = category; }
    eVotingCategory getCategory() const { return mCategory; }

    // The column set-up, in place of the skinned list's.
    void applyFontSize() override;
    VXVoterListViewItem* findOrCreateItem(int voterID);
    // Fills the voter's row; null when the match has no card for the voter,
    // whose row then stays empty.
    VXVoterListViewItem* addVoter(int voterID, bool locked, bool canDrag);
    void setTieBreaker(int value);
    void removeVoter(int voterID);
    void clear();
    void lockAll();
    // The voter's own id, then its status entries and attached elements.
    void getRelatedElementIDs(int voterID, IntegerList& ids) const;
    void executeElement(int elementID);
    // The row of the voter id, or of the tie breaker under its key.
    VXVoterListViewItem* findItem(int key) const;
    // Whether a drag with the data may drop here: a voter drag that does not
    // come from this list, onto a list that takes drops. The game refuses a
    // voter the local player may not move there.
    bool acceptsDrag(const QMimeData* data) const;

public slots:
    void handleRightClick(QTreeWidgetItem* item, const QPoint& globalPoint, int column);

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void handleContextMenuRequest(const QPoint& point);
    // The name the menu gives a related id; empty when nothing knows it.
    QString relatedElementName(int elementID) const;
    void showRow(VXVoterListViewItem* row, const QPixmap& picture, const QString& influence, const QString& name);

    QPointer<VXGameDataSource> mDataSource;
    int mPlayerID = 0;
    eVotingCategory mCategory = 20002;
    std::map<int, VXVoterListViewItem*> mItems;
};
