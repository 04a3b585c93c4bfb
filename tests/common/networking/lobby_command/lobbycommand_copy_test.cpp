/*
 * Checks that a lobby command can be copied only into a command of its own class. A table pairs a
 * source class with a different target class and names the expression that the failing assertion
 * must report. One loop builds both objects, tries the copy and checks that the target kept its
 * default account id. It then clones the same source, to show that a copy into the right class
 * still carries the id.
 */
#include "common/networking/lobby_command/lobbycommand_addbuddies.h"
#include "common/networking/lobby_command/lobbycommand_addgroups.h"
#include "common/networking/lobby_command/lobbycommand_adjournedgame.h"
#include "common/networking/lobby_command/lobbycommand_deleteadjournedgame.h"
#include "common/networking/lobby_command/lobbycommand_join.h"
#include "common/networking/lobby_command/lobbycommand_offeradjournedgame.h"
#include "common/networking/lobby_command/lobbycommand_removebuddies.h"
#include "common/networking/lobby_command/lobbycommand_removegroups.h"
#include "common/networking/lobby_command/lobbycommand_sendtext.h"
#include "common/networking/networkcommand_systemmessage.h"
#include "testsupport/assertions.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A copy into a command of another class fails before the target takes a
// field, also between siblings under a shared base; the chat text names its
// own expression.
TEST(LobbyCommandCopyTest, ACopyIntoAnotherClassAssertsClone)
{
    const struct {
        const char* pair;
        std::function<LobbyCommand*()> source;
        std::function<NetworkCommand*()> target;
        const char* expression;
    } cases[] = {
        {"AddBuddies into RemoveBuddies", [] { return new LobbyCommand_AddBuddies; },
         [] { return new LobbyCommand_RemoveBuddies; }, "clone"},
        {"OfferAdjournedGame into DeleteAdjournedGame", [] { return new LobbyCommand_OfferAdjournedGame; },
         [] { return new LobbyCommand_DeleteAdjournedGame; }, "clone"},
        {"AdjournedGame into RemoveGroups", [] { return new LobbyCommand_AdjournedGame; },
         [] { return new LobbyCommand_RemoveGroups; }, "clone"},
        {"AddGroups into RemoveGroups", [] { return new LobbyCommand_AddGroups; },
         [] { return new LobbyCommand_RemoveGroups; }, "clone"},
        {"SendText into Join", [] { return new LobbyCommand_SendText; }, [] { return new LobbyCommand_Join; },
         "lobbyCommand"},
        {"Join into a system message", [] { return new LobbyCommand_Join; },
         [] { return new NetworkCommand_SystemMessage; }, "lobbyCommand"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.pair);
        const std::unique_ptr<LobbyCommand> source(entry.source());
        // 41 differs from the 0 a new command reports, so a base-class field copied ahead of the
        // class check would show up in the target.
        source->setAccountID(41);
        const std::unique_ptr<NetworkCommand> target(entry.target());
        // copyFrom() writes into its argument: source is the command being copied, target the one
        // that must stay untouched.
        EXPECT_HV_ASSERT(source->copyFrom(*target), entry.expression);
        // For a target that is no LobbyCommand the cast gives null and the account check is
        // skipped.
        if (const auto* lobbyTarget = dynamic_cast<LobbyCommand*>(target.get())) {
            EXPECT_EQ(lobbyTarget->getAccountID(), 0);
        }

        const std::unique_ptr<NetworkCommand> copy(source->clone());
        // Bound as references to the polymorphic base, so typeid yields the dynamic class of each
        // object and not NetworkCommand.
        const NetworkCommand& copied = *copy;
        const NetworkCommand& original = *source;
        EXPECT_EQ(typeid(copied), typeid(original));
        EXPECT_EQ(static_cast<LobbyCommand&>(*copy).getAccountID(), 41);
    }
}

} // namespace
