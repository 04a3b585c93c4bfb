/*
 * Tells every seat why a draw gave no card and names the event for that pass, on top of the base
 * draw state. getNoDrawEvent turns the cause into one of two event ids and showNoDrawMessage turns
 * such an id back into text, so both must keep to the same constants. Saving and loading wrap the
 * base state's data in this class's own header and ending, in the same order both ways.
 */
#include "rules/state/vxdrawcardstate.h"

#include "common/all/binarystream.h"
#include "common/game/game.h"
#include "common/game/player.h"

#include <vector>

VXDrawCardState::VXDrawCardState()
{
    setStateName("VXDrawCardState");
}

VXDrawCardState::VXDrawCardState(StateMachine* machine) : DrawCardState(machine)
{
    setStateName("VXDrawCardState");
}

BinaryStream& VXDrawCardState::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    DrawCardState::convertComponentToData(stream);
    return endWriting(stream);
}

bool VXDrawCardState::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version) && DrawCardState::reconstructComponentFromData(stream) && endReading(stream);
}

int32_t VXDrawCardState::getNoDrawEvent(bool limited)
{
    return limited ? kHandFullPassEvent : kDeckEmptyPassEvent;
}

// Any event other than kHandFullPassEvent reads as an empty deck, so a further kind of pass would
// need its own text here.
void VXDrawCardState::showNoDrawMessage(int32_t event)
{
    Game* game = getGame();
    Player* drawer = game->getPlayer(getDrawingPlayerID());
    // Without a drawer there is no name for the others' text, so no seat is told anything.
    if (!drawer)
        return;
    const bool handFull = event == kHandFullPassEvent;
    const std::string own = handFull ? "You pass on a card drawing opportunity (hand full)."
                                     : "You pass on a card drawing opportunity (deck empty).";
    const std::string others = handFull ? " passes on a card drawing opportunity (hand full)"
                                        : " passes on a card drawing opportunity (deck empty).";
    std::vector<Player*> seats;
    game->collectPlayersAndObservers(seats);
    // The others' text names the drawer escaped: the board shows it as rich
    // text, and a player's name is outside input.
    for (Player* seat : seats) {
        if (seat == drawer)
            game->sendMessageToPlayer(seat, own);
        else
            game->sendMessageToPlayer(seat, drawer->getNameMarkup() + others);
    }
}
