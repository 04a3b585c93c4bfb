/*
 * Keeps one row per voter, plus one for the tie breaker, and finds them again through mItems,
 * which maps the voter id or kTieBreakerKey to the row. addVoter collects picture, influence and
 * name from the board object or the card and passes them to showRow, which setTieBreaker uses too.
 * The tree owns the rows and the map only points at them, so whatever deletes a row must also
 * update the map. Drops and menu choices are handed to the data source and change no row here.
 */
#include "client/widgets/vxvoterlistview.h"

#include "client/kernel/vxgamedatasource.h"
#include "client/kernel/vxplaymatentity.h"
#include "client/kernel/vxplaymatnode.h"
#include "client/widgets/vxvoterdrag.h"
#include "client/widgets/vxvoterlistviewitem.h"
#include "common/kernel/hvpaintutils.h"
#include "common/property/archetype.h"
#include "common/property/archetypedb.h"
#include "common/widgets/hvpopupmenu.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QPainter>

namespace {

constexpr int kVoterPictureColumn = 0;
constexpr int kVoterInfluenceColumn = 1;
constexpr int kVoterNameColumn = 2;

// These ids stand for states, not for cards in play, so relatedElementName looks up their names
// among the archetypes.
bool isVoterStatusEntry(int elementID)
{
    return elementID == VXPlaymatEntity::kAlertRelatedID || elementID == VXPlaymatEntity::kPoweringUpRelatedID
           || elementID == VXPlaymatEntity::kDisruptedRelatedID;
}

} // namespace

VXVoterListView::VXVoterListView(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : HVListView(parent, name, flags)
{
}

void VXVoterListView::applyFontSize()
{
    setColumnCount(3);
    setHeaderLabels({QStringLiteral(" "), QStringLiteral("Inf"), QStringLiteral("Voter Name")});
    setAllColumnsShowFocus(true);
    // The header stays hidden but still governs the column widths set below.
    hideHeader();
    header()->setStretchLastSection(true);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Must follow the call for all sections, which would otherwise set the name column back to
    // fitting its contents.
    header()->setSectionResizeMode(kVoterNameColumn, QHeaderView::Stretch);
    setRootIsDecorated(false);
    setIconSize(QSize(kPictureSize, kPictureSize));
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    QPalette colours = viewport()->palette();
    colours.setColor(QPalette::Base, Qt::black);
    colours.setColor(QPalette::Window, Qt::black);
    viewport()->setPalette(colours);
    viewport()->setAutoFillBackground(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // Unique, so that running this set-up again does not open the menu twice for one click.
    connect(this, &QWidget::customContextMenuRequested, this, &VXVoterListView::handleContextMenuRequest,
            Qt::UniqueConnection);
}

VXVoterListViewItem* VXVoterListView::findItem(int key) const
{
    const auto found = mItems.find(key);
    return found == mItems.end() ? nullptr : found->second;
}

VXVoterListViewItem* VXVoterListView::findOrCreateItem(int voterID)
{
    VXVoterListViewItem* row = findItem(voterID);
    if (!row) {
        // Passing the list as parent puts the row into the tree, which then owns it.
        row = new VXVoterListViewItem(this);
        mItems[voterID] = row;
    }
    row->setEntityID(voterID);
    return row;
}

// A voter that already has a row gets it refilled, not doubled. A unit or a star system on the
// board supplies all the values; for other voters the picture and influence come from the card,
// and the name from the board object if there is one. If neither source serves, the row made here
// remains in the list and the map although null is returned.
VXVoterListViewItem* VXVoterListView::addVoter(int voterID, bool locked, bool canDrag)
{
    VXVoterListViewItem* row = findOrCreateItem(voterID);
    VXGame* game = mDataSource ? mDataSource->getGame() : nullptr;
    auto* card = game ? dynamic_cast<VXCard*>(game->getPlayElement(voterID)) : nullptr;
    VXPlaymatBase* object = mDataSource ? mDataSource->getPlaymatElement(voterID) : nullptr;
    auto* unit = qobject_cast<VXPlaymatEntity*>(object);
    auto* system = qobject_cast<VXPlaymatNode*>(object);
    QString pictureName;
    QString name = object ? object->getDisplayName() : QString();
    int influence = 0;
    if (unit || system) {
        pictureName = unit ? unit->getIconName() : system->getImageName();
        // The number shown is the sum of both properties: influence 3 with a bonus of 1 appears as
        // 4.
        influence = object->getIntProperty(kInfluenceKey) + object->getIntProperty(kVotingBonusKey);
    } else if (!card) {
        if (object)
            qWarning("couldn't get card for voterID2: %d", voterID);
        else
            qWarning("couldn't get card for voterID: %d", voterID);
        return nullptr;
    } else {
        std::string text;
        card->getModifierText(text);
        // Copied out before the same string is passed to getName, so the picture's name no longer
        // depends on it.
        pictureName = QString::fromStdString(text);
        influence = card->getAttributeValue(kInfluenceKey, nullptr) + card->getAttributeValue(kVotingBonusKey, nullptr);
        if (!object)
            name = QString::fromStdString(card->getName(text));
    }
    // The data source cannot be null here: without it there is neither object nor card, and the
    // method has already returned.
    const QImage image = mDataSource->loadSmallImage(pictureName);
    QPixmap picture = image.isNull()
                          ? QPixmap()
                          : QPixmap::fromImage(image.scaled(kPictureSize, kPictureSize, Qt::IgnoreAspectRatio,
                                                            Qt::SmoothTransformation));
    if (locked) {
        QPixmap lock;
        HVPaintUtils::getPixmap(QStringLiteral("voting_lock"), 0, lock);
        // A painter cannot work on a null pixmap, so a voter without a picture gets a transparent
        // one to carry the lock.
        if (picture.isNull()) {
            picture = QPixmap(kPictureSize, kPictureSize);
            picture.fill(Qt::transparent);
        }
        QPainter painter(&picture);
        painter.drawPixmap(0, 0, lock);
    }
    Qt::ItemFlags flags = row->flags();
    // Sets or clears the flag, so adding a voter again also updates whether it can be dragged.
    flags.setFlag(Qt::ItemIsDragEnabled, !locked && canDrag);
    row->setFlags(flags);
    showRow(row, picture, QString::number(influence), name);
    IntegerList related;
    getRelatedElementIDs(voterID, related);
    // The voter's own id counts as one entry, so red marks a voter with at least one status or
    // attached element. With no board object the list is empty and the text stays white.
    row->setTextColor(related.size() > 1 ? QColor(Qt::red) : QColor(Qt::white));
    return row;
}

void VXVoterListView::showRow(VXVoterListViewItem* row, const QPixmap& picture, const QString& influence,
                              const QString& name)
{
    row->setData(kVoterPictureColumn, Qt::DecorationRole, picture);
    row->setText(kVoterInfluenceColumn, influence);
    row->setText(kVoterNameColumn, name);
    row->setTextAlignment(kVoterPictureColumn, Qt::AlignCenter);
    row->setTextAlignment(kVoterInfluenceColumn, Qt::AlignCenter);
    // The rows stand on the list's black ground.
    row->setBackgroundColor(Qt::black);
}

void VXVoterListView::setTieBreaker(int value)
{
    // Deleting a row also takes it out of the tree, and deleting null does nothing on the first
    // call. The map entry is overwritten just below, before anything can read the old pointer.
    delete findItem(kTieBreakerKey);
    auto* row = new VXVoterListViewItem(this);
    mItems[kTieBreakerKey] = row;
    QPixmap picture;
    // A value of 5 loads "voting_tiebreaker5" and is shown as "0.5".
    HVPaintUtils::getPixmap(QStringLiteral("voting_tiebreaker%1").arg(value), 0, picture);
    row->setFlags(row->flags() & ~Qt::ItemIsDragEnabled);
    showRow(row, picture, QStringLiteral("0.%1").arg(value), tr("Tie Breaker"));
    row->setTextColor(Qt::white);
}

void VXVoterListView::removeVoter(int voterID)
{
    const auto found = mItems.find(voterID);
    if (found == mItems.end())
        return;
    VXVoterListViewItem* row = found->second;
    // The row's pointer is taken before this, as erasing makes the iterator invalid.
    mItems.erase(found);
    delete row;
}

void VXVoterListView::clear()
{
    QTreeWidget::clear();
    // The call above deleted the rows, so pointers left in the map would dangle.
    mItems.clear();
}

void VXVoterListView::lockAll()
{
    // Stops further drags only; the pictures are not redrawn with a lock. A later addVoter can
    // make a row draggable again.
    for (const auto& [key, row] : mItems)
        row->setFlags(row->flags() & ~Qt::ItemIsDragEnabled);
}

// Appends to the list it is given, and leaves it unchanged without a data source or a board object
// for the voter.
void VXVoterListView::getRelatedElementIDs(int voterID, IntegerList& ids) const
{
    if (!mDataSource)
        return;
    if (const VXPlaymatBase* object = mDataSource->getPlaymatElement(voterID))
        object->collectRelatedElementIDs(ids);
}

void VXVoterListView::executeElement(int elementID)
{
    if (mDataSource)
        mDataSource->emitElementExecuted(elementID);
}

QString VXVoterListView::relatedElementName(int elementID) const
{
    if (isVoterStatusEntry(elementID)) {
        const Archetype* archetype = ArchetypeDB::instance().getArchetype(elementID);
        return archetype ? QString::fromStdString(archetype->getDisplayName(false)) : QString();
    }
    VXGame* game = mDataSource ? mDataSource->getGame() : nullptr;
    auto* card = game ? dynamic_cast<VXCard*>(game->getPlayElement(elementID)) : nullptr;
    // An empty name makes handleRightClick leave the entry out of the menu.
    if (!card)
        return QString();
    std::string name;
    return QString::fromStdString(card->getName(name));
}

void VXVoterListView::handleContextMenuRequest(const QPoint& point)
{
    QTreeWidgetItem* item = itemAt(point);
    // The click arrives in the viewport's coordinates, while the menu needs a screen position.
    handleRightClick(item, viewport()->mapToGlobal(point), item ? columnAt(point.x()) : -1);
}

void VXVoterListView::handleRightClick(QTreeWidgetItem* item, const QPoint& globalPoint, int column)
{
    if (!item)
        return;
    // The type value is checked before the static cast, since the cast itself would not notice a
    // row of another class.
    auto* row = item->type() == QTreeWidgetItem::UserType + VXVoterListViewItem::kRtti
                    ? static_cast<VXVoterListViewItem*>(item)
                    : nullptr;
    if (!row) {
        qWarning("VXVoterListView::handleRightClick(): Got an invalid item.");
        return;
    }
    IntegerList ids;
    getRelatedElementIDs(row->getEntityID(), ids);
    if (ids.empty())
        return;
    auto* menu = new HVPopupMenu(this, "popup");
    for (int id : ids) {
        const QString name = relatedElementName(id);
        // The element id doubles as the menu id, so the result of runOnce can be executed
        // directly.
        if (!name.isEmpty())
            menu->insertItem(name, id);
    }
    // The vote may end, and take this list and its menu along, while the
    // menu runs.
    QPointer<VXVoterListView> self = this;
    const int chosen = HVPopupMenu::runOnce(menu, globalPoint);
    // A result of -1 means that no entry was chosen.
    if (self && chosen != -1)
        executeElement(chosen);
}

bool VXVoterListView::acceptsDrag(const QMimeData* data) const
{
    int voterID = 0;
    // Data from outside this client has no source widget and so passes the middle test; decoding
    // then decides whether it holds a voter.
    return acceptDrops() && VXVoterDrag::dragSource(data) != this && VXVoterDrag::decode(data, voterID);
}

void VXVoterListView::startDrag(Qt::DropActions supportedActions)
{
    QTreeWidgetItem* item = currentItem();
    // The drag flag is what holds back locked voters and the tie breaker, whose rows can still be
    // selected.
    if (!item || !item->isSelected() || item->type() != QTreeWidgetItem::UserType + VXVoterListViewItem::kRtti
        || !(item->flags() & Qt::ItemIsDragEnabled))
        return;
    const int voterID = static_cast<VXVoterListViewItem*>(item)->getEntityID();
    if (voterID == 0)
        return;
    auto* drag = new VXVoterDrag(this, "voterDrag", voterID);
    drag->exec(Qt::MoveAction);
}

void VXVoterListView::dragEnterEvent(QDragEnterEvent* event)
{
    if (acceptsDrag(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void VXVoterListView::dragMoveEvent(QDragMoveEvent* event)
{
    if (acceptsDrag(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void VXVoterListView::dropEvent(QDropEvent* event)
{
    int voterID = 0;
    // Decoding a second time fetches the id, which acceptsDrag does not hand out.
    if (!acceptsDrag(event->mimeData()) || !VXVoterDrag::decode(event->mimeData(), voterID)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // Only the request goes out here; the row stays in the list it came from until removeVoter or
    // clear is called there.
    if (mDataSource)
        mDataSource->handleVoterDragCompleted(mCategory, voterID);
}

#include "moc_vxvoterlistview.cpp"
