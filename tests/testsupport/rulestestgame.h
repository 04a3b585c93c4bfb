#pragma once

#include "common/game/card.h"
#include "common/game/game.h"
#include "testsupport/temporarydatadirectory.h"

#include <QFile>
#include <QString>

#include <cstdint>
#include <string>

// A match for rule tests. Its general log goes to a temporary data directory,
// where the record stores opened meanwhile find an empty "data" directory, and
// is on unless the test switches it off; the test plays the part of the
// current state by setting the answers of the state queries.
class RulesTestGame : public Game
{
public:
    static constexpr int32_t kMatchID = 7;

    RulesTestGame()
    {
        setMatchID(kMatchID);
        setLoggingEnabled(true);
        setGeneralLogEnabled(true);
    }

    int32_t getCurrentActionCardID() override { return mActionCardID; }
    int32_t getWhatCardSelected() override { return mSelected; }
    int32_t getWhatCardSelectedWithText(int32_t text) override
    {
        mPromptText = text;
        return mSelected;
    }
    int32_t getWhatCardSelected2() override { return mSelected2; }
    int32_t getWhatCardSelected2WithText(int32_t text) override
    {
        mPromptText = text;
        return mSelected2;
    }

    // A card of the player, entered into this game, which owns it.
    Card* addCard(int32_t playerID)
    {
        auto* card = new Card;
        card->addCardToGameForPlayer(this, playerID);
        return card;
    }

    // The general log as written so far; forgotten when asked to.
    std::string generalLog(bool clear = false)
    {
        const QString path = QString::fromStdString(mDataDirectory.path()) + QString("/hv_general_%1.log").arg(kMatchID);
        QFile file(path);
        std::string text;
        if (file.open(QIODevice::ReadOnly))
            text = file.readAll().toStdString();
        if (clear)
            QFile::remove(path);
        return text;
    }

    int32_t mActionCardID = 0;
    int32_t mSelected = 0;
    int32_t mSelected2 = 0;
    int32_t mPromptText = 0;

private:
    TemporaryDataDirectory mDataDirectory;
};
