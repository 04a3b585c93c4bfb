/*
 * Runs the deck builder on top of the base controller: it adds the collection and deck entries,
 * decorates the chat and deck panels, and turns the cards on screen into a deck and back. The
 * deck's race lives in the bar's drop-down: fillDeck reads it from there, loadDeck puts it back,
 * and a changed choice marks the deck as modified and goes to the filter panel. The drop-down and
 * the tech tracker are null until connectSignals has built the bar, so the methods that use them
 * later check first. refreshDeckTitle brings the title and the tracker in line with the deck's
 * cards.
 */
#include "client/kernel/vxdeckbuildercontroller.h"

#include "client/kernel/vxcarddatasourcehelper.h"
#include "client/kernel/vxdbtabledriver.h"
#include "client/kernel/vxtechtracker.h"
#include "client/widgets/vxdeckstatistics.h"
#include "client/widgets/vxemaildeckdialog.h"
#include "client/widgets/vxtestdraw.h"
#include "client/widgets/vxfilterpanel.h"
#include "common/all/hverror.h"
#include "common/kernel/hvcardrep.h"
#include "common/kernel/hvdbcarddatasource.h"
#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvsettings.h"
#include "common/kernel/hvstyle.h"
#include "common/property/collectiondata.h"
#include "common/ui/hvdeckbuilderscreen.h"
#include "common/ui/hvgenericdialog.h"
#include "common/ui/hvmainwindow.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvchatpanel.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvdeckvalidator.h"
#include "common/widgets/hvdropdownbutton.h"
#include "common/widgets/hvframebox.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvpushbutton.h"
#include "common/widgets/hvwidgetutils.h"
#include "rules/property/vxdeck.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QDebug>

#include <memory>

namespace {

// Looks the text up under one fixed context, so free functions and subclasses share the same
// translations; tr() in a subclass with its own Q_OBJECT would search under that class's name.
// Without a translation the text comes back unchanged.
QString deckBuilderTr(const char* text)
{
    return QCoreApplication::translate("VXDeckBuilderController", text);
}

constexpr int kNoRace = 0;
constexpr int kTitleLimit = 20;
// Must stay at least three below kTitleLimit, since three dots are added: 17 + 3 = 20.
constexpr int kTitleKept = 17;
constexpr int kBarTileWidth = 64;
constexpr int kRaceDropDownWidth = 150;
constexpr int kChatFrameMargin = 16;
constexpr int kScreenMargin = 5;
constexpr int kInfoCardSizeMode = 2;
constexpr int kDeckCardSizeMode = 1;

// The archetype ids of the source's cards in display order, each as often as
// its count and at least once, its primary and then its secondary copies
// after it.
void appendDeckCards(HVDBCardDataSource* source, Deck::CardPairs& cards)
{
    // A count of 3 adds three pairs, and a count of 0 still adds one, so a listed card is not lost
    // from the deck. The second number of the pair is always 0 here.
    const auto append = [&cards](const HVCardRep* rep) {
        for (int copy = 0; copy < std::max(1, rep->getCount()); ++copy)
            cards.emplace_back(rep->getArchetypeID(), 0);
    };
    for (const HVCardRep* rep : source->topLevelReps()) {
        if (!rep)
            continue;
        append(rep);
        for (const HVCardRep* child : rep->getPrimaryChildren())
            append(child);
        for (const HVCardRep* child : rep->getSecondaryChildren())
            append(child);
    }
}

// One archetype id per representation of the source.
void appendRepresentedIds(HVDBCardDataSource* source, std::vector<int>& ids)
{
    // Goes element by element without removing duplicates: two elements that share a
    // representation add its id twice, and an element without one adds nothing. Ids are appended,
    // so the caller can collect several sources in one list.
    std::vector<int> elements;
    source->getAllElementIDs(elements);
    for (const int element : elements)
        if (const HVCardRep* rep = source->getRepForElement(element))
            ids.push_back(rep->getArchetypeID());
}

QPixmap skinPixmap(const char* name, const QWidget* widget)
{
    QPixmap pixmap;
    HVPaintUtils::getPixmap(name, 1, pixmap, widget);
    return pixmap;
}

} // namespace

VXDeckBuilderController::VXDeckBuilderController(QObject* parent, const char* name)
    : HVDeckBuilderController(parent, name)
{
}

// The entries must exist before they are selected, and the title comes last because it reads the
// current deck. The collection is added through a virtual method, so a subclass can offer another
// one without repeating these steps.
void VXDeckBuilderController::setupEntries()
{
    addOwnCollection();
    addDeckEntry(QString(), 0);
    selectCollection(-1);
    selectDeck(-1);
    updateCollectionContainerTitle();
}

// The collection entry is keyed by the effective account id, written as text.
void VXDeckBuilderController::addOwnCollection()
{
    addCollectionEntry(deckBuilderTr("Collection"), HVDeckBuilderEntry::kOnline,
                       QString::number(HVSettings::instance()->getEffectiveAccountID()));
}

void VXDeckBuilderController::prepareContainer(HVContainerBG* panel)
{
    panel->setTabsEnabled(false);
    panel->setSmallTitle(true);
    // The screen's own panels tell which title applies; another panel gets the small title style
    // but no text.
    if (panel == screen()->collectionPanel())
        panel->setPanelTitle(deckBuilderTr("Collection"));
    else if (panel == screen()->deckPanel())
        panel->setPanelTitle(deckBuilderTr("Deck"));
}

// The source is also the driver's parent.
void VXDeckBuilderController::configureDataSource(HVDBCardDataSource* source)
{
    source->setTableDriver(new VXDBTableDriver(source, "dbTableDriver"));
}

void VXDeckBuilderController::buildLayout()
{
    // The base must run first, as the margins are set on the layout it leaves on the screen.
    HVDeckBuilderController::buildLayout();
    if (QLayout* layout = screen()->layout())
        layout->setContentsMargins(kScreenMargin, kScreenMargin, kScreenMargin, kScreenMargin);
}

// The base connects first. The bar then adds its own connections and ends by refreshing the title,
// which also fills the new tech tracker.
void VXDeckBuilderController::connectSignals()
{
    HVDeckBuilderController::connectSignals();
    dressChatPanel();
    buildButtonBar();
}

void VXDeckBuilderController::dressChatPanel()
{
    HVChatPanel* chat = screen()->chatPanel();
    if (!chat)
        return;
    const QPixmap fill = skinPixmap("stretch_panel_fill", chat);
    HVWidgetUtils::setBackgroundPixmap(chat, fill);
    HVFrameBox* frame = screen()->chatFrame();
    frame->loadPixmap("stretch_panel_fill", 1);
    // The platform leaves the panel unplaced in its frame: a column holds it.
    if (!frame->layout())
        (new QVBoxLayout(frame))->addWidget(chat);
    // The margins need a box layout. One that was already on the frame may be of another kind,
    // which the assertion catches.
    auto* box = qobject_cast<QBoxLayout*>(frame->layout());
    hv_assert_quoted(box, "layout");
    box->setContentsMargins(kChatFrameMargin, kChatFrameMargin, kChatFrameMargin, kChatFrameMargin);
}

void VXDeckBuilderController::buildButtonBar()
{
    HVDeckBuilderScreen* deckScreen = screen();
    const QPixmap piece = skinPixmap("buttonbar", deckScreen);
    QPixmap tiled;
    // The piece is tiled to a width of 64 and keeps its own height, which then fixes the height of
    // the bar. The same pixmap backs the drop-down, so the two match.
    HVPaintUtils::tilePixmap(piece, tiled, kBarTileWidth, piece.height());
    auto* bar = new QWidget(deckScreen);
    bar->setObjectName("deckButtonBar");
    HVWidgetUtils::setBackgroundPixmap(bar, tiled);
    bar->setFixedHeight(tiled.height());
    deckScreen->deckPanel()->insertWidget(bar, true);

    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->addSpacing(5);
    auto* label = new HVLabel(bar, "deckRaceLabel");
    label->setUseTextEngine(true);
    label->setTextColor(Qt::white);
    label->setFontFace(2);
    label->setText(deckBuilderTr("Deck race:"));
    row->addWidget(label);
    row->addSpacing(3);

    mRaceDropDown = new HVDropDownButton(bar, "raceDropDown");
    mRaceDropDown->setShowSelection(true);
    HVWidgetUtils::setBackgroundPixmap(mRaceDropDown, tiled);
    mRaceDropDown->setText(deckBuilderTr("Choose..."));
    mRaceDropDown->setFixedWidth(kRaceDropDownWidth);
    mRaceDropDown->insertItem(deckBuilderTr("Choose..."), kNoRace);
    // Each item carries the filter panel's race value, not the loop index, because fillDeck writes
    // the selected value straight into the deck. The value 0 is kept for "Choose...".
    for (int race = 0; race < VXFilterPanel::kDeckRaceCount; ++race)
        mRaceDropDown->insertItem(QString(race == 0 ? " " : "") + VXFilterPanel::raceIcons(race) + " "
                                      + deckBuilderTr(VXFilterPanel::raceName(race)),
                                  VXFilterPanel::raceValue(race));
    // The start value is set before the connections below are made, so building the bar cannot
    // mark the deck as modified.
    mRaceDropDown->itemSelectedNoEmission(kNoRace);
    row->addWidget(mRaceDropDown);
    row->addStretch(1);

    // A subclass can leave out Open and Save; the second stretch goes with them, so the tracker
    // still ends up at the right.
    if (hasDeckFileButtons()) {
        const auto addFileButton = [&](const char* name, const char* text) {
            auto* button = new HVPushButton(bar, name);
            button->setPixmapName("button_sm2");
            button->setText(deckBuilderTr(text));
            row->addWidget(button);
            return button;
        };
        connect(addFileButton("openButton", "Open"), &QPushButton::clicked, deckScreen,
                &HVDeckBuilderScreen::openDeck);
        connect(addFileButton("saveButton", "Save"), &QPushButton::clicked, deckScreen,
                &HVDeckBuilderScreen::saveDeck);
        row->addStretch(1);
    }
    mTechTracker = new VXTechTracker(bar, "techTracker");
    row->addWidget(mTechTracker);
    row->addSpacing(5);

    // The signal without an argument marks the deck, the one with the race value drives the filter
    // panel. Qt calls the two filter slots in the order they are connected here, so
    // handleRaceSelected runs before handleRaceMOZ.
    connect(mRaceDropDown, qOverload<>(&HVDropDownButton::valueChanged), deckScreen,
            &HVDeckBuilderScreen::markDeckAsModified);
    if (auto* filterPanel = qobject_cast<VXFilterPanel*>(deckScreen->filterPanel())) {
        connect(mRaceDropDown, qOverload<int>(&HVDropDownButton::valueChanged), filterPanel,
                &VXFilterPanel::handleRaceSelected);
        connect(mRaceDropDown, qOverload<int>(&HVDropDownButton::valueChanged), filterPanel,
                &VXFilterPanel::handleRaceMOZ);
    }
    if (HVFilterPanel* filterPanel = deckScreen->filterPanel())
        filterPanel->setFocus();
    // Must follow the creation of the tracker, or refreshDeckTitle would update the title and
    // return before handing over the cards.
    refreshDeckTitle();
}

void VXDeckBuilderController::setBackground(HVCanvasContainer* container)
{
    // Without a style the parchment is left out, but spacing and margin still apply.
    if (HVStyle* style = HVStyle::instance())
        style->setCanvasParchment(container);
    container->setSpacing(QPoint(11, 15));
    container->setMargin(QPoint(6, 8));
}

// Returns a VXDeck because fillDeck and loadDeck look for that type to carry the race; a plain
// Deck would lose it. The controller keeps no pointer to the new deck.
Deck* VXDeckBuilderController::createDeck()
{
    return new VXDeck;
}

// Gathers the cards of every deck entry into one list before setting them, so the deck gets them
// in a single call. Before the bar exists the race is written as 0. The deck must not be null.
void VXDeckBuilderController::fillDeck(Deck* deck)
{
    Deck::CardPairs cards;
    for (HVDeckBuilderEntry* entry : deckEntries())
        appendDeckCards(entry->source, cards);
    deck->setCards(cards);
    if (auto* raced = dynamic_cast<VXDeck*>(deck))
        raced->setRace(mRaceDropDown ? mRaceDropDown->selectedValue() : kNoRace);
}

// Loads into the first deck entry; without an entry nothing changes, not even the race. A deck
// that is not a VXDeck leaves the drop-down as it was.
void VXDeckBuilderController::loadDeck(Deck* deck)
{
    if (deckEntries().empty())
        return;
    std::vector<int> ids;
    // One id is passed on per pair, so a card held three times appears three times. The pair's
    // second number is not used.
    for (const Deck::CardPair& card : deck->getCards())
        ids.push_back(card.first);
    performOpenDeckHelper(ids, deckEntries().front()->source, true);
    if (HVDBCardDataSource* collection = currentCollectionSource())
        collection->updateAllElements();
    refreshDeckTitle();
    if (const auto* raced = dynamic_cast<const VXDeck*>(deck))
        selectRace(raced->getRace());
}

// The drop-down is set without emission so that opening a deck does not mark it as modified. The
// filter panel therefore hears nothing through the connection and is told directly.
void VXDeckBuilderController::selectRace(int race)
{
    if (mRaceDropDown)
        mRaceDropDown->itemSelectedNoEmission(race);
    if (auto* filterPanel = qobject_cast<VXFilterPanel*>(screen()->filterPanel()))
        filterPanel->handleRaceSelected(race);
}

// Set without emission, as a reset is not an edit of the deck.
void VXDeckBuilderController::resetDeckOptions()
{
    if (mRaceDropDown)
        mRaceDropDown->itemSelectedNoEmission(kNoRace);
}

void VXDeckBuilderController::showDeckValidation()
{
    // Keeps a second request from opening another window while one is up.
    if (isAlreadyOpen("deckValidation"))
        return;
    HVDeckBuilderScreen* deckScreen = screen();
    // The validator gets a fresh deck built from the cards and race now on screen, so unsaved
    // changes count.
    VXDeck deck;
    fillDeck(&deck);
    const HVDBCardDataSource* collectionSource = currentCollectionSource();
    // Without a collection the validator gets an empty collection id.
    const CollectionData* collection = collectionSource ? collectionSource->getCollection() : nullptr;
    auto* dialog = new HVGenericDialog(deckScreen, "deckValidation", Qt::Window | Qt::FramelessWindowHint);
    // Qt deletes the dialog when it closes, and its child widgets with it, so nothing here keeps a
    // pointer to it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setTabsEnabled(true);
    // No panel title: it would take the tab bar's first place, ahead of the
    // validator's own tabs.
    dialog->setUseButtonBar(true);
    dialog->buildFrame();
    dialog->enableCloseButton();
    auto* validator = new HVDeckValidator(dialog->mainWidget(), "deckValidator");
    validator->build();
    validator->setContainerBG(dialog->containerBG());
    validator->validateAllFormats(&deck, true,
                                  collection ? QString::fromStdString(collection->getCollectionID()) : QString());
    dialog->setupOneButton(validator, deckBuilderTr("OK"));
    deckScreen->centerWidget(dialog, false);
    dialog->show();
}

QString VXDeckBuilderController::controllerText(const char* text) const
{
    return deckBuilderTr(text);
}

void VXDeckBuilderController::showTestDraw()
{
    if (isAlreadyOpen("testDraw"))
        return;
    std::vector<int> cards;
    // Draws from the first deck entry alone, unlike fillDeck, which joins them all.
    if (!deckEntries().empty())
        appendRepresentedIds(deckEntries().front()->source, cards);
    if (cards.empty()) {
        if (sMainWindow)
            sMainWindow->showError(controllerText("You have no cards in your deck to test draw."));
        return;
    }
    HVDeckBuilderScreen* deckScreen = screen();
    auto* dialog = new VXTestDraw(deckScreen, "testDraw");
    dialog->buildFrame();
    const bool compact = sMainWindow && sMainWindow->isCompactMode();
    // The offset is measured from the deck screen's corner and mapped to global coordinates, as
    // the dialog is placed on the desktop: 150 across in compact mode, otherwise 300, and 250 down
    // in both.
    dialog->move(deckScreen->mapToGlobal(QPoint(compact ? 150 : 300, 250)));
    dialog->show();
    dialog->setDeckCards(cards);
}

HVEmailDeckDialog* VXDeckBuilderController::createEmailDeckDialog(QWidget* parent)
{
    return new VXEmailDeckDialog(parent, "emailDeck");
}

HVDeckStatistics* VXDeckBuilderController::createDeckStatistics(QWidget* parent)
{
    return new VXDeckStatistics(parent, "deckStatisticsPage");
}

HVDBCardDataSource* VXDeckBuilderController::createCardDataSource(HVDeckBuilderScreen* deckScreen)
{
    // The base creates the source; this step gives it the game's helper.
    HVDBCardDataSource* source = HVDeckBuilderController::createCardDataSource(deckScreen);
    source->setHelper(new VXCardDataSourceHelper);
    return source;
}

void VXDeckBuilderController::entryAdded(HVDeckBuilderEntry* entry)
{
    // Each entry's source gets a helper of its own, since the size mode and the permission to drop
    // are set on the helper and would otherwise reach other sources too.
    auto* helper = new VXCardDataSourceHelper;
    helper->setCardSizeMode(kDeckCardSizeMode);
    helper->setDropAllowed(true);
    helper->setSerialSpriteIDs(true);
    entry->source->setHelper(helper);
}

void VXDeckBuilderController::configureInfoDataSource(HVDBCardDataSource* source)
{
    // Differs from a deck entry's helper in the size mode, 2 instead of 1, and in not turning
    // drops on.
    auto* helper = new VXCardDataSourceHelper;
    helper->setCardSizeMode(kInfoCardSizeMode);
    helper->setSerialSpriteIDs(true);
    source->setHelper(helper);
}

void VXDeckBuilderController::refreshDeckTitle()
{
    // The title comes before the tracker check, so it is updated even when there is no tracker.
    updateDeckContainerTitle();
    if (!mTechTracker)
        return;
    std::vector<int> ids;
    for (HVDeckBuilderEntry* entry : deckEntries())
        appendRepresentedIds(entry->source, ids);
    mTechTracker->setCardList(ids);
}

void VXDeckBuilderController::updateDeckContainerTitle()
{
    const QString& title = deckTitle();
    // A title of 20 characters is shown whole; one of 21 becomes its first 17 and three dots.
    const QString shown = title.size() > kTitleLimit ? title.left(kTitleKept) + "..." : title;
    HVDBCardDataSource* deck = currentDeckSource();
    std::vector<int> elements;
    // Without a current deck the list stays empty, and the title then shows no count, just as for
    // an empty deck.
    if (deck)
        deck->getAllElementIDs(elements);
    // Both places filled at once: the name is the player's text, and a "%2"
    // in it would take the count in a second fill.
    screen()->deckPanel()->setTitleText(elements.empty() ? deckBuilderTr("%1 loaded").arg(shown)
                                                         : deckBuilderTr("%1 loaded (%2 Cards)")
                                                               .arg(shown, QString::number(elements.size())));
}

#include "moc_vxdeckbuildercontroller.cpp"
