/*
 * Pins down the exact text and indentation that an evaluation environment writes to its game's
 * general log. Opening a level prints at depth + 2 and then adds 4 to the depth; closing takes the
 * 4 off first and prints at depth + 2 again, so both lines of a level align. The depth moves even
 * when nothing is written, which lets the limit on nesting work with tracing off. The remaining
 * tests cover the wording for values and cards, the cutting of long lines and the separate switch
 * for count traces.
 */
#include "common/rules/evaluationenvironment.h"
#include "testsupport/assertions.h"
#include "testsupport/logdirectory.h"
#include "testsupport/rulestestgame.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class RuleTraceTest : public ::testing::Test
{
protected:
    void SetUp() override { mEnvironment.setGame(&mGame); }

    RulesTestGame mGame;
    EvaluationEnvironment mEnvironment;
    TemporaryLogDirectory mLogs;
};

} // namespace

TEST_F(RuleTraceTest, ALevelOpensAndClosesTwoColumnsDeeperThanItsSurroundings)
{
    // Depth goes 0, 4, 8, 4, 0. The outer level therefore prints at column 2, its content at 4,
    // the inner level at 6 and the deepest line at 8.
    mEnvironment.traceBegin("(MacroNode");
    mEnvironment.trace("inside %d", 1);
    mEnvironment.traceBegin("(inner");
    mEnvironment.trace("deeper");
    mEnvironment.traceEnd(") => %s", "false");
    mEnvironment.traceEnd(") => true");
    EXPECT_EQ(mEnvironment.getDepth(), 0);
    EXPECT_EQ(mGame.generalLog(), "  (MacroNode\n"
                                  "    inside 1\n"
                                  "      (inner\n"
                                  "        deeper\n"
                                  "      ) => false\n"
                                  "  ) => true\n");
}

TEST_F(RuleTraceTest, WithTracingOffTheDepthMovesAndNothingIsWritten)
{
    struct Case {
        const char* name;
        bool generalLog;
        bool withGame;
    };
    // Each case removes just one of the two things tracing needs. In the second the log is
    // enabled, so only the lack of a game can keep it empty.
    for (const Case& traceCase : {Case{"general log off", false, true}, Case{"no game", true, false}}) {
        mGame.setGeneralLogEnabled(traceCase.generalLog);
        EvaluationEnvironment environment;
        if (traceCase.withGame)
            environment.setGame(&mGame);
        environment.traceBegin("(add");
        // One open level counts 4 although no line was written.
        EXPECT_EQ(environment.getDepth(), 4) << traceCase.name;
        environment.trace("line");
        environment.traceEnd(") => true");
        EXPECT_EQ(environment.getDepth(), 0) << traceCase.name;
        EXPECT_EQ(mGame.generalLog(), "") << traceCase.name;
    }
}

TEST_F(RuleTraceTest, ValuesCardsAndListsAreDescribed)
{
    Card* card = mGame.addCard(2);
    // Drops what adding the card may have logged, so the comparison covers only the lines below.
    mGame.generalLog(true);
    ValueData three;
    three.setInteger(3);
    mEnvironment.traceValue("Value:", three);
    mEnvironment.traceValue(three);
    mEnvironment.traceBracketed("text");
    mEnvironment.traceCard("Card:", nullptr);
    mEnvironment.traceCard("Card:", card);
    mEnvironment.traceCardList("Found: ", {});
    // The null entry is included in the count of 2 but gets no text of its own.
    mEnvironment.traceCardList("Found: ", {nullptr, card});
    EXPECT_EQ(mGame.generalLog(), "Value: (value integer 3)\n"
                                  "(value integer 3)\n"
                                  ">>>text<<<\n"
                                  "Card: (nil)\n"
                                  "Card: (unloaded card)\n"
                                  "Found:  NONE\n"
                                  "Found:  2 cards: 200001 (unloaded card) \n");
}

TEST_F(RuleTraceTest, LinesAreCutAtTheirBuffer)
{
    const std::string longText(6000, 'x');
    // The opening line keeps 999 characters of text, with its 2 columns of indentation on top. An
    // ordinary line counts the indentation in: 4 columns and 4995 characters make 4999.
    mEnvironment.traceBegin("%s", longText.c_str());
    mEnvironment.trace("%s", longText.c_str());
    mEnvironment.traceEnd(") => true");
    // One close more than there were opens takes the depth to -4. Lines are then written without
    // indentation instead of failing.
    mEnvironment.traceEnd("%s", "unmatched");
    EXPECT_EQ(mEnvironment.getDepth(), -4);
    mEnvironment.trace("at a negative depth");
    EXPECT_EQ(mGame.generalLog(), "  " + std::string(999, 'x') + "\n    " + std::string(4995, 'x') +
                                      "\n  ) => true\nunmatched\nat a negative depth\n");
}

TEST_F(RuleTraceTest, CountTracingIsItsOwnSwitch)
{
    // Count tracing starts switched off, so of the three calls only the one between enable and
    // disable is written.
    mEnvironment.countTrace("counted %d", 1);
    mEnvironment.enableCountTracing();
    mEnvironment.countTrace("counted %d", 2);
    mEnvironment.disableCountTracing();
    mEnvironment.countTrace("counted %d", 3);
    EXPECT_EQ(mGame.generalLog(), "counted 2\n");
}

TEST_F(RuleTraceTest, NestingDeeperThanAThousandColumnsStopsTheEvaluation)
{
    for (bool tracing : {false, true}) {
        mGame.setGeneralLogEnabled(tracing);
        EvaluationEnvironment environment;
        environment.setGame(&mGame);
        // The limit is tested before the depth grows: the 251st level opens at exactly 1000 and is
        // accepted, leaving 251 * 4 = 1004. The next one finds 1004 and asserts.
        for (int level = 0; level < 251; ++level)
            environment.traceBegin("(level");
        EXPECT_EQ(environment.getDepth(), 1004);
        mGame.generalLog(true);
        EXPECT_HV_ASSERT(environment.traceBegin("(level"), "\"Infinite recursion detected! aborting!!\" == false");
        // What follows is the game's record of the assertion.
        const std::string log = mGame.generalLog();
        // Compares only the part before the assertion's record. The warning line, indented by the
        // full 1004 columns, depends on tracing, but the assertion fires either way.
        EXPECT_EQ(log.substr(0, log.find("ERROR: ")),
                  tracing ? std::string(1004, ' ') + "INFINITE RECURSION DETECTED! > 1000 Depth! abort! abort!\n"
                          : "");
    }
}
