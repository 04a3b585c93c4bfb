#include "client/kernel/vxcarddatasourcehelper.h"

#include "client/kernel/vxcardrep.h"
#include "client/kernel/vxgamedatasource.h"
#include "client/ui/vxgamescreen.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/kernel/hvcarddatasource.h"
#include "common/widgets/hvcardsprite.h"
#include "rules/game/vxgame.h"

HVCardRep* VXCardDataSourceHelper::makeCardRep(int elementId, int dataId)
{
    // The board's card sources belong to the game screen that shows the
    // match.
    HVDataSource* source = getDataSource();
    auto* screen = source ? qobject_cast<VXGameScreen*>(source->ownerScreen()) : nullptr;
    Game* game = screen && screen->getGame() ? static_cast<Game*>(screen->getGame()) : Game::getCurrentGame();
    auto* rep = new VXCardRep(elementId);
    rep->setGame(game);
    rep->setGameElement(true);
    rep->setDataID(dataId);
    if (screen)
        rep->setGameDataSource(screen->getGameDataSource());
    auto* card = game ? dynamic_cast<Card*>(game->getPlayElement(dataId)) : nullptr;
    rep->setArchetypeID(card ? card->getArchetypeID() : dataId);
    if (auto* cards = dynamic_cast<HVCardDataSource*>(source))
        cards->registerRep(elementId, dataId, rep);
    return rep;
}

QSize VXCardDataSourceHelper::getCardSize(HVCardRep* rep)
{
    switch (mCardSizeMode) {
    case 0: return QSize(120, 120);
    case 1: return QSize(120, 179);
    default: return QSize(240, 385);
    }
}

HVCanvasItem* VXCardDataSourceHelper::createCardSprite(HVCanvasContainer* container, int elementId)
{
    return new HVCardSprite(container, static_cast<HVCardDataSource*>(getDataSource()), elementId);
}

void VXCardDataSourceHelper::handleSetCardTarget(int elementID, int targetID, bool flag)
{
    auto* source = static_cast<HVCardDataSource*>(getDataSource());
    if (!source)
        return;
    if (auto* rep = dynamic_cast<VXCardRep*>(source->getRepForElement(elementID)))
        rep->setTargetID(targetID);
    else
        qDebug("Couldn't get cardRep in handleSetCardTarget");
    source->updateElement(elementID, kTargetKey);
}
