#include "common/ui/hvtradescreen.h"

#include "common/client/clientapplication.h"
#include "common/kernel/hvcardrep.h"
#include "common/kernel/hveventsink.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvsettings.h"
#include "common/kernel/hvsoundservice.h"
#include "common/kernel/hvtradecarddatasource.h"
#include "common/networking/lobbyservice.h"
#include "common/networking/trade_command/tradecommand_endtradesession.h"
#include "common/property/collectiondb.h"
#include "common/ui/hvgenericdialog.h"
#include "common/ui/hvmainwindow.h"
#include "common/widgets/hvbindercanvascontainer.h"
#include "common/widgets/hvchatpanel.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvfilterpanel.h"
#include "common/widgets/hvframebox.h"
#include "common/widgets/hvmozpanel.h"
#include "common/widgets/hvpushbutton.h"
#include "common/widgets/hvroundedframebox.h"
#include "common/widgets/hvtablecontainer.h"

#include <QBoxLayout>
#include <QTimer>

#include <utility>

namespace {

constexpr int kTradeNavTab = 0;
constexpr int kTradeMozHeight = 225;
constexpr int kBinderView = 1;
constexpr int kTableView = 0;
constexpr int kPageFlipSound = 1;
constexpr int kOfferBoxWidth = 140;
constexpr int kChatHeight = 160;
constexpr int kTradeTitleSize = 10;
// Right and vertically centred, in our alignment numbers.
constexpr int kOfferTitleAlignment = 66;
constexpr int kOfferLayoutStrategy = 2;
// "No" to the abandon question; -1, a question that could not run.
constexpr int kKeepAnswer = 1;
constexpr int kNotRunAnswer = -1;
constexpr float kOfferScale = 0.33f;
constexpr float kTradeBinderScale = 0.37f;

// The panel's stack page of the stored view: 1 the binder, 0 the table.
int tradeStackPage(int storedView)
{
    return storedView == kTableView ? HVContainerBG::kTablePage : HVContainerBG::kGraphicalPage;
}

int tradeStoredView(int stackPage)
{
    return stackPage == HVContainerBG::kTablePage ? kTableView : kBinderView;
}

} // namespace

HVTradeScreen::HVTradeScreen(QWidget* parent, const char* name, int chatLobbyId)
    : HVFilterPanelScreen(parent, name), mChatLobbyID(chatLobbyId), mAccountID(HVSettings::getAccountID())
{
}

HVTradeScreen::~HVTradeScreen()
{
    if (sEventSink)
        sEventSink->removeEventFilter(this);
    LobbyService::instance()->leaveLobby(mChatLobbyID);
    sendEndOfSession();
    for (HVCanvasContainer* offer : {mYouGetContainer, mTheyGetContainer})
        if (offer)
            offer->setOwner(nullptr);
    // The views go before their sources: a source that dies first resizes
    // its canvas, which lays the dying source out again.
    delete std::exchange(mYouGetContainer, nullptr);
    delete std::exchange(mTheyGetContainer, nullptr);
    delete std::exchange(mBinderContainer, nullptr);
    delete std::exchange(mTableContainer, nullptr);
    for (HVTradeCardDataSource* collection : {mYourDataSource, mTheirDataSource})
        if (collection)
            collection->releaseCollection();
    CollectionDB::instance()->discardTradeCollections();
}

void HVTradeScreen::sendEndOfSession()
{
    TradeCommand_EndTradeSession end;
    end.setTradeSessionID(mTradeSessionID);
    ClientApplication::instance()->sendCommand(&end);
}

void HVTradeScreen::setTradeSessionID(int sessionId)
{
    mTradeSessionID = sessionId;
    if (mTradeBox)
        mTradeBox->setPanelTitle(tr("Trade Session #%1").arg(sessionId));
}

bool HVTradeScreen::mayTradeAway(int accountId) const
{
    const auto found = mTradeRights.find(accountId);
    return found == mTradeRights.end() || found->second;
}

HVDBCardDataSource* HVTradeScreen::cardPoolDataSource() const
{
    return mCurrentDataSource;
}

void HVTradeScreen::buildScreen()
{
    HVFilterPanelScreen::buildScreen();
    createFilterPanel();
    mFilterPanel->build();
    buildMozBox();
    connectPrintButtons();
    connect(this, &HVScreen::resized, mFilterPanel, &HVFilterPanel::handleResize);
    createTradeDataSources();
    buildTradeBox();
    buildCollectionPanel();
    connectViews();
    buildChat();
    addToHistory();
    setupCollectionTabs();
    buildLayout();
    createTournamentMonitor();
    applyStyle();
    if (sEventSink)
        sEventSink->installEventFilter(this);
    if (sMainWindow)
        connect(sMainWindow, &HVMainWindow::compactModeChanged, this, &HVTradeScreen::handleCompactModeChange);
}

void HVTradeScreen::buildMozBox()
{
    mMozDataSource = new HVDBCardDataSource(this);
    mMozDataSource->setObjectName("mozDS");
    mMozDataSource->setOwnerScreen(this);
    setupMozDataSource(mMozDataSource);
    mMozPanel = addMozPanel(mMozDataSource, kTradeMozHeight);
}

void HVTradeScreen::connectPrintButtons()
{
    connect(mFilterPanel, &HVFilterPanel::filterPerformed, this, &HVTradeScreen::filterPerformed);
    connect(mFilterPanel, &HVFilterPanel::newPressed, this, &HVTradeScreen::createNewCollection);
    connect(mFilterPanel, &HVFilterPanel::openAddPressed, this, &HVTradeScreen::openCollection);
    connect(mFilterPanel, &HVFilterPanel::openCollectionPressed, this, &HVTradeScreen::openCollection);
    connect(mFilterPanel, &HVFilterPanel::savePressed, this, &HVTradeScreen::saveCollection);
    connect(mFilterPanel, &HVFilterPanel::saveAsPressed, this, &HVTradeScreen::saveAsCollection);
    connect(mFilterPanel, &HVFilterPanel::deletePressed, this, &HVTradeScreen::deleteCollection);
    connect(mFilterPanel, &HVFilterPanel::validateDeckPressed, this, &HVTradeScreen::validateDeck);
    connect(mFilterPanel, &HVFilterPanel::importExportPressed, this, &HVTradeScreen::importExportCollection);
    HVFilterPanelScreen::connectPrintButtons();
}

void HVTradeScreen::createTradeDataSources()
{
    const auto make = [this](const char* name) {
        auto* source = new HVTradeCardDataSource(this, name);
        source->setOwnerScreen(this);
        return source;
    };
    mYouGetDataSource = make("youGetDS");
    mTheyGetDataSource = make("theyGetDS");
    for (HVTradeCardDataSource* offer : {mYouGetDataSource, mTheyGetDataSource}) {
        offer->setShowQuantity(true);
        offer->setCountsEditable(false);
        offer->setShowInfoBoxes(false);
        offer->setKeepZeroEntries(false);
        setupTradeDataSource(offer);
    }
    mTheirDataSource = make("theirDS");
    mYourDataSource = make("yourDS");
    for (HVTradeCardDataSource* collection : {mTheirDataSource, mYourDataSource}) {
        collection->setOwnedCountsLocked(false);
        collection->setCountsEditable(false);
        collection->setMaskZeroQuantity(true);
        collection->setMergeCopies(true);
        setupTradeDataSource(collection);
    }
    mTheirDataSource->setCompareMode(true);
    mTheirDataSource->setData(QString("%1t").arg(mPartnerID));
    mYourDataSource->setData(QString("%1").arg(mAccountID));
    mTheirDataSource->setPartner(mYourDataSource);
    updateBinderGrid();
}

HVCanvasContainer* HVTradeScreen::buildOfferBox(QBoxLayout* layout, const char* boxName, const QString& title,
                                                const char* containerName, HVTradeCardDataSource* source)
{
    auto* box = new HVRoundedFrameBox(mTradeBoxInterior, boxName, "aoverlay_hdr");
    box->loadPixmap("aoverlay_fill", HVPixmapFactory::kSkinImage);
    box->setFixedWidth(kOfferBoxWidth);
    box->setTitle(title);
    box->setTitleAlignment(kOfferTitleAlignment);
    layout->addWidget(box, 1);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(0);
    column->addSpacing(box->topHeight());
    auto* container = new HVCanvasContainer(box);
    container->setObjectName(containerName);
    container->buildCanvas();
    container->setDataSource(source);
    container->setOwner(this);
    container->setBackground("aoverlay_fill", HVPixmapFactory::kSkinImage);
    container->setScale(kOfferScale);
    container->setSpacing(QPoint(5, 5));
    container->setMargin(QPoint(5, 8));
    container->setLayoutStrategy(kOfferLayoutStrategy);
    container->setDragEnabled(true);
    container->setDropEnabled(true);
    column->addWidget(container, 1);
    connect(container, &HVContainer::dragAndDropCompleted, this, &HVTradeScreen::handleDragCompletion);
    connect(container, &HVContainer::defaultRequestedContextMenu, this, &HVTradeScreen::defaultRequestedContextMenu);
    return container;
}

void HVTradeScreen::buildTradeBox()
{
    mTradeBox = new HVContainerBG(this, "dropBox", false);
    mTradeBox->setSmallTitle(true);
    mTradeBox->setPanelTitleSize(kTradeTitleSize);
    mTradeBox->build();
    mTradeBoxInterior = new QWidget(mTradeBox);
    mTradeBoxInterior->setObjectName("dropBoxInterior");
    mTradeBox->addWidgetToStack(mTradeBoxInterior, 0);
    mTradeBox->setActiveWidgetInStack(0);
    setTradeSessionID(mTradeSessionID);
    connect(this, &HVScreen::resized, mTradeBox, &HVContainerBG::handleResize);
    auto* interior = new QVBoxLayout(mTradeBoxInterior);
    interior->setContentsMargins(0, 0, 0, 0);

    mYouGetContainer = buildOfferBox(interior, "youGetBox", tr("You get"), "youGetContainer", mYouGetDataSource);
    connect(mYouGetContainer, &HVContainer::elementFocused, this, &HVTradeScreen::updateMOZFromYouGetContainer);
    connect(mYouGetContainer, qOverload<int>(&HVContainer::elementExecuted), this,
            &HVTradeScreen::handleYouGetElementExecuted);
    connect(mYouGetContainer, &HVContainer::elementRequestedContextMenu, this,
            &HVTradeScreen::createYouGetContextMenu);
    mPartnerStatusButton = new HVPushButton(mTradeBoxInterior, "partnerStatusButton");
    mPartnerStatusButton->setText(tr("Pending"));
    mPartnerStatusButton->setPixmapName("button_lg");
    mPartnerStatusButton->setMouseEnabled(false);
    mPartnerStatusButton->setCheckable(true);
    interior->addWidget(mPartnerStatusButton, 0, Qt::AlignHCenter);

    mTheyGetContainer =
        buildOfferBox(interior, "theyGetBox", tr("They get"), "theyGetContainer", mTheyGetDataSource);
    adjustTradeContainers();
    mYouGetContainer->rebuild();
    mTheyGetContainer->rebuild();
    connect(mTheyGetContainer, &HVContainer::elementFocused, this, &HVTradeScreen::updateMOZFromTheyGetContainer);
    connect(mTheyGetContainer, qOverload<int>(&HVContainer::elementExecuted), this,
            &HVTradeScreen::handleTheyGetElementExecuted);
    connect(mTheyGetContainer, &HVContainer::elementRequestedContextMenu, this,
            &HVTradeScreen::createTheyGetContextMenu);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* clear = new HVPushButton(mTradeBoxInterior, "clearButton");
    clear->setText(tr("Clear"));
    styleTradeButton(clear);
    connect(clear, &QPushButton::clicked, this, &HVTradeScreen::clearTheyGetContainer);
    buttons->addWidget(clear);
    buttons->addSpacing(5);
    mAcceptButton = new HVPushButton(mTradeBoxInterior, "acceptButton");
    mAcceptButton->setText(tr("Accept"));
    mAcceptButton->setCheckable(true);
    styleTradeButton(mAcceptButton);
    connect(mAcceptButton, &QPushButton::toggled, this, &HVTradeScreen::toggleAcceptTheyGetContainer);
    buttons->addWidget(mAcceptButton);
    buttons->addStretch(1);
    interior->addLayout(buttons);
}

void HVTradeScreen::styleTradeButton(HVPushButton* button)
{
    button->setPixmapName("button_sm");
}

void HVTradeScreen::setupCollectionPanel()
{
    mCollectionPanel->setNarrowTabs(true);
    mCollectionPanel->setTabsEnabled(true);
}

HVBinderCanvasContainer* HVTradeScreen::createBinderContainer()
{
    return new HVBinderCanvasContainer(this, "binder");
}

void HVTradeScreen::buildCollectionPanel()
{
    mCollectionPanel = new HVContainerBG(this, "collectionPanel", true);
    setupCollectionPanel();
    mCollectionPanel->build();
    mCollectionPanel->setHelpTopic("tradescreen.");
    mCollectionPanel->showHelpButton();
    connect(this, &HVScreen::resized, mCollectionPanel, &HVContainerBG::handleResize);
    mTableContainer = new HVTableContainer(this, "collectionTable");
    mTableContainer->setDataSource(mYourDataSource);
    mCollectionPanel->addWidgetToStack(mTableContainer, HVContainerBG::kTablePage);
    mBinderContainer = createBinderContainer();
    mBinderContainer->buildCanvas();
    mBinderContainer->setDataSource(mYourDataSource);
    mBinderContainer->setOwner(this);
    mBinderContainer->setScale(kTradeBinderScale);
    mBinderContainer->setSpacing(QPoint(5, 5));
    mBinderContainer->setMargin(QPoint(5, 8));
    mBinderContainer->setLayoutStrategy(HVDataSource::kBinderLayout);
    mBinderContainer->setBinderName("trade");
    mBinderContainer->setDragEnabled(true);
    mBinderContainer->setDropEnabled(true);
    mBinderContainer->initBinder();
    mCollectionPanel->addWidgetToStack(mBinderContainer, HVContainerBG::kGraphicalPage);

    const int view = HVSettings::instance()->readAccountNumEntry("/trade/canvas", kBinderView);
    mCollectionPanel->toggleWidgetPressed(tradeStackPage(view));
    if (view == kTableView)
        mTableContainer->rebuild();
    else
        mBinderContainer->rebuild();
}

void HVTradeScreen::connectViews()
{
    connect(mCollectionPanel, &HVContainerBG::toggled, this, &HVTradeScreen::toggleWidgetPressed);
    for (HVTradeCardDataSource* collection : {mYourDataSource, mTheirDataSource})
        connect(collection, &HVDataSource::summaryTextChanged, mCollectionPanel, &HVContainerBG::setTitleText);
    connect(mTableContainer, qOverload<int>(&HVContainer::elementSelected), this,
            &HVTradeScreen::updateMOZFromCollection);
    connect(mBinderContainer, &HVContainer::elementFocused, this, &HVTradeScreen::updateMOZFromCollection);
    // A double click in the table adds nothing.
    connect(mBinderContainer, qOverload<int>(&HVContainer::elementExecuted), this,
            &HVTradeScreen::handleElementExecuted);
    for (HVContainer* view : std::initializer_list<HVContainer*>{mTableContainer, mBinderContainer}) {
        connect(view, &HVContainer::elementRequestedContextMenu, this, &HVTradeScreen::createCollectionContextMenu);
        connect(view, &HVContainer::defaultRequestedContextMenu, this, &HVTradeScreen::defaultRequestedContextMenu);
        connect(view, &HVContainer::dragAndDropCompleted, this, &HVTradeScreen::handleDragCompletion);
    }
    connect(mBinderContainer, &HVCanvasContainer::buttonClicked, this, &HVTradeScreen::handleButtonClicked);
    connect(mCollectionPanel, &HVContainerBG::tabSelected, this, &HVTradeScreen::collectionTabChanged);
    if (sMainWindow) {
        connect(this, &HVTradeScreen::updateMOZ, sMainWindow, &HVMainWindow::updateMOZ);
        connect(sMainWindow, &HVMainWindow::addInstances, this, &HVTradeScreen::handleAddInstances);
        connect(sMainWindow, &HVMainWindow::addInstances, this, &HVTradeScreen::respondToDelivery);
        connect(sMainWindow, &HVMainWindow::removeInstances, this, &HVTradeScreen::handleRemoveInstances);
    }
}

void HVTradeScreen::buildChat()
{
    mChatFrame = new HVFrameBox(this, "chatFrame", "trim");
    mChatFrame->setFixedHeight(kChatHeight);
    auto* row = new QHBoxLayout(mChatFrame);
    row->setContentsMargins(16, 16, 16, 16);
    mChatPanel = new HVChatPanel(mChatFrame, "chatPanel", mChatLobbyID);
    mChatPanel->buildPanel();
    mChatPanel->setFocus();
    row->addWidget(mChatPanel);
    connect(this, &HVScreen::resized, mChatFrame, &HVFrameBox::handleResize);
}

void HVTradeScreen::setupCollectionTabs()
{
    mYourTabID = mCollectionPanel->addTab(tr("Your"));
    mTheirTabID = mCollectionPanel->addTab(tr("Their"));
    mCollectionPanel->setCurrentTab(mTheirTabID);
}

void HVTradeScreen::buildLayout()
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(5, 5, 5, 5);
    row->setSpacing(0);
    row->addSpacing(0);
    auto* left = new QVBoxLayout;
    auto* middle = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    for (QVBoxLayout* column : {left, middle, right}) {
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addSpacing(3);
    }
    left->addWidget(mFilterPanel, 0, Qt::AlignTop);
    left->addStretch();
    middle->addWidget(mTradeBox, 1);
    right->addWidget(mCollectionPanel);
    right->addWidget(mChatFrame);
    row->addLayout(left);
    row->addLayout(middle);
    row->addLayout(right, 1);
    createNavTabBar(row, kTradeNavTab);
}

void HVTradeScreen::updateBinderGrid()
{
    const bool compact = sMainWindow && sMainWindow->isCompactMode();
    for (HVTradeCardDataSource* collection : {mTheirDataSource, mYourDataSource})
        if (collection)
            collection->setMinimumGrid(compact ? 2 : 3, compact ? 4 : 5);
}

void HVTradeScreen::handleCompactModeChange()
{
    updateBinderGrid();
}

void HVTradeScreen::collectionTabChanged(int tab)
{
    HVTradeCardDataSource* source = tab == mYourTabID ? mYourDataSource : mTheirDataSource;
    mTableContainer->setDataSource(source);
    mBinderContainer->setDataSource(source);
    if (auto* visible = qobject_cast<HVContainer*>(mCollectionPanel->visibleWidgetInStack()))
        visible->rebuild();
    QTimer::singleShot(0, source, &HVDataSource::performLayout);
    mCurrentDataSource = source;
    mCurrentTabID = tab;
    mFilterPanel->setCollection(source->heldCollection());
    mFilterPanel->resetFilterState();
}

void HVTradeScreen::toggleWidgetPressed(int page)
{
    HVSettings::instance()->writeAccountEntry("/trade/canvas", tradeStoredView(page));
    if (!mCurrentDataSource)
        return;
    // The page now shown is laid out for the collection it shows.
    if (auto* visible = qobject_cast<HVContainer*>(mCollectionPanel->visibleWidgetInStack()))
        visible->rebuild();
    QTimer::singleShot(0, mCurrentDataSource, &HVDataSource::performLayout);
}

void HVTradeScreen::filterPerformed(FilterCriteriaList& preSearch, FilterCriteriaList& filter, SortCriteriaList& sort,
                                    FilterCriteriaList& search)
{
    if (mCurrentDataSource)
        mCurrentDataSource->filterPerformed(preSearch, filter, sort, search);
}

int HVTradeScreen::archetypeOf(HVTradeCardDataSource* source, int elementId) const
{
    HVCardRep* rep = source ? source->getRepForElement(elementId) : nullptr;
    return rep ? rep->getArchetypeID() : -1;
}

void HVTradeScreen::updateMOZFromCollection(int elementId)
{
    if (mCurrentDataSource)
        emit updateMOZ(archetypeOf(mCurrentDataSource, elementId));
}

void HVTradeScreen::updateMOZFromYouGetContainer(int elementId)
{
    if (mYouGetDataSource)
        emit updateMOZ(archetypeOf(mYouGetDataSource, elementId));
}

void HVTradeScreen::updateMOZFromTheyGetContainer(int elementId)
{
    if (mTheyGetDataSource)
        emit updateMOZ(archetypeOf(mTheyGetDataSource, elementId));
}

void HVTradeScreen::handleButtonClicked(int elementId, int button)
{
    if (elementId != 0 || !mCurrentDataSource)
        return;
    HVSoundService::instance()->playSound(kPageFlipSound);
    if (button == -2)
        mCurrentDataSource->previousPage();
    else if (button == -1)
        mCurrentDataSource->nextPage();
    else
        mCurrentDataSource->setCurrentTab(button, false);
}

void HVTradeScreen::handleAddInstances(const InstanceIDList& instances)
{
    mFilterPanel->performFilter();
}

void HVTradeScreen::respondToDelivery(const InstanceIDList& instances)
{
    for (const InstanceID& instance : instances) {
        mYourDataSource->addElement(instance.getArchetypeID(), 0, 3, true);
        mYourDataSource->addInstance(instance);
    }
}

void HVTradeScreen::handleRemoveInstances(const InstanceIDList& instances)
{
    if (!mCurrentDataSource)
        return;
    for (const InstanceID& instance : instances)
        if (HVCardRep* rep = mCurrentDataSource->getRepForDataID(instance.getArchetypeID()))
            mCurrentDataSource->updateElement(rep->getElementID(), 4039);
}

void HVTradeScreen::showNotWhileTrading(const QString& activity)
{
    if (sMainWindow)
        sMainWindow->showError(tr("%1 is not permitted while trading.").arg(activity));
}

void HVTradeScreen::createNewCollection()
{
    showNotWhileTrading(tr("Creating new collections"));
}

void HVTradeScreen::saveCollection()
{
    showNotWhileTrading(tr("Saving a collection"));
}

void HVTradeScreen::saveAsCollection()
{
    showNotWhileTrading(tr("Saving as collections"));
}

void HVTradeScreen::openCollection()
{
    showNotWhileTrading(tr("Opening a collection"));
}

void HVTradeScreen::deleteCollection()
{
    showNotWhileTrading(tr("Deleting a collection"));
}

void HVTradeScreen::validateDeck()
{
    showNotWhileTrading(tr("Deck validation"));
}

void HVTradeScreen::importExportCollection()
{
    showNotWhileTrading(tr("Importing and exporting of collections"));
}

bool HVTradeScreen::canLeave()
{
    if (!HVScreen::canLeave())
        return false;
    auto* dialog = new HVGenericDialog(this, nullptr, Qt::Window | Qt::FramelessWindowHint);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setDialogTitle(tr("Warning"));
    dialog->buildFrame();
    dialog->setModal(true);
    dialog->setupMessage(tr("Are you sure you want to abandon this trade session?"), tr("No"), tr("Yes"));
    centerWidget(dialog, false);
    // "No" and a question that could not run keep the session; "Yes" and a
    // question closed without an answer let it go.
    const int answer = dialog->exec();
    return answer != kKeepAnswer && answer != kNotRunAnswer;
}

#include "moc_hvtradescreen.cpp"
