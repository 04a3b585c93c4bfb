#pragma once

#include "client/kernel/vxgamedatasource.h"
#include "common/all/propertyset.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"
#include "common/kernel/hvdisplayactionevent.h"
#include "common/kernel/hveventloop.h"
#include "common/kernel/hveventsink.h"
#include "common/kernel/hvsoundservice.h"
#include "common/property/archetypedb.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"
#include "testsupport/matchrecords.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/qtapplication.h"
#include "testsupport/temporarysettings.h"

#include <QEvent>
#include <QObject>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// A game data source that writes down the sounds it plays and the holds it
// puts on the delivery of display actions.
class RecordingGameDataSource : public VXGameDataSource
{
public:
    using VXGameDataSource::VXGameDataSource;

    void playGameSound(int soundID) override
    {
        if (!isSkippingBattleAnimations() && !isSkippingToNextTurn())
            mSounds.push_back(soundID);
    }

    std::vector<int> mSounds;
    std::vector<int> mHolds;

protected:
    void holdDisplayActions(int milliseconds) override { mHolds.push_back(milliseconds); }
};

// Installed on the sink before the data source, it sees the display actions
// that the data source passed on.
class PassedOnActions : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == HVDisplayActionEvent::kType)
            mTypes.push_back(static_cast<HVDisplayActionEvent*>(event)->displayAction()->getType());
        return false;
    }

    std::vector<int> mTypes;
};

// The signals of the data source as text, "name(argument, ...)", in the
// order they were emitted.
class SignalLog : public QObject
{
public:
    template <class... Arguments>
    void watch(VXGameDataSource* source, void (VXGameDataSource::*signal)(Arguments...), const char* name)
    {
        connect(source, signal, this, [this, name](Arguments... arguments) {
            std::ostringstream text;
            text << name << "(";
            bool first = true;
            ((text << (first ? "" : ", ") << describe(arguments), first = false), ...);
            text << ")";
            mEntries.push_back(text.str());
        });
    }

    std::vector<std::string> take()
    {
        std::vector<std::string> entries;
        entries.swap(mEntries);
        return entries;
    }

private:
    static std::string describe(int value) { return std::to_string(value); }
    static std::string describe(bool value) { return value ? "true" : "false"; }
    static std::string describe(float value)
    {
        std::ostringstream text;
        text << value;
        return text.str();
    }
    static std::string describe(double value) { return describe(static_cast<float>(value)); }
    static std::string describe(const QString& value) { return "\"" + value.toStdString() + "\""; }
    static std::string describe(const std::string& value) { return "\"" + value + "\""; }
    static std::string describe(const QStringList& value) { return "[" + value.join(",").toStdString() + "]"; }
    static std::string describe(const IntegerList& value)
    {
        std::string text = "[";
        for (size_t i = 0; i < value.size(); ++i)
            text += (i ? "," : "") + std::to_string(value[i]);
        return text + "]";
    }
    static std::string describe(const IntIntMap& value)
    {
        std::string text = "{";
        for (const auto& [key, entry] : value)
            text += (text.size() > 1 ? "," : "") + std::to_string(key) + ":" + std::to_string(entry);
        return text + "}";
    }
    static std::string describe(const ValueData* value) { return value ? value->toString() : "null"; }

    std::vector<std::string> mEntries;
};

// A match of the game bound to a recording data source, with the event sink
// and the display pump of the client. Actions are posted through the client
// application and pumped to the sink at once.
class BoardTest : public ::testing::Test
{
protected:
    static constexpr int kGameID = 4242;

    void SetUp() override
    {
        testApplication();
        setTestNetworkDefaults();
        mPreviousSink = sEventSink;
        mSink = std::make_unique<HVEventSink>();
        sEventSink = mSink.get();
        mLoop = std::make_unique<HVEventLoop>(nullptr, nullptr, mSink.get());
        mPassedOn = std::make_unique<PassedOnActions>();
        mSink->installEventFilter(mPassedOn.get());
        mGame = makeGame();
        mGame->setGameID(kGameID);
        Game::setCurrentGame(mGame);
        mSource = std::make_unique<RecordingGameDataSource>(nullptr, "gameDataSource");
        // As the game screen does: the board first, then the match.
        attachBoard();
        mSource->setData(QVariant(kGameID));
    }

    // A test that watches the match's input gives its own game.
    virtual VXGame* makeGame() { return new VXGame; }

    // A test with a canvas attaches it here.
    virtual void attachBoard() {}

    void TearDown() override
    {
        // The data source stops and deletes its match.
        mSource.reset();
        Game::setCurrentGame(nullptr);
        mLoop.reset();
        mPassedOn.reset();
        mSink.reset();
        sEventSink = mPreviousSink;
        ClientApplication::instance()->clearDisplayActions();
        // A click or drag on the board's widgets made the platform's sound
        // service; the next test starts without one.
        HVSoundService::deleteInstance();
    }

    using Properties = std::initializer_list<std::pair<int32_t, ValueData>>;

    // A card definition of the set kept by the archetype store.
    static int32_t define(int32_t cardNumber, Properties properties, int32_t set = 1)
    {
        std::unique_ptr<VXArchetype> archetype = makeGameArchetype(set, cardNumber, properties);
        EXPECT_TRUE(ArchetypeDB::instance().addToCache(archetype.get()));
        return archetype.release()->getArchetypeID();
    }
    // A card of the player and definition in the match.
    VXCard* addCard(int32_t playerID, int32_t archetypeID)
    {
        auto* card = new VXCard;
        card->addCardToGameForPlayer(mGame, playerID);
        card->setArchetypeID(archetypeID);
        return card;
    }

    // Posts the action with the match's id first and delivers it.
    template <class... Arguments>
    void post(int type, const Arguments&... arguments)
    {
        postFor(kGameID, type, arguments...);
    }
    template <class... Arguments>
    void postFor(int gameID, int type, const Arguments&... arguments)
    {
        ClientApplication::instance()->postAction(type, gameID, arguments...);
        mLoop->pumpDisplayActions();
    }
    // Whether the last posted actions reached the filters after the data
    // source; forgets them.
    bool passedOn(int type)
    {
        const bool found = std::find(mPassedOn->mTypes.begin(), mPassedOn->mTypes.end(), type) != mPassedOn->mTypes.end();
        mPassedOn->mTypes.clear();
        return found;
    }

    TemporarySettings mSettings;
    HVEventSink* mPreviousSink = nullptr;
    std::unique_ptr<HVEventSink> mSink;
    std::unique_ptr<HVEventLoop> mLoop;
    std::unique_ptr<PassedOnActions> mPassedOn;
    VXGame* mGame = nullptr;
    std::unique_ptr<RecordingGameDataSource> mSource;
};
