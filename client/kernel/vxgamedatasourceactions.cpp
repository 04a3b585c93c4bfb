/*
 * Turns the match's display actions into changes on the playmat, signals to its listeners, and
 * sounds. An action arrives as an event in the filter, is checked against the numbers the board
 * takes and the current game ID, and is then routed by number range to the platform, fleet and
 * map, choice and state, or battle and vote handler. The handlers share state that changes what
 * later actions do: the open target choice, the skip flags with the animation time factor, the
 * voting flag and the info box queues. The handler's bool travels back through the filter to Qt:
 * true consumes the event, false lets it go on.
 */
#include "client/kernel/vxgamedatasource.h"

#include "client/kernel/vxplaymatedge.h"
#include "client/kernel/vxplaymatfleet.h"
#include "client/kernel/vxplaymatnode.h"
#include "client/kernel/vxplaymatplayer.h"
#include "client/kernel/vxplaymattext.h"
#include "client/ui/vxgamescreen.h"
#include "common/all/exception.h"
#include "common/all/propertyset.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"
#include "common/kernel/displayactionarguments.h"
#include "common/kernel/hvdisplayactionevent.h"
#include "common/widgets/hvtextsprite.h"
#include "common/networking/game_command/gamecommand_gameoverreached.h"
#include "common/ui/hvgenericdialog.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"

#include <QEvent>

#include <algorithm>
#include <array>

namespace {

// How far a floating text that would start on the place moves down to stand
// clear of the floating texts still shown: texts of one moment stand one
// under the other instead of over each other.
int dropBelowFloatingTexts(const QObject& board, QRect place)
{
    // The name is the link to handleFloatingText, which creates its texts as "animatedText"; a
    // text under another name, or not a direct child of the board, would not be found here and
    // could be covered.
    const QList<VXPlaymatText*> shown =
        board.findChildren<VXPlaymatText*>(QStringLiteral("animatedText"), Qt::FindDirectChildrenOnly);
    const int top = place.top();
    // The texts come in no order of height, so one move can land the place on a text already
    // checked; passes repeat until one moves nothing. Place 100 to 119, texts at 120 to 139 and
    // then 100 to 119: the first pass moves the top to 120, the second to 140, the third changes
    // nothing, and the result is 40. Each move goes strictly down, so the loop ends.
    for (bool moved = true; moved;) {
        moved = false;
        for (const VXPlaymatText* text : shown) {
            const HVTextSprite* sprite = text->getTextSprite();
            if (!sprite || !sprite->isVisible())
                continue;
            const QRect there(sprite->pos().toPoint(), QSize(sprite->getWidth(), sprite->getHeight()));
            if (there.intersects(place)) {
                // QRect::bottom() is the last row inside the rectangle, top + height - 1, so the
                // first free row is one further down.
                place.moveTop(there.bottom() + 1);
                moved = true;
            }
        }
    }
    return place.top() - top;
}

// The display actions the board consumes. It takes 111, the match's target
// choice, and 119, its pick list, too: left to the sink, the local player
// could never answer them and the match would wait for good.
constexpr std::array<int, 24> kPlatformActions = {21,  32,  44,  45,  46,  47,  68,  69,  95,  96,  98,  99,
                                                  100, 101, 102, 103, 104, 105, 111, 112, 113, 115, 119, 123};
// Both ends of the range belong to it. handleDisplayAction also uses the first number as the
// border below which an action goes to handlePlatformAction.
constexpr int kFirstGameAction = 20001;
constexpr int kLastGameAction = 20079;
// Game numbers the board leaves to others.
constexpr int kUnconsumedGameActions[] = {20009, 20014};

// Property key under which handleExplosionSound reads a card's unit class.
constexpr int kClassKey = 105;
constexpr int kTitleTextFlags = 68;

// Explosion sounds by unit class.
constexpr std::pair<int, int> kExplosionSounds[] = {
    {20029, 20173}, {20030, 20174}, {20031, 20170}, {20032, 20171}, {20033, 20172}};
// The fallback when the element is no card or its class has no row above. This 20029 is a sound
// number; the 20029 in the first row is a unit class, so the two must not be merged.
constexpr int kExplosionSound = 20029;

} // namespace

// The platform numbers are an explicit list, the game numbers a range with exceptions: 111 and
// 20010 are taken, 20009 and 20080 are not. A new game action past the end of the range needs
// kLastGameAction raised before any handler sees it.
bool VXGameDataSource::isBoardAction(int type)
{
    if (std::find(kPlatformActions.begin(), kPlatformActions.end(), type) != kPlatformActions.end())
        return true;
    return type >= kFirstGameAction && type <= kLastGameAction
           && std::find(std::begin(kUnconsumedGameActions), std::end(kUnconsumedGameActions), type)
                  == std::end(kUnconsumedGameActions);
}

// Events of another type, and actions the board does not take, go to the base class filter. An
// action the board takes but whose handler returns false does not: the false goes straight back to
// Qt, which passes the event on to the next filter or the watched object.
bool VXGameDataSource::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != static_cast<QEvent::Type>(kDisplayActionEvent))
        return HVDataSource::eventFilter(watched, event);
    // The cast is unchecked and relies on the event type tested just above.
    const DisplayAction* action = static_cast<HVDisplayActionEvent*>(event)->displayAction();
    if (!action || !isBoardAction(action->getType()))
        return HVDataSource::eventFilter(watched, event);
    // An assertion met on the way stops the handler; it must not cross the
    // event loop. The action counts as handled.
    try {
        return handleDisplayAction(*action);
    } catch (Exception* thrown) {
        // The exception is thrown by pointer, so this handler has to delete it, and only after its
        // text has been read for the warning. Whatever the handler changed before the throw stays
        // changed.
        qWarning("Display action %d failed: %s", action->getType(), thrown->getExpression().c_str());
        delete thrown;
        return true;
    }
}

// The order of the tests matters. The draw and adjourn actions and the setting of the local player
// are handled before the game ID is compared, the latter because it may itself change mGameID.
// After that, an action whose argument 0 names another game is refused with false.
bool VXGameDataSource::handleDisplayAction(const DisplayAction& action)
{
    const int type = action.getType();
    if (type >= kDisplayCancelDraw && type <= kDisplayCancelAdjourn) {
        switch (type) {
        case kDisplayCancelDraw: handleCancelDraw(); break;
        case kDisplayOfferDraw: handleOfferDraw(argText(action, 1)); break;
        case kDisplayOfferAdjourn: handleOfferAdjourn(argText(action, 1)); break;
        default: handleCancelAdjourn(); break;
        }
        return true;
    }
    if (type == kDisplaySetMyPlayerID)
        return handleSetMyPlayerID(action);
    if (argInt(action, 0) != mGameID)
        return false;
    // From here the number alone picks the handler: below 20001 platform, up to 20024 fleet and
    // map, 20025 to 20033 and from 20057 on choice and state, 20034 to 20056 battle and vote. The
    // next two tests count on the smaller numbers having returned already.
    if (type < kFirstGameAction)
        return handlePlatformAction(action);
    if (type <= 20024)
        return handleFleetAndMapAction(action);
    if (type <= 20033 || type >= 20057)
        return handleChoiceAndStateAction(action);
    return handleBattleAndVoteAction(action);
}

// Arguments are read from 1 on, as 0 holds the game ID. A platform number without a case of its
// own falls to handleMapPlayerProperty.
bool VXGameDataSource::handlePlatformAction(const DisplayAction& action)
{
    switch (action.getType()) {
    case kDisplayDebugGameStatus:
        // An open target choice keeps its prompt in the status line.
        mGameStatusText = argText(action, 1);
        // The text is stored even when it is not shown, so that closeTargetChoice can bring back
        // the latest status and not the one from before the choice.
        if (mTargetChoiceIDs.empty())
            emit gameDebugStatusUpdated(mGameStatusText);
        return true;
    case kDisplayRemovePlayer: {
        const int playerID = argInt(action, 1);
        if (VXPlaymatPlayer* player = getPlayerByPlayerID(playerID))
            player->setDead(true);
        // Goes out even when the playmat has no such player; the listeners are told by player ID,
        // not by element.
        emit playerRemoved(playerID);
        return true;
    }
    case kDisplaySetupPlayerTimeBar:
    case kDisplayUpdatePlayerTimeBar: return true;
    case kDisplayPause: return handlePause(action);
    case kDisplayRemoveCardFromHand: emit removeCardFromHand(argInt(action, 1)); return true;
    case kDisplayAddCardToHand:
        emit addCardToHand(argInt(action, 1));
        playGameSound(20097);
        return true;
    case kDisplayMergeElementProperties: {
        // An unknown element gives false, so the event is not consumed and can go on to others.
        VXPlaymatBase* element = getPlaymatElement(argInt(action, 1));
        if (!element)
            return false;
        element->mergeProperties(&action.getArg(2).getValueAsPropertySet());
        updateCanvasElement(element->getElementID(), 0);
        return true;
    }
    case kDisplayPlaySound: playGameSound(argInt(action, 1)); return true;
    case kDisplayAddPlayer: {
        const int elementID = argInt(action, 1);
        const int playerID = argInt(action, 2);
        VXPlaymatPlayer* player = createPlayer(elementID, playerID);
        player->setPlayerName(argText(action, 3));
        player->setAvatarKey(argText(action, 4));
        return true;
    }
    case kDisplayModifyPlayerAttribute: {
        const int playerID = argInt(action, 1);
        const int key = argInt(action, 2);
        emit modifyPlayerAttribute(playerID, key, &action.getArg(3));
        return true;
    }
    case kDisplayUpdateElement: return handleElementUpdate(action);
    case kDisplayAddGameLogText: emit addGameLogText(argText(action, 1)); return true;
    case kDisplayGetTarget: return handleGetTarget(action);
    case kDisplayUpdateHints: return handleHints(action);
    case 119:
        emit setupPickList(argInt(action, 1), argInt(action, 2), argText(action, 3), argText(action, 4),
                           argBool(action, 5), argTexts(action, 6));
        return true;
    case kDisplayGameOver: return handleGameOver();
    case kDisplayPhaseTurnChange: {
        const int phase = argInt(action, 1);
        // The new phase is stored before the signals of closeTargetChoice and the phase change go
        // out, so a slot that reads mCurrentPhase during them sees the new one.
        mCurrentPhase = phase;
        closeTargetChoice();
        // A skip to the next turn ends here: at the begin-turn phase both skip flags fall and
        // animations run at full length again. Other phases leave the skip running, and without a
        // skip the animation settings are untouched.
        if (phase == kBeginTurnPhase && mSkipToNextTurn) {
            mSkipToNextTurn = false;
            mSkipBattleAnimations = false;
            mAnimationTimeFactor = 1.0;
        }
        emit phaseTurnChange(phase, argInt(action, 2));
        return true;
    }
    default: return handleMapPlayerProperty(action);
    }
}

// Holds back the following display actions for a time, unless a skip is on. The phase is taken
// from argument 2, not from mCurrentPhase.
bool VXGameDataSource::handlePause(const DisplayAction& action)
{
    if (mSkipToNextTurn)
        return true;
    // The floor of 100 ms comes before the combat factor, which can therefore go below it: a pause
    // of 1000 with a factor of 0.5 holds for 500 ms, one of 40 is raised to 100 and then halved to
    // 50.
    int milliseconds = std::max(argInt(action, 1), 100);
    if (argInt(action, 2) == kCombatPhase) {
        if (mSkipBattleAnimations)
            return true;
        milliseconds = static_cast<int>(milliseconds * mAnimationTimeFactor);
    }
    holdDisplayActions(milliseconds);
    return true;
}

// Takes over the game ID it is given, with a warning if it differs from the present one. Later
// actions are compared with this ID in handleDisplayAction, so keeping the old one would make the
// board refuse them.
bool VXGameDataSource::handleSetMyPlayerID(const DisplayAction& action)
{
    const int gameID = argInt(action, 0);
    if (gameID != mGameID) {
        qWarning("gameID differs in setMyPlayerID! (%d, %d)", gameID, mGameID);
        mGameID = gameID;
    }
    mMyPlayerID = argInt(action, 1);
    emit myPlayerIDChanged(mMyPlayerID);
    return true;
}

// Sets one property of an element. An ID without a playmat element may belong to a card in the
// hand, so the game screen gets a try and its answer becomes the result; without a screen the
// action is refused.
bool VXGameDataSource::handleElementUpdate(const DisplayAction& action)
{
    const int elementID = argInt(action, 1);
    const int key = argInt(action, 2);
    VXPlaymatBase* element = getPlaymatElement(elementID);
    if (!element)
        return mGameScreen && mGameScreen->updateHandCard(elementID, key);
    ValueData value;
    value.copyOwnedFrom(action.getArg(3));
    // A system's culture and production, as the modifiers on them make
    // them, reach the board as updates of its properties, where the side
    // panel listens for the per-turn numbers alone: after a Festival it kept
    // the culture it had read before ("+6 destiny" against "Culture: 2").
    auto* system = qobject_cast<VXPlaymatNode*>(element);
    // These two calls take the place of setProperty for the key and are not made in addition to
    // it. A value that is no integer goes to setProperty even under these keys.
    if (system && value.isIntegerValue() && key == VXPlaymatNode::kCultureKey)
        system->handleCulturePerTurnSet(elementID, value.getValueAsInteger());
    else if (system && value.isIntegerValue() && key == VXPlaymatNode::kProductionKey)
        system->handleProductionPerTurnSet(elementID, value.getValueAsInteger());
    else
        element->setProperty(key, value);
    updateCanvasElement(elementID, 0);
    return true;
}

// The match asks the local player to choose among the elements; the prompt
// that says what to choose shows in the board's status line until the choice
// is over, the game's status again after it.
bool VXGameDataSource::handleGetTarget(const DisplayAction& action)
{
    // A list that is not empty is what marks a choice as open: the debug status case holds its
    // text back by it, and closeTargetChoice does nothing without it.
    mTargetChoiceIDs = argList(action, 1);
    const QString prompt = action.hasArg(2) ? argText(action, 2) : QString();
    emit gameDebugStatusUpdated(prompt);
    // The candidates light up on the map and in the side panel, and the
    // prompt stands over the map, until the choice is over.
    emit setupDragAndDropHints(mTargetChoiceIDs);
    emit targetChoicePromptChanged(prompt);
    return true;
}

// Ends an open target choice and undoes what handleGetTarget showed: the status line returns to
// the stored text, the hints go out and the prompt is emptied. It is called at each phase change,
// so the early return keeps those signals from being sent when no choice was open.
void VXGameDataSource::closeTargetChoice()
{
    if (mTargetChoiceIDs.empty())
        return;
    // Cleared before the signals, so that a slot which leads back here finds the choice closed and
    // does not repeat them.
    mTargetChoiceIDs.clear();
    emit gameDebugStatusUpdated(mGameStatusText);
    emit clearDragAndDropHints();
    emit targetChoicePromptChanged(QString());
}

// Sorts the card IDs into cards in play, announced as activated abilities, and cards to hint at.
// With IDs 5 in play, 7 in the hand with a target and 9 in the hand without one, inPlay gets 5,
// hints gets 9, and 7 is dropped. Both signals go out even when their list is empty.
bool VXGameDataSource::handleHints(const DisplayAction& action)
{
    const IntegerList& cards = argList(action, 1);
    const int hintType = argInt(action, 2);
    IntegerList inPlay, hints;
    // A card out of play is no hint while the hand shows it with a target:
    // the hand's own, which outlasts the screen's record of the targets.
    for (int cardID : cards) {
        auto* card = mGame ? dynamic_cast<Card*>(mGame->getPlayElement(cardID)) : nullptr;
        // An id that names no card of the match is left out of both lists.
        if (!card)
            continue;
        if (card->isInPlay())
            inPlay.push_back(cardID);
        else if (!mGameScreen || mGameScreen->getHandCardTarget(cardID) == 0)
            hints.push_back(cardID);
    }
    emit activatedAbilitiesUpdated(inPlay);
    emit updateHints(hints, hintType);
    return true;
}

// Reports in the local player's name that the end of the game was reached, then shows the exit
// button. The two steps do not depend on each other: without a game object the button still
// appears.
bool VXGameDataSource::handleGameOver()
{
    if (mGame) {
        GameCommand_GameOverReached command(mGame);
        command.setPlayerID(mMyPlayerID);
        ClientApplication::instance()->sendCommand(&command);
    }
    if (mGameScreen)
        mGameScreen->showExitButton();
    return true;
}

// Argument 3 is looked up with getPlayer, while the map entry is stored under the player ID of the
// player found; the two IDs must not be exchanged. An unknown player or element changes nothing,
// yet the action counts as handled.
bool VXGameDataSource::handleMapPlayerProperty(const DisplayAction& action)
{
    const int elementID = argInt(action, 1);
    const int key = argInt(action, 2);
    VXPlaymatPlayer* player = getPlayer(argInt(action, 3));
    if (!player)
        return true;
    if (VXPlaymatBase* element = getPlaymatElement(elementID)) {
        element->setMapPropertyEntry(key, player->getPlayerID(), &action.getArg(4));
        updateCanvasElement(elementID, 0);
    }
    return true;
}

bool VXGameDataSource::handleFleetAndMapAction(const DisplayAction& action)
{
    switch (action.getType()) {
    case kDisplayModifyInitiative: emit modifyInitiative(action.getArg(1).getValueAsIntIntMap()); return true;
    case kDisplayAddFleet: {
        const int fleetID = argInt(action, 1);
        createFleet(fleetID, argInt(action, 2));
        return true;
    }
    case kDisplayRemoveFleet: removeFleet(argInt(action, 1)); return true;
    case kDisplayAddEntity: createEntity(argInt(action, 1)); return true;
    case kDisplayRemoveEntity: removeEntity(argInt(action, 1)); return true;
    case kDisplayEntityAddedToFleet:
    case kDisplayEntityRemovedFromFleet: {
        const int entityID = argInt(action, 1);
        const int fleetID = argInt(action, 2);
        // Both directions share this case and differ in the number alone: 20006 adds, the other
        // removes. The signal goes out even if the fleet is not on the playmat.
        const bool added = action.getType() == 20006;
        if (VXPlaymatFleet* fleet = getFleet(fleetID))
            added ? fleet->addEntity(entityID) : fleet->removeEntity(entityID);
        added ? emit entityAddedToFleet(entityID, fleetID) : emit entityRemovedFromFleet(entityID, fleetID);
        return true;
    }
    case kDisplayPlaceFleetAtStarSystem: {
        const int fleetID = argInt(action, 1);
        if (VXPlaymatNode* system = getStarSystem(argInt(action, 2)))
            system->placeFleet(fleetID);
        return true;
    }
    case kDisplayMoveFleetToStarSystem: return handleFleetMove(action, true);
    case kDisplayMoveFleetToWaypoint: return handleFleetMove(action, false);
    case kDisplayFleetEstimatedTripTurns: {
        const int fleetID = argInt(action, 1);
        emit fleetEstimatedTripTurnsSet(fleetID, argInt(action, 2));
        return true;
    }
    case kDisplayFleetDestination: {
        const int fleetID = argInt(action, 1);
        const int destinationID = argInt(action, 2);
        // Arguments 3 and 4 count only as a pair, and a third of -1 stands for none. Fleet 12 to
        // 40 with -1 and 5 therefore sends the short signal, just as when both are missing.
        if (action.hasArg(3) && action.hasArg(4)) {
            const int third = argInt(action, 3);
            const int fourth = argInt(action, 4);
            if (third != -1) {
                emit fleetDestinationSet(fleetID, destinationID, third, fourth);
                return true;
            }
        }
        emit fleetDestinationSet(fleetID, destinationID);
        return true;
    }
    case kDisplayAddStarSystem: {
        const int elementID = argInt(action, 1);
        const QString name = argText(action, 2);
        const QString image = argText(action, 3);
        const int x = argInt(action, 4);
        const int y = argInt(action, 5);
        // The arguments are all read before the system is created, so an exception while reading
        // one leaves no half-filled system on the map.
        VXPlaymatNode* system = createStarSystem(elementID, argInt(action, 6));
        system->setName(name);
        system->setImageName(image);
        system->setMapPosition(QPoint(x, y));
        return true;
    }
    case kDisplayStarSystemBlockaded: {
        const int systemID = argInt(action, 1);
        emit starSystemBlockadedSet(systemID, argBool(action, 2));
        return true;
    }
    case kDisplayAddJumpLane: {
        const int laneID = argInt(action, 1);
        const int startID = argInt(action, 2);
        const int endID = argInt(action, 3);
        createJumpLane(laneID, startID, endID, argInt(action, 4));
        return true;
    }
    case kDisplayEdgeDirection: {
        const int laneID = argInt(action, 1);
        emit edgeDirectionSet(laneID, argInt(action, 2));
        return true;
    }
    case kDisplayShowAnimatedText: return handleFloatingText(action);
    case kDisplayBuildPoints: {
        const int systemID = argInt(action, 1);
        const int points = argInt(action, 2);
        emit buildPointsSet(systemID, points, argBool(action, 3));
        return true;
    }
    case kDisplayProductionPerTurn:
    case kDisplayCulturePerTurn: {
        const int systemID = argInt(action, 1);
        const int value = argInt(action, 2);
        // 20021 is the production number; the other number that reaches this case is culture.
        action.getType() == 20021 ? emit productionPerTurnSet(systemID, value)
                                  : emit culturePerTurnSet(systemID, value);
        return true;
    }
    // What is left sets who holds an element: 20023 the owner, otherwise the controller. Neither
    // creates a missing element, and the action is consumed all the same.
    default: {
        const int elementID = argInt(action, 1);
        const int playerID = argInt(action, 2);
        VXPlaymatBase* element = getPlaymatElement(elementID);
        if (action.getType() == 20023) {
            if (element)
                element->setOwnerID(playerID);
            else
                qWarning("couldn't get element in change owner");
        } else if (element) {
            element->setControllerID(playerID);
        }
        return true;
    }
    }
}

// Serves both kinds of move, whose arguments differ: fleet, system, duration for a system, but
// fleet, lane, waypoint, duration for a waypoint. intoSystem therefore decides which position is
// read as the duration and whether argument 2 is looked up as a system or a lane.
bool VXGameDataSource::handleFleetMove(const DisplayAction& action, bool intoSystem)
{
    const int fleetID = argInt(action, 1);
    const int targetID = argInt(action, 2);
    const int waypoint = intoSystem ? 0 : argInt(action, 3);
    // Milliseconds, at least 300, and divided by 1000.0 below for the fleet's seconds: 1500
    // becomes 1.5, while 50 is raised to 300 and becomes 0.3.
    const int duration = std::max(argInt(action, intoSystem ? 3 : 4), 300);
    VXPlaymatFleet* fleet = getFleet(fleetID);
    VXPlaymatNode* system = intoSystem ? getStarSystem(targetID) : nullptr;
    VXPlaymatEdge* lane = intoSystem ? nullptr : getJumpLane(targetID);
    if (fleet && (system || lane)) {
        // The fleet leaves its old system before it joins the new system or lane, or it would be
        // listed in both. Its system ID has to be read before the move below begins. If no origin
        // is found, the move origin stays as it was.
        if (VXPlaymatNode* origin = getStarSystem(fleet->getStarSystemID())) {
            origin->removeFleet(fleet);
            fleet->setMoveOriginID(origin->getElementID());
        }
        if (system) {
            system->addArrivingFleet(fleet);
            fleet->moveToStarSystem(targetID, duration / 1000.0);
        } else {
            lane->addFleet(waypoint, fleetID);
            fleet->moveToWaypoint(duration / 1000.0);
        }
        centerOnElement(fleetID);
    }
    // Needs the fleet alone, so the sound is heard even when the target was not found and nothing
    // moved.
    if (fleet)
        playGameSound(getMoveSound(fleet));
    return true;
}

// Lets a text float from the info panel position of an element, in the colour of a player. The
// player is required for the colour and also serves as the anchor when the element is unknown;
// without the player the action is refused.
bool VXGameDataSource::handleFloatingText(const DisplayAction& action)
{
    const QString text = argText(action, 1);
    const int elementID = argInt(action, 2);
    const int duration = argInt(action, 3);
    VXPlaymatPlayer* player = getPlayerByPlayerID(argInt(action, 4));
    VXPlaymatBase* anchor = getPlaymatElement(elementID);
    if (!anchor)
        anchor = player;
    if (!player || !anchor)
        return false;
    // The name has to stay the one dropBelowFloatingTexts searches for, or later texts would be
    // drawn over this one.
    auto* floating = new VXPlaymatText(this, "animatedText");
    registerPlaymatObject(floating);
    floating->setElementID(elementID);
    floating->setText(text);
    floating->setColor(player->getPlayerColor());
    floating->setFlags(kTitleTextFlags);
    floating->setDeleteWhenDone(true);
    // Measured after the text and flags are set, and before the position is asked for, since both
    // the anchor and the search for a free place need the size.
    const QSize size = floating->measureText();
    QPoint start, end;
    anchor->getInfoPanelPosition(start, end, size);
    const QPoint drop(0, dropBelowFloatingTexts(*this, QRect(start, size)));
    // Start and end move by the same amount, so the path keeps its length and direction: with a
    // drop of 40, a path from 200 to 150 runs from 240 to 190.
    start += drop;
    end += drop;
    floating->setSize(size);
    floating->setPosition(start);
    floating->layoutSprites();
    floating->addPathPoint(static_cast<float>(duration), end);
    playGameSound(20012);
    return true;
}

// Announces the choice at once, or queues it while an info box is shown. Queued choices give
// neither signal nor sound here. Once the game is over the choice is dropped but still consumed.
bool VXGameDataSource::handleTurnTechChoice(const DisplayAction& action)
{
    if (mGame && mGame->isGameOver())
        return true;
    const int first = argInt(action, 1);
    const IntegerList& choices = argList(action, 2);
    const int third = argInt(action, 3);
    if (mInfoBoxShown) {
        // The queue entry holds the choices last, whereas the signal below takes them in the
        // middle; mind the difference when an entry is turned back into a signal.
        mQueuedTurnTechChoices.append({first, third, choices});
        return true;
    }
    emit displayTurnTechChoice(first, choices, third);
    playGameSound(20031);
    return true;
}

// Follows the same rules as handleTurnTechChoice, but has a queue of its own, so the order between
// the two kinds of choice is not recorded.
bool VXGameDataSource::handleStarSystemTechChoice(const DisplayAction& action)
{
    if (mGame && mGame->isGameOver())
        return true;
    const int first = argInt(action, 1);
    const IntegerList& choices = argList(action, 2);
    if (mInfoBoxShown) {
        mQueuedStarSystemTechChoices.append({first, choices});
        return true;
    }
    emit displayStarSystemTechChoice(first, choices);
    playGameSound(20031);
    return true;
}

// Takes two number ranges, 20025 to 20033 and from 20057 on. The upper one also contains battle
// rows, which are passed to handleBattleAndVoteAction, as is a number without a case here.
bool VXGameDataSource::handleChoiceAndStateAction(const DisplayAction& action)
{
    switch (action.getType()) {
    case kDisplayTurnTechChoice: return handleTurnTechChoice(action);
    case kDisplayStarSystemTechChoice: return handleStarSystemTechChoice(action);
    case kDisplayArtifactTechs: {
        const int systemID = argInt(action, 1);
        emit starSystemArtifactTechSet(systemID, argList(action, 2));
        return true;
    }
    case kDisplayTextDialog: {
        const int dialogID = argInt(action, 1);
        const QString second = argText(action, 2);
        const QString third = argText(action, 3);
        const QStringList fourth = argTexts(action, 4);
        emit displayTextDialog(dialogID, second, third, fourth, argTexts(action, 5));
        return true;
    }
    case kDisplayCloseTextDialog: emit closeTextDialog(argInt(action, 1)); return true;
    case kDisplayPowerPlayOptions:
        // The list is optional; without it the options are shown as an empty list.
        emit displayPowerPlayOptions(action.hasArg(1) ? argList(action, 1) : IntegerList());
        return true;
    case kDisplayAtWar: {
        const bool atWar = argBool(action, 1);
        // The signal goes out only on a change, so repeated reports of the same state stay quiet.
        // The next voting turn below is treated alike.
        if (atWar != mAtWar) {
            mAtWar = atWar;
            emit atWarSet(atWar);
        }
        return true;
    }
    case kDisplayEntityProduction: {
        const int first = argInt(action, 1);
        const int second = argInt(action, 2);
        emit entityProductionSet(first, second, argInt(action, 3));
        return true;
    }
    case kDisplayNextVotingTurn: {
        const int turn = argInt(action, 1);
        if (turn != mNextVotingTurn) {
            mNextVotingTurn = turn;
            emit nextVotingTurnSet(turn);
        }
        return true;
    }
    case kDisplayModificationsUpdated: emit modificationsUpdated(argInt(action, 1)); return true;
    case kDisplayCardAndWait: return handleCardAndWait(action);
    case kDisplayShowElementDisplay: emit elementDisplayShown(argInt(action, 1)); return true;
    case kDisplayVotingLocked:
        // Meant for one player: the action is consumed for the others too, but only the local
        // player's lock is announced.
        if (argInt(action, 1) == mMyPlayerID)
            emit votingLocked();
        return true;
    case kDisplayShowCardsInHandArea: emit showCardsInHandArea(); return true;
    case kDisplayShowLogInHandArea: emit showLogInHandArea(); return true;
    case kDisplayAddPlayerToBattle:
    case kDisplayAddShipToBattle:
    case kDisplayAddLeaderToBattle: return handleBattleAndVoteAction(action);
    case kDisplayStarSystemType: {
        const int systemID = argInt(action, 1);
        const int type = argInt(action, 2);
        emit setStarSystemType(systemID, type, action.getArg(3).getValueAsString());
        return true;
    }
    case kDisplayAddElementPropertyValue:
    case kDisplayRemoveElementPropertyValue: {
        VXPlaymatBase* element = getPlaymatElement(argInt(action, 1));
        if (!element)
            return false;
        const int key = argInt(action, 2);
        const ValueData& value = action.getArg(3);
        // 20067 adds the value to the property, the other number of this case removes it.
        action.getType() == 20067 ? element->addPropertyValue(key, value) : element->removePropertyValue(key, value);
        updateCanvasElement(element->getElementID(), 0);
        return true;
    }
    case kDisplaySetCardTarget: handleCardTarget(action); return true;
    case kDisplayInfoBox: return showInfoBox(action);
    case kDisplayCloseInfoBox: closeInfoBoxes(); return true;
    case kDisplayEnableGoButton:
        if (mGameScreen)
            mGameScreen->enableGoButton();
        return true;
    case kDisplayDisableGoButton:
        if (mGameScreen)
            mGameScreen->disableGoButton();
        return true;
    case kDisplayCloseTechChoice: emit closeTechChoiceDialog(); return true;
    case kDisplayUIInteraction: handleUIInteraction(argBool(action, 1)); return true;
    case kDisplayPlayerCommandsDone: {
        const int playerID = argInt(action, 1);
        emit setPlayerCommandsDone(playerID, argBool(action, 2));
        return true;
    }
    case kDisplayPlayerTimeBarText: {
        const int playerID = argInt(action, 1);
        emit playerTimeBarText(playerID, argText(action, 2));
        return true;
    }
    case kDisplayShowElementOnMap: emit showElementOnMap(argInt(action, 1)); return true;
    default: return handleBattleAndVoteAction(action);
    }
}

// Shows a card and holds the display actions back until it has been seen. Nothing is shown or held
// during a skip to the next turn, or in the combat phase while battle animations are skipped.
bool VXGameDataSource::handleCardAndWait(const DisplayAction& action)
{
    if (mSkipToNextTurn || (mCurrentPhase == kCombatPhase && mSkipBattleAnimations))
        return true;
    const int card = argInt(action, 1);
    const int target = argInt(action, 3);
    const int status = argInt(action, 4);
    const int scale = argInt(action, 5);
    const int duration = argInt(action, 6);
    const bool flag = argBool(action, 7);
    const float tenths = static_cast<float>(scale / 10.0);
    emit displayCardAndWait(card, target, target, status, tenths, duration, flag);
    // The hold is longer than the duration by 4000 ms plus 100 ms for each whole unit of the
    // scale: a duration of 2000 and a scale of 15 give tenths of 1.5 and a hold of 2000 + 150 +
    // 4000 = 6150 ms.
    holdDisplayActions(duration + static_cast<int>(tenths * 100.0f + 4000.0f));
    return true;
}

// Sets or clears the target of a card, 0 meaning none, and has the elements concerned refresh
// their modifications. When a card goes from target 30 to 41, both are announced, since one loses
// the card and the other gains it.
void VXGameDataSource::handleCardTarget(const DisplayAction& action)
{
    const int card = argInt(action, 1);
    const int target = argInt(action, 2);
    const bool flag = action.hasArg(4) ? argBool(action, 4) : true;
    // Asked before setCardTarget goes out, because a slot of that signal may replace the target on
    // the screen and the old one could then no longer be refreshed.
    const int old = mGameScreen ? mGameScreen->getCardTarget(card) : 0;
    emit setCardTarget(card, target, flag);
    if (old != 0)
        emit modificationsUpdated(old);
    if (target != 0)
        emit modificationsUpdated(target);
    // Argument 3 can silence the sound; if it is missing, the sound plays. The target is set
    // either way.
    if (action.hasArg(3) && !argBool(action, 3))
        return;
    playGameSound(target != 0 ? 20102 : 20014);
}

// Three rules in rising rank: the match's request, then an observer's lock, then an open vote,
// which enables interaction over both. The order of the tests is this ranking. The signal carries
// the result, not the request, and the go button follows it when there is a screen.
void VXGameDataSource::handleUIInteraction(bool disabled)
{
    mUIInteractionDisabled = disabled;
    if (isObserver())
        mUIInteractionDisabled = true;
    if (mVotingInProgress)
        mUIInteractionDisabled = false;
    emit updateUIInteraction(mUIInteractionDisabled);
    if (!mGameScreen)
        return;
    if (mUIInteractionDisabled)
        mGameScreen->disableGoButton();
    else
        mGameScreen->enableGoButton();
}

// Tells the match that the local player has got this far, by one of two ways at most: the clock
// command if the classic timer is on with a grace other than -1, otherwise the synchronisation
// point if the game has a duration of 0 and is not standalone. Observers send neither.
void VXGameDataSource::reachSynchPoint()
{
    if (!mGame || isObserver())
        return;
    if (mGame->isClassicTimerOn() && mGame->getClassicTimerGrace() != -1)
        mGame->sendClockCommand();
    // A match against the computer waits for no seat's synchronisation
    // point: its plannings and its votes go on at once, and a point told
    // to it would reach the orders or the voters' step, which refuse it.
    else if (mGame->getDuration() == 0 && !isStandalone())
        mGame->synchPointReached(mMyPlayerID);
}

// Prepares the board for a vote: interaction is allowed and skips end, so that the vote is not
// passed over. The voting flag then makes handleUIInteraction keep interaction enabled until
// kDisplayVotingEnd clears it.
void VXGameDataSource::handleVotingStart()
{
    reachSynchPoint();
    mUIInteractionDisabled = false;
    mVotingInProgress = true;
    mSkipToNextTurn = false;
    mSkipBattleAnimations = false;
    emit votingStarted();
    playGameSound(20038);
}

// Picks the sound by the class of the card that exploded: class 20031 plays 20170, while a class
// without a row, or an element that is no card, plays kExplosionSound.
void VXGameDataSource::handleExplosionSound(int elementID)
{
    auto* card = mGame ? dynamic_cast<VXCard*>(mGame->getPlayElement(elementID)) : nullptr;
    int sound = kExplosionSound;
    if (card) {
        const int unitClass = card->getIntegerProperty(kClassKey);
        for (const auto& [classID, classSound] : kExplosionSounds) {
            if (classID == unitClass)
                sound = classSound;
        }
    }
    playGameSound(sound);
}

// Works in two stages: the first switch returns for rows with arguments of their own shape, the
// second serves rows of two integers. It is reached directly for 20034 to 20056 and through
// handleChoiceAndStateAction for higher numbers, which is why the test for battle rows names both
// ranges.
bool VXGameDataSource::handleBattleAndVoteAction(const DisplayAction& action)
{
    const int type = action.getType();
    // Battle rows that skipped animations consume at once.
    const bool battleRow = (type >= 20037 && type <= 20046 && type != 20042) || (type >= 20063 && type <= 20065)
                           || type == 20079;
    // Skipped rows are still reported as handled; false would let the event go on to others. 20042
    // is left out of the rows, so it takes effect during a skip as well.
    if (battleRow && mSkipBattleAnimations)
        return true;
    switch (type) {
    case kDisplayBattlePreStart:
        emit battlePreStarted(argInt(action, 1));
        // A skip to the next turn leaves out the sound and the wait of 1800 ms, but not the
        // signal.
        if (!mSkipToNextTurn) {
            playGameSound(20107);
            holdDisplayActions(1800);
        }
        return true;
    case kDisplayBattleStart:
        if (!mSkipToNextTurn)
            emit battleStarted(argInt(action, 1));
        return true;
    case kDisplayBattleEnd:
        // Skipped animations and a changed speed last for one battle. During a skip to the next
        // turn they are left alone, so the next battle of the turn is skipped too, until the
        // begin-turn phase resets them.
        if (!mSkipToNextTurn) {
            mSkipBattleAnimations = false;
            mAnimationTimeFactor = 1.0;
        }
        emit battleEnded();
        return true;
    case kDisplayBattleRoundStart: emit battleRoundStarted(argInt(action, 1)); return true;
    case kDisplayBattleRoundEnd: emit battleRoundEnded(argInt(action, 1)); return true;
    case kDisplayBeamFireEnd:
        if (!mSkipBattleAnimations)
            emit beamFireEnded();
        return true;
    case kDisplayEntityExploded: {
        const int elementID = argInt(action, 1);
        emit entityExploded(elementID);
        handleExplosionSound(elementID);
        return true;
    }
    case kDisplayEntityLeftBattle: emit entityLeftBattle(argInt(action, 1)); return true;
    case kDisplayVotingStart: handleVotingStart(); return true;
    case kDisplayVotingEnd:
        // Cleared before the signal, so slots already see the vote as over. Whether interaction is
        // allowed is worked out afresh at the next handleUIInteraction, then without the vote's
        // override.
        mVotingInProgress = false;
        emit votingEnded();
        return true;
    case kDisplayVoterAdded: {
        const int voter = argInt(action, 1);
        const int category = argInt(action, 2);
        const int third = argInt(action, 3);
        emit voterAdded(voter, category, third, argBool(action, 4));
        playGameSound(20097);
        return true;
    }
    case kDisplayVoterRemoved: {
        const int voter = argInt(action, 1);
        const int category = argInt(action, 2);
        emit voterRemoved(voter, category, argInt(action, 3));
        return true;
    }
    case kDisplayVotersCleared: {
        const int first = argInt(action, 1);
        emit votersCleared(first, argInt(action, 2));
        return true;
    }
    case kDisplayVotersAllCleared: emit votersAllCleared(); return true;
    case kDisplayVotingAtStakeText:
    case kDisplayVotingResults: {
        const int first = argInt(action, 1);
        const int category = argInt(action, 2);
        const QString text = argText(action, 3);
        // 20053 carries the text of what is at stake, the other number of this case the results;
        // the arguments have the same shape.
        type == 20053 ? emit votingAtStakeTextSet(first, category, text) : emit votingResultsSet(first, category, text);
        return true;
    }
    case kDisplayVotingInfluenceTotal: {
        const int first = argInt(action, 1);
        const int category = argInt(action, 2);
        emit votingInfluenceTotalSet(first, category, argInt(action, 3));
        return true;
    }
    // Has to return here, before the reads below, as it uses a single integer where those rows
    // take two.
    case kDisplayAddPlayerToBattle: emit addPlayerToBattle(argInt(action, 1)); return true;
    default: break;
    }
    // The rows of two integers.
    const int first = argInt(action, 1);
    const int second = argInt(action, 2);
    switch (type) {
    case kDisplayTorpedoFired:
        emit torpedoFired(first, second);
        playGameSound(20100);
        break;
    case kDisplayMissileFired:
        emit missileFired(first, second);
        playGameSound(20060);
        break;
    case kDisplayBeamFired:
        emit beamFired(first, second);
        // Unlike the other weapons, whose sounds are fixed, the beam's sound depends on the first
        // element.
        playGameSound(getBeamSound(first));
        break;
    case kDisplayCannonFired:
        emit cannonFired(first, second);
        playGameSound(20015);
        break;
    case kDisplayDamageReceived: emit damageReceived(first, second); break;
    case kDisplayVotingTieBreaker: emit votingTieBreakerSet(first, second); break;
    case kDisplayAddShipToBattle: emit addShipToBattle(first, second); break;
    case kDisplayAddLeaderToBattle: emit addLeaderToBattle(first, second); break;
    case kDisplayHealingReceived: emit healingReceived(first, second); break;
    // A number without a case in either switch is consumed without effect.
    default: break;
    }
    return true;
}
