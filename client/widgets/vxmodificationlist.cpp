/*
 * Shows the modifications of one element, or of the galaxy, as a scrolling column of labels.
 * Choosing an element stores its id, connects to its change signal and rebuilds the column, and
 * each later signal rebuilds it again. A rebuild drops the old labels, collects the ids and makes
 * a label for each from an archetype or a card. Clicks come back from the labels with their ids
 * and either move the selection or go on to the game screen.
 */
#include "client/widgets/vxmodificationlist.h"

#include "client/kernel/vxgamedatasource.h"
#include "client/kernel/vxplaymatbase.h"
#include "client/kernel/vxplaymatentity.h"
#include "client/ui/vxgamescreen.h"
#include "client/widgets/vxmodificationlabel.h"
#include "common/property/archetype.h"
#include "common/property/archetypedb.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"

#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kStatusImageKey = 300;

bool isStatusID(int id)
{
    // These ids name status effects rather than cards in the game, so addModification() looks them
    // up among the archetypes.
    return id == VXPlaymatEntity::kAlertRelatedID || id == VXPlaymatEntity::kPoweringUpRelatedID ||
           id == VXPlaymatEntity::kDisruptedRelatedID;
}

void paintBlack(QWidget* widget)
{
    QPalette colours = widget->palette();
    colours.setColor(QPalette::Window, Qt::black);
    widget->setPalette(colours);
    widget->setAutoFillBackground(true);
}

} // namespace

VXModificationList::VXModificationList(QWidget* parent, const char* name) : QScrollArea(parent)
{
    setObjectName(QString::fromLatin1(name ? name : ""));
    paintBlack(this);
    paintBlack(viewport());
    setFrameShape(QFrame::NoFrame);
    // Created without a parent; setWidget() below hands it to the scroll area, which then owns it.
    mContentsWidget = new QWidget;
    paintBlack(mContentsWidget);
    mContentsWidget->setFixedWidth(kContentsWidth);
    mContentsWidget->setMinimumHeight(kMinimumHeight);
    mContentsLayout = new QVBoxLayout(mContentsWidget);
    mContentsLayout->setContentsMargins(0, 0, 0, 0);
    // The stretch stays behind the labels and takes up the spare height, which keeps a short list
    // at the top.
    mContentsLayout->addStretch(1);
    setWidget(mContentsWidget);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void VXModificationList::setElementID(int elementID)
{
    mElementID = elementID;
    if (mDataSource)
        watch(mDataSource->getPlaymatElement(elementID));
    populate();
}

void VXModificationList::setEntity(int entityID)
{
    // Kept because mElementID is overwritten next, while the old unit is still needed for the
    // disconnect.
    const int previous = mElementID;
    mElementID = entityID;
    if (mDataSource) {
        // Without this a change to the unit shown before would go on rebuilding the list of the
        // new one.
        if (VXPlaymatEntity* old = mDataSource->getEntity(previous))
            disconnect(old, &VXPlaymatBase::modificationsUpdated, this, &VXModificationList::populate);
        watch(mDataSource->getEntity(entityID));
    }
    populate();
}

void VXModificationList::watch(VXPlaymatBase* element)
{
    // The unique connection lets the same element be set again without populate() running twice
    // for one change.
    if (element)
        connect(element, &VXPlaymatBase::modificationsUpdated, this, &VXModificationList::populate,
                Qt::UniqueConnection);
}

void VXModificationList::populate()
{
    for (VXModificationLabel* label : mLabels) {
        mContentsLayout->removeWidget(label);
        // deleteLater() destroys the label only once control is back in the event loop, so a
        // rebuild reached from one of its own signals does not delete it in mid-call. Until then
        // it is still a child of the contents widget and has to be hidden.
        label->hide();
        label->deleteLater();
    }
    // Has to come before the new labels are made, since createLabel() takes the insert position
    // from this list's size. The selection goes with the old labels.
    mLabels.clear();
    IntegerList ids;
    collectIDs(ids);
    for (int id : ids)
        addModification(id);
    // The entries keep their heights and the list scrolls, rather than
    // squeezing them over each other.
    mContentsWidget->setMinimumHeight(std::max(kMinimumHeight, mContentsLayout->minimumSize().height()));
}

void VXModificationList::collectIDs(IntegerList& ids) const
{
    if (!mDataSource)
        return;
    // Any id but 0 is looked up on the playmat, the initial -1 included, and one that is not found
    // gives an empty list. Only 0 goes on to the galaxy's cards.
    if (mElementID != 0) {
        if (VXPlaymatBase* element = mDataSource->getPlaymatElement(mElementID))
            element->collectRelatedElementIDs(ids);
        return;
    }
    VXGame* game = mDataSource->getGame();
    VXCard* galaxy = game ? game->getGalaxy() : nullptr;
    if (!galaxy)
        return;
    CardList held;
    galaxy->collectAllCards(held);
    for (Card* card : held) {
        // The galaxy card is skipped should it be among its own collected cards, and of the others
        // just modifications and markers are listed.
        if (card && card != galaxy &&
            (card->isCardType(VXCard::kModificationType) || card->isCardType(VXCard::kMarkerType)))
            ids.push_back(card->getElementID());
    }
}

void VXModificationList::addModification(int id)
{
    if (isStatusID(id))
        addStatus(id);
    else
        addCard(id);
}

bool VXModificationList::addStatus(int id)
{
    // A status without an archetype adds no entry and is reported by the return value.
    Archetype* archetype = ArchetypeDB::instance().getArchetype(id);
    if (!archetype)
        return false;
    ValueData image;
    // Stays in use when the archetype has no image, one that is not a string or an empty one.
    QString iconName = QStringLiteral("alert_crew");
    if (archetype->getProperty(kStatusImageKey, image) && image.isStringValue() && !image.toString().empty())
        iconName = QString::fromStdString(image.toString());
    VXModificationLabel* label =
        createLabel(id, QString::fromStdString(archetype->getDisplayName(false)), iconName);
    label->setBaseColor(Qt::yellow);
    return true;
}

void VXModificationList::addCard(int id)
{
    VXGame* game = mDataSource ? mDataSource->getGame() : nullptr;
    // The cast also rejects a play element that is not a card, so the id is logged and skipped
    // instead of being read as one.
    auto* card = game ? dynamic_cast<VXCard*>(game->getPlayElement(id)) : nullptr;
    if (!card) {
        qDebug("Got an invalid card %d in addModification()", id);
        return;
    }
    std::string name;
    card->getName(name);
    std::string image;
    card->getModifierText(image);
    VXModificationLabel* label = createLabel(id, QString::fromStdString(name), QString::fromStdString(image));
    label->setBaseColor(mDataSource->getPlayerColorForID(card->getControllerPlayerID()));
    // A value of 0 leaves the label without a clock.
    label->setDuration(card->getAttributeValue(Card::kEnteredPlayValueKey, nullptr));
    label->setMarked(!card->isInPlay());
}

VXModificationLabel* VXModificationList::createLabel(int id, const QString& name, const QString& iconName)
{
    auto* label = new VXModificationLabel(mContentsWidget, "modificationLabel");
    label->setText(name);
    // An image that cannot be loaded leaves the entry without an icon, but its name and id are
    // still set.
    const QImage icon = mDataSource ? mDataSource->loadSmallImage(iconName) : QImage();
    if (!icon.isNull())
        label->setPixmap(QPixmap::fromImage(
            icon.scaled(kIconSize, kIconSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    // The click signals carry this id back, so it must be the id the entry was made for.
    label->setId(id);
    // The icon's height and the two pixels under the name.
    label->setMinimumHeight(kIconSize + 2);
    // With two labels present the third goes in at index 2, after them and before the stretch.
    mContentsLayout->insertWidget(int(mLabels.size()), label);
    mLabels.append(label);
    connect(label, &HVLabel::doubleClickedWithButtonID, this, &VXModificationList::handleDoubleClicked);
    connect(label, &HVLabel::clickedWithButtonID, this, &VXModificationList::handleClicked);
    label->show();
    return label;
}

void VXModificationList::handleClicked(int id)
{
    // Selects the label with this id and deselects the rest; an id that no label has, such as the
    // 0 passed for a press beside the entries, clears the selection.
    for (VXModificationLabel* label : mLabels)
        label->setSelected(label->getId() == id);
    update();
}

void VXModificationList::handleDoubleClicked(int id)
{
    // Without a data source or a game screen the double click has no effect.
    if (VXGameScreen* screen = mDataSource ? mDataSource->getGameScreen() : nullptr)
        screen->handleCardExecuted(id);
}

// The position is relative to the viewport, so it is the viewport that is asked for the child
// there. Over the empty part that is the contents widget, which fails the cast and so clears the
// selection.
void VXModificationList::mousePressEvent(QMouseEvent* event)
{
    // Presses on an entry pass through the entry to here as well.
    if (!qobject_cast<VXModificationLabel*>(viewport()->childAt(event->position().toPoint())))
        handleClicked(0);
    QScrollArea::mousePressEvent(event);
}

#include "moc_vxmodificationlist.cpp"
