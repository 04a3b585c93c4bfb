/*
 * Gathers an opponent, a map and a deck for a game against the computer and starts it, or resumes
 * a game from a file. The slots keep opponent and map in members, while the deck's name is read
 * back from the properties that the base form collects. createGame turns that name into a deck,
 * checks it and hands everything to a new VXMainController. The other path runs from
 * handleLoadGame, which asks for a file, to loadGameFile, which reads the bytes and leaves their
 * decoding to SavedPracticeGame.
 */
#include "client/ui/vxcreatepracticegamedialog.h"

#include "client/ui/vxdeckcheck.h"
#include "client/widgets/vxmaplist.h"
#include "common/all/clock.h"
#include "common/all/datadirectory.h"
#include "common/all/hverror.h"
#include "common/all/mtrandomsource.h"
#include "common/all/propertyset.h"
#include "common/property/deck.h"
#include "common/property/deckdb.h"
#include "common/ui/hvfiledialog.h"
#include "common/ui/hvmainwindow.h"
#include "common/ui/hvscreen.h"
#include "common/widgets/hvcombobox.h"
#include "common/widgets/hvdropdownbutton.h"
#include "common/widgets/hvlabel.h"
#include "rules/controller/savedpracticegame.h"
#include "rules/controller/vxmaincontroller.h"

#include <QFile>
#include <QGridLayout>
#include <QVBoxLayout>

namespace {

constexpr int32_t kOpponentKey = 4007;

// One row of the drop-down: its value, its untranslated text and the script key that
// opponentScript returns for it. The text is translated when buildContents inserts it.
struct Opponent {
    int value;
    const char* text;
    const char* script;
};
// The values of the named opponents must run from 0 to kOpponentCount - 1 without a gap, because
// createGame draws from that range and expects a script for the result. kRandomOpponent must stay
// outside it: with a count of 4 the range is 0 to 3, and 5 is free for "Random". The context is
// spelled out because the table lies outside the class.
constexpr Opponent kOpponents[] = {
    {VXCreatePracticeGameDialog::kRandomOpponent, QT_TRANSLATE_NOOP("VXCreatePracticeGameDialog", "Random"), ""},
    {0, QT_TRANSLATE_NOOP("VXCreatePracticeGameDialog", "Clave (Nargha's Vengeance)"), "ai-TAIclave"},
    {1, QT_TRANSLATE_NOOP("VXCreatePracticeGameDialog", "Ferrier (Logran Defensive)"), "ai-TAIferrier"},
    {2, QT_TRANSLATE_NOOP("VXCreatePracticeGameDialog", "Omior (Treslia Ascendant)"), "ai-TAIomior"},
    {3, QT_TRANSLATE_NOOP("VXCreatePracticeGameDialog", "Thrass (The Fall of Darrak)"), "ai-TAIthrass"},
};

HVLabel* practiceCaption(QWidget* parent, const char* name, const QString& caption)
{
    auto* label = new HVLabel(parent, name);
    label->setText(QString("<b>%1</b>").arg(caption));
    return label;
}

// The deck name the form holds; empty when none.
std::string deckName(const PropertySet& properties)
{
    ValueData name;
    // A missing property and one that is no string are treated alike: both give an empty name, for
    // which chosenDeck returns no deck.
    if (!properties.getProperty(HVCreateGameDialog::kDeckNameKey, name) || !name.isStringValue())
        return {};
    return name.getValueAsString();
}

// The deck the form names: a deck store's key, or the path of a deck file
// the player browsed to. The store takes plain names alone, so a path never
// reaches its records.
std::unique_ptr<Deck> chosenDeck(const std::string& name)
{
    if (name.empty())
        return nullptr;
    if (!Deck::isValidDeckID(name))
        return DeckDB::instance()->getDeck(name);
    const Deck* deck = DeckDB::instance()->getCachedDeck(name);
    // The cached deck is const and stays with the store, so the caller gets a clone. It needs a
    // deck of its own because createGame moves it into the controller.
    return deck ? std::unique_ptr<Deck>(deck->clone()) : nullptr;
}

} // namespace

VXCreatePracticeGameDialog::VXCreatePracticeGameDialog(QWidget* parent, const char* name)
    : HVCreateGameDialog(parent, name), mRandom(std::make_unique<MTRandomSource>())
{
    // Milliseconds divided by 1000 give whole seconds, cut to the 32 bits of the seed. A caller
    // that needs a known sequence replaces the source through setRandomSource.
    mRandom->seed(static_cast<uint32_t>(Clock::millisecondsSinceEpoch() / 1000));
}

// Defined here because the header only declares MTRandomSource, and the unique_ptr needs the
// complete type to delete it.
VXCreatePracticeGameDialog::~VXCreatePracticeGameDialog() = default;

std::string VXCreatePracticeGameDialog::opponentScript(int opponent)
{
    // The value 2 gives "ai-TAIomior". The random choice is skipped although it has a row, as it
    // stands for no script until createGame has drawn an opponent.
    for (const Opponent& each : kOpponents)
        if (each.value == opponent && opponent != kRandomOpponent)
            return each.script;
    return {};
}

void VXCreatePracticeGameDialog::setRandomSource(std::unique_ptr<MTRandomSource> random)
{
    // The dialog takes ownership and destroys the former source. The new one must not be null,
    // since createGame uses it unchecked to draw an opponent.
    mRandom = std::move(random);
}

void VXCreatePracticeGameDialog::buildContents()
{
    enableCloseButton();
    enableHelpButton("creategame.");
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(5);
    auto* grid = new QGridLayout;
    // Column 1 takes the spare width, so the controls in column 0 stay at the left.
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    grid->addWidget(practiceCaption(page, "opponentLabel", tr("Opponent")), 2, 0);
    auto* opponents = new HVDropDownButton(page, "opponentDrop");
    opponents->setFixedWidth(300);
    opponents->setShowSelection(true);
    for (const Opponent& each : kOpponents)
        opponents->insertItem(tr(each.text), each.value);
    // This matches the initial value of mOpponent, so drop-down and member agree without a call of
    // handleOpponentChanged.
    opponents->itemSelectedNoEmission(kRandomOpponent);
    grid->addWidget(opponents, 3, 0);
    addOptionWidget(kOpponentKey, opponents);
    mMapLabel = practiceCaption(page, "mapLabel", tr("Map "));
    grid->addWidget(mMapLabel, 6, 0, 1, 4);
    auto* maps = new VXMapList(page, "mapList");
    grid->addWidget(maps, 7, 0, 1, 4, Qt::AlignHCenter);
    connect(maps, qOverload<int, const QString&>(&HVCategoryList::categorySelected), this,
            &VXCreatePracticeGameDialog::handleMapSelected);
    // Filled only after the label exists and the signal is connected, because handleMapSelected
    // needs both to show and keep a selection made here.
    maps->populate();
    grid->addWidget(practiceCaption(page, "deckSelectLabel", tr("Deck Selection")), 8, 0);
    grid->addLayout(createDeckSelector(page, QString()), 9, 0, 1, 4);
    setupThreeButtons(page, tr("Cancel"), tr("Load Game"), tr("Create Game"));
    connect(opponents, qOverload<int>(&HVDropDownButton::valueChanged), this,
            &VXCreatePracticeGameDialog::handleOpponentChanged);
    connect(this, qOverload<>(&HVGenericDialog::leftButtonClicked), this, &QWidget::close);
    connect(this, qOverload<>(&HVGenericDialog::middleButtonClicked), this,
            &VXCreatePracticeGameDialog::handleLoadGame);
    // The lambda drops the button's state, which createGame does not take. The qualified call
    // bypasses virtual dispatch, so this class's createGame runs even if a derived class has its
    // own.
    connect(this, &HVGenericDialog::rightButtonClickedWithState, this,
            [this](int) { VXCreatePracticeGameDialog::createGame(); });
}

void VXCreatePracticeGameDialog::addExtraProperties(PropertySet* properties)
{
    // As long as no map was selected, 0 is written.
    ValueData map;
    map.setInteger(mMapID);
    properties->setProperty(kMapIDKey, map);
}

bool VXCreatePracticeGameDialog::validateDeck(Deck* deck)
{
    return VXDeckCheck::acceptDeck(this, deck, "VXCreatePracticeGameDialog");
}

void VXCreatePracticeGameDialog::handleMapSelected(int mapID, const QString& title)
{
    if (mMapLabel)
        mMapLabel->setText(tr("<b>Map:</b> %1").arg(title));
    mMapID = mapID;
}

void VXCreatePracticeGameDialog::handleOpponentChanged(int opponent)
{
    mOpponent = opponent;
}

void VXCreatePracticeGameDialog::createGame()
{
    PropertySet properties;
    collectProperties(&properties);
    const std::string name = deckName(properties);
    std::unique_ptr<Deck> deck = chosenDeck(name);
    // This covers a form without a deck name as well as a name for which the store has no deck.
    if (!deck) {
        VXDeckCheck::showErrorBox(this, tr("The file did not contain a valid Deck. Please verify that the file "
                                           "exists and is not corrupted."));
        return;
    }
    // validateDeck shows its own error box. The format is checked only for a deck it accepts; 1 is
    // the value that the online form lists as "Standard".
    if (!validateDeck(deck.get()) || !checkDeckForFormat(deck.get(), 1))
        return;
    // The remainder by 4 lies in 0 to 3: a draw of 10 gives 2, which is Omior. The result replaces
    // the random choice in mOpponent, so getOpponent tells who was drawn.
    if (mOpponent == kRandomOpponent)
        mOpponent = static_cast<int>(mRandom->next32() % kOpponentCount);
    const std::string script = opponentScript(mOpponent);
    // The drop-down offers only the opponents of the table.
    hv_assert_quoted(!script.empty(), "false");
    // A running game is stopped only after the deck has passed every check, so a refused deck
    // leaves that game alone.
    VXMainController::stopRunningController();
    auto* controller = new VXMainController;
    controller->loadTutorialDB(script);
    controller->setUseAIValues(true);
    controller->setPlayerDeckName(name);
    // The deck now belongs to the controller and the local pointer is null, so nothing below may
    // use it.
    controller->setPlayerDeck(std::move(deck));
    controller->setMapID(mMapID);
    // A controller that could not start is deleted here. After a successful start this method
    // gives up the pointer and the controller outlives it.
    if (!controller->startGame())
        delete controller;
}

void VXCreatePracticeGameDialog::handleLoadGame()
{
    const HVScreen* screen = sMainWindow ? sMainWindow->currentScreen() : nullptr;
    // With no main window or no current screen to ask, the folder is built here with "data/"
    // written out in front of it.
    const QString folder = screen ? screen->dataPath(SavedPracticeGame::kFolder)
                                  : QString::fromStdString(dataPath(std::string("data/") + SavedPracticeGame::kFolder));
    // The filter pairs the word "Games" with the extension of saved games, which makes "Games
    // (*.vxg)".
    const QString path = HVFileDialog::ask(
        sMainWindow, {HVFileDialog::Mode::Open, folder,
                      QString("%1 (*%2)").arg("Games", SavedPracticeGame::kExtension),
                      tr("Choose a game to play"), "Load Saved Game dialog"});
    // An empty path means that no file was chosen, so nothing is loaded and nothing reported.
    if (!path.isEmpty())
        loadGameFile(path);
}

void VXCreatePracticeGameDialog::loadGameFile(const QString& path)
{
    QFile file(path);
    QByteArray bytes;
    const bool opened = file.open(QIODevice::ReadOnly);
    if (opened)
        bytes = file.readAll();
    // Only a file that cannot be read whole is unreadable; an empty one is
    // read whole, and the saved game's reader says what it lacks.
    if (!opened || bytes.size() != file.size()) {
        qWarning("couldn't load saved game file %s", qPrintable(path));
        VXDeckCheck::showErrorBox(this, tr("The saved game %1 could not be read.").arg(path));
        return;
    }
    std::string failure;
    // On failure the reader leaves its reason in the text passed as the last argument, and that
    // reason goes both to the log and into the error box.
    if (!SavedPracticeGame::load(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                 static_cast<int32_t>(bytes.size()), failure)) {
        // The reason is passed as an argument and not as the format, so a percent sign in it is
        // printed as it stands.
        qWarning("%s", failure.c_str());
        VXDeckCheck::showErrorBox(
            this, tr("The saved game %1 could not be loaded: %2").arg(path, QString::fromStdString(failure)));
    }
}

#include "moc_vxcreatepracticegamedialog.cpp"
