#pragma once

#include "common/property/collectiondata.h"
#include "common/property/collectiondb.h"
#include "recordstorefixture.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// The collection store on a temporary data directory, torn down before and
// after each test.
class CollectionStoreTest : public RecordStoreTest
{
protected:
    void SetUp() override
    {
        RecordStoreTest::SetUp();
        CollectionDB::destroyInstance();
    }

    void TearDown() override
    {
        CollectionDB::destroyInstance();
        RecordStoreTest::TearDown();
    }

    static CollectionDB& store() { return *CollectionDB::instance(); }

    // A collection of the kind and owner holding instance 7 of archetype 1005.
    static std::unique_ptr<CollectionData> makeCollection(const std::string& collectionID,
                                                          int32_t type = kOnlineCollection, int32_t ownerID = 42,
                                                          const std::string& ownerName = "ann")
    {
        auto collection = std::make_unique<CollectionData>();
        collection->setCollectionID(collectionID);
        collection->setCollectionType(type);
        collection->setOwnerAccountID(ownerID);
        collection->setOwnerAccountName(ownerName);
        auto item = std::make_unique<CollectionItem>();
        item->setArchetypeID(1005);
        item->addInstance(1005, 7);
        collection->addItem(1005, item);
        return collection;
    }

    // Stores the record of such a collection with the store's own writer; the
    // collection is not cached.
    static void storeRecord(const std::string& collectionID, int32_t ownerID = 42,
                            const std::string& ownerName = "ann")
    {
        const auto collection = makeCollection(collectionID, kOnlineCollection, ownerID, ownerName);
        ASSERT_TRUE(store().saveCollection(collection.get()));
    }

    // A file of the collections directory.
    std::string collectionPath(const std::string& fileName) const
    {
        return mData.path() + "/data/collections/" + fileName;
    }

    // Raw bytes in the collections directory, which the store creates.
    bool writeCollectionFile(const std::string& fileName, const std::vector<uint8_t>& bytes) const
    {
        store();
        QFile file(QString::fromStdString(collectionPath(fileName)));
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            && file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()))
                   == static_cast<qint64>(bytes.size());
    }

    // How often the store lists the id: once for each of the cache and the
    // records that hold it.
    static int64_t timesListed(const std::string& collectionID)
    {
        std::vector<std::string> keys;
        store().listCollectionKeys(keys);
        return std::count(keys.begin(), keys.end(), collectionID);
    }
};
