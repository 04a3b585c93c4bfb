#include "duelmatch.h"
#include "stackbalance.h"

#include "common/client/displayaction.h"
#include "common/state/doublepassstate.h"
#include "common/state/gettargetstate.h"

#include <memory>
#include <string>
#include <vector>

using namespace duel;

namespace {

// Ann's play of the Bolt is announced once its costs are paid, when the
// players who may prevent it are about to be asked.
class PlayAnnouncementTest : public DuelTest
{
protected:
    // The texts shown on this side so far, taken with every other display
    // action out of the queue.
    std::vector<std::string> takeTexts()
    {
        std::vector<std::string> texts;
        for (DisplayAction* action : mGame.getDisplayActions()) {
            std::unique_ptr<DisplayAction> owned(action);
            if (action->getType() == 105)
                texts.push_back(action->getArg(1).getValueAsString());
        }
        mGame.getDisplayActions().clear();
        return texts;
    }

    static std::string title(const Card* card, const std::string& name)
    {
        return "<cardtitle cardid=\"card|" + std::to_string(card->getElementID()) + "\">" + name + "</cardtitle>";
    }
};

} // namespace

TEST_F(PlayAnnouncementTest, ThePlayerReadsThePlayBeforeAnybodyMayPreventIt)
{
    ActionDB::instance().getAction(kBoltActionID)->setMessageValue(stringValue("#actor# cast#s# #title# at #target#."));
    StackBalance balance(*mMachine);
    takeTexts();

    ASSERT_TRUE(mGame.cardPlayed(1, mBolt->getElementID(), false, false));
    EXPECT_TRUE(takeTexts().empty());
    ASSERT_TRUE(mGame.cardSelected(1, mUnits[1]->getElementID(), false, false));
    // Announced, not yet resolved: the response window is open.
    EXPECT_EQ(takeTexts(), std::vector<std::string>{"You cast " + title(mBolt, "Bolt") + " at "
                                                     + title(mUnits[1], "Grunt") + "."});
    EXPECT_NE(currentStateAs<DoublePassState>(), nullptr);
    EXPECT_EQ(property(mUnits[1], kDamageProperty), 0);

    ASSERT_TRUE(mGame.buttonPressed(2, 1, false));
    // Resolving announces nothing again.
    EXPECT_EQ(property(mUnits[1], kDamageProperty), kBoltDamage);
    EXPECT_EQ(takeTexts(), std::vector<std::string>{"Bo passes."});
}
