#pragma once

#include "common/all/binarystream.h"
#include "common/all/deckbuilderutilities.h"
#include "common/all/decklegalityresult.h"
#include "common/all/formatarchetypelists.h"
#include "common/db/dirdbm.h"
#include "common/property/collectionstorefixture.h"

#include <QDir>

#include <gtest/gtest.h>

#include <string>

// The deck-builder utilities on a temporary data directory that holds ban
// and restriction lists (empty unless a test writes others), with the record
// and collection stores; everything torn down before and after each test.
class DeckBuilderTest : public CollectionStoreTest
{
protected:
    void SetUp() override
    {
        CollectionStoreTest::SetUp();
        DeckBuilderUtilities::destroyInstance();
        writeLists("ban.dat", FormatArchetypeLists());
        writeLists("restrict.dat", FormatArchetypeLists());
    }

    void TearDown() override
    {
        DeckBuilderUtilities::destroyInstance();
        CollectionStoreTest::TearDown();
    }

    static DeckBuilderUtilities& utilities() { return *DeckBuilderUtilities::instance(); }

    std::string listPath(const std::string& fileName) const { return mData.path() + "/data/" + fileName; }

    // Writes the lists with their own writer to the file of the data
    // directory.
    void writeLists(const std::string& fileName, const FormatArchetypeLists& lists) const
    {
        ASSERT_TRUE(QDir(QString::fromStdString(mData.path())).mkpath("data"));
        BinaryStream stream;
        lists.write(stream);
        DirDBM writer;
        ASSERT_TRUE(writer.writeFile(listPath(fileName), stream));
    }
};
