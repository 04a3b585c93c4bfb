#pragma once

#include "common/client/displayaction.h"
#include "common/game/pileplayarea.h"
#include "common/game/playerplayarea.h"
#include "rules/state/allcomponentfactories.h"
#include "rules/state/vxsimultaneousqueuedplaystate.h"
#include "testsupport/bundledcontent.h"
#include "testsupport/bundledloopback.h"
#include "testsupport/computerseat.h"
#include "testsupport/loopbackmatch.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/processstateguard.h"
#include "testsupport/temporarydatadirectory.h"
#include "testsupport/temporaryworkingdirectory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A computer seat that notes the texts its game shows its user (display
// action 105) before it reads the dialogs off the game's display queue.
class TextNotingSeat : public ComputerSeat
{
public:
    TextNotingSeat(VXGame& match, int32_t playerID, std::vector<std::string>& texts)
        : ComputerSeat(match, playerID), mGame(match), mTexts(texts)
    {
    }

protected:
    std::vector<std::pair<int32_t, IntegerList>> takeChoiceDialogs() override
    {
        for (const DisplayAction* action : mGame.getDisplayActions()) {
            if (action->getType() == 105)
                mTexts.push_back(action->getArg(1).getValueAsString());
        }
        return ComputerSeat::takeChoiceDialogs();
    }

private:
    VXGame& mGame;
    std::vector<std::string>& mTexts;
};

// A loopback match on the bundled content, both games in turn 1's planning.
class BundledLoopbackTest : public ::testing::Test
{
protected:
    static constexpr int32_t kSeed = 7;
    // Seat answers and exchanges within which a turn ends.
    static constexpr int32_t kTurnSteps = 400;

    void SetUp() override
    {
        ASSERT_TRUE(copyBundledData(VEXHALL_BUNDLED_STORES, mData.path()));
        ProcessStateGuard::keepRegistrations();
        registerAllComponentFactories();
        setTestNetworkDefaults();
        ASSERT_TRUE(bundledloopback::storeDecks());
        mMatch.emplace();
        ASSERT_EQ(bundledloopback::start(*mMatch, kSeed), "");
        ASSERT_TRUE(mMatch->deliverAll());
        // Each seat's board reports the planning phase.
        ASSERT_TRUE(reachPlanningSynchPoint(mMatch->authority(), LoopbackMatch::kAuthoritySeat));
        ASSERT_TRUE(reachPlanningSynchPoint(mMatch->client(), LoopbackMatch::kClientSeat));
        ASSERT_TRUE(mMatch->deliverAll());
        for (VXGame* game : {&mMatch->authority(), &mMatch->client()}) {
            const VXSimultaneousQueuedPlayState* orders = ordersStateOf(*game);
            ASSERT_NE(orders, nullptr);
            ASSERT_EQ(orders->getStep(), VXSimultaneousQueuedPlayState::kWaitForCommandsPlayState);
        }
    }

    // Both seats play on, each as its computer opponent of the mode would
    // (mode 0 plans nothing of its own), until the authority waits for the
    // next turn's orders. The texts each game showed its seat meanwhile are
    // noted, by game id.
    void playToTheNextPlanning(int32_t aiMode = 1)
    {
        VXGame& authority = mMatch->authority();
        const int32_t turn = authority.getTurnNumber();
        TextNotingSeat authoritySeat(authority, LoopbackMatch::kAuthoritySeat, mShownTexts[authority.getGameID()]);
        TextNotingSeat clientSeat(mMatch->client(), LoopbackMatch::kClientSeat,
                                  mShownTexts[mMatch->client().getGameID()]);
        authoritySeat.setAIMode(aiMode);
        clientSeat.setAIMode(aiMode);
        for (int32_t step = 0; step < kTurnSteps; ++step) {
            ASSERT_TRUE(mMatch->deliverAll());
            const VXSimultaneousQueuedPlayState* orders = ordersStateOf(authority);
            if (authority.getTurnNumber() > turn && orders
                && orders->getStep() == VXSimultaneousQueuedPlayState::kWaitForCommandsPlayState)
                return;
            ASSERT_FALSE(authority.isGameOver());
            const bool authorityPlayed = authoritySeat.playTurn();
            ASSERT_TRUE(clientSeat.playTurn() || authorityPlayed) << "the turn waits for nobody";
        }
        FAIL() << "turn " << turn << " does not end";
    }

    TemporaryDataDirectory mData;
    TemporaryWorkingDirectory mWorking;
    std::optional<LoopbackMatch> mMatch;
    std::map<int32_t, std::vector<std::string>> mShownTexts;
};
