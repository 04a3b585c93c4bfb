/*
 * Lets voters be dragged between lists, each row carrying its voter's id as item data. startDrag
 * packs the id into a VXVoterDrag, and the receiving list decodes it and reports it with its own
 * category to the game data source. No row is added or removed by the drop itself.
 */
#include "client/widgets/vxvoterlist.h"

#include "client/kernel/vxgamedatasource.h"
#include "client/widgets/vxvoterdrag.h"

#include <QDragEnterEvent>
#include <QDropEvent>

VXVoterList::VXVoterList(QWidget* parent, const char* name, eVotingCategory category)
    : QListWidget(parent), mCategory(category)
{
    setObjectName(QString::fromLatin1(name));
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void VXVoterList::addVoter(int voterID, const QString& text)
{
    auto* item = new QListWidgetItem(text, this);
    item->setData(kVoterRole, voterID);
}

void VXVoterList::startDrag(Qt::DropActions supportedActions)
{
    const QListWidgetItem* item = currentItem();
    if (!item || !item->isSelected())
        return;
    const int voterID = item->data(kVoterRole).toInt();
    // A row without a stored id also reads as 0, so such rows cannot be dragged.
    if (voterID == 0)
        return;
    auto* drag = new VXVoterDrag(this, "voterDrag", voterID);
    drag->exec(Qt::MoveAction);
}

bool VXVoterList::acceptsDrag(const QMimeData* data, const QObject* source) const
{
    // Only the success of decoding counts here; dropEvent decodes again to get the id.
    int voterID = 0;
    return source != this && VXVoterDrag::decode(data, voterID);
}

void VXVoterList::dragEnterEvent(QDragEnterEvent* event)
{
    if (acceptsDrag(event->mimeData(), event->source()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void VXVoterList::dragMoveEvent(QDragMoveEvent* event)
{
    if (acceptsDrag(event->mimeData(), event->source()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void VXVoterList::dropEvent(QDropEvent* event)
{
    int voterID = 0;
    if (!acceptsDrag(event->mimeData(), event->source()) || !VXVoterDrag::decode(event->mimeData(), voterID)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The pointer turns null when the data source is destroyed, and the drop then has no effect.
    if (mGameDataSource)
        mGameDataSource->handleVoterDragCompleted(mCategory, voterID);
}
