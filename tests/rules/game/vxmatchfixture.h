#pragma once

#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/all/clock.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"
#include "common/networking/game_command/gamecommand.h"
#include "common/state/statemachine.h"
#include "rules/state/vxplanningphasestate.h"
#include "testsupport/temporaryworkingdirectory.h"
#include "vxcardfixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A planning phase that records the players the game reports as synched.
class SynchRecordingPlanningState : public VXPlanningPhaseState
{
public:
    explicit SynchRecordingPlanningState(StateMachine* machine) : VXPlanningPhaseState(machine) {}
    bool synchPointReached(int32_t playerID) override
    {
        mSynched.push_back(playerID);
        return true;
    }
    std::vector<int32_t> mSynched;
};

// Match 9 (match id 7) of Ana and Boris (players 1 and 2, accounts 501 and
// 502), or of Ana, Boris and Cass (account 503) when the fixture seats three,
// with the neutral seat after them (account 509), seen from Ana, on a fixed
// clock. The command log goes to a temporary working directory, the texts
// sent to players to the action log.
class VXMatchTest : public VXCardTest
{
protected:
    static constexpr int64_t kStartMilliseconds = 1700000000000;
    using TextsSent = std::vector<std::pair<int32_t, std::string>>;

    void SetUp() override
    {
        VXCardTest::SetUp();
        const std::pair<int32_t, const char*> accounts[] = {{501, "Ana"}, {502, "Boris"}, {503, "Cass"}};
        for (int32_t seat = 0; seat < mSeats; ++seat) {
            AccountRegistry::instance()->findOrCreate(accounts[seat].first)->setName(accounts[seat].second);
            addPlayer()->setAccountID(accounts[seat].first);
        }
        AccountRegistry::instance()->findOrCreate(509)->setName("Neutral");
        addPlayer(true)->setAccountID(509);
        mGame.setGameID(9);
        mGame.setLoggingEnabled(true);
        mGame.setMatchID(kMatchID);
        mGame.setMyPlayerID(1);
        mGame.deleteDisplayActions();
        setSeconds(0);
    }

    void TearDown() override
    {
        ClientApplication::instance()->clearDisplayActions();
        VXCardTest::TearDown();
    }

    // Sets the clock to the seconds after the start.
    static void setSeconds(int32_t seconds) { Clock::setFixedTime(kStartMilliseconds + seconds * 1000LL); }

    // The game's display actions, described, taken from its queue.
    std::vector<std::string> takeDisplayActions()
    {
        std::vector<std::string> actions;
        for (const DisplayAction* action : mGame.getDisplayActions())
            actions.push_back(describeDisplayAction(*action));
        mGame.deleteDisplayActions();
        return actions;
    }

    // The described display actions of the types; all are taken.
    std::vector<std::string> takeDisplays(std::initializer_list<int32_t> types)
    {
        std::vector<std::string> kept;
        for (const DisplayAction* action : mGame.getDisplayActions()) {
            for (int32_t type : types) {
                if (action->getType() == type)
                    kept.push_back(describeDisplayAction(*action));
            }
        }
        mGame.deleteDisplayActions();
        return kept;
    }

    // The application's display actions, described, taken from its queue.
    static std::vector<std::string> takeApplicationActions()
    {
        std::vector<std::string> actions;
        for (const DisplayAction* action : ClientApplication::instance()->getDisplayActionQueue())
            actions.push_back(describeDisplayAction(*action));
        ClientApplication::instance()->clearDisplayActions();
        return actions;
    }

    // The commands queued under the player id, taken from the queue.
    std::vector<std::unique_ptr<GameCommand>> takeQueued(int32_t playerID) { return takeCommandsSent(mGame, playerID); }

    // A planning phase on a fresh machine of the current turn.
    SynchRecordingPlanningState* pushPlanningState()
    {
        StateMachine* machine = mGame.getCurrentTurn()->createStateMachine();
        auto* state = new SynchRecordingPlanningState(machine);
        machine->pushState(state);
        // What the phase shows as it starts is no concern of these tests.
        mGame.deleteDisplayActions();
        return state;
    }

    std::string commandLog() const { return mWorkingDirectory.read("hv_game_7.log"); }

    // The texts sent to players, with their addressees, as the action log
    // keeps them; forgotten afterwards.
    TextsSent takeTextsSent()
    {
        QFile file(QString::fromStdString(mData.path()) + QString("/hv_action_%1.log").arg(kMatchID));
        TextsSent texts;
        if (!file.open(QIODevice::ReadOnly))
            return texts;
        const std::string prefix = "Sending '";
        const std::string middle = "' to player ";
        for (const QByteArray& line : file.readAll().split('\n')) {
            const std::string text = line.toStdString();
            const size_t split = text.rfind(middle);
            if (text.rfind(prefix, 0) == 0 && split != std::string::npos)
                texts.emplace_back(std::stoi(text.substr(split + middle.size())),
                                   text.substr(prefix.size(), split - prefix.size()));
        }
        file.remove();
        return texts;
    }

    // The players seated before the neutral one.
    int32_t mSeats = 2;
    TemporaryWorkingDirectory mWorkingDirectory;
};
