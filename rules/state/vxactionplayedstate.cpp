#include "rules/state/vxactionplayedstate.h"

#include "common/all/binarystream.h"
#include "common/client/displayaction.h"
#include "common/game/card.h"
#include "common/game/containmenttype.h"
#include "common/game/game.h"
#include "common/game/gametext.h"
#include "common/game/pileplayarea.h"
#include "common/game/player.h"
#include "common/game/playerplayarea.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"

#include <QCoreApplication>

#include <vector>

namespace {

const char* const kBlockedDeploymentText = QT_TRANSLATE_NOOP(
    "Game", "%1 tr%2 to deploy %3, but deployment is blocked (card returns to hand).");
constexpr int32_t kPlaySoundAction = 101;
constexpr int32_t kBlockedSound = 20009;
constexpr int32_t kShowCardAndWaitAction = 20058;
constexpr int32_t kOwnDisplayMilliseconds = 3000;
constexpr int32_t kOtherDisplayMilliseconds = 30000;

} // namespace

VXActionPlayedState::VXActionPlayedState() : VXActionPlayedState("VXActionPlayedState") {}

VXActionPlayedState::VXActionPlayedState(StateMachine* machine) : VXActionPlayedState(machine, "VXActionPlayedState") {}

VXActionPlayedState::VXActionPlayedState(const char* className)
{
    setStateName(className);
}

VXActionPlayedState::VXActionPlayedState(StateMachine* machine, const char* className) : ActionPlayedState(machine)
{
    setStateName(className);
}

BinaryStream& VXActionPlayedState::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    ActionPlayedState::convertComponentToData(stream);
    stream.writeInt(mOriginCardID);
    return endWriting(stream);
}

bool VXActionPlayedState::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version) && ActionPlayedState::reconstructComponentFromData(stream)
           && stream.readInt(mOriginCardID) && endReading(stream);
}

void VXActionPlayedState::moveCardBackToOrigin(Card* card)
{
    Game* game = getGame();
    game->log("VXActionPlayedState::moveCardBackToOrigin %p", static_cast<void*>(card));
    Player* player = card ? game->getPlayer(card->getPlayerID()) : nullptr;
    if (!player)
        return;
    if (PlayerPlayArea* areas = player->getPlayArea())
        card->moveTo(areas->getHand(), kPlayAreaContainmentType);
    std::string markup;
    if (auto* gameCard = dynamic_cast<VXCard*>(card))
        gameCard->getNameMarkup(markup);
    std::vector<Player*> seats;
    game->collectPlayersAndObservers(seats);
    for (Player* seat : seats) {
        const bool own = seat == player;
        game->sendMessageToPlayer(seat, gameText(kBlockedDeploymentText, own ? "You" : player->getName(),
                                                 own ? "y" : "ies", markup));
    }
    auto* match = static_cast<VXGame*>(game);
    match->queueIntegerAction(kPlaySoundAction, {kBlockedSound});
    const bool local = player->getPlayerID() == game->getMyPlayerID();
    auto* display = new DisplayAction(kShowCardAndWaitAction);
    display->addArg(game->getGameID());
    display->addArg(card->getElementID());
    display->addArg(player->getHolderCard() ? player->getHolderCard()->getElementID() : 0);
    display->addArg(card->getElementID());
    display->addArg(1);
    display->addArg(10);
    display->addArg(local ? kOwnDisplayMilliseconds : kOtherDisplayMilliseconds);
    display->addArg(local);
    game->queueDisplayAction(display);
}
