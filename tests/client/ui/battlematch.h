#pragma once

#include "gamescreenmatch.h"

#include "rules/game/vxcard.h"
#include "testsupport/damagecarddefinition.h"
#include "testsupport/humanchairseat.h"

#include <QElapsedTimer>

#include <functional>
#include <memory>
#include <vector>

// The practice match on the game screen, its human's turns played by a
// computer seat in the human's chair and the choices the board shows it
// answered as its dialogs would answer them, through the board's data
// source. Hits are dealt, so battles can be fought to their end.
class BattleMatchTest : public GameScreenMatchTest
{
protected:
    // The standard units of the fixture's races.
    static constexpr int32_t kHumanCitizen = 101000001;
    static constexpr int32_t kHumanCruiser = 101000003;
    static constexpr int32_t kComputerCruiser = 101000007;
    // The keywords of a ship that carries torpedoes or cannon.
    static constexpr int32_t kTorpedoKeyword = 20081;
    static constexpr int32_t kCannonKeyword = 20084;

    // The pictures of the battle view beyond the board's skin.
    inline static const QColor kSystemPicture{150, 30, 60};
    inline static const QColor kAvatarCavity{40, 140, 90};
    inline static const QColor kAsteroids{90, 60, 30};
    inline static const QColor kNebula{100, 20, 140};

    void SetUp() override
    {
        GameScreenMatchTest::SetUp();
        defineDamageCard();
        // The fixture's systems carry no picture name of their own: the
        // board names each by its card, "this card".
        const std::map<std::string, SolidPicture> pictures = {
            {"this_card_battle", {{300, 200}, kSystemPicture}},
            {"right_avatar_cavity", {{125, 64}, kAvatarCavity}},
            {"left_avatar_cavity", {{125, 64}, kAvatarCavity}},
            {"asteroids_bg", {{32, 32}, kAsteroids}},
            {"nebula_bg", {{32, 32}, kNebula}},
        };
        writePictureStore(mData.path() + "/odbs/battleimages", pictures);
        ASSERT_TRUE(HVPixmapFactory::instance()->registerImageODB("battleimages", HVPixmapFactory::kGeneralImage));
    }

    void TearDown() override
    {
        mHuman.reset();
        GameScreenMatchTest::TearDown();
    }

    // Opens the match, holding the board's display actions until the
    // choices it shows are answered.
    void openPlayedMatch()
    {
        mSink->blockFor(60000);
        openMatch();
        ASSERT_NE(source(), nullptr);
        QObject::connect(source(), &VXGameDataSource::displayTurnTechChoice, source(),
                         [this](int, const IntegerList& techs, int choiceID) { answer(choiceID, techs); });
        QObject::connect(source(), &VXGameDataSource::displayStarSystemTechChoice, source(),
                         [this](int systemID, const IntegerList& techs) { answer(systemID, techs); });
        QObject::connect(source(), &VXGameDataSource::displayPowerPlayOptions, source(),
                         [this](const IntegerList&) {
                             mAnswers.push_back([this] {
                                 source()->handlePowerPlaySelected(
                                     firstOf(powerPlayChoicesOf(*mController, mController->getMyPlayerID())));
                             });
                         });
        mHuman = std::make_unique<HumanChairSeat>(*mController);
        mSink->unblock();
    }

    // Runs the board and plays the human's part until the condition holds,
    // the match ends or the milliseconds have passed; whether it holds. The
    // human answers only when the board has shown everything.
    bool playUntil(const std::function<bool()>& condition, int milliseconds = 20000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!condition()) {
            if (mController->isGameOver() || timer.elapsed() > milliseconds)
                return false;
            settle(10);
            if (mController->hasDisplayActions() || condition())
                continue;
            std::vector<std::function<void()>> answers;
            answers.swap(mAnswers);
            for (const auto& answer : answers)
                answer();
            if (answers.empty())
                mHuman->playTurn();
        }
        return true;
    }

    // Whether the human's orders are awaited and the board shows the turn.
    bool ordersAwaited() const
    {
        const VXSimultaneousQueuedPlayState* orders = ordersStateOf(*mController);
        return !mController->hasDisplayActions() && orders && orders->getStep() == VXSimultaneousQueuedPlayState::kWaitForCommandsPlayState
               && !orders->isPlayerDone(VXMainController::kHumanPlayerID);
    }

    // Whether the board holds its display actions back.
    bool boardHolds() const { return !mSink->isDeliveryAllowed() && mController->hasDisplayActions(); }

private:
    static int firstOf(const IntegerList& items) { return items.empty() ? 0 : items.front(); }
    void answer(int listID, const IntegerList& techs)
    {
        mAnswers.push_back([this, listID, techs] { source()->handleTechSelected(listID, firstOf(techs)); });
    }

    std::unique_ptr<HumanChairSeat> mHuman;
    // The choices shown, answered once the board has shown everything.
    std::vector<std::function<void()>> mAnswers;
};
