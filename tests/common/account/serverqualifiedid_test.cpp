/*
 * Checks the helpers that split, normalise and format ids holding a server number in the top three
 * bits and a local id in the lower 29. Splitting depends on the id alone, while normalising and
 * formatting also depend on the current region, which those tests set for each row.
 */
#include "serverregionscope.h"

#include "common/account/serverqualifiedid.h"
#include "common/networking/lobbyservice.h"

#include <gtest/gtest.h>

#include <string>

TEST(ServerQualifiedIDTest, TopThreeBitsAreTheServerNumberWithTheSignKept)
{
    struct Row {
        int32_t serverNumber;
        int32_t localID;
        int32_t expectedServerNumber;
    };
    // The three bits are read as a signed number, so 4 to 7 come back negative: 4 as -4 and 7 as
    // -1. The local id is unaffected, even at its maximum 0x1fffffff.
    const Row rows[] = {
        {0, 5, 0}, {1, 5, 1}, {2, 5, 2}, {3, 5, 3}, {4, 5, -4}, {7, 5, -1}, {7, 0x1fffffff, -1}, {1, 0, 1},
    };
    for (const Row& row : rows) {
        const ServerQualifiedID id = qualifiedID(row.serverNumber, row.localID);
        SCOPED_TRACE(id);
        EXPECT_EQ(getServerNumber(id), row.expectedServerNumber);
        EXPECT_EQ(getLocalID(id), row.localID);
    }
}

TEST(ServerQualifiedIDTest, NormalisationStripsTheCurrentServerAndAllBitsSet)
{
    struct Row {
        int32_t region;
        ServerQualifiedID id;
        ServerQualifiedID expected;
    };
    // Server number 7 is stripped in regions 1 and 2 alike, any other only when it equals the
    // current region.
    const Row rows[] = {
        {1, qualifiedID(1, 5), 5},
        {1, qualifiedID(2, 5), qualifiedID(2, 5)},
        {1, qualifiedID(3, 5), qualifiedID(3, 5)},
        {1, qualifiedID(7, 5), 5},
        {1, 5, 5},
        {2, qualifiedID(2, 5), 5},
        {2, qualifiedID(1, 5), qualifiedID(1, 5)},
        {2, qualifiedID(7, 5), 5},
        {0, qualifiedID(4, 5), qualifiedID(4, 5)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "region " << row.region << " id " << row.id);
        ServerRegionScope region(row.region);
        EXPECT_EQ(normalizeAccountID(row.id), row.expected);
    }
}

TEST(ServerQualifiedIDTest, FormattingMarksOnlyTheOtherRegionalServer)
{
    struct Row {
        int32_t region;
        ServerQualifiedID id;
        const char* expected;
    };
    // In region 0 both servers 1 and 2 are marked. Server 3 gets no suffix, so its id 5 reads the
    // same as a local 5.
    const Row rows[] = {
        {1, qualifiedID(2, 5), "5-DE"},
        {1, qualifiedID(1, 5), "5"},
        {1, 5, "5"},
        {1, qualifiedID(3, 5), "5"},
        {1, qualifiedID(7, 5), "5"},
        {2, qualifiedID(1, 123456), "123456-US"},
        {2, qualifiedID(2, 123456), "123456"},
        {0, qualifiedID(1, 0x1fffffff), "536870911-US"},
        {0, qualifiedID(2, 0), "0-DE"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "region " << row.region << " id " << row.id);
        ServerRegionScope region(row.region);
        EXPECT_EQ(formatServerQualifiedID(row.id), row.expected);
    }
}
