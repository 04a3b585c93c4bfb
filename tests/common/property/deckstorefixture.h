#pragma once

#include "common/all/binarystream.h"
#include "common/db/dirdbm.h"
#include "common/property/deck.h"
#include "common/property/deckdb.h"
#include "recordstorefixture.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The deck store on a temporary data directory, torn down before and after
// each test.
class DeckStoreTest : public RecordStoreTest
{
protected:
    void SetUp() override
    {
        RecordStoreTest::SetUp();
        DeckDB::destroyInstance();
    }

    void TearDown() override
    {
        DeckDB::destroyInstance();
        RecordStoreTest::TearDown();
    }

    static DeckDB& store() { return *DeckDB::instance(); }

    // A deck of the id and name with two copies of archetype 1005.
    static std::unique_ptr<Deck> makeDeck(const std::string& deckID, const std::string& deckName = "N")
    {
        auto deck = std::make_unique<Deck>();
        deck->setDeckID(deckID);
        deck->setDeckName(deckName);
        deck->setCards({{1005, 1}, {1005, 2}});
        return deck;
    }

    // A file of the decks directory.
    std::string deckPath(const std::string& fileName) const { return mData.path() + "/data/decks/" + fileName; }

    // Stores the object's archive as the record of the key with the record
    // store's own writer, beside the deck store.
    void storeRecord(const std::string& key, const PersistentComponent& object) const
    {
        store();
        BinaryStream stream;
        object.convertComponentToData(stream);
        DirDBM records;
        records.open(mData.path() + "/data/decks", DeckDB::getFileExtension());
        ASSERT_TRUE(records.store(key, stream));
    }

    std::vector<uint8_t> fileBytes(const std::string& path) const
    {
        QFile file(QString::fromStdString(path));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray bytes = file.readAll();
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    }

    bool writeFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) const
    {
        QFile file(QString::fromStdString(path));
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            && file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()))
                   == static_cast<qint64>(bytes.size());
    }
};
