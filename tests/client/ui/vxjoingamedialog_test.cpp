/*
 * Runs each join dialog's deck check against three decks and compares both the returned verdict
 * and the error boxes raised on the way. Dialogs are built through a table of factories and decks
 * come from a second table, so the test body is one loop over all six pairs.
 */
#include "errorboxanswerer.h"
#include "shellfixture.h"

#include "client/ui/vxjoingamedialog.h"
#include "client/ui/vxjointournamentdialog.h"
#include "common/property/deck.h"
#include "rules/property/vxdeck.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using JoinDialogMaker = std::function<std::unique_ptr<HVCreateGameDialog>(QWidget* parent)>;

// The join dialogs of the game, each over the window.
const std::pair<const char*, JoinDialogMaker> kJoinDialogs[] = {
    {"game", [](QWidget* parent) { return std::make_unique<VXJoinGameDialog>(parent, "joinDialog", 40); }},
    {"tournament",
     [](QWidget* parent) { return std::make_unique<VXJoinTournamentDialog>(parent, "joinDialog", 41); }},
};

using VXJoinDeckTest = ShellTest;

// A game deck with a race passes silently; a raceless one and a deck of
// another kind are refused with one box that tells why.
TEST_F(VXJoinDeckTest, BothJoinDialogsTakeOnlyGameDecksWithARace)
{
    VXDeck raced;
    raced.setRace(20021);
    VXDeck raceless;
    Deck plain;
    // A null shown text marks the deck that must be accepted, so one field gives both the expected
    // verdict and the expected box text.
    const struct {
        const char* name;
        Deck* deck;
        const char* shown;
    } decks[] = {
        {"raced", &raced, nullptr},
        {"raceless", &raceless, "You must have a valid Race set on your deck."},
        {"plain", &plain, "Please verify that the file exists and is not corrupted."},
    };
    for (const auto& [kind, make] : kJoinDialogs) {
        for (const auto& each : decks) {
            SCOPED_TRACE(std::string(kind) + " " + each.name);
            std::unique_ptr<HVCreateGameDialog> dialog = make(mWindow.get());
            // Made anew for each pair and before the check runs, so the texts counted below come
            // from this check alone.
            ErrorBoxAnswerer answers;
            EXPECT_EQ(dialog->validateDeck(each.deck), each.shown == nullptr);
            if (!each.shown) {
                EXPECT_TRUE(answers.mTexts.empty());
                continue;
            }
            // Stops here on a wrong count, because front() on an empty list is undefined.
            ASSERT_EQ(answers.mTexts.size(), 1u);
            EXPECT_NE(answers.mTexts.front().find(each.shown), std::string::npos) << answers.mTexts.front();
            EXPECT_NE(answers.mTexts.front().find("The file did not contain a valid Deck."), std::string::npos);
        }
    }
}

} // namespace
