#include "rulescardfixture.h"

#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/client/displayaction.h"
#include "common/command/commandobject.h"
#include "common/messages/message.h"
#include "common/node/expressiontreenode.h"
#include "common/rules/evaluationenvironment.h"
#include "common/rules/rulesetdata.h"
#include "testsupport/assertions.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

// An effect that names an amount for the action's text; counts the effects
// alive and those run.
class AmountCommand : public CommandObject
{
public:
    explicit AmountCommand(EvaluationEnvironment* environment) : CommandObject(environment) { ++sAlive; }
    ~AmountCommand() override { --sAlive; }

    bool doCommand(CommandResult& result) override
    {
        ++sRuns;
        return true;
    }
    bool undoCommand() override { return true; }
    bool getMessageParameters(MessageParameterList& parameters) override
    {
        addMessageParameter(parameters, "#amount#", "3");
        return true;
    }

    static inline int sAlive = 0;
    static inline int sRuns = 0;
};

// The rule of the effect: builds one amount command.
class AmountNode : public ExpressionTreeNode
{
public:
    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override
    {
        environment->addCommandObject(new AmountCommand(environment));
        result.setBoolean(true);
        return true;
    }
};

// Ann (player 1) announces the action of her Scout; Bob sits opposite.
class ActionAnnouncementTest : public RulesCardTest
{
protected:
    static constexpr int32_t kAnnouncedActionID = 9611;
    static constexpr int32_t kPhase = 41;

    void SetUp() override
    {
        RulesCardTest::SetUp();
        mTurn->mBroadPhase = kPhase;
        mGame.addPlayer(new Player);
        AccountRegistry::instance()->findOrCreate(801)->setName("Ann");
        mPlayer->setAccountID(801);
        mGame.setMyPlayerID(1);
        mScout = addCard(addDefinition(1, "Scout")->getArchetypeID());
        mAction = addAction(kAnnouncedActionID, 0, kPhase);
        auto* ruleSet = new RuleSetData;
        ruleSet->setExpressionTree(new AmountNode);
        RuleSetDB::instance().addRuleSet(ruleSet);
        mAction->setRuleSet(ruleSet);
        mEnvironment.setPlayer(mPlayer);
        mEnvironment.setOriginCard(mScout);
        AmountCommand::sAlive = 0;
        AmountCommand::sRuns = 0;
    }

    void TearDown() override
    {
        AccountRegistry::instance()->remove(801);
        RulesCardTest::TearDown();
    }

    // The texts shown on this side so far.
    std::vector<std::string> takeTexts()
    {
        std::vector<std::string> texts;
        for (const auto& action : takeDisplayActions()) {
            if (action->getType() == 105)
                texts.push_back(action->getArg(1).getValueAsString());
        }
        return texts;
    }

    std::string scoutTitle() const
    {
        return "<cardtitle cardid=\"card|" + std::to_string(mScout->getElementID()) + "\">Scout</cardtitle>";
    }

    Card* mScout = nullptr;
    Action* mAction = nullptr;
};

} // namespace

// The message may be a text, the id of a stored text or a message; the
// tokens of the thrown-away effects fill it, and each reader reads it in
// its own form.
TEST_F(ActionAnnouncementTest, TheActionsMessageIsReadInTheFormOfEachReader)
{
    const std::string text = "#actor# play#s# #title# for #amount#.";
    auto* stored = new Message;
    stored->setMessageID(MessageDB::instance().addMessage(text));
    ValueData asMessage;
    asMessage.setMessage(stored);
    delete stored;
    const ValueData values[] = {stringValue(text), integerValue(asMessage.getValueAsMessage().getMessageID()),
                                asMessage};
    for (const ValueData& value : values) {
        SCOPED_TRACE(value.toString());
        mAction->setMessageValue(value);
        for (const int32_t reader : {1, 2}) {
            mGame.setMyPlayerID(reader);
            ASSERT_TRUE(mPlayer->emitActionText(mScout, kAnnouncedActionID, &mEnvironment));
            const std::string expected = (reader == 1 ? "You play " : "Ann plays ") + scoutTitle() + " for 3.";
            EXPECT_EQ(takeTexts(), std::vector<std::string>{expected});
        }
    }
    EXPECT_EQ(AmountCommand::sRuns, 0);
    EXPECT_EQ(AmountCommand::sAlive, 0);
    CommandObjectList effects;
    mEnvironment.getEffectCommandObjects(effects);
    EXPECT_TRUE(effects.empty());
}

// An action without a message announces nothing; a message value of a kind
// that holds no text is a fatal error.
TEST_F(ActionAnnouncementTest, AnActionWithoutAMessageIsSilentAndAnUnknownActionRefused)
{
    EXPECT_TRUE(mPlayer->emitActionText(mScout, kAnnouncedActionID, &mEnvironment));
    EXPECT_TRUE(takeTexts().empty());
    EXPECT_FALSE(mPlayer->emitActionText(mScout, 9699, &mEnvironment));

    mAction->setMessageValue(integerListValue({4}));
    auto thrown = catchException([&] { mPlayer->emitActionText(mScout, kAnnouncedActionID, &mEnvironment); });
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(thrown->getErrorMsg().rfind("couldn't get messageValue from valueData: ", 0), 0u);
    EXPECT_EQ(AmountCommand::sAlive, 0);
}
