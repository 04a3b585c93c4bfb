/*
 * Sends 3000 randomly built display actions through the sink and counts the exceptions that come
 * back out. The fixture first puts two star systems and a lane on the board and collects their
 * ids, so that many random arguments name elements that exist. After the last round the same board
 * must still lay out and render.
 */
#include "boardmap.h"

#include "common/all/exception.h"

#include <random>

namespace {

// Display actions of every board type, and some others, with random
// argument counts and tags, delivered straight to the sink.
class DisplayActionFuzzTest : public BoardMapTest
{
protected:
    void SetUp() override
    {
        BoardMapTest::SetUp();
        VXCard* a = addSystem(-100, 0, 1);
        VXCard* b = addSystem(100, 50, 2);
        addLane(a, b, 3);
        repost();
        for (const auto& [id, system] : mSource->starSystems())
            mIDs.push_back(id);
        for (const auto& [id, lane] : mSource->jumpLanes())
            mIDs.push_back(id);
        mIDs.insert(mIDs.end(), {-5, -1, 0, 1, 2, 3, 4, 77});
    }

    int anyID() { return mIDs[mRandom() % mIDs.size()]; }

    void addRandomArgument(DisplayAction& action)
    {
        switch (mRandom() % 9) {
        case 0:
        case 1:
        case 2: action.addArg(static_cast<int32_t>(anyID())); break;
        // Cast to int before the subtraction, so the values run from -100 to 39899.
        case 3: action.addArg(static_cast<int32_t>(static_cast<int>(mRandom() % 40000) - 100)); break;
        case 4: action.addArg(mRandom() % 2 == 0); break;
        case 5: action.addArg(std::string(mRandom() % 2 ? "text" : "")); break;
        case 6: action.addArg(IntegerList{anyID(), 20003, 20005}); break;
        case 7: action.addArg(StringList{"a", "b"}); break;
        default: {
            PropertySet properties;
            properties.setProperty(1, integerValue(anyID()));
            action.addArg(properties);
            break;
        }
        }
    }

    // The fixed seed gives the same draws on each run, so a failing round can be repeated.
    std::mt19937 mRandom{20261216u};
    std::vector<int> mIDs;
};

} // namespace

TEST_F(DisplayActionFuzzTest, RandomActionsNeverCrashNorLetAnAssertionOut)
{
    std::vector<int> types;
    for (int type = 0; type < 130; ++type) {
        // Multiples of 17, from 0 to 119, get in even when they are no board action.
        if (VXGameDataSource::isBoardAction(type) || type % 17 == 0)
            types.push_back(type);
    }
    for (int type = 20000; type <= 20081; ++type)
        types.push_back(type);
    int escaped = 0;
    for (int round = 0; round < 3000; ++round) {
        auto action = std::make_unique<DisplayAction>(types[mRandom() % types.size()]);
        // One action in ten goes without the leading game id, so a random argument, if any, comes
        // first.
        if (mRandom() % 10 != 0)
            action->addArg(static_cast<int32_t>(mRandom() % 12 == 0 ? kGameID + 1 : kGameID));
        const int count = static_cast<int>(mRandom() % 9);
        for (int i = 0; i < count; ++i)
            addRandomArgument(*action);
        // The unique_ptr keeps the action alive until sendEvent, which delivers synchronously, has
        // returned.
        HVDisplayActionEvent event(action.get());
        try {
            QCoreApplication::sendEvent(mSink.get(), &event);
        } catch (Exception* thrown) {
            ++escaped;
            // Exceptions thrown as pointers belong to whoever catches them.
            delete thrown;
        } catch (...) {
            ++escaped;
        }
        if (round % 50 == 0) {
            mSource->handleCanvasAdvanced();
            QCoreApplication::processEvents();
        }
    }
    EXPECT_EQ(escaped, 0);
    // The board still lays out and draws.
    mSource->performLayout();
    EXPECT_FALSE(renderView().isNull());
}
