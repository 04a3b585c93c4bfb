#pragma once

#include "client/kernel/vxboardtypes.h"

#include <QListWidget>
#include <QPointer>

class VXGameDataSource;

// One category's voters in the council vote. A selected voter is dragged
// out as a voter drag; a voter dragged in from another list is passed to
// the game data source as moved into this list's category.
class VXVoterList : public QListWidget
{
    Q_OBJECT

public:
    // The item data that holds the voter's id.
    static constexpr int kVoterRole = Qt::UserRole + 1;

    VXVoterList(QWidget* parent, const char* name, eVotingCategory category);

    void setDataSource(VXGameDataSource* dataSource) { mGameDataSource = dataSource; }
    eVotingCategory getCategory() const { return mCategory; }
    void addVoter(int voterID, const QString& text);
    // Whether a drag with the data from the source may drop here.
    bool acceptsDrag(const QMimeData* data, const QObject* source) const;

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QPointer<VXGameDataSource> mGameDataSource;
    eVotingCategory mCategory;
};
