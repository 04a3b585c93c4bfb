#pragma once

#include "client/kernel/vxgamedatasource.h"
#include "client/kernel/vxplaymatcard.h"
#include "client/kernel/vxplaymatfleet.h"
#include "client/kernel/vxplaymatnode.h"
#include "client/kernel/vxplaymattext.h"
#include "client/ui/vxgamescreen.h"
#include "client/widgets/vxbuildeditor.h"
#include "client/widgets/vxfleetcanvascontainer.h"
#include "client/widgets/vxfleetdisplay.h"
#include "client/widgets/vxfleetdisplayelement.h"
#include "client/widgets/vxpowerplaydialog.h"
#include "client/widgets/vxstarsystemdisplay.h"
#include "client/widgets/vxtechchoicedialog.h"
#include "client/widgets/vxtextdialog.h"
#include "common/game/pileplayarea.h"
#include "common/game/playerplayarea.h"
#include "common/kernel/hvcarddatasource.h"
#include "common/kernel/hveventsink.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvcanvasitem.h"
#include "common/widgets/hvcanvasview.h"
#include "common/widgets/hvcheckbox.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvpicklistdialog.h"
#include "common/widgets/hvpixmapsprite.h"
#include "common/widgets/hvpushbutton.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxplayer.h"

#include <QStackedWidget>
#include <QTest>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>

// The player's side of a match on the game screen, played through the
// board's own widgets with real mouse events: it answers the tech-choice,
// power-play, pick-list and text dialogs, clicks away the cards shown over
// the board, drags one card of its hand a turn onto a target the card
// names, queues a unit at its home world through the star-system panel's
// build editor, drags each of its fleets towards the computer's home world,
// and presses Go once its orders stand and the board is at rest (Vote in a
// council vote). It skips the battles' animations (F9) and, once it has
// watched a battle, the rest of each turn (F10), as a player in a hurry
// does. One step does the first thing the board waits for.
class BoardDriver
{
public:
    explicit BoardDriver(VXGameScreen& screen)
        : mScreen(screen),
          mBattleEnded(QObject::connect(screen.getGameDataSource(), &VXGameDataSource::battleEnded, &screen,
                                        [this] { mBattleWatched = true; }))
    {
    }
    // A driver lives on its test's stack and the screen outlives it: its
    // connection goes with it, or a battle that ended later wrote into the
    // stack frame the driver had left (which broke the event loop's state).
    ~BoardDriver() { QObject::disconnect(mBattleEnded); }
    BoardDriver(const BoardDriver&) = delete;
    BoardDriver& operator=(const BoardDriver&) = delete;

    // What the driver did in this step; false when the board waits for
    // nothing of the player.
    bool step()
    {
        hurry();
        return answerDialogs() || planTurn();
    }

    // Answers what the board shows over itself, as a step does, but plans
    // nothing; false when nothing was shown.
    bool answerDialogs()
    {
        return dismissShownCards() || answerTechChoice() || answerPowerPlay() || answerPickList() || answerTextDialog()
               || answerTargetChoice();
    }

    // The board waits for the player's orders: Go may be pressed, the board
    // shows everything and nothing on it moves.
    bool awaitsOrders() const
    {
        HVPushButton* go = mScreen.getGoButton();
        return go->isEnabled() && go->isVisible() && !source().isUIInteractionDisabled() && displayCaughtUp()
               && fleetsAtRest() && !textsFloating();
    }

    // The hand's card is dragged onto the target, which the board must offer
    // once the card is picked up; false, the card put back, when it does not.
    bool playCardOn(int cardID, int targetID)
    {
        if (HVCanvasItem* sprite = mScreen.getHandDataSource()->spriteForElement(cardID))
            mScreen.getHandContainer()->getCanvasView()->ensureVisible(sprite);
        return dragHandCard(cardID, [targetID](const IntegerList& offered) {
            return std::find(offered.begin(), offered.end(), targetID) != offered.end() ? IntegerList{targetID}
                                                                                          : IntegerList{};
        });
    }

    // Whether the driver gives orders of its own in a planning before it
    // presses Go, as it does unless told otherwise; without, the orders are
    // the test's.
    void setGivesOrders(bool gives) { mGivesOrders = gives; }

    int turnsPlanned() const { return mTurnsPlanned; }
    int fleetOrders() const { return mFleetOrders; }
    int productionOrders() const { return mProductionOrders; }
    int cardsPlayed() const { return mCardsPlayed; }
    int dialogsAnswered() const { return mDialogsAnswered; }

private:
    template <typename Dialog>
    Dialog* shownDialog() const
    {
        for (Dialog* dialog : mScreen.findChildren<Dialog*>())
            if (dialog->isVisible())
                return dialog;
        return nullptr;
    }

    static void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

    static bool clickOk(QWidget& dialog)
    {
        auto* ok = dialog.findChild<HVPushButton*>("leftbutton");
        if (!ok)
            return false;
        click(ok);
        return true;
    }

    // A card's target choice (a volley's shot) waits for a click on one of
    // its ships: each fleet's panel is opened until one shows a candidate,
    // which is clicked. A candidate that is no ship is chosen on the map's
    // selection, as a click on a system selects it.
    bool answerTargetChoice()
    {
        const IntegerList offered = source().targetChoiceIDs();
        if (offered.empty())
            return false;
        const auto isOffered = [&offered](int id) { return std::find(offered.begin(), offered.end(), id) != offered.end(); };
        std::vector<int> fleetIDs;
        for (const auto& [fleetID, fleet] : source().fleets())
            fleetIDs.push_back(fleetID);
        for (const int fleetID : fleetIDs) {
            mScreen.changeElementDisplay(fleetID);
            QCoreApplication::sendPostedEvents();
            auto* panel = qobject_cast<VXFleetDisplay*>(mScreen.getElementDisplay());
            if (!panel)
                continue;
            for (VXFleetDisplayElement* row : panel->findChildren<VXFleetDisplayElement*>()) {
                HVCanvasView* view = row->getUnitCanvas()->getCanvasView();
                for (QGraphicsItem* item : view->scene()->items()) {
                    const auto* sprite = dynamic_cast<const HVCanvasItem*>(item);
                    if (sprite && item->isVisible() && isOffered(sprite->getElementIndex())) {
                        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                                          view->mapFromScene(item->sceneBoundingRect().center()));
                        ++mDialogsAnswered;
                        return true;
                    }
                }
            }
        }
        ++mDialogsAnswered;
        return source().chooseTarget(offered.front());
    }

    // A card shown over the board holds the display until it is clicked
    // away: a click on the card, which the screen hands on.
    bool dismissShownCards()
    {
        if (mScreen.playmatCardCount() == 0)
            return false;
        HVCanvasView* board = mScreen.getGameCanvas()->getCanvasView();
        for (VXPlaymatCard* card : source().findChildren<VXPlaymatCard*>()) {
            if (!card->getCardSprite() || !card->getCardSprite()->isVisible())
                continue;
            const QPoint onBoard = board->mapFromScene(card->getCardSprite()->sceneBoundingRect().center());
            QTest::mouseClick(&mScreen, Qt::LeftButton, {}, mScreen.mapFromGlobal(board->viewport()->mapToGlobal(onBoard)));
            return true;
        }
        return false;
    }

    // The first tech the dialog offers.
    bool answerTechChoice()
    {
        VXTechChoiceDialog* dialog = shownDialog<VXTechChoiceDialog>();
        if (!dialog)
            return false;
        for (const int tech : {20002, 20003, 20004, 20005, 20006}) {
            if (HVLabel* picture = dialog->pictureLabel(tech)) {
                click(picture);
                break;
            }
        }
        ++mDialogsAnswered;
        return clickOk(*dialog);
    }

    // The first option still open.
    bool answerPowerPlay()
    {
        VXPowerPlayDialog* dialog = shownDialog<VXPowerPlayDialog>();
        if (!dialog)
            return false;
        for (int option = 0; option < 40 && dialog->selected() < 0; ++option) {
            if (HVLabel* picture = dialog->pictureLabel(option); picture && picture->isVisible())
                click(picture);
        }
        ++mDialogsAnswered;
        return clickOk(*dialog);
    }

    // The first options, as many as the list asks for at least (one when it
    // asks for none).
    bool answerPickList()
    {
        HVPickListDialog* dialog = shownDialog<HVPickListDialog>();
        if (!dialog)
            return false;
        int picked = 0;
        for (HVCheckBox* option : dialog->findChildren<HVCheckBox*>()) {
            if (picked >= std::max(1, dialog->minPicks()))
                break;
            if (option->isVisible() && option->isEnabled() && !option->isChecked()) {
                click(option);
                ++picked;
            }
        }
        ++mDialogsAnswered;
        return clickOk(*dialog);
    }

    bool answerTextDialog()
    {
        VXTextDialog* dialog = shownDialog<VXTextDialog>();
        if (!dialog)
            return false;
        for (HVPushButton* button : dialog->findChildren<HVPushButton*>()) {
            if (button->isVisible() && button->isEnabled()) {
                click(button);
                ++mDialogsAnswered;
                return true;
            }
        }
        return false;
    }

    VXGameDataSource& source() const { return *mScreen.getGameDataSource(); }

    // The battle's animations are skipped (F9) while it shows; once the
    // player has watched a battle to its end, the rest of each turn is
    // skipped too (F10).
    void hurry()
    {
        const bool battleShown = mScreen.getPlayArea()->currentWidget() == mScreen.getBattleCanvas();
        if (battleShown && !source().isSkippingBattleAnimations())
            QTest::keyClick(mScreen.getGameCanvas(), Qt::Key_F9);
        if (mBattleWatched && !battleShown && source().getCurrentPhase() != VXGameDataSource::kPlanningPhase
            && !source().isSkippingToNextTurn())
            QTest::keyClick(mScreen.getGameCanvas(), Qt::Key_F10);
    }

    int homeWorldOf(int playerID) const
    {
        const auto* player = dynamic_cast<VXPlayer*>(source().getGame()->getPlayer(playerID));
        return player ? player->getHomePlanetID() : 0;
    }

    int computerPlayerID() const
    {
        for (Player* player : source().getGame()->getPlayers()) {
            const auto* seat = dynamic_cast<VXPlayer*>(player);
            if (seat && !seat->isNeutralPlayer() && player->getPlayerID() != source().getMyPlayerID())
                return player->getPlayerID();
        }
        return 0;
    }

    // Production at the home world (one more warship), the fleets sent off, then Go; Vote in a council
    // vote.
    bool planTurn()
    {
        HVPushButton* go = mScreen.getGoButton();
        if (!awaitsOrders())
            return false;
        if (go->text() == "Exit")
            return false;
        const int turn = source().getGame()->getTurnNumber();
        if (mGivesOrders && source().getCurrentPhase() == VXGameDataSource::kPlanningPhase
            && mPlannedTurns.insert(turn).second) {
            playCard();
            orderProduction();
            orderFleets();
            ++mTurnsPlanned;
        }
        click(go);
        return true;
    }

    // No fleet is still on its way across the board: what the driver reads
    // of the board does not depend on how far an animation has come.
    bool fleetsAtRest() const
    {
        for (const auto& [fleetID, fleet] : source().fleets())
            if (fleet->isInMotion())
                return false;
        return true;
    }

    // A text rising over the map answers clicks for the element it rises
    // from: until it has gone, a press on a fleet beneath it could take the
    // star system instead, depending on how far the text has come.
    bool textsFloating() const { return !source().findChildren<VXPlaymatText*>().isEmpty(); }

    // The board shows everything the match has posted so far.
    bool displayCaughtUp() const
    {
        return source().getGame()->getDisplayActions().empty() && sEventSink && sEventSink->isDeliveryAllowed();
    }

    void orderProduction()
    {
        const int home = homeWorldOf(source().getMyPlayerID());
        if (!source().getStarSystem(home))
            return;
        mScreen.changeElementDisplay(home);
        // The panel lays its editors out once it is shown.
        QCoreApplication::sendPostedEvents();
        auto* panel = qobject_cast<VXStarSystemDisplay*>(mScreen.getElementDisplay());
        if (!panel)
            return;
        // Warships first: cruisers, then bombers and scouts.
        for (const int key : {VXBuildEditor::kCruiserQueueKey, VXBuildEditor::kBomberQueueKey,
                              VXBuildEditor::kScoutQueueKey}) {
            for (VXBuildEditor* editor : panel->findChildren<VXBuildEditor*>()) {
                HVPushButton* plus = editor->getPlusButton();
                if (editor->getBuildKey() == key && plus && plus->isVisible() && plus->isEnabled()) {
                    click(plus);
                    ++mProductionOrders;
                    return;
                }
            }
        }
    }

    // The first card of the hand that names targets once it is picked up is
    // dragged onto the first of them the board shows; a card that names none
    // goes back where it was.
    void playCard()
    {
        CardList cards;
        source().getGame()->getPlayer(source().getMyPlayerID())->getPlayArea()->getHand()->collectAllCards(cards);
        for (Card* card : cards) {
            // The card is played, never ditched in the black hole.
            const int blackHole = source().getGame()->getBlackHoleID();
            const auto played = [blackHole](IntegerList offered) {
                offered.erase(std::remove(offered.begin(), offered.end(), blackHole), offered.end());
                return offered;
            };
            if (dragHandCard(card->getElementID(), played)) {
                ++mCardsPlayed;
                return;
            }
        }
    }

    // The hand's card picked up and dropped on the first of the targets that
    // the choice keeps of those the board offers; put back where it was when
    // the board shows none of them.
    bool dragHandCard(int cardID, const std::function<IntegerList(const IntegerList&)>& choose)
    {
        HVCanvasView* hand = mScreen.getHandContainer()->getCanvasView();
        HVCanvasItem* sprite = mScreen.getHandDataSource()->spriteForElement(cardID);
        if (!sprite || !sprite->isVisible())
            return false;
        const QPoint start = hand->mapFromScene(sprite->sceneBoundingRect().center());
        QTest::mousePress(hand->viewport(), Qt::LeftButton, {}, start);
        QTest::mouseMove(hand->viewport(), start + QPoint(12, 12));
        const std::optional<QPoint> end = dropPointInHand(choose(source().dropTargetIDs()));
        const QPoint drop = end.value_or(start);
        QTest::mouseMove(hand->viewport(), drop + QPoint(1, 1));
        QTest::mouseMove(hand->viewport(), drop);
        QTest::mouseRelease(hand->viewport(), Qt::LeftButton, {}, drop);
        return end.has_value();
    }

    // Where, in the hand's viewport that holds the pointer during the drag,
    // the first target the board shows lies: a star system or a fleet, each
    // brought into the board's view first.
    std::optional<QPoint> dropPointInHand(const IntegerList& targets) const
    {
        HVCanvasView* board = mScreen.getGameCanvas()->getCanvasView();
        HVCanvasView* hand = mScreen.getHandContainer()->getCanvasView();
        for (const int targetID : targets) {
            std::optional<QPointF> onScene;
            if (const VXPlaymatNode* system = source().getStarSystem(targetID))
                onScene = QPointF(system->getPosition());
            else if (const VXPlaymatFleet* fleet = source().getFleet(targetID);
                     fleet && fleet->getSprite() && fleet->getSprite()->isVisible())
                onScene = fleet->getSprite()->sceneBoundingRect().center();
            if (!onScene)
                continue;
            board->centerOn(*onScene);
            const QPoint onBoard = board->mapFromScene(*onScene);
            if (board->viewport()->rect().contains(onBoard))
                return hand->viewport()->mapFromGlobal(board->viewport()->mapToGlobal(onBoard));
        }
        return std::nullopt;
    }

    // The next system on a shortest way along the lanes from the system to
    // the target; 0 when there is none.
    int nextSystemTowards(int from, int target) const
    {
        const VXGame* game = source().getGame();
        std::map<int, int> cameFrom{{target, target}};
        std::deque<int> open{target};
        while (!open.empty()) {
            const int at = open.front();
            open.pop_front();
            if (at == from)
                return cameFrom[at];
            for (const auto& [systemID, system] : source().starSystems()) {
                if (!cameFrom.count(systemID)
                    && (game->getEdgeID(at, systemID) > 0 || game->getEdgeID(systemID, at) > 0)) {
                    cameFrom[systemID] = at;
                    open.push_back(systemID);
                }
            }
        }
        return 0;
    }

    // Each fleet of the player standing at a system is dragged onto the next
    // system on its way to the computer's home world.
    void orderFleets()
    {
        const int target = homeWorldOf(computerPlayerID());
        HVCanvasView* board = mScreen.getGameCanvas()->getCanvasView();
        for (const auto& [systemID, system] : source().starSystems()) {
            IntegerList fleets;
            system->getFleetsOfPlayer(source().getMyPlayerID(), fleets);
            VXPlaymatNode* next = source().getStarSystem(nextSystemTowards(systemID, target));
            if (systemID == target || !next)
                continue;
            for (const int fleetID : fleets) {
                VXPlaymatFleet* fleet = source().getFleet(fleetID);
                if (!fleet || !fleet->getSprite() || !fleet->getSprite()->isVisible())
                    continue;
                board->centerOn(fleet->getSprite()->sceneBoundingRect().center());
                const QPoint from = board->mapFromScene(fleet->getSprite()->sceneBoundingRect().center());
                const QPoint to = board->mapFromScene(QPointF(next->getPosition()));
                if (!board->viewport()->rect().contains(to))
                    continue;
                drag(board->viewport(), from, to);
                ++mFleetOrders;
            }
        }
    }

    // A left-button drag past the drag distance, released at the end.
    static void drag(QWidget* viewport, const QPoint& start, const QPoint& end)
    {
        QTest::mousePress(viewport, Qt::LeftButton, {}, start);
        QTest::mouseMove(viewport, start + QPoint(12, 12));
        QTest::mouseMove(viewport, end + QPoint(1, 1));
        QTest::mouseMove(viewport, end);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, end);
    }

    VXGameScreen& mScreen;
    std::set<int> mPlannedTurns;
    bool mBattleWatched = false;
    bool mGivesOrders = true;
    int mTurnsPlanned = 0;
    int mFleetOrders = 0;
    int mProductionOrders = 0;
    int mCardsPlayed = 0;
    int mDialogsAnswered = 0;
    QMetaObject::Connection mBattleEnded;
};
