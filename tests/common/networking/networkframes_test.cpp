/*
 * Tests how NetworkService turns received bytes into executed commands. The tests pass bytes
 * straight to receiveBytes, mostly as frames built by frameOf, and then look at the display
 * actions, the number of bytes still held, the connection state and the logs. A readable system
 * message leaves an action starting with 24, so placing one after a bad frame shows whether
 * reading went on at the right byte.
 */
#include "common/all/componentfactory.h"
#include "common/all/corefactories.h"
#include "common/networking/game_command/gamecommand.h"
#include "common/networking/networkcommand_systemmessage.h"
#include "common/networking/networkingfactories.h"
#include "networkfixture.h"
#include "networkframes.h"
#include "testsupport/logdirectory.h"

#include <gtest/gtest.h>

namespace {

// A game command that counts its executions.
class CountedGameCommand : public GameCommand
{
public:
    bool execute() override
    {
        ++sExecuted;
        return true;
    }
    // Static because the command that would run is built from the received bytes, out of the
    // test's reach.
    static inline int sExecuted = 0;
};

class NetworkFramesTest : public NetworkTest
{
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        registerNetworkingFactories();
    }

    static NetworkService& network() { return *NetworkService::instance(); }
    static void receive(const Bytes& bytes)
    {
        network().receiveBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
    }

    TemporaryLogDirectory mLogs;
};

TEST_F(NetworkFramesTest, APartialFrameWaitsForTheRestOfItsBytes)
{
    const Bytes whole = frameOf(systemMessage("split"));
    // The cuts fall inside the 4-byte length, right after it, one byte into the payload and one
    // byte before the end.
    for (size_t cut : {size_t{3}, size_t{4}, size_t{5}, whole.size() - 1}) {
        receive(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)));
        // Held bytes include those of the length field, so a cut at 3 reports 3.
        EXPECT_EQ(network().getReceiveLength(), static_cast<int32_t>(cut));
        EXPECT_TRUE(takeActions().empty());
        receive(Bytes(whole.begin() + static_cast<std::ptrdiff_t>(cut), whole.end()));
        EXPECT_EQ(takeActions(), std::vector<std::string>{"24 split"}) << "cut at " << cut;
        EXPECT_EQ(network().getReceiveLength(), 0);
    }
}

TEST_F(NetworkFramesTest, FramesRunInOrderAndBytesBeyondACommandGoWithItsFrame)
{
    // The frame length counts the two extra bytes. If they stayed behind after the command was
    // read, they would be taken as the start of the next frame's length.
    Bytes padded = frameOf(systemMessage("one") + Bytes{0xAA, 0xBB});
    receive(padded + frameOf(systemMessage("two")) + frameOf(systemMessage("three")));
    EXPECT_EQ(takeActions(), (std::vector<std::string>{"24 one", "24 two", "24 three"}));
}

TEST_F(NetworkFramesTest, AFrameThatCannotBeReadIsSkipped)
{
    const Bytes message = systemMessage("lost");
    const Bytes cases[] = {
        Bytes{},                                           // no class id
        compactInteger(4242) + Bytes{0x01},                // a class nobody registered
        Bytes(message.begin(), message.end() - 2),         // cut short
        compactInteger(22) + compactInteger(1),            // a value, no command
    };
    registerCoreFactories(); // the value's class has a factory, and is no command
    // Switched on before anything is received, as the network log is read below.
    ClientApplication::instance()->setDebugLogging(true);
    for (const Bytes& payload : cases)
        receive(frameOf(payload) + frameOf(systemMessage("next")));
    // One "next" for each case shows that a bad frame costs only itself.
    EXPECT_EQ(takeActions(), std::vector<std::string>(std::size(cases), "24 next"));
    EXPECT_NE(mLogs.read("hv_error.log").find("Skipped a received frame of class 4242"), std::string::npos);
    // The network log tells a class without a factory from a read that failed.
    const std::string log = mLogs.read("hv_network.log");
    // Counts the places where the line occurs, searching again from one character past each match.
    const auto count = [&log](const std::string& line) {
        size_t found = 0;
        for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
            ++found;
        return found;
    };
    EXPECT_EQ(count("couldn't get ClassId\n"), 1u) << log;
    EXPECT_EQ(count("couldn't get newObject\n"), 1u) << log;
    // The two are the message cut short and the value, which is built but is no command. Without
    // the core factories the value would count as a missing factory instead.
    EXPECT_EQ(count("coulnd't get networkcommand\n"), 2u) << log;
}

TEST_F(NetworkFramesTest, AFrameLongerThanAnyMessageLosesTheConnection)
{
    // The first length is the smallest one refused; the second would be -1 if read as a signed
    // number.
    for (uint32_t length : {uint32_t{NetworkService::kMaxFrameLength} + 1, uint32_t{0xFFFFFFFF}}) {
        // Just one payload byte follows, so the length alone must cause the refusal, without
        // waiting for the rest.
        receive(Bytes{static_cast<uint8_t>(length >> 24), static_cast<uint8_t>(length >> 16),
                      static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length), 0x01});
        EXPECT_EQ(network().getState(), NetworkService::kFailed);
        EXPECT_EQ(network().getReceiveLength(), 0);
        // The state is already failed in the second round, so this newly queued action is what
        // shows that the second length was refused too.
        EXPECT_EQ(takeActions(), std::vector<std::string>{"19"});
    }
}

TEST_F(NetworkFramesTest, AGameCommandWithoutAGameIsDropped)
{
    // CountedGameCommand has no class ID of its own, so its archive carries the ID registered
    // here.
    ComponentFactory::instance().registerClass(
        GameCommand::kClassID, [] { return static_cast<PersistentComponent*>(new CountedGameCommand); });
    // The count outlives a test, so it is cleared before use.
    CountedGameCommand::sExecuted = 0;
    receive(frameOf(archiveBytes(CountedGameCommand())) + frameOf(systemMessage("after")));
    EXPECT_EQ(CountedGameCommand::sExecuted, 0);
    EXPECT_EQ(takeActions(), std::vector<std::string>{"24 after"});
}

TEST_F(NetworkFramesTest, NetworkLogCutsALongDescription)
{
    ClientApplication::instance()->setDebugLogging(true);
    receive(frameOf(systemMessage(std::string(5000, 'x'))));
    const std::string log = mLogs.read("hv_network.log");
    const std::string expected = "RECEIVED AND EXECUTING:\nSystem Message Network Command\nMessage: ";
    const size_t start = log.find(expected);
    ASSERT_NE(start, std::string::npos) << log;
    // The search begins after the expected text because that text contains line breaks itself.
    const size_t end = log.find('\n', start + expected.size());
    // The 24 skips "RECEIVED AND EXECUTING:" and its line break, so the limit applies to the
    // description alone. Its first 40 characters are the title line and "Message: ", which leaves
    // 3960 of the 5000 x's.
    EXPECT_EQ(end - (start + 24), 4000u);
}

} // namespace
