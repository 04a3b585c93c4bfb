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
#include "common/networking/game_command/gamecommand_gameoverreached.h"
#include "common/ui/hvgenericdialog.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"

#include <QEvent>

#include <algorithm>
#include <array>

namespace {

// The display actions the board consumes.
constexpr std::array<int, 23> kPlatformActions = {21,  32,  44,  45,  46,  47,  68,  69,  95,  96,  98,  99,
                                                  100, 101, 102, 103, 104, 105, 112, 113, 115, 119, 123};
constexpr int kFirstGameAction = 20001;
constexpr int kLastGameAction = 20079;
// Game numbers the board leaves to others.
constexpr int kUnconsumedGameActions[] = {20009, 20014};

constexpr int kClassKey = 105;
constexpr int kTitleTextFlags = 68;

// Explosion sounds by unit class.
constexpr std::pair<int, int> kExplosionSounds[] = {
    {20029, 20173}, {20030, 20174}, {20031, 20170}, {20032, 20171}, {20033, 20172}};
constexpr int kExplosionSound = 20029;

} // namespace

bool VXGameDataSource::isBoardAction(int type)
{
    if (std::find(kPlatformActions.begin(), kPlatformActions.end(), type) != kPlatformActions.end())
        return true;
    return type >= kFirstGameAction && type <= kLastGameAction
           && std::find(std::begin(kUnconsumedGameActions), std::end(kUnconsumedGameActions), type)
                  == std::end(kUnconsumedGameActions);
}

bool VXGameDataSource::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != static_cast<QEvent::Type>(kDisplayActionEvent))
        return HVDataSource::eventFilter(watched, event);
    const DisplayAction* action = static_cast<HVDisplayActionEvent*>(event)->displayAction();
    if (!action || !isBoardAction(action->getType()))
        return HVDataSource::eventFilter(watched, event);
    // An assertion met on the way stops the handler; it must not cross the
    // event loop. The action counts as handled.
    try {
        return handleDisplayAction(*action);
    } catch (Exception* thrown) {
        qWarning("Display action %d failed: %s", action->getType(), thrown->getExpression().c_str());
        delete thrown;
        return true;
    }
}

bool VXGameDataSource::handleDisplayAction(const DisplayAction& action)
{
    const int type = action.getType();
    if (type >= 44 && type <= 47) {
        switch (type) {
        case 44: handleCancelDraw(); break;
        case 45: handleOfferDraw(argText(action, 1)); break;
        case 46: handleOfferAdjourn(argText(action, 1)); break;
        default: handleCancelAdjourn(); break;
        }
        return true;
    }
    if (type == 96)
        return handleSetMyPlayerID(action);
    if (argInt(action, 0) != mGameID)
        return false;
    if (type < kFirstGameAction)
        return handlePlatformAction(action);
    if (type <= 20024)
        return handleFleetAndMapAction(action);
    if (type <= 20033 || type >= 20057)
        return handleChoiceAndStateAction(action);
    return handleBattleAndVoteAction(action);
}

bool VXGameDataSource::handlePlatformAction(const DisplayAction& action)
{
    switch (action.getType()) {
    case 21: emit gameDebugStatusUpdated(argText(action, 1)); return true;
    case 32: {
        const int playerID = argInt(action, 1);
        if (VXPlaymatPlayer* player = getPlayerByPlayerID(playerID))
            player->setDead(true);
        emit playerRemoved(playerID);
        return true;
    }
    case 68:
    case 69: return true;
    case 95: return handlePause(action);
    case 98: emit removeCardFromHand(argInt(action, 1)); return true;
    case 99:
        emit addCardToHand(argInt(action, 1));
        playGameSound(20097);
        return true;
    case 100: {
        VXPlaymatBase* element = getPlaymatElement(argInt(action, 1));
        if (!element)
            return false;
        element->mergeProperties(&action.getArg(2).getValueAsPropertySet());
        updateCanvasElement(element->getElementID(), 0);
        return true;
    }
    case 101: playGameSound(argInt(action, 1)); return true;
    case 102: {
        const int elementID = argInt(action, 1);
        const int playerID = argInt(action, 2);
        VXPlaymatPlayer* player = createPlayer(elementID, playerID);
        player->setPlayerName(argText(action, 3));
        player->setAvatarKey(argText(action, 4));
        return true;
    }
    case 103: {
        const int playerID = argInt(action, 1);
        const int key = argInt(action, 2);
        emit modifyPlayerAttribute(playerID, key, &action.getArg(3));
        return true;
    }
    case 104: return handleElementUpdate(action);
    case 105: emit addGameLogText(argText(action, 1)); return true;
    case 112: return handleHints(action);
    case 119:
        emit setupPickList(argInt(action, 1), argInt(action, 2), argText(action, 3), argText(action, 4),
                           argBool(action, 5), argTexts(action, 6));
        return true;
    case 113: return handleGameOver();
    case 115: {
        const int phase = argInt(action, 1);
        mCurrentPhase = phase;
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

bool VXGameDataSource::handlePause(const DisplayAction& action)
{
    if (mSkipToNextTurn)
        return true;
    int milliseconds = std::max(argInt(action, 1), 100);
    if (argInt(action, 2) == kCombatPhase) {
        if (mSkipBattleAnimations)
            return true;
        milliseconds = static_cast<int>(milliseconds * mAnimationTimeFactor);
    }
    holdDisplayActions(milliseconds);
    return true;
}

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

bool VXGameDataSource::handleElementUpdate(const DisplayAction& action)
{
    const int elementID = argInt(action, 1);
    const int key = argInt(action, 2);
    VXPlaymatBase* element = getPlaymatElement(elementID);
    if (!element)
        return mGameScreen && mGameScreen->updateHandCard(elementID, key);
    ValueData value;
    value.copyOwnedFrom(action.getArg(3));
    element->setProperty(key, value);
    updateCanvasElement(elementID, 0);
    return true;
}

bool VXGameDataSource::handleHints(const DisplayAction& action)
{
    const IntegerList& cards = argList(action, 1);
    const int hintType = argInt(action, 2);
    IntegerList inPlay, hints;
    for (int cardID : cards) {
        auto* card = mGame ? dynamic_cast<Card*>(mGame->getPlayElement(cardID)) : nullptr;
        // An id that names no card of the match is left out of both lists.
        if (!card)
            continue;
        if (card->isInPlay())
            inPlay.push_back(cardID);
        else if (!mGameScreen || mGameScreen->getCardTarget(cardID) == 0)
            hints.push_back(cardID);
    }
    emit activatedAbilitiesUpdated(inPlay);
    emit updateHints(hints, hintType);
    return true;
}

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
    case 20001: emit modifyInitiative(action.getArg(1).getValueAsIntIntMap()); return true;
    case 20002: {
        const int fleetID = argInt(action, 1);
        createFleet(fleetID, argInt(action, 2));
        return true;
    }
    case 20003: removeFleet(argInt(action, 1)); return true;
    case 20004: createEntity(argInt(action, 1)); return true;
    case 20005: removeEntity(argInt(action, 1)); return true;
    case 20006:
    case 20007: {
        const int entityID = argInt(action, 1);
        const int fleetID = argInt(action, 2);
        const bool added = action.getType() == 20006;
        if (VXPlaymatFleet* fleet = getFleet(fleetID))
            added ? fleet->addEntity(entityID) : fleet->removeEntity(entityID);
        added ? emit entityAddedToFleet(entityID, fleetID) : emit entityRemovedFromFleet(entityID, fleetID);
        return true;
    }
    case 20008: {
        const int fleetID = argInt(action, 1);
        if (VXPlaymatNode* system = getStarSystem(argInt(action, 2)))
            system->placeFleet(fleetID);
        return true;
    }
    case 20010: return handleFleetMove(action, true);
    case 20011: return handleFleetMove(action, false);
    case 20012: {
        const int fleetID = argInt(action, 1);
        emit fleetEstimatedTripTurnsSet(fleetID, argInt(action, 2));
        return true;
    }
    case 20013: {
        const int fleetID = argInt(action, 1);
        const int destinationID = argInt(action, 2);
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
    case 20015: {
        const int elementID = argInt(action, 1);
        const QString name = argText(action, 2);
        const QString image = argText(action, 3);
        const int x = argInt(action, 4);
        const int y = argInt(action, 5);
        VXPlaymatNode* system = createStarSystem(elementID, argInt(action, 6));
        system->setName(name);
        system->setImageName(image);
        system->setMapPosition(QPoint(x, y));
        return true;
    }
    case 20016: {
        const int systemID = argInt(action, 1);
        emit starSystemBlockadedSet(systemID, argBool(action, 2));
        return true;
    }
    case 20017: {
        const int laneID = argInt(action, 1);
        const int startID = argInt(action, 2);
        const int endID = argInt(action, 3);
        createJumpLane(laneID, startID, endID, argInt(action, 4));
        return true;
    }
    case 20018: {
        const int laneID = argInt(action, 1);
        emit edgeDirectionSet(laneID, argInt(action, 2));
        return true;
    }
    case 20019: return handleFloatingText(action);
    case 20020: {
        const int systemID = argInt(action, 1);
        const int points = argInt(action, 2);
        emit buildPointsSet(systemID, points, argBool(action, 3));
        return true;
    }
    case 20021:
    case 20022: {
        const int systemID = argInt(action, 1);
        const int value = argInt(action, 2);
        action.getType() == 20021 ? emit productionPerTurnSet(systemID, value)
                                  : emit culturePerTurnSet(systemID, value);
        return true;
    }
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

bool VXGameDataSource::handleFleetMove(const DisplayAction& action, bool intoSystem)
{
    const int fleetID = argInt(action, 1);
    const int targetID = argInt(action, 2);
    const int waypoint = intoSystem ? 0 : argInt(action, 3);
    const int duration = std::max(argInt(action, intoSystem ? 3 : 4), 300);
    VXPlaymatFleet* fleet = getFleet(fleetID);
    VXPlaymatNode* system = intoSystem ? getStarSystem(targetID) : nullptr;
    VXPlaymatEdge* lane = intoSystem ? nullptr : getJumpLane(targetID);
    if (fleet && (system || lane)) {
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
    if (fleet)
        playGameSound(getMoveSound(fleet));
    return true;
}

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
    auto* floating = new VXPlaymatText(this, "animatedText");
    registerPlaymatObject(floating);
    floating->setElementID(elementID);
    floating->setText(text);
    floating->setColor(player->getPlayerColor());
    floating->setFlags(kTitleTextFlags);
    floating->setDeleteWhenDone(true);
    const QSize size = floating->measureText();
    QPoint start, end;
    anchor->getInfoPanelPosition(start, end, size);
    floating->setSize(size);
    floating->setPosition(start);
    floating->layoutSprites();
    floating->addPathPoint(static_cast<float>(duration), end);
    playGameSound(20012);
    return true;
}

bool VXGameDataSource::handleTurnTechChoice(const DisplayAction& action)
{
    if (mGame && mGame->isGameOver())
        return true;
    const int first = argInt(action, 1);
    const IntegerList& choices = argList(action, 2);
    const int third = argInt(action, 3);
    if (mInfoBoxShown) {
        mQueuedTurnTechChoices.append({first, third, choices});
        return true;
    }
    emit displayTurnTechChoice(first, choices, third);
    playGameSound(20031);
    return true;
}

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

bool VXGameDataSource::handleChoiceAndStateAction(const DisplayAction& action)
{
    switch (action.getType()) {
    case 20025: return handleTurnTechChoice(action);
    case 20026: return handleStarSystemTechChoice(action);
    case 20027: {
        const int systemID = argInt(action, 1);
        emit starSystemArtifactTechSet(systemID, argList(action, 2));
        return true;
    }
    case 20028: {
        const int dialogID = argInt(action, 1);
        const QString second = argText(action, 2);
        const QString third = argText(action, 3);
        const QStringList fourth = argTexts(action, 4);
        emit displayTextDialog(dialogID, second, third, fourth, argTexts(action, 5));
        return true;
    }
    case 20029: emit closeTextDialog(argInt(action, 1)); return true;
    case 20030: emit displayPowerPlayOptions(action.hasArg(1) ? argList(action, 1) : IntegerList()); return true;
    case 20031: {
        const bool atWar = argBool(action, 1);
        if (atWar != mAtWar) {
            mAtWar = atWar;
            emit atWarSet(atWar);
        }
        return true;
    }
    case 20032: {
        const int first = argInt(action, 1);
        const int second = argInt(action, 2);
        emit entityProductionSet(first, second, argInt(action, 3));
        return true;
    }
    case 20033: {
        const int turn = argInt(action, 1);
        if (turn != mNextVotingTurn) {
            mNextVotingTurn = turn;
            emit nextVotingTurnSet(turn);
        }
        return true;
    }
    case 20057: emit modificationsUpdated(argInt(action, 1)); return true;
    case 20058: return handleCardAndWait(action);
    case 20059: emit elementDisplayShown(argInt(action, 1)); return true;
    case 20060:
        if (argInt(action, 1) == mMyPlayerID)
            emit votingLocked();
        return true;
    case 20061: emit showCardsInHandArea(); return true;
    case 20062: emit showLogInHandArea(); return true;
    case 20063:
    case 20064:
    case 20065: return handleBattleAndVoteAction(action);
    case 20066: {
        const int systemID = argInt(action, 1);
        const int type = argInt(action, 2);
        emit setStarSystemType(systemID, type, action.getArg(3).getValueAsString());
        return true;
    }
    case 20067:
    case 20068: {
        VXPlaymatBase* element = getPlaymatElement(argInt(action, 1));
        if (!element)
            return false;
        const int key = argInt(action, 2);
        const ValueData& value = action.getArg(3);
        action.getType() == 20067 ? element->addPropertyValue(key, value) : element->removePropertyValue(key, value);
        updateCanvasElement(element->getElementID(), 0);
        return true;
    }
    case 20069: handleCardTarget(action); return true;
    case 20070: return showInfoBox(action);
    case 20071: closeInfoBoxes(); return true;
    case 20072:
        if (mGameScreen)
            mGameScreen->enableGoButton();
        return true;
    case 20073:
        if (mGameScreen)
            mGameScreen->disableGoButton();
        return true;
    case 20074: emit closeTechChoiceDialog(); return true;
    case 20075: handleUIInteraction(argBool(action, 1)); return true;
    case 20076: {
        const int playerID = argInt(action, 1);
        emit setPlayerCommandsDone(playerID, argBool(action, 2));
        return true;
    }
    case 20077: {
        const int playerID = argInt(action, 1);
        emit playerTimeBarText(playerID, argText(action, 2));
        return true;
    }
    case 20078: emit showElementOnMap(argInt(action, 1)); return true;
    default: return handleBattleAndVoteAction(action);
    }
}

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
    holdDisplayActions(duration + static_cast<int>(tenths * 100.0f + 4000.0f));
    return true;
}

void VXGameDataSource::handleCardTarget(const DisplayAction& action)
{
    const int card = argInt(action, 1);
    const int target = argInt(action, 2);
    const bool flag = action.hasArg(4) ? argBool(action, 4) : true;
    const int old = mGameScreen ? mGameScreen->getCardTarget(card) : 0;
    emit setCardTarget(card, target, flag);
    if (old != 0)
        emit modificationsUpdated(old);
    if (target != 0)
        emit modificationsUpdated(target);
    if (action.hasArg(3) && !argBool(action, 3))
        return;
    playGameSound(target != 0 ? 20102 : 20014);
}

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

void VXGameDataSource::reachSynchPoint()
{
    if (!mGame || isObserver())
        return;
    if (mGame->isClassicTimerOn() && mGame->getClassicTimerGrace() != -1)
        mGame->sendClockCommand();
    else if (mGame->getDuration() == 0)
        mGame->synchPointReached(mMyPlayerID);
}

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

bool VXGameDataSource::handleBattleAndVoteAction(const DisplayAction& action)
{
    const int type = action.getType();
    // Battle rows that skipped animations consume at once.
    const bool battleRow = (type >= 20037 && type <= 20046 && type != 20042) || (type >= 20063 && type <= 20065)
                           || type == 20079;
    if (battleRow && mSkipBattleAnimations)
        return true;
    switch (type) {
    case 20034:
        emit battlePreStarted(argInt(action, 1));
        if (!mSkipToNextTurn) {
            playGameSound(20107);
            holdDisplayActions(1800);
        }
        return true;
    case 20035:
        if (!mSkipToNextTurn)
            emit battleStarted(argInt(action, 1));
        return true;
    case 20036:
        if (!mSkipToNextTurn) {
            mSkipBattleAnimations = false;
            mAnimationTimeFactor = 1.0;
        }
        emit battleEnded();
        return true;
    case 20037: emit battleRoundStarted(argInt(action, 1)); return true;
    case 20038: emit battleRoundEnded(argInt(action, 1)); return true;
    case 20042:
        if (!mSkipBattleAnimations)
            emit beamFireEnded();
        return true;
    case 20045: {
        const int elementID = argInt(action, 1);
        emit entityExploded(elementID);
        handleExplosionSound(elementID);
        return true;
    }
    case 20046: emit entityLeftBattle(argInt(action, 1)); return true;
    case 20047: handleVotingStart(); return true;
    case 20048:
        mVotingInProgress = false;
        emit votingEnded();
        return true;
    case 20049: {
        const int voter = argInt(action, 1);
        const int category = argInt(action, 2);
        const int third = argInt(action, 3);
        emit voterAdded(voter, category, third, argBool(action, 4));
        playGameSound(20097);
        return true;
    }
    case 20050: {
        const int voter = argInt(action, 1);
        const int category = argInt(action, 2);
        emit voterRemoved(voter, category, argInt(action, 3));
        return true;
    }
    case 20051: {
        const int first = argInt(action, 1);
        emit votersCleared(first, argInt(action, 2));
        return true;
    }
    case 20052: emit votersAllCleared(); return true;
    case 20053:
    case 20056: {
        const int first = argInt(action, 1);
        const int category = argInt(action, 2);
        const QString text = argText(action, 3);
        type == 20053 ? emit votingAtStakeTextSet(first, category, text) : emit votingResultsSet(first, category, text);
        return true;
    }
    case 20054: {
        const int first = argInt(action, 1);
        const int category = argInt(action, 2);
        emit votingInfluenceTotalSet(first, category, argInt(action, 3));
        return true;
    }
    case 20063: emit addPlayerToBattle(argInt(action, 1)); return true;
    default: break;
    }
    // The rows of two integers.
    const int first = argInt(action, 1);
    const int second = argInt(action, 2);
    switch (type) {
    case 20039:
        emit torpedoFired(first, second);
        playGameSound(20100);
        break;
    case 20040:
        emit missileFired(first, second);
        playGameSound(20060);
        break;
    case 20041:
        emit beamFired(first, second);
        playGameSound(getBeamSound(first));
        break;
    case 20043:
        emit cannonFired(first, second);
        playGameSound(20015);
        break;
    case 20044: emit damageReceived(first, second); break;
    case 20055: emit votingTieBreakerSet(first, second); break;
    case 20064: emit addShipToBattle(first, second); break;
    case 20065: emit addLeaderToBattle(first, second); break;
    case 20079: emit healingReceived(first, second); break;
    default: break;
    }
    return true;
}
