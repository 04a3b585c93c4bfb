/*
 * Checks the return-value map that a play-card command hands over when its environment has a
 * player, an origin card and a current action but no target. The expected map is built by hand and
 * compared with the command's.
 */
#include "flowcommandfixture.h"

#include "common/command/commandobject_playcard.h"

#include <memory>

namespace {

class CardPlayCommandMapTest : public FlowCommandTest
{
protected:
    static constexpr int32_t kPlayerID = 3;
    static constexpr int32_t kOriginID = 1005;
    static constexpr int32_t kPlayedActionID = 20;

    void SetUp() override
    {
        FlowCommandTest::SetUp();
        mGame.addPlayer(new Player);
        mGame.addPlayer(new Player);
        auto* origin = new Card;
        origin->addCardToGame(&mGame, kPlayerID, kOriginID);
        mEnvironment.setPlayer(mGame.getPlayer(kPlayerID));
        mEnvironment.setOriginCard(origin);
        // The target is cleared before the command is built, so the map can hold no entry for one.
        mEnvironment.setTarget(nullptr);
        mEnvironment.setCurrentAction(addAction(kPlayedActionID, 0, 0));
    }
};

} // namespace

// The map holds these entries and nothing else: the same keys, types and
// values archive to the same bytes.
TEST_F(CardPlayCommandMapTest, APlayWithoutTargetCarriesExactlyItsKeys)
{
    ReturnValueMap expected;
    expected.setIntegerValue(kCardPlayedReturn, kOriginID);
    expected.setIntegerValue(kPlayerReturn, kPlayerID);
    expected.setIntegerValue(kActionReturn, kPlayedActionID);
    for (const int32_t key : {kIgnorePlayerReturn, kEmitMessageReturn, kClearTargetReturn, kIgnorePhaseReturn})
        expected.setBooleanValue(key, true);

    CommandObject_PlayCard command(&mEnvironment);
    const std::unique_ptr<ReturnValueMap> map = takeMap(command);

    ASSERT_NE(map, nullptr);
    // Three integer and four boolean entries give these seven keys. A wrong key shows up here by
    // number, which the byte comparison below could not tell.
    EXPECT_EQ(keysOf(*map), (std::set<int32_t>{3, 4, 5, 8, 16, 29, 30}));
    EXPECT_EQ(archiveBytes(*map), archiveBytes(expected));
}
