/*
 * Plays a card trade from request to end by feeding the client one message after another and
 * comparing the display actions each one queues. Each message is archived to bytes, rebuilt
 * through the component factory by its class id and executed, so a step checks archiving, factory
 * registration and execution together. The fixture adds the synchronization commands to the trade
 * commands because the trade includes a collection transfer. All steps run in one test on shared
 * singletons with no reset between them, so a step sees the state left by those before it.
 */
#include "common/all/componentfactory.h"
#include "common/networking/synch_command/synchcommandfactories.h"
#include "common/networking/synch_command/synchronizationcommand_complete.h"
#include "common/networking/synch_command/synchronizationcommand_sendinstances.h"
#include "common/networking/synch_command/synchronizationcommand_startinstances.h"
#include "common/networking/trade_command/tradecommand_accepttrade.h"
#include "common/networking/trade_command/tradecommand_accepttraderequest.h"
#include "common/networking/trade_command/tradecommand_addcardtotrade.h"
#include "common/networking/trade_command/tradecommand_changetradesession.h"
#include "common/networking/trade_command/tradecommand_endtradesession.h"
#include "common/networking/trade_command/tradecommand_finalaccepttrade.h"
#include "common/networking/trade_command/tradecommand_issuetraderequest.h"
#include "common/networking/trade_command/tradecommand_locktrade.h"
#include "common/networking/trade_command/tradecommand_removecardfromtrade.h"
#include "common/networking/trade_command/tradecommand_settradeallowed.h"
#include "common/networking/trade_command/tradecommand_setupfinaltradeaccept.h"
#include "common/networking/trade_command/tradecommand_starttradesync.h"
#include "common/synchronization/synchronizationservice.h"
#include "testsupport/streambytes.h"
#include "tradecommandfixture.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

class TradeSessionTest : public TradeCommandTest
{
protected:
    void SetUp() override
    {
        TradeCommandTest::SetUp();
        // The factory can only make a synchronization message in delivered() once these classes
        // are registered.
        registerSynchronizationCommandFactories();
    }
    void TearDown() override
    {
        // The service goes first, while the application, lobby and account registry that the base
        // tear-down destroys still exist.
        delete SynchronizationService::instance();
        TradeCommandTest::TearDown();
    }

    // The message as the service delivers it: its bytes read into an object
    // made by the class id they begin with, then executed; the actions it
    // posted.
    static Texts delivered(const NetworkCommand& sent)
    {
        BinaryStream stream;
        load(stream, archiveBytes(sent));
        int32_t classID = 0;
        // The id is peeked, not read, because reconstructComponentFromData needs the stream from
        // its first byte.
        EXPECT_TRUE(stream.peekInt(classID));
        std::unique_ptr<NetworkCommand> received(
            dynamic_cast<NetworkCommand*>(ComponentFactory::instance().create(classID)));
        // A fatal gtest assertion needs a void function, so an unreadable message is recorded as a
        // failure and yields an empty list.
        if (!received || !received->reconstructComponentFromData(stream)) {
            ADD_FAILURE() << "unreadable " << sent.getClassName();
            return {};
        }
        EXPECT_TRUE(received->executeSafely()) << sent.getClassName();
        // Taking the actions empties the queue, so the next delivery starts without leftovers.
        return takeActions();
    }

    // Session 3 is the default because it serves the greater part of the trade; the request passes
    // 0 and the steps after the renumbering pass 4.
    template <class Command>
    static Command inSession(int32_t accountID, int32_t sessionID = 3)
    {
        Command command;
        command.setAccountID(accountID);
        command.setTradeSessionID(sessionID);
        return command;
    }
};

// Ann asks, the user accepts, Ann's trade collection is synchronised, Ann
// offers two cards and takes one back, both accept, the service locks,
// sets up the final accept, renumbers the session and ends it.
TEST_F(TradeSessionTest, ATradePlaysThroughItsRolesOnMessagesReadFromBytes)
{
    const std::string card = std::to_string(mCardID);

    auto request = inSession<TradeCommand_IssueTradeRequest>(kAnn, 0);
    request.setIssueToAccountID(kMe);
    request.setGroupID(kRoomID);
    EXPECT_EQ(request.getRoutingKey(), CommandRoutingKey{});
    // The action reads type 33, session 0, the asking account 8 and the asked account 5.
    EXPECT_EQ(delivered(request), (Texts{"33 0 8 5", statusLine("Ann asks you to trade.")}));

    auto answer = inSession<TradeCommand_AcceptTradeRequest>(kMe);
    answer.setIssuedFromAccountID(kAnn);
    answer.setTradeLobbyID(300);
    EXPECT_EQ(delivered(answer), (Texts{"34 3 8 5 300", statusLine("You accept Ann's offer to trade.")}));

    auto setUp = inSession<TradeCommand_StartTradeSync>(kMe);
    setUp.setIssuedFromAccountID(kAnn);
    EXPECT_EQ(delivered(setUp), (Texts{"35 3 8 false", statusLine("You accept Ann's offer to trade."),
                                       statusLine("Please wait while collections are synchronized.")}));

    // The collection comes as a start, one page with instances 1 and 2, and a completion. For the
    // first two only the read and the execution are checked.
    SynchronizationCommand_StartInstances startInstances;
    startInstances.setAccountID(kAnn);
    startInstances.setCollectionType(kTradeCollection);
    startInstances.setArchetypeCount(1);
    startInstances.setCollectionModID(21);
    delivered(startInstances);
    SynchronizationCommand_SendInstances page;
    page.setBaseArchetypeID(mCardID);
    page.setArchetypeCount(1);
    page.addInstance(mCardID, 1);
    page.addInstance(mCardID, 2);
    delivered(page);
    SynchronizationCommand_Complete complete;
    const Texts completed = delivered(complete);
    // Calling back() on an empty vector is undefined, so an empty result must stop the test here.
    ASSERT_FALSE(completed.empty());
    EXPECT_EQ(completed.back(), "54 8t");

    TradeCommand_SetTradeAllowed permission = inSession<TradeCommand_SetTradeAllowed>(0);
    permission.setTradeAllowed(kAnn, true);
    permission.setTradeAllowed(kMe, true);
    // Ann is added first, yet the actions come in ascending account order, 5 before 8.
    EXPECT_EQ(delivered(permission), (Texts{"90 3 5 true", "90 3 8 true"}));

    for (const int32_t instance : {1, 2}) {
        auto offer = inSession<TradeCommand_AddCardToTrade>(kAnn);
        offer.setOriginAccountID(kAnn);
        offer.setCard(InstanceID(mCardID, instance));
        EXPECT_EQ(delivered(offer), (Texts{"36 3 8 " + card + "/" + std::to_string(instance) + " 8t 8",
                                           statusLine("Ann adds her Comet Lancer to the trade.")}));
    }
    auto takeBack = inSession<TradeCommand_RemoveCardFromTrade>(kAnn);
    takeBack.setOwnerAccountID(kAnn);
    takeBack.setCard(InstanceID(mCardID, 1));
    EXPECT_EQ(delivered(takeBack),
              (Texts{"37 3 8 " + card + "/1 8", statusLine("Ann removes her Comet Lancer from the trade.")}));

    EXPECT_EQ(delivered(inSession<TradeCommand_AcceptTrade>(kAnn)), (Texts{"38 3 8 true"}));
    EXPECT_EQ(delivered(inSession<TradeCommand_AcceptTrade>(kMe)), (Texts{"38 3 5 true"}));
    // The one command object is sent twice with only its flag changed: locking puts a status line
    // before the action, unlocking posts the action alone.
    auto lock = inSession<TradeCommand_LockTrade>(0);
    lock.setLock(true);
    EXPECT_EQ(delivered(lock), (Texts{statusLine("Please wait while collections are resynced."), "55 3 true"}));
    lock.setLock(false);
    EXPECT_EQ(delivered(lock), (Texts{"55 3 false"}));
    auto finalSetup = inSession<TradeCommand_SetupFinalTradeAccept>(0);
    finalSetup.addFounderCard(mCardID, 2);
    // The pair given to addFounderCard comes out as two parallel lists; the last two stay empty
    // because no other card was added.
    EXPECT_EQ(delivered(finalSetup), (Texts{"42 3 [" + card + "] [2] [] []"}));
    EXPECT_EQ(delivered(inSession<TradeCommand_FinalAcceptTrade>(kMe)), (Texts{"41 3 5 true"}));

    // The command's own session is the new number 4 and the old one is set apart, while the action
    // lists old before new.
    auto renumbered = inSession<TradeCommand_ChangeTradeSession>(0, 4);
    renumbered.setOldTradeSessionID(3);
    EXPECT_EQ(delivered(renumbered), (Texts{"53 3 4"}));
    EXPECT_EQ(delivered(inSession<TradeCommand_EndTradeSession>(0, 4)), (Texts{"39 4"}));
}

} // namespace
