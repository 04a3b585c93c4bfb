#pragma once

#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/all/clock.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"
#include "common/networking/game_command/gamecommand.h"
#include "testsupport/temporaryworkingdirectory.h"
#include "vxcardfixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A display action as its type and arguments joined by "|".
inline std::string describeDisplayAction(const DisplayAction& action)
{
    std::string text = std::to_string(action.getType());
    for (size_t index = 0; index < action.getNumArgs(); ++index) {
        const ValueData& arg = action.getArg(index);
        text += "|";
        if (arg.isStringValue())
            text += arg.getValueAsString();
        else if (arg.isBooleanValue())
            text += arg.getValueAsBoolean() ? "true" : "false";
        else
            text += std::to_string(arg.getValueAsInteger());
    }
    return text;
}

// Match 9 (match id 7) of Ana and Boris (players 1 and 2, accounts 501 and
// 502) with the neutral seat (player 3, account 503), seen from Ana, at
// 12:00:00 on a fixed clock. The command log goes to a temporary working
// directory.
class VXMatchTest : public VXCardTest
{
protected:
    static constexpr int64_t kStartMilliseconds = 1700000000000;

    void SetUp() override
    {
        VXCardTest::SetUp();
        const std::pair<int32_t, const char*> accounts[] = {{501, "Ana"}, {502, "Boris"}, {503, "Neutral"}};
        for (const auto& [accountID, name] : accounts) {
            AccountRegistry::instance()->findOrCreate(accountID)->setName(name);
            addPlayer(accountID == 503)->setAccountID(accountID);
        }
        mGame.setGameID(9);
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
    std::vector<std::unique_ptr<GameCommand>> takeQueued(int32_t playerID)
    {
        std::vector<std::unique_ptr<GameCommand>> commands;
        while (GameCommand* command = mGame.popOutgoingCommand(playerID))
            commands.emplace_back(command);
        return commands;
    }

    std::string commandLog() const { return mWorkingDirectory.read("hv_game_7.log"); }

    TemporaryWorkingDirectory mWorkingDirectory;
};
