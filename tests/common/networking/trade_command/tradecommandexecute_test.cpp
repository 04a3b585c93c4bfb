/*
 * Runs received trade commands and compares what they post: a numbered action with its arguments
 * and, for some commands, status lines for the lobby chat. Wording depends on how the accounts in
 * the command relate to the logged-in one, kMe (5), with Ann as 8 in the expected texts. Names,
 * cards and the lobby are looked up when the command runs. For the requests and removals tested
 * here, a failed lookup costs the chat line but not the action, whereas an addition without the
 * owner's collection fails as a whole.
 */
#include "common/networking/trade_command/tradecommand_accepttrade.h"
#include "common/networking/trade_command/tradecommand_accepttraderequest.h"
#include "common/networking/trade_command/tradecommand_addcardtotrade.h"
#include "common/networking/trade_command/tradecommand_canceltraderequest.h"
#include "common/networking/trade_command/tradecommand_changetradesession.h"
#include "common/networking/trade_command/tradecommand_clearacceptstate.h"
#include "common/networking/trade_command/tradecommand_cleartrade.h"
#include "common/networking/trade_command/tradecommand_endtradesession.h"
#include "common/networking/trade_command/tradecommand_finalaccepttrade.h"
#include "common/networking/trade_command/tradecommand_issuetraderequest.h"
#include "common/networking/trade_command/tradecommand_locktrade.h"
#include "common/networking/trade_command/tradecommand_removecardfromtrade.h"
#include "common/networking/trade_command/tradecommand_settradeallowed.h"
#include "common/networking/trade_command/tradecommand_setupfinaltradeaccept.h"
#include "common/networking/trade_command/tradecommand_starttradesync.h"
#include "tradecommandfixture.h"

#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

class TradeExecuteTest : public TradeCommandTest
{
protected:
    // Returns what has been posted since the last take, so a command can be changed and run again
    // within one test. A failed run is recorded but does not stop the test; commands expected to
    // fail call executeSafely themselves.
    static Texts executed(NetworkCommand& command)
    {
        EXPECT_TRUE(command.executeSafely());
        return takeActions();
    }
};

TEST_F(TradeExecuteTest, ACancellationIsWordedByWhoIssuedAndWhoCancelled)
{
    // The command's own account is the addressee of the request, not the one who cancels. The
    // canceller is carried separately as the origin account.
    struct Case {
        int32_t issuer;
        int32_t addressed;
        int32_t cancelledBy;
        std::string text;
    };
    const std::vector<Case> cases = {
        {kMe, kAnn, kMe, "You cancel your trade request to Ann."},
        {kMe, kAnn, kAnn, "Ann cancels your trade request."},
        {kAnn, kMe, kMe, "You cancel Ann's offer to trade."},
        {kAnn, kMe, kAnn, "Ann cancels the trade request."},
    };
    for (const Case& cancelCase : cases) {
        TradeCommand_CancelTradeRequest cancel;
        cancel.setTradeSessionID(3);
        cancel.setIssuedFromAccountID(cancelCase.issuer);
        cancel.setAccountID(cancelCase.addressed);
        cancel.setOriginAccountID(cancelCase.cancelledBy);
        // The action names the issuer and not the canceller, so the first two cases post the same
        // action and differ only in the chat line. The trailing true sets a cancellation apart
        // from the start of synchronization, which posts 35 with false.
        EXPECT_EQ(executed(cancel), (Texts{"35 3 " + std::to_string(cancelCase.issuer) + " true",
                                           statusLine(cancelCase.text)}))
            << cancelCase.text;
    }
}

TEST_F(TradeExecuteTest, RequestsPostTheirActionsAndWordTheirLinesForEachSide)
{
    // No account is set, so the constructor's logged-in account 5 is the sender in "33 3 5 8".
    TradeCommand_IssueTradeRequest mine;
    mine.setTradeSessionID(3);
    mine.setIssueToAccountID(kAnn);
    EXPECT_EQ(executed(mine), (Texts{"33 3 5 8", statusLine("You issue a trade request to Ann.")}));
    TradeCommand_IssueTradeRequest theirs;
    theirs.setAccountID(kAnn);
    theirs.setIssueToAccountID(kMe);
    EXPECT_EQ(executed(theirs), (Texts{"33 0 8 5", statusLine("Ann asks you to trade.")}));
    // Account 404 has no name to show, so the chat line is left out while the action still carries
    // the number.
    TradeCommand_IssueTradeRequest unknown;
    unknown.setAccountID(404);
    unknown.setIssueToAccountID(kMe);
    EXPECT_EQ(executed(unknown), (Texts{"33 0 404 5"}));

    TradeCommand_AcceptTradeRequest accepted;
    // In an acceptance the issuer is who asked and the account is who accepts. The action lists
    // session, issuer, accepter and lobby.
    accepted.setTradeSessionID(3);
    accepted.setIssuedFromAccountID(kMe);
    accepted.setAccountID(kAnn);
    accepted.setTradeLobbyID(300);
    EXPECT_EQ(executed(accepted), (Texts{"34 3 5 8 300", statusLine("Ann accepts your trade request.")}));
    // The same object with both roles swapped gives the wording for the accepting side.
    accepted.setIssuedFromAccountID(kAnn);
    accepted.setAccountID(kMe);
    EXPECT_EQ(executed(accepted), (Texts{"34 3 8 5 300", statusLine("You accept Ann's offer to trade.")}));
}

TEST_F(TradeExecuteTest, ARemovalIsWordedByOwnerRemoverAndMe)
{
    // Here the command's account is the remover, and the owner has a field of its own.
    struct Case {
        int32_t remover;
        int32_t owner;
        int32_t errorCode;
        std::string text;
    };
    // A non-zero error code is decided first and replaces the personal wording, so even the
    // unknown accounts 404 and 405 give a line. Otherwise my own side becomes "You" and "your",
    // someone else's card gets the owner's name, and a remover who owns the card gets a pronoun:
    // "her" for Ann, "their" for Bob.
    const std::vector<Case> cases = {
        {kMe, kAnn, 0, "You remove Ann's Comet Lancer from the trade."},
        {kAnn, kMe, 0, "Ann removes your Comet Lancer from the trade."},
        {kMe, kMe, 0, "You remove your Comet Lancer from the trade."},
        {kAnn, kAnn, 0, "Ann removes her Comet Lancer from the trade."},
        {kBob, kBob, 0, "Bob removes their Comet Lancer from the trade."},
        {kMe, kAnn, 5, "Comet Lancer is removed from the trade because an error occured."},
        {kAnn, kAnn, 5, "Comet Lancer is removed from the trade because an error occured."},
        {404, 405, 5, "Comet Lancer is removed from the trade because an error occured."},
    };
    for (const Case& removeCase : cases) {
        TradeCommand_RemoveCardFromTrade removal;
        removal.setTradeSessionID(3);
        removal.setAccountID(removeCase.remover);
        removal.setOwnerAccountID(removeCase.owner);
        removal.setErrorCode(removeCase.errorCode);
        removal.setCard(InstanceID(mCardID, 2));
        // The error code is not among the arguments. Removing Ann's card posts the same action
        // with code 0 and code 5.
        const std::string action = "37 3 " + std::to_string(removeCase.remover) + " " + std::to_string(mCardID)
            + "/2 " + std::to_string(removeCase.owner);
        EXPECT_EQ(executed(removal), (Texts{action, statusLine(removeCase.text)})) << removeCase.text;
    }
}

TEST_F(TradeExecuteTest, ARemovalWithoutTheLookupsItsTextNeedsPostsOnlyItsAction)
{
    struct Case {
        int32_t remover;
        int32_t owner;
        int32_t archetypeID;
        int32_t errorCode;
    };
    // Archetype 999 has no card name, which even the error wording needs, so both of its rows stay
    // silent. The other two rows use the real card and fail on account 404: once as owner only,
    // once as both.
    const std::vector<Case> cases = {
        {kMe, kAnn, 999, 0}, {kMe, kAnn, 999, 5}, {kMe, 404, -1, 0}, {404, 404, -1, 0},
    };
    for (const Case& removeCase : cases) {
        TradeCommand_RemoveCardFromTrade removal;
        removal.setAccountID(removeCase.remover);
        removal.setOwnerAccountID(removeCase.owner);
        removal.setErrorCode(removeCase.errorCode);
        // A value of -1 in the table selects the card the fixture created.
        const int32_t archetypeID = removeCase.archetypeID < 0 ? mCardID : removeCase.archetypeID;
        removal.setCard(InstanceID(archetypeID, 2));
        const Texts actions = executed(removal);
        // Stops the test unless exactly one action is there, since the next line reads the first
        // entry.
        ASSERT_EQ(actions.size(), 1u);
        EXPECT_EQ(actions[0].substr(0, 3), "37 ");
    }
    // The accounts and the card can be found this time; what is missing is a lobby to show the
    // line in.
    ClientApplication::instance()->clearLobbyIfCurrent(mRoom.get());
    TradeCommand_RemoveCardFromTrade mine;
    mine.setOwnerAccountID(kMe);
    mine.setCard(InstanceID(mCardID, 2));
    EXPECT_EQ(executed(mine).size(), 1u);
}

TEST_F(TradeExecuteTest, AnAdditionPostsItsFiveArgumentsWithTheOwnersCollection)
{
    // Both owners need a stored collection, because the action passes on the collection's name.
    storeRecord("ann-online", kAnn, "Ann");
    storeRecord("my-online", kMe, "Me");
    struct Case {
        int32_t adder;
        int32_t owner;
        std::string action;
        std::string text;
    };
    const std::string card = std::to_string(mCardID) + "/2";
    const std::vector<Case> cases = {
        {kMe, kAnn, "36 3 5 " + card + " ann-online 8", "You add Ann's Comet Lancer to the trade."},
        {kAnn, kMe, "36 3 8 " + card + " my-online 5", "Ann adds your Comet Lancer to the trade."},
        {kMe, kMe, "36 3 5 " + card + " my-online 5", "You add your Comet Lancer to the trade."},
        {kAnn, kAnn, "36 3 8 " + card + " ann-online 8", "Ann adds her Comet Lancer to the trade."},
    };
    for (const Case& addCase : cases) {
        TradeCommand_AddCardToTrade addition;
        addition.setTradeSessionID(3);
        // The roles are the reverse of a removal: the account is the owner, and the origin account
        // is the one who adds the card.
        addition.setAccountID(addCase.owner);
        addition.setOriginAccountID(addCase.adder);
        addition.setCard(InstanceID(mCardID, 2));
        EXPECT_EQ(executed(addition), (Texts{addCase.action, statusLine(addCase.text)})) << addCase.text;
    }
}

// An account's name is the service's text, read by the chat as markup.
TEST_F(TradeExecuteTest, AccountNamesReachTheChatEscaped)
{
    // The name is changed in the registry, so both commands below pick it up when they run.
    AccountRegistry::instance()->find(kAnn)->setName("<b>Ann</b>");
    TradeCommand_IssueTradeRequest request;
    request.setAccountID(kAnn);
    request.setIssueToAccountID(kMe);
    // Escaping applies to the name alone and leaves the rest of the sentence as it is. The action
    // is unaffected, as it carries account numbers.
    EXPECT_EQ(executed(request), (Texts{"33 0 8 5", statusLine("&lt;b&gt;Ann&lt;/b&gt; asks you to trade.")}));
    TradeCommand_RemoveCardFromTrade removal;
    removal.setAccountID(kAnn);
    removal.setOwnerAccountID(kAnn);
    removal.setCard(InstanceID(mCardID, 2));
    EXPECT_EQ(executed(removal), (Texts{"37 0 8 " + std::to_string(mCardID) + "/2 8",
                                        statusLine("&lt;b&gt;Ann&lt;/b&gt; removes her Comet Lancer from the trade.")}));
}

TEST_F(TradeExecuteTest, AnAdditionForAnOwnerWithoutACollectionPostsNothing)
{
    TradeCommand_AddCardToTrade addition;
    addition.setAccountID(kBob);
    addition.setOriginAccountID(kBob);
    addition.setCard(InstanceID(mCardID, 2));
    // Bob has no stored collection, so the run reports failure before anything is posted. Neither
    // the action nor a chat line may get out.
    EXPECT_FALSE(addition.executeSafely());
    EXPECT_EQ(takeActions(), Texts{});
}

TEST_F(TradeExecuteTest, TheFinalAcceptListsArchetypesThenInstancesPerSide)
{
    TradeCommand_SetupFinalTradeAccept setup;
    setup.setTradeSessionID(3);
    setup.addFounderCard(10, 3);
    setup.addFounderCard(12, 1);
    // Cards 10/3 and 12/1 become two lists that belong together by position: archetypes [10,12]
    // and instances [3,1]. The trader's two lists follow and are posted even when empty.
    EXPECT_EQ(executed(setup), (Texts{"42 3 [10,12] [3,1] [] []"}));
}

TEST_F(TradeExecuteTest, ALockWarnsInTheLobbyOnlyWhenLocking)
{
    TradeCommand_LockTrade lock;
    lock.setTradeSessionID(3);
    lock.setLock(true);
    // The order counts here: the request to wait is posted before the lock itself.
    EXPECT_EQ(executed(lock), (Texts{statusLine("Please wait while collections are resynced."), "55 3 true"}));
    lock.setLock(false);
    EXPECT_EQ(executed(lock), (Texts{"55 3 false"}));
    // Without a lobby only the warning is dropped. The lock still has to be posted, or the trade
    // would stay open to changes.
    ClientApplication::instance()->clearLobbyIfCurrent(mRoom.get());
    lock.setLock(true);
    EXPECT_EQ(executed(lock), (Texts{"55 3 true"}));
}

TEST_F(TradeExecuteTest, PermissionsArePostedPerAccountInAccountOrder)
{
    TradeCommand_SetTradeAllowed allowed;
    allowed.setTradeSessionID(3);
    // Permissions give one action per account, so an empty map posts nothing and the run still
    // succeeds.
    EXPECT_EQ(executed(allowed), Texts{});
    allowed.setTradeAllowed(30, false);
    allowed.setTradeAllowed(7, true);
    // Account 7 comes first although 30 was added first, because the map is sorted by account.
    EXPECT_EQ(executed(allowed), (Texts{"90 3 7 true", "90 3 30 false"}));
}

TEST_F(TradeExecuteTest, TheStartOfTradeSyncClosesTheRequestThenTellsBothLines)
{
    TradeCommand_StartTradeSync start;
    start.setTradeSessionID(3);
    start.setIssuedFromAccountID(kMe);
    start.setAccountID(kAnn);
    EXPECT_EQ(executed(start), (Texts{"35 3 5 false", statusLine("Ann accepts your trade request."),
                                      statusLine("Please wait while collections are synchronized.")}));
    // Only the issuer changes to an unknown account. The acceptance line disappears although Ann
    // is still known, while the note about synchronizing, which names nobody, remains.
    start.setIssuedFromAccountID(404);
    EXPECT_EQ(executed(start),
              (Texts{"35 3 404 false", statusLine("Please wait while collections are synchronized.")}));
}

TEST_F(TradeExecuteTest, SessionMessagesPostTheirActions)
{
    TradeCommand_ChangeTradeSession renumbered;
    // The action lists the old session id before the new one, "53 4 9", whichever setter is called
    // first.
    renumbered.setOldTradeSessionID(4);
    renumbered.setTradeSessionID(9);
    EXPECT_EQ(executed(renumbered), (Texts{"53 4 9"}));

    // The button is left at its default, which is the true in "38 3 8 true". The final accept
    // below sets it to false and relies on the logged-in account 5 instead.
    TradeCommand_AcceptTrade accept;
    accept.setTradeSessionID(3);
    accept.setAccountID(kAnn);
    EXPECT_EQ(executed(accept), (Texts{"38 3 8 true"}));
    TradeCommand_FinalAcceptTrade finalAnswer;
    finalAnswer.setTradeSessionID(3);
    finalAnswer.setTradeButton(false);
    EXPECT_EQ(executed(finalAnswer), (Texts{"41 3 5 false"}));
    TradeCommand_ClearTrade clear;
    clear.setTradeSessionID(3);
    clear.setAccountID(kAnn);
    EXPECT_EQ(executed(clear), (Texts{"40 3 8"}));
    // This action and the one for the end of the session carry the session alone, so the account
    // in those commands does not show.
    TradeCommand_ClearAcceptState reset;
    reset.setTradeSessionID(3);
    EXPECT_EQ(executed(reset), (Texts{"43 3"}));
    TradeCommand_EndTradeSession end;
    end.setTradeSessionID(3);
    EXPECT_EQ(executed(end), (Texts{"39 3"}));
}

} // namespace
