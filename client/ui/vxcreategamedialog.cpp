/*
 * Fills the platform's form for a new online game with this game's choices. buildGameGrid sets
 * each caption on an even row and its control on the row below, and most controls are handed to
 * the base form together with a property key. The map takes another path: the list's signal
 * reaches handleMapSelected, which keeps the id in mMapID, and addExtraProperties later writes
 * that id into the game's properties. The check of the chosen deck is left to VXDeckCheck.
 */
#include "client/ui/vxcreategamedialog.h"

#include "client/ui/vxdeckcheck.h"
#include "client/widgets/vxmaplist.h"
#include "common/account/account.h"
#include "common/all/propertyset.h"
#include "common/client/clientapplication.h"
#include "common/widgets/hvdropdownbutton.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvlineedit.h"

#include <QGridLayout>
#include <QSpacerItem>

namespace {

constexpr int kCreateDropWidth = 150;
constexpr int kCreateTitleWidth = 125;
constexpr int kCreateTitleLength = 32;

} // namespace

QString VXCreateGameDialog::gameTitle(const QString& playerName)
{
    // The test is for a lower-case "s" alone: "James" becomes "James' Game" and "Ann" becomes
    // "Ann's Game", while "BOSS" becomes "BOSS's Game".
    return (playerName.endsWith('s') ? tr("%1' Game") : tr("%1's Game")).arg(playerName);
}

void VXCreateGameDialog::buildGameGrid(QWidget* page, QGridLayout* grid)
{
    grid->addWidget(formCaption(page, "gameTitleLabel", tr("Game Title")), 0, 0);
    auto* title = new HVLineEdit(page, "gameTitleEdit");
    title->setFixedWidth(kCreateTitleWidth);
    title->setMaxLength(kCreateTitleLength);
    // Without a current account no title is filled in here, so the field does not propose a game
    // of a nameless player.
    if (const Account* account = ClientApplication::instance()->getCurrentAccount())
        title->setText(gameTitle(QString::fromStdString(account->getDisplayName())));
    title->applyFontSize();
    grid->addWidget(title, 1, 0);
    addOptionWidget(kGameTitleKey, title);

    grid->addWidget(formCaption(page, "gameTypeLabel", tr("Game Type")), 2, 0);
    // QT_TR_NOOP only marks a text for translation and leaves it as it is. The class name goes
    // along because it is the context under which the marked texts are filed, so a table moved to
    // another class needs that class's name.
    grid->addWidget(addDropDown(page, "gameTypeDrop", kCreateDropWidth, kGameTypeKey, staticMetaObject.className(),
                                {{1, QT_TR_NOOP("Constructed"), true},
                                 {2, QT_TR_NOOP("Sealed Deck"), false},
                                 {3, QT_TR_NOOP("Booster Draft"), false}},
                                1),
                    3, 0);
    // With the Minimum policy the hint is the lower bound, so this item holds the two columns of
    // drop-downs at least 50 pixels apart.
    grid->addItem(new QSpacerItem(50, 10, QSizePolicy::Minimum, QSizePolicy::Minimum), 2, 1);
    grid->addWidget(formCaption(page, "numOfPlayersLabel", tr("Number of Players")), 2, 2);
    // Kept in a variable, unlike the other drop-downs, because its signal is connected to the map
    // list further down.
    HVDropDownButton* players =
        addDropDown(page, "numOfPlayersDrop", kCreateDropWidth, kNumPlayersKey, staticMetaObject.className(),
                    {{2, QT_TR_NOOP("Two"), true}, {3, QT_TR_NOOP("Three"), true}, {4, QT_TR_NOOP("Four"), true}}, 2);
    grid->addWidget(players, 3, 2);
    grid->addWidget(formCaption(page, "playFormatLabel", tr("Play Format")), 4, 0);
    grid->addWidget(addDropDown(page, "playFormatDrop", kCreateDropWidth, kPlayFormatKey,
                                staticMetaObject.className(),
                                {{1, QT_TR_NOOP("Standard"), true},
                                 {20001, QT_TR_NOOP("Firstlight Block"), true},
                                 {20002, QT_TR_NOOP("Emberline Block"), true},
                                 {20003, QT_TR_NOOP("Highlander"), true},
                                 {20004, QT_TR_NOOP("Common Ground"), true},
                                 {20008, QT_TR_NOOP("Starters Only"), true}},
                                1),
                    5, 0);
    grid->addWidget(formCaption(page, "matchStructLabel", tr("Match Structure")), 4, 2);
    grid->addWidget(addDropDown(page, "matchStructDrop", kCreateDropWidth, kMatchStructureKey,
                                staticMetaObject.className(),
                                {{1, QT_TR_NOOP("Single Game"), true}, {2, QT_TR_NOOP("Two out of Three"), false}}, 1),
                    5, 2);

    // Created before the map list is connected and filled, since handleMapSelected writes the
    // chosen title into it.
    mMapLabel = formCaption(page, "mapLabel", tr("Map "));
    grid->addWidget(mMapLabel, 6, 0, 1, 4);
    auto* maps = new VXMapList(page, "mapList");
    grid->addWidget(maps, 7, 0, 1, 4, Qt::AlignHCenter);
    connect(maps, qOverload<int, const QString&>(&HVCategoryList::categorySelected), this,
            &VXCreateGameDialog::handleMapSelected);
    // The map list hears of a new player count directly from the drop-down; the dialog itself does
    // not take part.
    connect(players, qOverload<int>(&HVDropDownButton::valueChanged), maps, &VXMapList::handleNumberOfPlayersChanged);
    // Filled after both connections, so that a selection made while filling already reaches
    // handleMapSelected and mMapID agrees with the list.
    maps->populate();
    grid->addWidget(formCaption(page, "deckSelectLabel", tr("Deck Selection")), 8, 0);
    grid->addLayout(createDeckSelector(page, QString()), 9, 0, 1, 4);
}

HVDropDownButton* VXCreateGameDialog::addTimeLimitDrop(QWidget* page)
{
    // The values follow the texts: a chess clock has its minutes (45 for 45m), a limit per turn
    // has 1000 plus its seconds (1150 for 150s), and the tourney clocks are merely counted from
    // 2001. A new entry needs a value that no other entry has.
    return addDropDown(page, "timeLimitDrop", kCreateDropWidth, kTimeLimitKey, staticMetaObject.className(),
                       {{0, QT_TR_NOOP("No Time Limit"), true},
                        {20, QT_TR_NOOP("20m Chess Clock"), true},
                        {30, QT_TR_NOOP("30m Chess Clock"), true},
                        {45, QT_TR_NOOP("45m Chess Clock"), true},
                        {60, QT_TR_NOOP("60m Chess Clock"), true},
                        {1090, QT_TR_NOOP("90s per Turn"), true},
                        {1150, QT_TR_NOOP("150s per Turn"), true},
                        {1200, QT_TR_NOOP("200s per Turn"), true},
                        {2001, QT_TR_NOOP("70s/15s/5m Tourney Clock"), true},
                        {2002, QT_TR_NOOP("85s/25s/4m Tourney Clock"), true},
                        {2003, QT_TR_NOOP("90s/30s/4m Tourney Clock"), true}},
                       0);
}

void VXCreateGameDialog::addExtraProperties(PropertySet* properties)
{
    // The id is written even when no map was selected; it is then the initial 0.
    ValueData map;
    map.setInteger(mMapID);
    properties->setProperty(kMapIDKey, map);
}

bool VXCreateGameDialog::validateDeck(Deck* deck)
{
    return VXDeckCheck::acceptDeck(this, deck, "VXCreateGameDialog");
}

void VXCreateGameDialog::handleMapSelected(int mapID, const QString& title)
{
    // The label is null until buildGameGrid has run, but the id is kept in either case.
    if (mMapLabel)
        mMapLabel->setText(tr("<b>Map:</b> %1").arg(title));
    mMapID = mapID;
}

#include "moc_vxcreategamedialog.cpp"
