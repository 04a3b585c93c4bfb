#include "common/property/deck.h"
#include "common/property/deckdb.h"
#include "deckstorefixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

TEST_F(DeckStoreTest, GetDeckOfAnOnlineDeckGivesAFreshCopyEveryTime)
{
    Deck* online = makeDeck("o1", "Online").release();
    ASSERT_TRUE(store().addOnlineDeck(online));

    std::unique_ptr<Deck> first = store().getDeck("o1");
    const std::unique_ptr<Deck> second = store().getDeck("o1");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first.get(), online);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->getDeckName(), "Online");
    EXPECT_EQ(first->getCards(), online->getCards());

    first->setDeckName("Changed");
    first->addCard(17);
    EXPECT_EQ(online->getDeckName(), "Online");
    EXPECT_EQ(online->getCardCount(), 2);
    EXPECT_EQ(store().getCachedDeck("o1"), online);
}

TEST_F(DeckStoreTest, AnOnlineDeckIsRegisteredOnceAndNeverSaved)
{
    ASSERT_TRUE(store().addOnlineDeck(makeDeck("o1").release()));
    const auto again = makeDeck("o1", "Again");
    EXPECT_FALSE(store().addOnlineDeck(again.get()));
    EXPECT_NE(store().getCachedDeck("o1"), again.get());

    // A stored deck cached under the id cannot become an online deck.
    ASSERT_TRUE(store().cacheDeck(makeDeck("s1").release()));
    const auto shadow = makeDeck("s1", "Online twin");
    EXPECT_FALSE(store().addOnlineDeck(shadow.get()));
    ASSERT_TRUE(store().addOnlineDeck(makeDeck("o2").release()));
    EXPECT_EQ(store().getOnlineDeckIDs(), (std::vector<std::string>{"o1", "o2"}));

    store().saveAll();
    DeckDB::destroyInstance();
    std::vector<std::string> keys;
    store().listDeckKeys(keys);
    EXPECT_EQ(keys, std::vector<std::string>{"s1"});
    EXPECT_EQ(store().getOnlineDeckIDs(), std::vector<std::string>());
}

TEST_F(DeckStoreTest, RemovingFromTheCacheForgetsOnlineDecksOnly)
{
    ASSERT_TRUE(store().addOnlineDeck(makeDeck("o1").release()));
    ASSERT_TRUE(store().addOnlineDeck(makeDeck("o2").release()));
    Deck* stored = makeDeck("s1", "Stored").release();
    ASSERT_TRUE(store().cacheAndSave(stored));

    store().removeFromCache("s1");
    store().removeFromCache("never cached");
    EXPECT_EQ(store().getOnlineDeckIDs(), (std::vector<std::string>{"o1", "o2"}));
    // Read afresh from its record.
    Deck* reread = store().getCachedDeck("s1");
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->getDeckName(), "Stored");

    // The deck builder's save of an online deck: out, and in anew.
    store().removeFromCache("o1");
    EXPECT_EQ(store().getOnlineDeckIDs(), std::vector<std::string>{"o2"});
    EXPECT_EQ(store().getCachedDeck("o1"), nullptr);
    ASSERT_TRUE(store().addOnlineDeck(makeDeck("o1", "Edited").release()));
    EXPECT_EQ(store().getOnlineDeckIDs(), (std::vector<std::string>{"o2", "o1"}));
    EXPECT_EQ(store().getDeck("o1")->getDeckName(), "Edited");
}
