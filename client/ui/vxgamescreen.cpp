#include "client/ui/vxgamescreen.h"

#include "client/kernel/vxgamedatasource.h"
#include "rules/game/vxgame.h"

#include <QPushButton>

namespace {

constexpr int kImageNameKey = 300;

} // namespace

VXGameScreen::VXGameScreen(QWidget* parent, const char* name) : HVScreen(parent, name)
{
    mGoButton = new QPushButton(tr("Go"), this);
    mGoButton->setObjectName("goButton");
    mGoButton->setEnabled(false);
}

void VXGameScreen::setGameDataSource(VXGameDataSource* dataSource)
{
    mDataSource = dataSource;
    if (!dataSource)
        return;
    dataSource->setGameScreen(this);
    connect(dataSource, &VXGameDataSource::addCardToHand, this, &VXGameScreen::handleAddCardToHand);
    connect(dataSource, &VXGameDataSource::removeCardFromHand, this, &VXGameScreen::handleRemoveCardFromHand);
    connect(dataSource, &VXGameDataSource::setCardTarget, this, &VXGameScreen::handleSetCardTarget);
}

bool VXGameScreen::isObserver() const
{
    const VXGame* game = mDataSource ? mDataSource->getGame() : nullptr;
    return game && game->isObserverMode();
}

void VXGameScreen::enableGoButton()
{
    mGoButton->setEnabled(!isObserver());
}

void VXGameScreen::disableGoButton()
{
    mGoButton->setEnabled(false);
}

void VXGameScreen::showExitButton()
{
    mGoButton->setText(tr("Exit"));
    mGoButton->setEnabled(true);
}

int VXGameScreen::getCardTarget(int cardID) const
{
    const auto found = mCardTargets.find(cardID);
    return found == mCardTargets.end() ? 0 : found->second;
}

bool VXGameScreen::updateHandElement(int cardID, int key)
{
    if (!isInHand(cardID))
        return false;
    if (key == kImageNameKey)
        qDebug("invalidatingItem");
    return true;
}

void VXGameScreen::updateTargetLines()
{
    // The hand's selection and its lines come with the hand's canvas.
}

void VXGameScreen::handleAddCardToHand(int cardID)
{
    mHandCards.insert(cardID);
}

void VXGameScreen::handleRemoveCardFromHand(int cardID)
{
    mHandCards.erase(cardID);
    mCardTargets.erase(cardID);
}

void VXGameScreen::handleSetCardTarget(int cardID, int targetID, bool flag)
{
    if (targetID == 0)
        mCardTargets.erase(cardID);
    else
        mCardTargets[cardID] = targetID;
}

void VXGameScreen::resizeEvent(QResizeEvent* event)
{
    HVScreen::resizeEvent(event);
    emit resized();
}
