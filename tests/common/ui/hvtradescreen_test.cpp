// The trade screen between the user (42) and Ann (43): the service's trade
// commands are executed as the service's copies would be, their display
// actions go through the event loop's pump to the screen, and the commands
// the screen hands to the service are read at the application.

#include "../kernel/deckbuilderfixture.h"

#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/kernel/hvdisplayactionevent.h"
#include "common/kernel/hveventloop.h"
#include "common/kernel/hvstyle.h"
#include "common/kernel/hvtradecarddatasource.h"
#include "common/networking/lobby_command/lobbycommand_join.h"
#include "common/networking/lobby_command/lobbycommand_leave.h"
#include "common/networking/trade_command/tradecommand_accepttrade.h"
#include "common/networking/trade_command/tradecommand_addcardtotrade.h"
#include "common/networking/trade_command/tradecommand_changetradesession.h"
#include "common/networking/trade_command/tradecommand_clearacceptstate.h"
#include "common/networking/trade_command/tradecommand_cleartrade.h"
#include "common/networking/trade_command/tradecommand_endtradesession.h"
#include "common/networking/trade_command/tradecommand_finalaccepttrade.h"
#include "common/networking/trade_command/tradecommand_locktrade.h"
#include "common/networking/trade_command/tradecommand_removecardfromtrade.h"
#include "common/networking/trade_command/tradecommand_setupfinaltradeaccept.h"
#include "common/ui/hvtradescreen.h"
#include "common/widgets/hvbindercanvascontainer.h"
#include "common/widgets/hvcanvasview.h"
#include "common/widgets/hvcustommenuitem.h"
#include "common/widgets/hvfilterpanel.h"
#include "common/widgets/hvlistview.h"
#include "common/widgets/hvpopupmenu.h"
#include "common/widgets/hvpushbutton.h"
#include "common/widgets/hvtablecontainer.h"
#include "testsupport/messagecapture.h"

#include <QTreeWidgetItem>

#include <functional>
#include <string>

namespace tradescreen {
namespace {

constexpr int kMe = 42;
constexpr int kAnn = 43;
constexpr int kSession = 7;
// Handed to the screen's constructor; destroying the screen sends a leave command for this lobby.
constexpr int kChatLobby = 900;

// Card faces, drops accepted wherever the containers allow them.
class TradeCardHelper : public deckbuilding::CardHelper
{
public:
    using CardHelper::CardHelper;
    // Leaves the decision to acceptDrop, which agrees for each element and does not write the
    // index.
    bool decidesAcceptDrop() const override { return true; }
    bool acceptDrop(int elementId, QObject* target, QObject* source, const QPoint& point, int* index) override
    {
        return true;
    }
};

// A binder of 100 by 140 cards.
class TradeBinder : public HVBinderCanvasContainer
{
public:
    explicit TradeBinder(QWidget* parent) : HVBinderCanvasContainer(parent, "binder") {}
    QSize getCardSize() override { return QSize(100, 140); }
};

// The platform's screen with the platform's filter panel, card faces and
// a binder of their size.
class TradeScreen : public HVTradeScreen
{
public:
    explicit TradeScreen(deckbuilding::FaceFactory* factory)
        : HVTradeScreen(nullptr, "tradeScreen", kChatLobby), mFactory(factory)
    {
    }
    void createFilterPanel() override { mFilterPanel = new HVFilterPanel(this, "filterPanel"); }
    void setupTradeDataSource(HVCardDataSource* source) override { source->setHelper(new TradeCardHelper(mFactory)); }
    HVBinderCanvasContainer* createBinderContainer() override { return new TradeBinder(this); }

private:
    // Borrowed from the fixture and passed on to each card helper; the screen does not delete it.
    deckbuilding::FaceFactory* mFactory;
};

// Records the display actions that reach it: those no later filter took.
class UnhandledRecorder : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only notes the type and returns false, so the event goes on as if the recorder were not
        // there.
        if (event->type() == HVDisplayActionEvent::kType)
            types.push_back(static_cast<HVDisplayActionEvent*>(event)->displayAction()->getType());
        return false;
    }
    std::vector<int> types;
};

// One copy count and its wanted share per card.
struct Holding
{
    int card;
    int copies;
    // Copies the owner wants to keep. Of 4 copies with 2 wanted, only 2 may be added to a trade.
    int desired = 0;
};

// The trade as the screen shows it.
struct TradeView
{
    // The four card texts have the form made by cards(); the first two list what is left in each
    // collection, the next two what lies in the offer boxes.
    std::string yours;
    std::string theirs;
    std::string youGet;
    std::string theyGet;
    std::string partner;
    bool accepted = false;
    std::string title;
    bool locked = false;

    // Compares all eight fields, so a step that should change one of them also proves that the
    // other seven stayed.
    bool operator==(const TradeView& other) const
    {
        return yours == other.yours && theirs == other.theirs && youGet == other.youGet &&
               theyGet == other.theyGet && partner == other.partner && accepted == other.accepted &&
               title == other.title && locked == other.locked;
    }
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of TradeView;
// without it a failed comparison would print raw bytes.
void PrintTo(const TradeView& view, std::ostream* out)
{
    *out << "{yours " << view.yours << " | theirs " << view.theirs << " | you get " << view.youGet << " | they get "
         << view.theyGet << " | " << view.partner << " | accept " << (view.accepted ? "on" : "off") << " | "
         << view.title << (view.locked ? " | locked" : "") << "}";
}

// The user's A (4 copies, 2 wanted), B (6) and C (1), Ann's A (1) and C
// (3); the screen built for session 7, founded by the user.
class TradeScreenTest : public deckbuilding::CardScreenTest
{
protected:
    // Accounts, collections and the button picture must be in place before a test calls build(),
    // which creates the screen from them.
    void SetUp() override
    {
        CardScreenTest::SetUp();
        HVSettings::setAccountID(kMe);
        ClientApplication::instance()->setCurrentAccount(kMe);
        AccountRegistry::instance()->findOrCreate(kMe)->setName("Me");
        AccountRegistry::instance()->findOrCreate(kAnn)->setName("Ann <b>");
        // The user's collection is kept under "42" and Ann's under "43t". The reload steps and the
        // destruction test use these keys literally.
        store(std::to_string(kMe), kMe, kOnlineCollection, {{card('A'), 4, 2}, {card('B'), 6}, {card('C'), 1}});
        store(std::to_string(kAnn) + "t", kAnn, kTradeCollection, {{card('A'), 1}, {card('C'), 3}});
        // The trade buttons take their size from their picture.
        writePictureStore(mCatalog.path() + "/odbs/tradeskin", {{"button_sm", {{60, 20}, deckbuilding::kFace}}});
        ASSERT_TRUE(HVPixmapFactory::instance()->registerImageODB("tradeskin", HVPixmapFactory::kSkinImage));
        // Qt calls the filter installed last first. This one goes in before the loop and the
        // screen exist, so it sees just the actions that filters installed after it passed on.
        mSink->installEventFilter(&mUnhandled);
        mLoop = std::make_unique<HVEventLoop>(nullptr, "loop", mSink.get());
    }

    void TearDown() override
    {
        // The base tear-down runs while the loop and the account registry still exist; only then
        // are they released, and the account id goes back to 0 for the next test.
        CardScreenTest::TearDown();
        mLoop.reset();
        AccountRegistry::destroyInstance();
        HVSettings::setAccountID(0);
    }

    // Creates the screen in the state a test starts from. Without rights nobody is restricted, and
    // the founder decides whose cards the final confirmation counts as whose. A test that builds
    // again deletes the former screen first.
    void build(std::map<int, bool> rights = {}, int founder = kMe)
    {
        mScreen = new TradeScreen(&mFaces);
        mQuestionParent = mScreen.data();
        // Session, partner, founder and rights are set before buildScreen(), so the screen is
        // built with them already known.
        mScreen->setTradeSessionID(kSession);
        mScreen->setPartnerID(kAnn);
        mScreen->setFounderID(founder);
        mScreen->setTradeRights(rights);
        mScreen->buildScreen();
        mScreen->resize(1200, 960);
        mScreen->show();
        settle();
        // The binder skips its first size; it draws its page at the next.
        mScreen->binderContainer()->handleResize();
        // Each tab is opened once so that both collections are loaded and laid out. Ann's comes
        // last and is therefore the current tab when a test begins.
        showTab(mScreen->yourTabID());
        showTab(mScreen->theirTabID());
        // Drops what the screen sent while it was being built, so the first sent() holds only the
        // test's own commands.
        mSent.clear();
    }

    // 'A' is index 0 of the fixture's cards; a letter past the last card throws instead of reading
    // beyond the vector.
    int card(char letter) const { return mCards.at(letter - 'A'); }
    char letter(int archetype) const
    {
        for (size_t index = 0; index < mCards.size(); ++index)
            if (mCards[index] == archetype)
                return static_cast<char>('A' + index);
        // An archetype outside the fixture's cards shows up as a question mark in the compared
        // text, so it fails the test visibly.
        return '?';
    }

    // Writes a collection to the database, where the screen will read it. Each card gets the
    // instance numbers 1 to its copy count, so B with 6 copies holds 123456.
    static void store(const std::string& id, int owner, int type, const std::vector<Holding>& holdings)
    {
        auto* collection = new CollectionData;
        collection->setCollectionID(id);
        collection->setCollectionName(id);
        collection->setCollectionType(type);
        collection->setOwnerAccountID(owner);
        for (const Holding& holding : holdings) {
            CollectionItem& item = collection->itemFor(holding.card);
            for (int copy = 1; copy <= holding.copies; ++copy)
                item.addInstance(holding.card, copy);
            item.setQuantityDesired(holding.desired);
        }
        ASSERT_TRUE(CollectionDB::instance()->cacheAndSave(collection));
        // The reference is given back once the collection is saved; the screen fetches its own
        // later.
        CollectionDB::instance()->releaseCollection(collection);
    }

    // Clicks the collection tab; the platform's filter lists no card, so the
    // collection shows them all.
    void showTab(int tab)
    {
        QTabBar* tabs = mScreen->collectionPanel()->tabBar();
        // A real click is used so that the screen's own tab handling switches the data source;
        // currentDataSource() below already means the new tab's.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
        settle();
        mScreen->currentDataSource()->showAllElements();
        mScreen->currentDataSource()->updateAllElements();
        // The cards are of set 4: the binder's tab 5.
        emit mScreen->binderContainer()->buttonClicked(0, 5);
        // The layout is requested after the filter and the binder tab are set, because sprites are
        // needed for the later mouse gestures, which aim at their positions.
        mScreen->currentDataSource()->requestPerformLayout();
        settle();
    }

    // Runs the service's copy of the command: its display actions reach the
    // screen through the pump.
    void deliver(NetworkCommand& command)
    {
        // Executing only queues display actions. The pump sends them as events, and settling lets
        // the screen finish, so the view can be compared right afterwards.
        ASSERT_TRUE(command.execute()) << command.getClassName();
        mLoop->pumpDisplayActions();
        settle();
    }
    template <class... Arguments>
    void post(int type, const Arguments&... arguments)
    {
        // Skips the command and queues the action with the arguments given. This is how a test can
        // send an action whose arguments have the wrong types, which no command would produce.
        ClientApplication::instance()->postAction(type, arguments...);
        mLoop->pumpDisplayActions();
        settle();
    }

    // Makes a command of the given type with the two values they all share. Account 0 stands for
    // commands that come from the service and belong to neither player.
    template <class Command>
    static Command inSession(int accountId, int session = kSession)
    {
        Command command;
        command.setAccountID(accountId);
        command.setTradeSessionID(session);
        return command;
    }
    void offer(int owner, char cardLetter, int number, int session = kSession)
    {
        // The acting account and the card's origin are both the owner. The session is a parameter
        // because one step offers a card in a session that has been renumbered.
        auto add = inSession<TradeCommand_AddCardToTrade>(owner, session);
        add.setOriginAccountID(owner);
        add.setCard(InstanceID(card(cardLetter), number));
        deliver(add);
    }
    void takeBack(int owner, char cardLetter, int number)
    {
        // Works on session 7 only; after the renumbering a removal has to be put together by hand.
        auto remove = inSession<TradeCommand_RemoveCardFromTrade>(owner);
        remove.setOwnerAccountID(owner);
        remove.setCard(InstanceID(card(cardLetter), number));
        deliver(remove);
    }

    // Per card: "<letter><count>:<instance numbers>".
    std::string cards(HVTradeCardDataSource* source) const
    {
        // The count comes from the card on show and the digits from the data source, so a
        // disagreement between them becomes visible: "C2:13" is two copies, numbers 1 and 3. The
        // numbers have no separator, so they must stay below 10. Their order is the source's own
        // and part of the comparison.
        std::string text;
        for (const int32_t archetype : source->instanceArchetypes()) {
            HVCardRep* rep = source->getRepForDataID(archetype);
            text += (text.empty() ? "" : " ") + std::string(1, letter(archetype)) +
                    std::to_string(rep ? rep->getCount() : 0) + ":";
            for (const InstanceID& instance : source->getInstances(archetype))
                text += std::to_string(instance.getInstanceNumber());
        }
        return text;
    }
    TradeView view() const
    {
        // The partner's button carries two separate facts, its text and its checked state; after a
        // reset they differ, which gives "Accepted off".
        HVPushButton* partner = mScreen->partnerStatusButton();
        return {cards(mScreen->yourDataSource()),
                cards(mScreen->theirDataSource()),
                cards(mScreen->youGetDataSource()),
                cards(mScreen->theyGetDataSource()),
                partner->text().toStdString() + (partner->isChecked() ? " on" : " off"),
                mScreen->acceptButton()->isChecked(),
                mScreen->tradeBox()->panelTitle().toStdString(),
                mScreen->isLocked()};
    }

    // The commands sent since the last call, in words.
    std::vector<std::string> sent()
    {
        // Reading also empties the record, so each call covers only what happened since the one
        // before.
        std::vector<std::string> texts;
        for (const auto& command : mSent) {
            // Trade commands get their session as a suffix such as " #7"; for lobby commands the
            // cast gives null and the suffix stays empty.
            const auto* trade = dynamic_cast<const TradeCommand*>(command.get());
            const std::string session = trade ? " #" + std::to_string(trade->getTradeSessionID()) : "";
            if (const auto* add = dynamic_cast<const TradeCommand_AddCardToTrade*>(command.get()))
                texts.push_back("add " + std::string(1, letter(add->getArchetypeID())) +
                                std::to_string(add->getInstanceNumber()) + " of " +
                                std::to_string(add->getAccountID()) + session);
            else if (const auto* remove = dynamic_cast<const TradeCommand_RemoveCardFromTrade*>(command.get()))
                texts.push_back("remove " + std::string(1, letter(remove->getArchetypeID())) +
                                std::to_string(remove->getInstanceNumber()) + " of " +
                                std::to_string(remove->getOwnerAccountID()) + session);
            else if (const auto* accept = dynamic_cast<const TradeCommand_AcceptTrade*>(command.get()))
                texts.push_back(std::string("accept ") + (accept->getTradeButton() ? "on" : "off") + session);
            else if (const auto* final = dynamic_cast<const TradeCommand_FinalAcceptTrade*>(command.get()))
                texts.push_back(std::string("final ") + (final->getTradeButton() ? "yes" : "no") + session);
            else if (dynamic_cast<const TradeCommand_ClearTrade*>(command.get()))
                texts.push_back("clear" + session);
            else if (dynamic_cast<const TradeCommand_EndTradeSession*>(command.get()))
                texts.push_back("end" + session);
            else if (const auto* join = dynamic_cast<const LobbyCommand_Join*>(command.get()))
                texts.push_back("join " + std::to_string(join->getGroupID()) + " as " +
                                std::to_string(join->getRole()) + " by " + std::to_string(join->getAccountID()));
            else if (const auto* leave = dynamic_cast<const LobbyCommand_Leave*>(command.get()))
                texts.push_back("leave " + std::to_string(leave->getGroupID()));
            else
                texts.push_back(command->getClassName());
        }
        mSent.clear();
        return texts;
    }

    // The element of the card in the source.
    static int element(HVTradeCardDataSource* source, int archetype)
    {
        HVCardRep* rep = source->getRepForDataID(archetype);
        // A card the source does not show gives -1, which spriteForElement then finds no sprite
        // for.
        return rep ? rep->getElementID() : -1;
    }
    // Where the card's sprite is, in the container's viewport.
    static QPoint spot(HVCanvasContainer* container, HVTradeCardDataSource* source, int archetype)
    {
        // A missing sprite is reported as a failure with its archetype, and the gesture then goes
        // to the corner point instead of through a null pointer.
        HVCanvasItem* sprite = source->spriteForElement(element(source, archetype));
        if (!sprite) {
            ADD_FAILURE() << "no sprite for " << archetype;
            return {};
        }
        // The sprite's centre is in scene coordinates; mouse events need it in those of the
        // viewport, which depend on scroll position and scale.
        return container->getCanvasView()->mapFromScene(sprite->sceneBoundingRect().center());
    }
    void doubleClick(HVCanvasContainer* container, HVTradeCardDataSource* source, char cardLetter)
    {
        QWidget* viewport = container->getCanvasView()->viewport();
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, spot(container, source, card(cardLetter)));
        // The release is sent separately so that the button is up again before the next gesture.
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, spot(container, source, card(cardLetter)));
        settle();
    }
    // Drags the card to the middle of the other container. The events all go to the viewport where
    // the button was pressed, as they would while it holds the mouse, so the drop point is
    // converted into its coordinates.
    void drag(HVCanvasContainer* from, HVTradeCardDataSource* source, char cardLetter, HVCanvasContainer* to)
    {
        QWidget* viewport = from->getCanvasView()->viewport();
        const QPoint at = spot(from, source, card(cardLetter));
        QTest::mousePress(viewport, Qt::LeftButton, {}, at);
        // A first move of 20 pixels takes the pointer past the distance Qt asks for before a press
        // counts as a drag.
        QTest::mouseMove(viewport, at + QPoint(20, 0));
        QWidget* target = to->getCanvasView()->viewport();
        const QPoint drop = viewport->mapFromGlobal(target->mapToGlobal(target->rect().center()));
        QTest::mouseMove(viewport, drop);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, drop);
        settle();
    }

    // The rows of the menu the request opens ("---" for a separator); the
    // row of the id, when given, is clicked.
    std::vector<std::string> menuRows(const std::function<void()>& request, int choose = 0)
    {
        std::vector<std::string> rows;
        // The request does not return while its menu is open, so the reading and the choice are
        // queued beforehand and run inside the menu's own loop.
        QTimer::singleShot(0, mScreen, [this, &rows, choose] {
            HVPopupMenu* menu = mScreen->contextMenu();
            // This assertion leaves only the lambda. If no menu opened, the rows stay empty and
            // the caller's comparison fails as well.
            ASSERT_NE(menu, nullptr);
            for (QAction* action : menu->actions())
                rows.push_back(action->isSeparator()
                                   ? "---"
                                   : menu->itemWidget(action->data().toInt())->text().toStdString());
            // With no choice, or an id that has no row, the menu is closed; one of the two must
            // happen or the request would never return.
            if (HVCustomMenuItem* row = choose ? menu->itemWidget(choose) : nullptr)
                QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
            else
                menu->close();
        });
        request();
        settle();
        return rows;
    }

    deckbuilding::FaceFactory mFaces;
    // Becomes null by itself when the screen is deleted, which one test relies on to see that it
    // is gone.
    QPointer<TradeScreen> mScreen;
    UnhandledRecorder mUnhandled;
    std::unique_ptr<HVEventLoop> mLoop;
};

TEST_F(TradeScreenTest, TradeActionsMoveCardsAndShowTheSessionsState)
{
    build();
    const std::string yours = "A4:1234 B6:123456 C1:1";
    const std::string theirs = "A1:1 C3:123";
    EXPECT_EQ(view(), (TradeView{yours, theirs, "", "", "Pending off", false, "Trade Session #7", false}));

    // The steps build on one another: each starts from the state its predecessor left, so none can
    // be moved or dropped without changing the views after it. The leading number is the type of
    // the display action. Lists that are left out mean nothing was sent and nothing was passed on.
    const struct Step {
        const char* what;
        std::function<void()> act;
        TradeView shown;
        std::vector<std::string> sent = {};
        std::vector<int> unhandled = {};
    } steps[] = {
        {"36 Ann offers C2", [&] { offer(kAnn, 'C', 2); },
         {yours, "A1:1 C2:13", "C1:2", "", "Pending off", false, "Trade Session #7", false}},
        {"36 the user offers A1", [&] { offer(kMe, 'A', 1); },
         {"A3:234 B6:123456 C1:1", "A1:1 C2:13", "C1:2", "A1:1", "Pending off", false, "Trade Session #7", false}},
        {"36 Ann offers C1", [&] { offer(kAnn, 'C', 1); },
         {"A3:234 B6:123456 C1:1", "A1:1 C1:3", "C2:21", "A1:1", "Pending off", false, "Trade Session #7", false}},
        {"37 Ann takes C2 back", [&] { takeBack(kAnn, 'C', 2); },
         {"A3:234 B6:123456 C1:1", "A1:1 C2:32", "C1:1", "A1:1", "Pending off", false, "Trade Session #7", false}},
        {"38 Ann accepts",
         [&] {
             // The button state is not set here, and the resulting "Accepted on" shows that a new
             // command means acceptance.
             auto accept = inSession<TradeCommand_AcceptTrade>(kAnn);
             deliver(accept);
         },
         {"A3:234 B6:123456 C1:1", "A1:1 C2:32", "C1:1", "A1:1", "Accepted on", false, "Trade Session #7", false}},
        {"38 naming the user changes nothing",
         [&] {
             // The command says "not accepted" but names the user, so it is not about the
             // partner's button, which has to stay on.
             auto accept = inSession<TradeCommand_AcceptTrade>(kMe);
             accept.setTradeButton(false);
             deliver(accept);
         },
         {"A3:234 B6:123456 C1:1", "A1:1 C2:32", "C1:1", "A1:1", "Accepted on", false, "Trade Session #7", false}},
        {"the user presses Accept",
         [&] {
             // Only the click sends a command and checks the button; the partner's state does not
             // move with it.
             QTest::mouseClick(mScreen->acceptButton(), Qt::LeftButton);
             settle();
         },
         {"A3:234 B6:123456 C1:1", "A1:1 C2:32", "C1:1", "A1:1", "Accepted on", true, "Trade Session #7", false},
         {"accept on #7"}},
        {"40 Ann clears her offer: the user's acceptance goes off",
         [&] {
             // A changed offer voids both acceptances: the partner's goes back to "Pending off",
             // and the user's is withdrawn with a command of its own. C1 returns to the end of
             // Ann's list, which turns 32 into 321.
             auto clear = inSession<TradeCommand_ClearTrade>(kAnn);
             deliver(clear);
         },
         {"A3:234 B6:123456 C1:1", "A1:1 C3:321", "", "A1:1", "Pending off", false, "Trade Session #7", false},
         {"accept off #7"}},
        {"55 locks", [&] {
             // Only the lock flag of the view changes; the offers and both acceptance states stay.
             auto lock = inSession<TradeCommand_LockTrade>(0);
             lock.setLock(true);
             deliver(lock);
         },
         {"A3:234 B6:123456 C1:1", "A1:1 C3:321", "", "A1:1", "Pending off", false, "Trade Session #7", true}},
        {"41 is taken and changes nothing",
         [&] {
             // The action is recognised, so the recorder gets nothing, but the view is the same as
             // before.
             auto final = inSession<TradeCommand_FinalAcceptTrade>(kAnn);
             deliver(final);
         },
         {"A3:234 B6:123456 C1:1", "A1:1 C3:321", "", "A1:1", "Pending off", false, "Trade Session #7", true}},
        {"38 and 43: both buttons off, the texts stay",
         [&] {
             // Three things in one step: Ann accepts, the user presses Accept even though the
             // trade is locked, and the service resets both. The click sends "accept on" and the
             // reset answers with "accept off".
             auto accept = inSession<TradeCommand_AcceptTrade>(kAnn);
             deliver(accept);
             QTest::mouseClick(mScreen->acceptButton(), Qt::LeftButton);
             auto reset = inSession<TradeCommand_ClearAcceptState>(0);
             deliver(reset);
         },
         {"A3:234 B6:123456 C1:1", "A1:1 C3:321", "", "A1:1", "Accepted off", false, "Trade Session #7", true},
         {"accept on #7", "accept off #7"}},
        {"53 renumbers the session",
         [&] {
             // The command carries the new number 9 as its session and 7 as the old one. From here
             // on the screen only answers to 9, so the later steps name that session explicitly.
             auto change = inSession<TradeCommand_ChangeTradeSession>(0, 9);
             change.setOldTradeSessionID(kSession);
             deliver(change);
         },
         {"A3:234 B6:123456 C1:1", "A1:1 C3:321", "", "A1:1", "Accepted off", false, "Trade Session #9", true}},
        {"an action of the old session is left to others", [&] { offer(kAnn, 'C', 3, kSession); },
         {"A3:234 B6:123456 C1:1", "A1:1 C3:321", "", "A1:1", "Accepted off", false, "Trade Session #9", true},
         {},
         {36}},
        {"55 unlocks", [&] {
             // Unlocking has to name session 9; with the default of 7 the screen would pass the
             // action on, as in the step before.
             auto lock = inSession<TradeCommand_LockTrade>(0, 9);
             lock.setLock(false);
             deliver(lock);
         },
         {"A3:234 B6:123456 C1:1", "A1:1 C3:321", "", "A1:1", "Accepted off", false, "Trade Session #9", false}},
        {"37 the user takes A1 back", [&] {
             // takeBack() is tied to session 7, so the command is made here. A1 comes back behind
             // the copies that stayed, which gives 2341 instead of 1234; the reload in the next
             // step restores the stored order.
             auto remove = inSession<TradeCommand_RemoveCardFromTrade>(kMe, 9);
             remove.setOwnerAccountID(kMe);
             remove.setCard(InstanceID(card('A'), 1));
             deliver(remove);
         },
         {"A4:2341 B6:123456 C1:1", "A1:1 C3:321", "", "", "Accepted off", false, "Trade Session #9", false}},
        {"54 of the user's collection reloads it", [&] { post(54, std::string("42")); },
         {yours, "A1:1 C3:321", "", "", "Accepted off", false, "Trade Session #9", false}},
        {"54 of another key reloads both", [&] { post(54, std::string("43t")); },
         {yours, theirs, "", "", "Accepted off", false, "Trade Session #9", false}},
        {"39 ends the session: back to the trade lobby",
         [&] {
             // The screen answers by asking to join lobby 3. It is not closed by the action
             // itself, so its view is still there to compare and unchanged.
             auto end = inSession<TradeCommand_EndTradeSession>(0, 9);
             deliver(end);
         },
         {yours, theirs, "", "", "Accepted off", false, "Trade Session #9", false},
         {"join 3 as 1 by 42"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // The recorder collects over the whole test and is emptied for each step; the sent
        // commands need no such line because sent() empties them.
        mUnhandled.types.clear();
        step.act();
        EXPECT_EQ(view(), step.shown);
        EXPECT_EQ(sent(), step.sent);
        EXPECT_EQ(mUnhandled.types, step.unhandled);
    }
}

TEST_F(TradeScreenTest, AnOfferedCardIsDrawnInItsOfferBoxUntilItIsTakenBack)
{
    build();
    // The pixels of the card face in the box's view.
    const auto facePixels = [](HVCanvasContainer* box) {
        // In this format each pixel reads as fully opaque, like the colour it is compared with, so
        // a plain comparison of the two numbers works.
        const QImage image = box->getCanvasView()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixel(x, y) == deckbuilding::kFace.rgb();
        return count;
    };
    // The table holds pointers to the containers, so it can only be filled after build().
    const struct {
        const char* what;
        int owner;
        char card;
        HVCanvasContainer* shownIn;
        HVCanvasContainer* other;
    } offers[] = {
        {"Ann's card in You get", kAnn, 'C', mScreen->youGetContainer(), mScreen->theyGetContainer()},
        {"the user's card in They get", kMe, 'B', mScreen->theyGetContainer(), mScreen->youGetContainer()},
    };
    for (const auto& each : offers) {
        SCOPED_TRACE(each.what);
        offer(each.owner, each.card, 1);
        // The card at the box's scale: a third of 100 by 140.
        EXPECT_GT(facePixels(each.shownIn), 30 * 40);
        // The offer must appear in one box only; a card drawn in the wrong box or in both would
        // fail here.
        EXPECT_EQ(facePixels(each.other), 0);
        takeBack(each.owner, each.card, 1);
        EXPECT_EQ(facePixels(each.shownIn), 0);
    }
}

TEST_F(TradeScreenTest, MistypedTradeActionsAreLoggedAndTaken)
{
    build();
    const TradeView before = view();
    // Each entry sends an action type the screen knows, with arguments that do not fit it: too
    // few, or of another type, such as a text where 39 carries the session number or a number
    // where 54 carries a collection key.
    const struct {
        int type;
        std::function<void()> post;
    } actions[] = {
        {36, [&] { post(36, kSession, kAnn, std::string("C2"), std::string("43t"), kAnn); }},
        {37, [&] { post(37, kSession, kAnn, InstanceID(card('C'), 1)); }},
        {38, [&] { post(38, kSession, kAnn, kAnn); }},
        {39, [&] { post(39, std::string("7")); }},
        {40, [&] { post(40, kSession); }},
        {41, [&] { post(41); }},
        {42, [&] { post(42, kSession, IntegerList{1}, IntegerList{1}, IntegerList{2}, kAnn); }},
        {43, [&] { post(43, true); }},
        {53, [&] { post(53, kSession, std::string("9")); }},
        {54, [&] { post(54, kMe); }},
        {55, [&] { post(55, kSession, 1); }},
    };
    for (const auto& each : actions) {
        SCOPED_TRACE(each.type);
        mUnhandled.types.clear();
        // A new capture for each action, so the message found belongs to this one and not to an
        // earlier case.
        MessageCapture log;
        each.post();
        EXPECT_TRUE(log.contains("Display action " + std::to_string(each.type) + " of the wrong shape dropped"));
        // A malformed action is dropped but still counts as handled, so it does not travel on to
        // other receivers.
        EXPECT_TRUE(mUnhandled.types.empty()) << "taken";
        EXPECT_EQ(view(), before);
        EXPECT_EQ(sent(), std::vector<std::string>{});
        EXPECT_EQ(mScreen->findChild<HVGenericDialog*>("finalTradeAccept"), nullptr);
    }
}

TEST_F(TradeScreenTest, GesturesAskToMoveOneCardForItsOwner)
{
    build();
    // One card lies in each box, so the removing gestures have something to act on.
    offer(kAnn, 'C', 2);
    offer(kMe, 'B', 4);
    HVCanvasContainer* binder = mScreen->binderContainer();
    // A gesture only sends a request; nothing moves until the service answers, and here it never
    // does. The whole table therefore runs on the same state and can be run a second time below.
    // The account in the expected text is the owner of the card, so removing from You get names 43
    // although the user acts.
    const struct {
        const char* what;
        std::function<void()> gesture;
        std::vector<std::string> sent;
    } gestures[] = {
        {"double-click on Ann's binder", [&] { doubleClick(binder, mScreen->theirDataSource(), 'A'); },
         {"add A1 of 43 #7"}},
        {"drag from Ann's binder", [&] { drag(binder, mScreen->theirDataSource(), 'C', mScreen->youGetContainer()); },
         {"add C1 of 43 #7"}},
        {"double-click in You get", [&] { doubleClick(mScreen->youGetContainer(), mScreen->youGetDataSource(), 'C'); },
         {"remove C2 of 43 #7"}},
        {"drag out of You get",
         [&] { drag(mScreen->youGetContainer(), mScreen->youGetDataSource(), 'C', mScreen->theyGetContainer()); },
         {"remove C2 of 43 #7"}},
        {"double-click in They get",
         [&] { doubleClick(mScreen->theyGetContainer(), mScreen->theyGetDataSource(), 'B'); },
         {"remove B4 of 42 #7"}},
        {"drag out of They get",
         [&] { drag(mScreen->theyGetContainer(), mScreen->theyGetDataSource(), 'B', mScreen->youGetContainer()); },
         {"remove B4 of 42 #7"}},
        {"double-click on the user's binder",
         [&] {
             // Puts the user's cards into the binder. The remaining gesture depends on this tab
             // staying open.
             showTab(mScreen->yourTabID());
             doubleClick(binder, mScreen->yourDataSource(), 'B');
         },
         {"add B1 of 42 #7"}},
        {"drag from the user's binder", [&] { drag(binder, mScreen->yourDataSource(), 'C', mScreen->theyGetContainer()); },
         {"add C1 of 42 #7"}},
    };
    for (const auto& each : gestures) {
        SCOPED_TRACE(each.what);
        each.gesture();
        EXPECT_EQ(sent(), each.sent);
    }

    auto lock = inSession<TradeCommand_LockTrade>(0);
    lock.setLock(true);
    deliver(lock);
    // The first pass ended on the user's tab, while the table begins with cards in Ann's binder,
    // so her tab has to be shown again.
    showTab(mScreen->theirTabID());
    for (const auto& each : gestures) {
        SCOPED_TRACE(std::string("locked: ") + each.what);
        each.gesture();
        EXPECT_EQ(sent(), std::vector<std::string>{});
    }
    bool menuOpened = false;
    // If a menu did open, this shot would run inside it and find it; otherwise it runs in settle()
    // below and finds null.
    QTimer::singleShot(0, mScreen, [&] { menuOpened = mScreen->contextMenu() != nullptr; });
    mScreen->createYouGetContextMenu(element(mScreen->youGetDataSource(), card('C')), QPoint(50, 50));
    mScreen->createCollectionContextMenu(element(mScreen->theirDataSource(), card('A')), QPoint(50, 50));
    settle();
    EXPECT_FALSE(menuOpened) << "no menu while locked";

    // "Clear" still asks and empties the user's offer at once.
    QWidget* clear = mScreen->findChild<QWidget*>("clearButton");
    ASSERT_NE(clear, nullptr);
    QTest::mouseClick(clear, Qt::LeftButton);
    settle();
    // The command goes out although the trade is locked, and the box is emptied without waiting
    // for an answer. B4 goes back to the end of the user's copies, so 12356 becomes 123564.
    EXPECT_EQ(sent(), std::vector<std::string>{"clear #7"});
    EXPECT_EQ(view().theyGet, "");
    EXPECT_EQ(view().yours, "A4:1234 B6:123564 C1:1");
}

TEST_F(TradeScreenTest, MenusOfferUpToFiveCopiesEachWay)
{
    build();
    // The order matters: A3 is offered before A1, so it is also the first to be taken back. Left
    // are A2 and A4, both of them wanted, and C3 of Ann's.
    offer(kMe, 'A', 3);
    offer(kMe, 'A', 1);
    offer(kAnn, 'C', 1);
    offer(kAnn, 'C', 2);
    const std::vector<std::string> addFive{"Add 1 to the trade", "Add 2 to the trade", "Add 3 to the trade",
                                           "Add 4 to the trade", "Add 5 to the trade"};
    const std::string add1 = "Add 1 to the trade", add2 = "Add 2 to the trade";
    const std::string remove1 = "Remove 1 from the trade", remove2 = "Remove 2 from the trade";
    const auto onCollection = [this](char cardLetter) {
        // The element is looked up when the menu is requested, after the loop has opened the
        // case's tab; looked up earlier it could come from the other collection.
        return [this, cardLetter] {
            mScreen->createCollectionContextMenu(element(mScreen->currentDataSource(), card(cardLetter)),
                                                 QPoint(50, 50));
        };
    };
    const struct {
        const char* what;
        int tab;
        std::function<void()> request;
        std::vector<std::string> rows;
        // The id of the row to click: a small number n adds n copies and 1000 + n removes n, so 3
        // sends three adds and 1002 two removals.
        int choose;
        std::vector<std::string> sent;
        std::string logged = {};
    } menus[] = {
        {"six of B, none offered: five add items", mScreen->yourTabID(), onCollection('B'), addFive, 3,
         {"add B1 of 42 #7", "add B2 of 42 #7", "add B3 of 42 #7"}},
        {"two of A left and both wanted: only remove items", mScreen->yourTabID(), onCollection('A'),
         {remove1, remove2}, 1001, {"remove A3 of 42 #7"}},
        {"one of Ann's C left, two offered", mScreen->theirTabID(), onCollection('C'), {add1, "---", remove1, remove2},
         1002, {"remove C1 of 43 #7", "remove C2 of 43 #7"}},
        {"You get: removes, then adds", mScreen->theirTabID(),
         [this] { mScreen->createYouGetContextMenu(element(mScreen->youGetDataSource(), card('C')), QPoint(50, 50)); },
         {remove1, remove2, "---", add1}, 1, {"add C3 of 43 #7"}},
        {"They get: the plain count of Your, the add still checked", mScreen->yourTabID(),
         [this] {
             // This menu counts all copies left and offers to add two of A, but both are wanted.
             // The add itself checks again and refuses, so nothing is sent and the log says 2
             // copies with 0 free.
             mScreen->createTheyGetContextMenu(element(mScreen->theyGetDataSource(), card('A')), QPoint(50, 50));
         },
         {remove1, remove2, "---", add1, add2}, 2, {}, "Tried to add 2 instances, but only have 2 (0)"},
    };
    for (const auto& each : menus) {
        SCOPED_TRACE(each.what);
        // Opening the tab first decides which collection the request and its adds work on. Sent
        // commands are not carried out, so each case sees the same offers.
        showTab(each.tab);
        MessageCapture log;
        EXPECT_EQ(menuRows(each.request, each.choose), each.rows);
        EXPECT_EQ(sent(), each.sent);
        if (!each.logged.empty()) {
            EXPECT_TRUE(log.contains(each.logged));
        }
    }

    // Empty space: the way back to the lobby.
    EXPECT_EQ(menuRows([this] { mScreen->defaultRequestedContextMenu(QPoint(50, 50)); }, HVTradeScreen::kExitItem),
              std::vector<std::string>{"Exit trade session"});
    // The exit row only asks to join the trade lobby; the end command comes with the destruction
    // of the screen.
    EXPECT_EQ(sent(), std::vector<std::string>{"join 3 as 1 by 42"});
}

// A screen deleted while its menu runs takes the menu along; the run returns
// and the choice made before adds nothing to the trade.
TEST_F(TradeScreenTest, AScreenDeletedWhileItsMenuRunsIsLeftAlone)
{
    build();
    mSent.clear();
    QPointer<HVPopupMenu> menu;
    // The window is the timer's context here, not the screen, because the handler deletes the
    // screen while it runs.
    QTimer::singleShot(0, mWindow.get(), [this, &menu] {
        menu = mScreen->contextMenu();
        ASSERT_FALSE(menu.isNull());
        // A choice to add three copies is made while the screen still exists. The menu call below
        // returns after the deletion and must notice that before it acts on the choice.
        emit menu->activated(3);
        delete mScreen.data();
    });
    mScreen->createCollectionContextMenu(element(mScreen->currentDataSource(), card('B')), QPoint(50, 50));
    EXPECT_TRUE(mScreen.isNull());
    EXPECT_TRUE(menu.isNull());
    // These two commands come from the destruction itself; an "add" among them would mean the
    // choice had been carried out.
    EXPECT_EQ(sent(), (std::vector<std::string>{"leave 900", "end #7"}));
}

TEST_F(TradeScreenTest, AddingKeepsTheWantedCopiesAndTheTradeRights)
{
    // An add is all or nothing: with 4 copies and 2 wanted, 2 go through, while 3 send nothing and
    // log "4 (2)". Missing copies are only logged, whereas a missing trade right is shown to the
    // user in an error box.
    const struct {
        const char* what;
        std::map<int, bool> rights;
        int owner;
        char card;
        int count;
        std::vector<std::string> sent;
        std::string logged;
        std::string error;
    } cases[] = {
        {"two of four, two wanted", {}, kMe, 'A', 2, {"add A1 of 42 #7", "add A2 of 42 #7"}, "", ""},
        {"three of four, two wanted", {}, kMe, 'A', 3, {}, "Tried to add 3 instances, but only have 4 (2)", ""},
        {"Ann's three", {{kAnn, true}}, kAnn, 'C', 3, {"add C1 of 43 #7", "add C2 of 43 #7", "add C3 of 43 #7"}, "",
         ""},
        {"the user may not", {{kMe, false}}, kMe, 'B', 1, {}, "", "You may not trade any cards away."},
        {"Ann may not, her name escaped", {{kAnn, false}}, kAnn, 'C', 1, {}, "",
         "Ann &lt;b&gt; may not trade any cards away."},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        // The rights are fixed when the screen is built, so each case needs a screen of its own.
        build(each.rights);
        MessageCapture log;
        mScreen->addCardsToTrade(card(each.card), each.count, each.owner);
        EXPECT_EQ(sent(), each.sent);
        if (!each.logged.empty()) {
            EXPECT_TRUE(log.contains(each.logged));
        }
        const std::vector<QString> errors = errorTexts();
        // With no error box the text compared is empty; with several, only the first counts.
        EXPECT_EQ(errors.empty() ? std::string() : errors.front().toStdString(), each.error);
        closeErrorBoxes();
        delete mScreen.data();
        // Deleting the screen sends its own leave and end commands, which must not be counted for
        // the next case.
        mSent.clear();
    }
}

// Taking copies back sends one removal for each, and none when fewer are
// offered than asked.
TEST_F(TradeScreenTest, RemovingTakesBackOnlyCopiesOnOffer)
{
    const struct {
        const char* what;
        int owner;
        char card;
        int count;
        std::vector<std::string> sent;
        std::string logged;
    } cases[] = {
        {"both of the user's two", kMe, 'A', 2, {"remove A3 of 42 #7", "remove A1 of 42 #7"}, ""},
        {"three of the user's two", kMe, 'A', 3, {}, "Tried to remove 3 instances, but only have 2"},
        {"one of Ann's two", kAnn, 'C', 1, {"remove C1 of 43 #7"}, ""},
        {"three of Ann's two", kAnn, 'C', 3, {}, "Tried to remove 3 instances, but only have 2"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        // Each case gets a new screen with the same four offers, so a removal in one case cannot
        // shorten the offers of the next.
        build();
        offer(kMe, 'A', 3);
        offer(kMe, 'A', 1);
        offer(kAnn, 'C', 1);
        offer(kAnn, 'C', 2);
        mSent.clear();
        MessageCapture log;
        mScreen->removeCardsFromTrade(card(each.card), each.count, each.owner);
        // Copies are taken back in the order they were offered: A3 before A1, and C1 first of
        // Ann's. Asking for three of two sends nothing at all instead of the two that exist.
        EXPECT_EQ(sent(), each.sent);
        if (!each.logged.empty()) {
            EXPECT_TRUE(log.contains(each.logged));
        }
        delete mScreen.data();
        mSent.clear();
    }
}

TEST_F(TradeScreenTest, TheFinalConfirmationListsWhatEachSideGets)
{
    // The style lays the dialog's frame out around its content, as in the
    // client.
    HVStyle style;
    const int a = card('A'), b = card('B'), c = card('C');
    // The same cards are read from both sides. As the founder, the user gets the trader's one card
    // and gives two rows; with Ann as founder the lists swap. The answer 3 is the right button and
    // 1 the left.
    const struct {
        const char* what;
        int founder;
        int answer;
        std::vector<std::string> youGet;
        std::vector<std::string> theyGet;
        std::vector<std::string> sent;
    } cases[] = {
        {"the founder says yes", kMe, 3, {"1 Card"}, {"3 Card", "1 Card"}, {"final yes #7"}},
        {"the other player says no", kAnn, 1, {"3 Card", "1 Card"}, {"1 Card"}, {"final no #7"}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        build({}, each.founder);
        // The founder gives three of A and one of B, the trader one of C;
        // an unknown card gets no row.
        auto setUp = inSession<TradeCommand_SetupFinalTradeAccept>(0);
        // Three copies of one card become a single row with the count 3, while B adds a row of its
        // own, so the founder's side has two rows.
        for (const int number : {1, 2, 3})
            setUp.addFounderCard(a, number);
        setUp.addFounderCard(b, 1);
        setUp.addTraderCard(c, 1);
        setUp.addTraderCard(99, 1);
        mUnhandled.types.clear();
        deliver(setUp);
        auto* dialog = mScreen->findChild<HVGenericDialog*>("finalTradeAccept");
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        // The dialog does not block, so deliver() returns while it is open and the test can read
        // it without a timer.
        EXPECT_FALSE(dialog->isModal());
        const auto rows = [dialog](const char* name) {
            std::vector<std::string> texts;
            auto* list = dialog->findChild<HVListView*>(name);
            // A list that is missing gives no rows, so the comparison fails instead of the test
            // crashing.
            for (int row = 0; list && row < list->topLevelItemCount(); ++row)
                texts.push_back((list->topLevelItem(row)->text(0) + " " + list->topLevelItem(row)->text(1)).toStdString());
            return texts;
        };
        EXPECT_EQ(rows("youGetTable"), each.youGet);
        EXPECT_EQ(rows("theyGetTable"), each.theyGet);
        // The lists show whole: a box held at 200 pixels would cut them.
        for (const char* name : {"youGetTable", "theyGetTable"}) {
            auto* list = dialog->findChild<HVListView*>(name);
            // The list's right edge, converted to the dialog's coordinates, must not lie beyond
            // the dialog's own width.
            EXPECT_LE(list->mapTo(dialog, QPoint(list->width(), 0)).x(), dialog->width()) << name;
        }

        deliver(setUp);
        // While one confirmation is open, a further request is not taken by the screen; it reaches
        // the recorder, and no second dialog appears.
        EXPECT_EQ(mUnhandled.types, std::vector<int>{42}) << "a second request is left alone";
        EXPECT_EQ(mScreen->findChildren<HVGenericDialog*>("finalTradeAccept").size(), 1u);

        QWidget* button = dialog->findChild<QWidget*>(each.answer == 1 ? "leftbutton" : "rightbutton");
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        // Runs deferred deletions at once, so a dialog that is closed but not yet deleted is not
        // found below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        settle();
        EXPECT_EQ(sent(), each.sent);
        EXPECT_EQ(mScreen->findChild<HVGenericDialog*>("finalTradeAccept"), nullptr);
        delete mScreen.data();
        mSent.clear();
    }

    // A reset of the acceptance closes an open confirmation unanswered.
    build();
    auto setUp = inSession<TradeCommand_SetupFinalTradeAccept>(0);
    setUp.addFounderCard(a, 1);
    deliver(setUp);
    ASSERT_NE(mScreen->findChild<HVGenericDialog*>("finalTradeAccept"), nullptr);
    // The confirmation belongs to an acceptance that no longer holds. It goes away without a
    // "final" command, so the service is not told yes or no.
    auto reset = inSession<TradeCommand_ClearAcceptState>(0);
    deliver(reset);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(mScreen->findChild<HVGenericDialog*>("finalTradeAccept"), nullptr);
    EXPECT_EQ(sent(), std::vector<std::string>{});
}

TEST_F(TradeScreenTest, OnlyNoKeepsTheSession)
{
    build();
    // Closing the question without a button counts as agreement to leave; 0 is that case, 1 is No
    // and 3 is Yes.
    const struct {
        const char* what;
        int answer;
        bool leaves;
    } answers[] = {{"No", 1, false}, {"closed", 0, true}, {"Yes", 3, true}};
    for (const auto& each : answers) {
        SCOPED_TRACE(each.what);
        const int asked = mQuestions;
        // Set up before the call because canLeave() waits for the answer. It ends nothing itself,
        // so one screen serves all three answers.
        answerNextQuestion(each.answer);
        EXPECT_EQ(mScreen->canLeave(), each.leaves);
        // The count shows that each call asks again, exactly once, and does not remember an
        // earlier answer.
        EXPECT_EQ(mQuestions, asked + 1);
    }
}

TEST_F(TradeScreenTest, DestructionEndsTheSessionLeavesTheChatAndDropsTradeCollections)
{
    build();
    // The session is renumbered first, so the end command shows whether the screen uses its
    // current number, 9, or the one it was built with.
    auto change = inSession<TradeCommand_ChangeTradeSession>(0, 9);
    change.setOldTradeSessionID(kSession);
    deliver(change);
    // Changes only the cached copies know of.
    mScreen->theirDataSource()->heldCollection()->setCollectionName("cached");
    mSent.clear();
    delete mScreen.data();
    EXPECT_EQ(sent(), (std::vector<std::string>{"leave 900", "end #9"}));
    // Reads a collection's name through the database and gives the reference back at once; a key
    // without a collection gives "none".
    const auto name = [](const char* key) {
        CollectionData* collection = CollectionDB::instance()->getCollection(key);
        const std::string text = collection ? collection->getCollectionName() : "none";
        if (collection)
            CollectionDB::instance()->releaseCollection(collection);
        return text;
    };
    // The name was changed in memory but not saved. Getting "43t" back means the collection was
    // read from storage again; a copy still in the cache would answer "cached".
    EXPECT_EQ(name("43t"), "43t") << "the trade collection left the cache and is read again";
}

// Cards delivered to the user while the trade runs join his collection,
// each with its instance, to be offered like the others; the partner's
// collection and the offers stay as they were, and nothing is sent.
TEST_F(TradeScreenTest, CardsDeliveredDuringTheTradeJoinTheUsersCollection)
{
    build();
    // The delivery is announced by a signal of the main window, so without one there is nothing to
    // emit.
    ASSERT_NE(sMainWindow, nullptr);
    emit sMainWindow->addInstances({InstanceID(card('B'), 7), InstanceID(card('C'), 2)});
    settle();
    // The new instances go to the end of their cards: B grows from 6 to 7 copies and C from 1 to
    // 2.
    EXPECT_EQ(view(), (TradeView{"A4:1234 B7:1234567 C2:12", "A1:1 C3:123", "", "", "Pending off", false,
                                 "Trade Session #7", false}));
    EXPECT_TRUE(sent().empty());
    mScreen->addCardsToTrade(card('C'), 2, kMe);
    // C had one copy at first, so the second add is only possible if the delivered instance can be
    // traded as well.
    EXPECT_EQ(sent(), (std::vector<std::string>{"add C1 of 42 #7", "add C2 of 42 #7"}));
}

TEST_F(TradeScreenTest, TheStoredViewOpensAndTheToggleStoresIt)
{
    // The first case needs an account without a stored value, so it has to stay first: its toggle
    // already writes one. The other two write their own value before they build. With nothing
    // stored the binder opens, as with a stored 1.
    const struct {
        const char* what;
        int stored;
        bool binderShown;
    } cases[] = {{"nothing stored", -1, true}, {"the table", 0, false}, {"the binder", 1, true}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        if (each.stored >= 0)
            HVSettings::instance()->writeAccountEntry("/trade/canvas", each.stored);
        build();
        QWidget* visible = mScreen->collectionPanel()->visibleWidgetInStack();
        EXPECT_EQ(visible, each.binderShown ? static_cast<QWidget*>(mScreen->binderContainer())
                                            : static_cast<QWidget*>(mScreen->tableContainer()));
        // The toggle shows the other view and stores it.
        mScreen->collectionPanel()->toggleWidgetPressed();
        settle();
        // The fallback of -1 differs from both valid values, so a toggle that stored nothing would
        // be noticed. A screen that opened with the binder must have stored 0, the table.
        EXPECT_EQ(HVSettings::instance()->readAccountNumEntry("/trade/canvas", -1), each.binderShown ? 0 : 1);
        delete mScreen.data();
    }
}

TEST_F(TradeScreenTest, CollectionFileWorkIsRefusedWhileTrading)
{
    build();
    // Pointers to member functions let one loop call each refused action and compare its own text.
    const struct {
        void (HVTradeScreen::*slot)();
        const char* text;
    } refusals[] = {
        {&HVTradeScreen::createNewCollection, "Creating new collections is not permitted while trading."},
        {&HVTradeScreen::saveCollection, "Saving a collection is not permitted while trading."},
        {&HVTradeScreen::saveAsCollection, "Saving as collections is not permitted while trading."},
        {&HVTradeScreen::openCollection, "Opening a collection is not permitted while trading."},
        {&HVTradeScreen::deleteCollection, "Deleting a collection is not permitted while trading."},
        {&HVTradeScreen::validateDeck, "Deck validation is not permitted while trading."},
        {&HVTradeScreen::importExportCollection,
         "Importing and exporting of collections is not permitted while trading."},
    };
    for (const auto& each : refusals) {
        SCOPED_TRACE(each.text);
        (mScreen->*each.slot)();
        // Exactly one box with this text is allowed. It is closed right after, since a box left
        // open would be counted in the next case.
        EXPECT_EQ(errorTexts(), std::vector<QString>{each.text});
        closeErrorBoxes();
    }
    // None of the refused calls may have replaced or emptied the collection on show.
    EXPECT_EQ(view().yours, "A4:1234 B6:123456 C1:1");
}

} // namespace
} // namespace tradescreen
