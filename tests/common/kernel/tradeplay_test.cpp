// A trade played on messages read from bytes, with the four trade sources
// of the trade screen following the display actions through a small driver,
// and an online collection synchronised and then paged in a binder.

#include "binderfixture.h"
#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"
#include "common/kernel/hvcardrep.h"
#include "common/kernel/hvtradecarddatasource.h"
#include "common/networking/synch_command/synchcommandfactories.h"
#include "common/networking/synch_command/synchronizationcommand_complete.h"
#include "common/networking/synch_command/synchronizationcommand_sendinstances.h"
#include "common/networking/synch_command/synchronizationcommand_start.h"
#include "common/networking/synch_command/synchronizationcommand_startinstances.h"
#include "common/networking/trade_command/tradecommand_accepttrade.h"
#include "common/networking/trade_command/tradecommand_accepttraderequest.h"
#include "common/networking/trade_command/tradecommand_addcardtotrade.h"
#include "common/networking/trade_command/tradecommand_cleartrade.h"
#include "common/networking/trade_command/tradecommand_endtradesession.h"
#include "common/networking/trade_command/tradecommand_finalaccepttrade.h"
#include "common/networking/trade_command/tradecommand_issuetraderequest.h"
#include "common/networking/trade_command/tradecommand_locktrade.h"
#include "common/networking/trade_command/tradecommand_removecardfromtrade.h"
#include "common/networking/trade_command/tradecommand_settradeallowed.h"
#include "common/networking/trade_command/tradecommand_setupfinaltradeaccept.h"
#include "common/networking/trade_command/tradecommand_starttradesync.h"
#include "common/networking/trade_command/tradecommandfactories.h"
#include "common/synchronization/synchronizationservice.h"
#include "common/widgets/hvbinderinfoboxsprite.h"
#include "testsupport/receivedcommand.h"

#include <map>
#include <memory>
#include <string>

namespace {

constexpr int32_t kMe = 42;
constexpr int32_t kAnn = 43;
constexpr int32_t kSession = 3;

// What the trade screen does with the trade's display actions, and no more:
// it opens the four sources when the request is accepted, reloads a
// collection once it is synchronised and moves single instances between a
// collection and an offer.
class TradeDriver
{
public:
    // The owner's account sits in argument 4 when a card is added but in argument 3 when one is
    // removed, while the card itself is argument 2 in both. Types without a case are ignored here,
    // though pump() still reports them.
    void handle(const DisplayAction& action)
    {
        switch (action.getType()) {
        case 34: open(); break;
        case 36: moveOffered(action.getArg(2).getValueAsInstanceID(), action.getArg(4).getValueAsInteger(), true); break;
        case 37: moveOffered(action.getArg(2).getValueAsInstanceID(), action.getArg(3).getValueAsInteger(), false); break;
        case 40: clearOffer(action.getArg(1).getValueAsInteger()); break;
        case 54: reload(QString::fromStdString(action.getArg(0).getValueAsString())); break;
        default: break;
        }
    }

    // Runs the queued actions in their order; their types.
    std::vector<int> pump()
    {
        std::vector<int> types;
        ClientApplication* application = ClientApplication::instance();
        for (const DisplayAction* action : application->getDisplayActionQueue()) {
            types.push_back(action->getType());
            // The sources do not exist until action 34 has been handled, so anything earlier is
            // recorded but not carried out. A collection synchronised before that point is picked
            // up when open() sets the data.
            if (!mYours && action->getType() != 34)
                continue;
            handle(*action);
        }
        // The queue holds pointers, so the actions are cleared only after the last one has been
        // handled.
        application->clearDisplayActions();
        return types;
    }

    // Throws for an unknown name, and for each name until the sources have been opened.
    HVTradeCardDataSource& source(const char* name) { return *mSources.at(name); }
    bool isOpen() const { return mYours != nullptr; }

    // "archetype/number" of each instance of the source, by archetype.
    std::vector<std::string> instances(const char* name)
    {
        // Lists single instances, not card counts; a copy that cannot be traded can be part of the
        // count and still be absent here.
        std::vector<std::string> texts;
        HVTradeCardDataSource& each = source(name);
        for (const int32_t archetype : each.instanceArchetypes())
            for (const InstanceID& instance : each.getInstances(archetype))
                texts.push_back(std::to_string(archetype) + "/" + std::to_string(instance.getInstanceNumber()));
        return texts;
    }

private:
    void open()
    {
        for (const char* name : {"yourDS", "theirDS", "youGetDS", "theyGetDS"})
            mSources[name] = std::make_unique<HVTradeCardDataSource>(nullptr, name);
        // Plain pointers into the map, which keeps ownership. mYours being set also serves as the
        // sign that the trade is open.
        mYours = mSources["yourDS"].get();
        mTheirs = mSources["theirDS"].get();
        for (HVTradeCardDataSource* collection : {mYours, mTheirs}) {
            collection->setMergeCopies(true);
            collection->setMaskZeroQuantity(true);
        }
        // A card whose count has dropped to zero keeps its entry in the offer but is left out of
        // the layout, which the trade test checks with a card that was offered and then cleared.
        for (const char* name : {"youGetDS", "theyGetDS"}) {
            mSources[name]->setShowQuantity(true);
            mSources[name]->setKeepZeroEntries(false);
        }
        // With the user's collection as partner, their source can tell how many copies of a card
        // the user has.
        mTheirs->setCompareMode(true);
        mTheirs->setPartner(mYours);
        // The ids are "42" for the user's own collection and "43t" for Ann's trade collection.
        // reload() compares against exactly these strings.
        mYours->setData(QString::number(kMe));
        mTheirs->setData(QString("%1t").arg(kAnn));
    }

    void reload(const QString& collectionId)
    {
        // Setting the same id again makes the source read the collection anew. An id that neither
        // source shows changes nothing.
        for (HVTradeCardDataSource* collection : {mYours, mTheirs})
            if (collection->getData().toString() == collectionId)
                collection->setData(collectionId);
    }

    // A source keeps its instances and its card counts separately, so both have to be changed on
    // both sides. Leaving out one of the four calls would make the list of instances disagree with
    // the counts.
    static void move(HVTradeCardDataSource& from, HVTradeCardDataSource& to, const InstanceID& card)
    {
        from.removeInstance(card);
        from.removeDataID(card.getArchetypeID(), false);
        to.addInstance(card);
        to.addElement(card.getArchetypeID(), 0, 0, false);
    }

    void moveOffered(const InstanceID& card, int32_t owner, bool intoTrade)
    {
        // The owner decides the pair: the user's cards travel between yourDS and theyGetDS, the
        // partner's between theirDS and youGetDS. The flag only sets the direction.
        HVTradeCardDataSource& collection = owner == kMe ? *mYours : *mTheirs;
        HVTradeCardDataSource& offer = source(owner == kMe ? "theyGetDS" : "youGetDS");
        if (intoTrade)
            move(collection, offer, card);
        else
            move(offer, collection, card);
    }

    void clearOffer(int32_t account)
    {
        // The action names an account but no cards, so the cards to return are taken from the
        // offer itself and go back one by one as if each had been removed.
        HVTradeCardDataSource& offer = source(account == kMe ? "theyGetDS" : "youGetDS");
        for (const int32_t archetype : offer.instanceArchetypes())
            for (const InstanceID& card : offer.getInstances(archetype))
                moveOffered(card, account, false);
    }

    std::map<std::string, std::unique_ptr<HVTradeCardDataSource>> mSources;
    // Null until open() has run.
    HVTradeCardDataSource* mYours = nullptr;
    HVTradeCardDataSource* mTheirs = nullptr;
};

// Sets up a client logged in as account 42 with Ann as the other party. A test fills in a command,
// and deliver() turns it into bytes, reads it back, executes it and lets the driver follow the
// actions that were posted. The returned action types are what the tests mostly compare.
class TradePlayTest : public BinderFixture
{
protected:
    void SetUp() override
    {
        BinderFixture::SetUp();
        // The factories must be registered before a message can be read back from its bytes.
        registerSynchronizationCommandFactories();
        registerTradeCommandFactories();
        ClientApplication::instance()->setCurrentAccount(kMe);
        AccountRegistry::instance()->find(kMe)->setName("Me");
        AccountRegistry::instance()->findOrCreate(kAnn)->setName("Ann");
        HVSettings::setAccountID(kMe);
        // Commands the service wants to send are dropped, so the tests supply the server's
        // messages themselves.
        SynchronizationService::instance()->setCommandSink([](NetworkCommand&) {});
    }

    void TearDown() override
    {
        // The driver goes first so that its sources do not outlive the service, application and
        // registry they were used with.
        mDriver.reset();
        delete SynchronizationService::instance();
        BinderFixture::TearDown();
        delete ClientApplication::instance();
        AccountRegistry::destroyInstance();
    }

    // Delivers the message from its bytes and lets the driver run the
    // actions it posted; their types.
    std::vector<int> deliver(const NetworkCommand& sent)
    {
        // The copy read from the bytes is executed, not the command passed in, so a field lost on
        // the way shows up as a wrong result. An unreadable message fails the test and gives an
        // empty list.
        std::unique_ptr<NetworkCommand> received = receivedCopy(sent);
        if (!received) {
            ADD_FAILURE() << "unreadable " << sent.getClassName();
            return {};
        }
        EXPECT_TRUE(received->executeSafely()) << sent.getClassName();
        return mDriver->pump();
    }

    // The tests pass the acting player's account, or 0 for steps that belong to neither player,
    // such as the lock and the end of the session.
    template <class Command>
    static Command inSession(int32_t accountID)
    {
        Command command;
        command.setAccountID(accountID);
        command.setTradeSessionID(kSession);
        return command;
    }

    // The account's collection of the type synchronised: each page one
    // archetype's instances, the listed numbers not tradable.
    void synchronise(int32_t account, int32_t type,
                     const std::vector<std::pair<int32_t, std::vector<int32_t>>>& pages,
                     const std::vector<InstanceID>& nonTradable = {})
    {
        // The order is fixed: a start announcing the number of archetypes, one page for each, then
        // the completion.
        SynchronizationCommand_StartInstances start;
        start.setAccountID(account);
        start.setCollectionType(type);
        start.setArchetypeCount(static_cast<int32_t>(pages.size()));
        start.setCollectionModID(12);
        deliver(start);
        for (const auto& [archetype, numbers] : pages) {
            SynchronizationCommand_SendInstances page;
            page.setBaseArchetypeID(archetype);
            page.setArchetypeCount(1);
            for (const int32_t number : numbers)
                page.addInstance(archetype, number);
            // The list covers the whole collection, so each page picks out its own archetype. A
            // number named here also appears among the page's ordinary instances.
            for (const InstanceID& instance : nonTradable)
                if (instance.getArchetypeID() == archetype)
                    page.addNonTradableInstance(archetype, instance.getInstanceNumber());
            deliver(page);
        }
        SynchronizationCommand_Complete complete;
        // Keeps the types posted by the completion alone; those of the start and the pages are
        // discarded.
        mCompleted = deliver(complete);
    }

    std::vector<int> offer(int32_t account, int32_t archetype, int32_t number)
    {
        // The card is offered by its owner, so the acting and the origin account are the same.
        auto add = inSession<TradeCommand_AddCardToTrade>(account);
        add.setOriginAccountID(account);
        add.setCard(InstanceID(archetype, number));
        return deliver(add);
    }

    // Has the same form as TradeDriver::instances(), so the two can be compared directly.
    std::string card(int32_t archetype, int32_t number) { return std::to_string(archetype) + "/" + std::to_string(number); }

    std::unique_ptr<TradeDriver> mDriver = std::make_unique<TradeDriver>();
    std::vector<int> mCompleted;
};

TEST_F(TradePlayTest, TheTradeSourcesFollowATradeThroughItsRoles)
{
    const int a = mSetOne[0], b = mSetOne[1], c = mSetThree[0];
    // The user has two copies of a, the second not tradable, and one of b. This happens before the
    // trade opens, so yourDS finds the collection already filled.
    synchronise(kMe, kOnlineCollection, {{a, {1, 2}}, {b, {1}}}, {InstanceID(a, 2)});

    auto request = inSession<TradeCommand_IssueTradeRequest>(kAnn);
    request.setIssueToAccountID(kMe);
    EXPECT_EQ(deliver(request), std::vector<int>{33});
    auto answer = inSession<TradeCommand_AcceptTradeRequest>(kMe);
    answer.setIssuedFromAccountID(kAnn);
    EXPECT_EQ(deliver(answer), std::vector<int>{34});
    ASSERT_TRUE(mDriver->isOpen());
    // The untradable a/2 is missing from the instances although it still counts as a copy.
    EXPECT_EQ(mDriver->instances("yourDS"), (std::vector<std::string>{card(a, 1), card(b, 1)}));
    EXPECT_TRUE(mDriver->instances("theirDS").empty()) << "not synchronised yet";

    auto setUp = inSession<TradeCommand_StartTradeSync>(kMe);
    setUp.setIssuedFromAccountID(kAnn);
    EXPECT_EQ(deliver(setUp), std::vector<int>{35});
    synchronise(kAnn, kTradeCollection, {{a, {3}}, {c, {1, 2}}});
    ASSERT_FALSE(mCompleted.empty());
    // Action 54 makes the driver reload theirDS, which was empty until now.
    EXPECT_EQ(mCompleted.back(), 54);
    EXPECT_EQ(mDriver->instances("theirDS"), (std::vector<std::string>{card(a, 3), card(c, 1), card(c, 2)}));

    auto permission = inSession<TradeCommand_SetTradeAllowed>(0);
    permission.setTradeAllowed(kAnn, true);
    permission.setTradeAllowed(kMe, true);
    // One action is posted for each of the two accounts.
    EXPECT_EQ(deliver(permission), (std::vector<int>{90, 90}));

    // Ann offers both of c and takes one back; the user offers a and b and
    // clears the offer, then offers a again.
    EXPECT_EQ(offer(kAnn, c, 1), std::vector<int>{36});
    offer(kAnn, c, 2);
    auto takeBack = inSession<TradeCommand_RemoveCardFromTrade>(kAnn);
    takeBack.setOwnerAccountID(kAnn);
    takeBack.setCard(InstanceID(c, 1));
    EXPECT_EQ(deliver(takeBack), std::vector<int>{37});
    offer(kMe, a, 1);
    offer(kMe, b, 1);
    // Checked before clearing, so that the empty offer afterwards is known to come from the clear.
    EXPECT_EQ(mDriver->instances("theyGetDS"), (std::vector<std::string>{card(a, 1), card(b, 1)}));
    EXPECT_EQ(deliver(inSession<TradeCommand_ClearTrade>(kMe)), std::vector<int>{40});
    EXPECT_TRUE(mDriver->instances("theyGetDS").empty());
    // Offering a again shows that a cleared card really returned to the collection and can be
    // moved once more.
    offer(kMe, a, 1);

    deliver(inSession<TradeCommand_AcceptTrade>(kAnn));
    deliver(inSession<TradeCommand_AcceptTrade>(kMe));
    auto lock = inSession<TradeCommand_LockTrade>(0);
    lock.setLock(true);
    deliver(lock);
    auto finalSetup = inSession<TradeCommand_SetupFinalTradeAccept>(0);
    // Names the one card the user still has on offer.
    finalSetup.addFounderCard(a, 1);
    EXPECT_EQ(deliver(finalSetup), std::vector<int>{42});
    EXPECT_EQ(deliver(inSession<TradeCommand_FinalAcceptTrade>(kMe)), std::vector<int>{41});
    EXPECT_EQ(deliver(inSession<TradeCommand_EndTradeSession>(0)), std::vector<int>{39});

    // The sources keep the state built up during negotiation: b came back with the clear, c/1 was
    // taken back by Ann, and a/1 and c/2 remain on offer.
    EXPECT_EQ(mDriver->instances("yourDS"), std::vector<std::string>{card(b, 1)});
    EXPECT_EQ(mDriver->instances("theyGetDS"), std::vector<std::string>{card(a, 1)});
    EXPECT_EQ(mDriver->instances("youGetDS"), std::vector<std::string>{card(c, 2)});
    EXPECT_EQ(mDriver->instances("theirDS"), (std::vector<std::string>{card(a, 3), card(c, 1)}));
    // The card counts moved with the instances.
    HVTradeCardDataSource& yours = mDriver->source("yourDS");
    HVTradeCardDataSource& theyGet = mDriver->source("theyGetDS");
    // Two copies were synchronised and one moved out.
    EXPECT_EQ(yours.getRepForDataID(a)->getCount(), 1) << "the untradable copy stays";
    EXPECT_EQ(theyGet.getRepForDataID(a)->getCount(), 1);
    // b went in and came out again, so its entry remains with a count of zero. The layout below
    // must then list a alone.
    EXPECT_EQ(theyGet.getRepForDataID(b)->getCount(), 0);
    std::vector<int> offered;
    theyGet.getLayoutElementIDs(offered);
    EXPECT_EQ(offered, std::vector<int>{theyGet.getRepForDataID(a)->getElementID()});
    HVTradeCardDataSource& theirs = mDriver->source("theirDS");
    // Their row for a shows the user's single remaining copy, not Ann's own.
    EXPECT_EQ(theirs.getElementText(theirs.getRepForDataID(a)->getElementID(), 4086), "1")
        << "what the user has, in compare mode";
}

TEST_F(TradePlayTest, ASynchronisedOnlineCollectionPagesInTheBinder)
{
    std::vector<std::pair<int32_t, std::vector<int32_t>>> pages;
    for (const int archetype : mSetOne)
        pages.push_back({archetype, {1}});
    // The one card with two instances, which makes it recognisable on the last page by its count.
    pages.push_back({mSetThree[1], {1, 2}});
    SynchronizationCommand_Start start;
    start.setAccountID(kMe);
    start.setCount(18);
    // The same number that synchronise() gives as the collection's modification id.
    start.setModID(12);
    deliver(start);
    // The collection has to be complete before the binder source below is given the account's id.
    synchronise(kMe, kOnlineCollection, pages);

    mSource = std::make_unique<ListedBinderSource>();
    mSource->setHelper(new BinderCardHelper);
    // Set before the data, and checked further down through the hidden owned buttons of the info
    // box.
    mSource->setOwnedCountsLocked(true);
    mSource->setData(QString::number(kMe));
    mSource->showCollectionCards();
    showBinder({500, 400});
    source().setCurrentTab(2, true);
    EXPECT_EQ(pageIDs(), tabSlice(2, 8, 16));
    source().nextPage();
    // Paging on from tab 2 lands on tab 4, passing over tab 3, and finds the single card that was
    // added from the third set.
    EXPECT_EQ(source().currentTab(), 4);
    ASSERT_EQ(pageIDs().size(), 1u);
    const int element = pageIDs()[0];
    // The count appears in two places, the element's text and the first row of the info box, and
    // both must come from the two synchronised instances.
    EXPECT_EQ(source().getElementText(element, 4039), "2");
    auto* sprite = dynamic_cast<HVCardSprite*>(source().spriteForElement(element));
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(sprite->infoBox(), nullptr);
    EXPECT_TRUE(sprite->infoBox()->ownedButtonsHidden());
    EXPECT_EQ(sprite->infoBox()->rows()[0].value, 2);
    // This is the last page with cards, so the binder offers the way back but none forward.
    EXPECT_FALSE(mBinder->isNextArrowShown());
    EXPECT_TRUE(mBinder->isPrevArrowShown());
}

} // namespace
