/*
 * Checks how the base game data source turns display actions into Qt signals. deliver() packs a
 * type and its arguments into an event and calls the source's filter directly; the returned bool
 * says whether the action was consumed, and SignalLog keeps the resulting signals as text. The
 * first argument of an action is the game it belongs to, and the source answers for one game at a
 * time. Action 96 sets that game and the local player, so the fixture delivers it before a test
 * starts.
 */
#include "common/client/displayaction.h"
#include "common/kernel/hvbasegamedatasource.h"
#include "common/kernel/hvdisplayactionevent.h"
#include "common/kernel/hvtextflags.h"
#include "testsupport/qtapplication.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// An empty list gives "[]", so an empty argument still shows in a log entry.
QString listText(const IntegerList& values)
{
    QStringList texts;
    for (int32_t value : values)
        texts.append(QString::number(value));
    return "[" + texts.join(",") + "]";
}

// A null value becomes the text "null" and so stays apart from a value of 0. The text is made
// while the signal is delivered, so the log keeps no pointer to the value.
QString valueText(const ValueData* value)
{
    return value ? QString::number(value->getValueAsInteger()) : QStringLiteral("null");
}

// Every signal of the source, written down as its name and arguments.
class SignalLog
{
public:
    // The lambdas run directly inside the emit, so the entries are there when the filter returns.
    // They capture this, so the log must not be moved or destroyed while the source can still
    // emit.
    explicit SignalLog(HVBaseGameDataSource& s)
    {
        using S = HVBaseGameDataSource;
        QObject::connect(&s, &S::modifyPlayerAttribute, [this](int a, int32_t k, const ValueData* v) {
            add(QString("modifyPlayerAttribute(%1,%2,%3)").arg(a).arg(k).arg(valueText(v)));
        });
        QObject::connect(&s, &S::debugGameStatus, [this](const QString& t) { add("debugGameStatus(" + t + ")"); });
        QObject::connect(&s, &S::setMyPlayerID, [this](int p) { add(QString("setMyPlayerID(%1)").arg(p)); });
        QObject::connect(&s, &S::addPlayer, [this](int a, int b, const QString& t) {
            add(QString("addPlayer(%1,%2,%3)").arg(a).arg(b).arg(t));
        });
        QObject::connect(&s, &S::removePlayer, [this](int p) { add(QString("removePlayer(%1)").arg(p)); });
        QObject::connect(&s, &S::phaseTurnChange,
                         [this](int32_t p, int t) { add(QString("phaseTurnChange(%1,%2)").arg(p).arg(t)); });
        QObject::connect(&s, &S::openReveal, [this](int id, const QString& title, bool a, bool b, const QString& t,
                                                    const IntegerList& l) {
            // Bools are printed as 1 and 0. The last two texts go in with one call, which fills
            // both places in a single pass, so a place marker inside the first text is not
            // replaced by the second.
            add(QString("openReveal(%1,%2,%3,%4,%5,%6)").arg(id).arg(title).arg(a).arg(b).arg(t, listText(l)));
        });
        QObject::connect(&s, &S::addCardsToReveal, [this](int id, const IntegerList& l) {
            add(QString("addCardsToReveal(%1,%2)").arg(id).arg(listText(l)));
        });
        QObject::connect(&s, &S::closeReveal, [this](int id) { add(QString("closeReveal(%1)").arg(id)); });
        QObject::connect(&s, &S::setSendButtonOnClose,
                         [this](int a, bool b) { add(QString("setSendButtonOnClose(%1,%2)").arg(a).arg(b)); });
        QObject::connect(&s, &S::readyCard, [this](int e) { add(QString("readyCard(%1)").arg(e)); });
        QObject::connect(&s, &S::unreadyCard, [this](int e) { add(QString("unreadyCard(%1)").arg(e)); });
        QObject::connect(&s, &S::getTarget, [this](const IntegerList& l) { add("getTarget(" + listText(l) + ")"); });
        QObject::connect(&s, &S::updateHints, [this](const IntegerList& l, int32_t h) {
            add(QString("updateHints(%1,%2)").arg(listText(l)).arg(h));
        });
        QObject::connect(&s, &S::gameOver, [this] { add("gameOver()"); });
        QObject::connect(&s, &S::moveCard, [this](int a, int b, int c, int32_t d) {
            add(QString("moveCard(%1,%2,%3,%4)").arg(a).arg(b).arg(c).arg(d));
        });
        QObject::connect(&s, &S::removeCard, [this](int e) { add(QString("removeCard(%1)").arg(e)); });
        QObject::connect(&s, &S::addToken, [this](int e, int32_t t, int c) {
            add(QString("addToken(%1,%2,%3)").arg(e).arg(t).arg(c));
        });
        QObject::connect(&s, &S::removeToken, [this](int e, int32_t t, int c) {
            add(QString("removeToken(%1,%2,%3)").arg(e).arg(t).arg(c));
        });
        // The signature is spelled out so that connect can tell this four-argument signal from
        // other overloads of the name.
        QObject::connect(&s, qOverload<int, int32_t, const ValueData*, bool>(&S::updateElement),
                         [this](int e, int32_t k, const ValueData* v, bool f) {
                             add(QString("updateElement(%1,%2,%3,%4)").arg(e).arg(k).arg(valueText(v)).arg(f));
                         });
        QObject::connect(&s, &S::setPlaymatMode, [this](const QString& m) { add("setPlaymatMode(" + m + ")"); });
        QObject::connect(&s, &S::setupPickList, [this](int a, int b, const QString& c, const QString& d, bool f,
                                                       const QStringList& o) {
            // The options are joined by a bar, which keeps them apart from the commas between the
            // arguments.
            add(QString("setupPickList(%1,%2,%3,%4,%5,%6)").arg(a).arg(b).arg(c, d).arg(f).arg(o.join("|")));
        });
        QObject::connect(&s, &S::offerDraw, [this](const QString& t) { add("offerDraw(" + t + ")"); });
        QObject::connect(&s, &S::cancelDraw, [this] { add("cancelDraw()"); });
        QObject::connect(&s, &S::offerAdjourn, [this](const QString& t) { add("offerAdjourn(" + t + ")"); });
        QObject::connect(&s, &S::cancelAdjourn, [this] { add("cancelAdjourn()"); });
        QObject::connect(&s, &S::setupTimer,
                         [this](int a, int b) { add(QString("setupTimer(%1,%2)").arg(a).arg(b)); });
        QObject::connect(&s, &S::updateTimer,
                         [this](int a, int b) { add(QString("updateTimer(%1,%2)").arg(a).arg(b)); });
        QObject::connect(&s, &S::addGameLogText, [this](const QString& t) { add("addGameLogText(" + t + ")"); });
    }

    // Hands over the entries so far and leaves the log empty, so the next call returns just what
    // came later. Entries that are not taken turn up in the next comparison.
    QStringList take() { return std::exchange(mEntries, {}); }

private:
    void add(const QString& entry) { mEntries.append(entry); }

    QStringList mEntries;
};

class GameSource : public HVBaseGameDataSource
{
public:
    GameSource() : HVBaseGameDataSource(nullptr, "game") {}
    void dataChanged() override {}
};

// Hands the action of the type and arguments to the source's filter; whether
// it was consumed.
bool deliver(GameSource& source, int type, const std::function<void(DisplayAction&)>& addArgs)
{
    // The action and the event live in this stack frame, so both last just for the filter call.
    // Arguments go by position: addArgs must add them in the order in which the source reads them,
    // with the game first.
    DisplayAction action(type);
    addArgs(action);
    HVDisplayActionEvent event(&action);
    return source.eventFilter(&source, &event);
}

constexpr int kGame = 7;

class BaseGameDataSourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testApplication();
        // From here the source belongs to game 7 with local player 2. If that fails, the ASSERT
        // keeps the test body from running. The take() that follows also clears the entry, so a
        // test starts with an empty log.
        ASSERT_TRUE(deliver(mSource, 96, [](DisplayAction& a) { a.addArg(kGame); a.addArg(2); }));
        EXPECT_EQ(mLog.take(), QStringList{"setMyPlayerID(2)"});
    }

    GameSource mSource;
    // Declared after mSource, because it connects to the source while it is being constructed.
    SignalLog mLog{mSource};
};

TEST_F(BaseGameDataSourceTest, EachActionOfTheGameBecomesItsSignal)
{
    const IntegerList cards = {11, 12};
    // A row holds the action type, the arguments that follow the game id, and the one entry
    // expected in the log. The loop below adds the game id itself, so a row must leave it out.
    const struct {
        int type;
        std::function<void(DisplayAction&)> args;
        QString signal;
    } cases[] = {
        {21, [](DisplayAction& a) { a.addArg("busy"); }, "debugGameStatus(busy)"},
        {32, [](DisplayAction& a) { a.addArg(3); }, "removePlayer(3)"},
        {44, [](DisplayAction&) {}, "cancelDraw()"},
        {45, [](DisplayAction& a) { a.addArg("draw?"); }, "offerDraw(draw?)"},
        {46, [](DisplayAction& a) { a.addArg("later?"); }, "offerAdjourn(later?)"},
        {47, [](DisplayAction&) {}, "cancelAdjourn()"},
        {79, [](DisplayAction& a) { a.addArg(1); a.addArg(300); }, "setupTimer(1,300)"},
        {80, [](DisplayAction& a) { a.addArg(2); a.addArg(240); }, "updateTimer(2,240)"},
        {102, [](DisplayAction& a) { a.addArg(4); a.addArg(1); a.addArg("Ann"); }, "addPlayer(4,1,Ann)"},
        {103, [](DisplayAction& a) { a.addArg(4); a.addArg(4040); a.addArg(17); },
         "modifyPlayerAttribute(4,4040,17)"},
        {104, [](DisplayAction& a) { a.addArg(50); a.addArg(9); a.addArg(3); a.addArg(true); },
         "updateElement(50,9,3,1)"},
        {105, [](DisplayAction& a) { a.addArg("Ann plays"); }, "addGameLogText(Ann plays)"},
        {106,
         [&](DisplayAction& a) {
             // The reveal id 5 arrives 1000 higher, as 1005, and so do the ids of actions 107 and
             // 108. Action 118 passes its 5 on unchanged.
             a.addArg(5); a.addArg("Hand"); a.addArg(cards); a.addArg(true); a.addArg(false); a.addArg("pick");
         },
         "openReveal(1005,Hand,1,0,pick,[11,12])"},
        {107, [&](DisplayAction& a) { a.addArg(5); a.addArg(cards); }, "addCardsToReveal(1005,[11,12])"},
        {108, [](DisplayAction& a) { a.addArg(5); }, "closeReveal(1005)"},
        {109, [](DisplayAction& a) { a.addArg(50); }, "readyCard(50)"},
        {110, [](DisplayAction& a) { a.addArg(50); }, "unreadyCard(50)"},
        {111, [&](DisplayAction& a) { a.addArg(cards); }, "getTarget([11,12])"},
        {112, [&](DisplayAction& a) { a.addArg(cards); a.addArg(2); }, "updateHints([11,12],2)"},
        {113, [](DisplayAction&) {}, "gameOver()"},
        {114, [](DisplayAction& a) { a.addArg(50); a.addArg(1); a.addArg(2); a.addArg(3); }, "moveCard(50,1,2,3)"},
        {115, [](DisplayAction& a) { a.addArg(6); a.addArg(2); }, "phaseTurnChange(6,2)"},
        {116, [](DisplayAction& a) { a.addArg(50); a.addArg(2); a.addArg(3); }, "addToken(50,2,3)"},
        {117, [](DisplayAction& a) { a.addArg(50); a.addArg(2); a.addArg(1); }, "removeToken(50,2,1)"},
        {118, [](DisplayAction& a) { a.addArg(5); a.addArg(true); }, "setSendButtonOnClose(5,1)"},
        {119,
         [](DisplayAction& a) {
             a.addArg(1); a.addArg(2); a.addArg("Choose"); a.addArg("colour"); a.addArg(false);
             a.addArg(StringList{"red", "blue"});
         },
         "setupPickList(1,2,Choose,colour,0,red|blue)"},
        {120, [](DisplayAction& a) { a.addArg("wide"); }, "setPlaymatMode(wide)"},
        {121, [](DisplayAction& a) { a.addArg(50); }, "removeCard(50)"},
    };
    // The rows share one source, so an action must not stop the ones after it: 113 reports the
    // game over, and 114 to 121 still have to be passed on.
    for (const auto& each : cases) {
        EXPECT_TRUE(deliver(mSource, each.type, [&](DisplayAction& a) {
            a.addArg(kGame);
            each.args(a);
        })) << each.type;
        // Comparing with a list of one entry also rules out a second signal.
        EXPECT_EQ(mLog.take(), QStringList{each.signal}) << each.type;
        // The same action of another game passes unconsumed and silent.
        EXPECT_FALSE(deliver(mSource, each.type, [&](DisplayAction& a) {
            a.addArg(kGame + 1);
            each.args(a);
        })) << each.type;
        EXPECT_TRUE(mLog.take().isEmpty()) << each.type;
    }
}

TEST_F(BaseGameDataSourceTest, TheLocalPlayerOfAnotherGameSwitchesTheSource)
{
    EXPECT_EQ(mSource.getGameID(), kGame);
    EXPECT_EQ(mSource.getMyPlayerID(), 2);
    // Action 96 is taken although it names game 8 while the source is on 7, a mismatch for which
    // the types in the table above are refused. It replaces both the game and the player.
    EXPECT_TRUE(deliver(mSource, 96, [](DisplayAction& a) { a.addArg(kGame + 1); a.addArg(5); }));
    EXPECT_EQ(mLog.take(), QStringList{"setMyPlayerID(5)"});
    EXPECT_EQ(mSource.getGameID(), kGame + 1);
    EXPECT_EQ(mSource.getMyPlayerID(), 5);
    // Game 7 is now the foreign one. The single gameOver() below therefore comes from the second
    // delivery.
    EXPECT_FALSE(deliver(mSource, 113, [](DisplayAction& a) { a.addArg(kGame); }));
    EXPECT_TRUE(deliver(mSource, 113, [](DisplayAction& a) { a.addArg(kGame + 1); }));
    EXPECT_EQ(mLog.take(), QStringList{"gameOver()"});
}

// Makes its own source, because the fixture would have set the game already.
TEST(BaseGameDataSourceStartTest, BeforeItsGameIsKnownAndForUnlistedTypesNothingIsConsumed)
{
    testApplication();
    GameSource source;
    SignalLog log(source);
    EXPECT_EQ(source.getGameID(), -1);
    // Type 113 is one the source handles, so the unknown game is the reason for this refusal.
    EXPECT_FALSE(deliver(source, 113, [](DisplayAction& a) { a.addArg(kGame); }));
    // These two name game -1, which equals the source's id before a game is known. The game would
    // match, so they have to be refused for their type.
    EXPECT_FALSE(deliver(source, 20001, [](DisplayAction& a) { a.addArg(-1); }));
    EXPECT_FALSE(deliver(source, 33, [](DisplayAction& a) { a.addArg(-1); }));
    EXPECT_TRUE(log.take().isEmpty());
}

// The table reads the answer as the data sources' alignment flags.
TEST(BaseGameDataSourceStartTest, ItsCellsAreLeftAlignedAndVerticallyCentred)
{
    testApplication();
    GameSource source;
    // The flags are translated first, so the comparison is between Qt alignments.
    EXPECT_EQ(hvQtAlignment(source.cellAlignment(4006)), Qt::AlignLeft | Qt::AlignVCenter);
}

} // namespace
