/*
 * Builds a form whose fields are registered under property keys, and on "Create Game" turns that
 * map into a property set, checks the chosen deck and sends the new match to the lobby. Keys known
 * to optionCodeOf() only add a code to one shared option list; the others become properties of
 * their own. The deck box divides its item values into recent slots, an online heading and online
 * decks, and several methods rely on that division. The lobby id must be set before the game is
 * created, since the match is placed in that lobby.
 */
#include "common/widgets/hvcreategamedialog.h"

#include "common/account/account.h"
#include "common/all/datadirectory.h"
#include "common/all/hverror.h"
#include "common/all/propertyset.h"
#include "common/all/valuedata.h"
#include "common/client/clientapplication.h"
#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/ui/hvfiledialog.h"
#include "common/kernel/hvsettings.h"
#include "common/lobby/lobby.h"
#include "common/lobby/match.h"
#include "common/networking/lobby_command/lobbycommand_addgroups.h"
#include "common/property/deck.h"
#include "common/property/deckdb.h"
#include "common/ui/hvlobbyscreen.h"
#include "common/ui/hvmainwindow.h"
#include "common/widgets/hvcheckbox.h"
#include "common/widgets/hvcombobox.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvdeckvalidator.h"
#include "common/widgets/hvdropdownbutton.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvlineedit.h"
#include "common/widgets/hvpushbutton.h"

#include <QButtonGroup>
#include <QDebug>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <utility>

namespace {

constexpr const char* kAccountDecksKey = "/deck/default/-1";

// The option code a check box's key adds to the option list, 0 for others.
int32_t optionCodeOf(int key)
{
    // The result 0 tells collectProperties() that the key is an ordinary property, so an option
    // code must not be 0 itself.
    switch (key) {
    case HVCreateGameDialog::kBuddyListOnlyKey:
        return Lobby::kBuddiesOnlyOption;
    case HVCreateGameDialog::kPasswordProtectedKey:
        return Lobby::kPasswordOption;
    case HVCreateGameDialog::kAllowObserversKey:
        return Lobby::kObserversOption;
    case HVCreateGameDialog::kGuildOnlyKey:
        return Lobby::kGuildOnlyOption;
    default:
        return 0;
    }
}

// Null when another screen is shown; the recent decks then come from the account settings instead
// of the lobby.
HVLobbyScreen* currentLobbyScreen()
{
    return sMainWindow ? qobject_cast<HVLobbyScreen*>(sMainWindow->currentScreen()) : nullptr;
}

} // namespace

HVCreateGameDialog::HVCreateGameDialog(QWidget* parent, const char* name)
    : HVGenericDialog(parent, name, Qt::Window | Qt::FramelessWindowHint)
{
    // Closing the dialog destroys it, which also tells the bar that opened it that another may be
    // opened.
    setAttribute(Qt::WA_DeleteOnClose);
    setDialogTitle(tr("Create Game"));
}

void HVCreateGameDialog::setupButtons(QWidget* contents, const QString& left, const QString& middle,
                                      const QString& right)
{
    // The generic row takes a null text for a button it leaves out.
    const auto shown = [](const QString& text) { return text.isEmpty() ? QString() : text; };
    // The number of texts decides which form of the generic row is used, so an empty middle text
    // selects the form without a middle button.
    if (middle.isEmpty())
        setupDialog(contents, left, shown(right));
    else
        setupDialog(contents, left, middle, shown(right));
}

void HVCreateGameDialog::addOptionWidget(int key, QObject* widget)
{
    hv_assert_quoted(widget, "object");
    // A second widget under the same key replaces the first, and only the later one is read.
    mOptionWidgets[key] = widget;
}

QObject* HVCreateGameDialog::optionWidget(int key) const
{
    const auto found = mOptionWidgets.find(key);
    return found == mOptionWidgets.end() ? nullptr : found->second;
}

// The options property may be absent, a single integer or a list, and ends as a list. A former 4
// and a new code 2 give [4, 2]; a former 0 means no options and gives just [2].
void HVCreateGameDialog::addOptionCode(PropertySet* properties, int32_t code)
{
    ValueData options;
    properties->getProperty(kGameOptionsKey, options);
    if (!options.isIntegerListValue()) {
        // The integer is read before the value is turned into a list, because it could not be read
        // as an integer afterwards.
        const bool hadInteger = options.isIntegerValue();
        const int32_t former = hadInteger ? options.getValueAsInteger() : 0;
        options.ensureIntegerList();
        if (hadInteger && former != 0)
            options.getValueAsIntegerList().push_back(former);
    }
    options.getValueAsIntegerList().push_back(code);
    // The list was changed in a local value, so it has to be written back to the set.
    properties->setProperty(kGameOptionsKey, options);
}

// The widget's class decides the type of the value: text fields, the deck box and button groups
// give strings, drop-downs integers and check boxes booleans. Reading the deck box also has side
// effects, since it reorders and stores the recent decks.
void HVCreateGameDialog::readOptionValue(int key, QObject* widget, ValueData& value)
{
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        value.setString(edit->text().toStdString());
    } else if (auto* box = qobject_cast<HVComboBox*>(widget)) {
        const int current = box->currentValue();
        // Only a choice from the recent slots is moved to the front; any other value leaves the
        // order alone.
        if (current >= kFirstRecentValue && current < kFirstRecentValue + kRecentDeckCount) {
            moveDeckToFront(box, box->currentText());
            // After the move the slot that was selected holds another deck's name, so the
            // selection has to follow the chosen deck to the front before the text is read below.
            box->selectID(kFirstRecentValue);
        }
        value.setString(box->currentText().toStdString());
        if (key == kDeckNameKey)
            storeRecentDecks(*box);
    } else if (auto* drop = qobject_cast<HVDropDownButton*>(widget)) {
        value.setInteger(drop->selectedValue());
    } else if (auto* text = qobject_cast<QTextEdit*>(widget)) {
        value.setString(text->toPlainText().toStdString());
    } else if (auto* check = qobject_cast<HVCheckBox*>(widget)) {
        // A partly checked box counts as checked.
        value.setBoolean(check->checkState() != Qt::Unchecked);
    } else if (auto* group = qobject_cast<QButtonGroup*>(widget)) {
        // The id is passed on as decimal text; a group with no button checked gives "-1".
        value.setString(std::to_string(group->checkedId()));
    } else {
        // An unknown class still yields a defined value, false, so its key is set like the others.
        qDebug("couldn't get class for object! key: %d\n", key);
        value.setBoolean(false);
    }
}

void HVCreateGameDialog::collectProperties(PropertySet* properties)
{
    hv_assert(properties);
    for (const auto& [key, widget] : mOptionWidgets) {
        if (!widget)
            continue;
        ValueData value;
        readOptionValue(key, widget, value);
        // A password that is not empty switches the password option on by itself, without a check
        // box. The text is also stored under its own key further down.
        if (key == kPasswordKey && value.isStringValue() && !value.getValueAsString().empty())
            addOptionCode(properties, Lobby::kPasswordOption);
        if (const int32_t code = optionCodeOf(key)) {
            if (value.isBooleanValue() && value.getValueAsBoolean())
                addOptionCode(properties, code);
            // An option box leaves no property of its own, whether it is checked or not.
            continue;
        }
        properties->setProperty(key, value);
        // A limit of 30 also marks the game as timed. A limit of 0, "Infinite", sets no mark here,
        // and createGame() then fills in false.
        if (key == kTimeLimitKey && value.isIntegerValue() && value.getValueAsInteger() > 0) {
            ValueData timed;
            timed.setBoolean(true);
            properties->setProperty(kTimedGameKey, timed);
        }
    }
    // Runs last, when the set already holds the values of the whole form.
    addExtraProperties(properties);
}

bool HVCreateGameDialog::checkDeckForFormat(Deck* deck, int playFormat)
{
    int accountID = HVSettings::getAccountID();
    // Account 0 means that none is set, and the effective account stands in for it.
    if (accountID == 0)
        accountID = HVSettings::instance()->getEffectiveAccountID();
    return showValidation(deck, playFormat, QString::number(accountID));
}

// The validator is built inside a dialog that is shown only if the deck fails. The method does not
// wait for that dialog: it returns false at once and leaves the reasons on screen.
bool HVCreateGameDialog::showValidation(Deck* deck, int playFormat, const QString& accountID)
{
    auto* dialog = new HVGenericDialog(this, nullptr, Qt::Window | Qt::FramelessWindowHint);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setDialogTitle(tr("Validation"));
    dialog->buildFrame();
    auto* validator = new HVDeckValidator(dialog, "deckValidator");
    validator->build();
    const bool legal = validator->validateFormat(deck, playFormat, true, accountID);
    validator->showFormatCategory(playFormat);
    if (legal) {
        // A dialog that was never shown is never closed either, so deletion on close would not
        // happen and it is deleted here.
        dialog->deleteLater();
        return true;
    }
    validator->setContainerBG(dialog->containerBG());
    dialog->setupOkDialog(validator);
    dialog->show();
    return false;
}

QStringList HVCreateGameDialog::recentDecks()
{
    // storeRecentDecks() chooses between the same two places by the same test, so a list written
    // on one screen is read back there.
    if (HVLobbyScreen* lobby = currentLobbyScreen())
        return lobby->defaultDecks();
    return HVSettings::instance()->readAccountListEntry(kAccountDecksKey);
}

void HVCreateGameDialog::storeRecentDecks(const HVComboBox& box)
{
    QStringList decks;
    for (int value = kFirstRecentValue; value < kFirstRecentValue + kRecentDeckCount; ++value) {
        // Slots are read in order, so the front deck is stored first. Slots without text are
        // skipped, which closes gaps in the stored list.
        const QString text = box.textOfValue(value);
        if (!text.isEmpty())
            decks.append(text);
    }
    if (HVLobbyScreen* lobby = currentLobbyScreen())
        lobby->setDefaultDecks(decks);
    else
        HVSettings::instance()->writeAccountEntry(kAccountDecksKey, decks);
}

// Returns a row without a parent, which the caller must add to a layout. A given deck name
// replaces the whole recent list; an empty name offers the stored one.
QHBoxLayout* HVCreateGameDialog::createDeckSelector(QWidget* parent, const QString& deckName)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* box = new HVComboBox(parent, "deckComboBox");
    box->setFixedWidth(300);
    box->setWidenPopup(true);
    mOnlineDeckNames = DeckDB::instance()->getOnlineDeckIDs();
    QStringList recent;
    // The stored list is cut to the number of slots, so that the values given out below stay
    // within the recent range.
    if (!deckName.isEmpty())
        recent.append(deckName);
    else
        recent = recentDecks().mid(0, kRecentDeckCount);
    for (int index = 0; index < recent.size(); ++index)
        box->insertItem(recent.at(index), kFirstRecentValue + index);
    // The placeholder is needed only when there is nothing else to choose; browseDecks() removes
    // it once a deck has been picked.
    if (recent.isEmpty() && mOnlineDeckNames.empty())
        box->insertItem(tr("select a deck"), kSelectDeckValue);
    if (!mOnlineDeckNames.empty()) {
        // The heading also marks where the recent decks end: moveDeckToFront() inserts a new slot
        // before it.
        box->insertUnselectableItem(tr("Online Decks:"), kOnlineHeadingValue);
        int value = kFirstOnlineValue;
        for (const std::string& name : mOnlineDeckNames)
            box->insertItem(QString::fromStdString(name), value++);
    }
    // The first slot holds the deck used last. It is missing when there are only online decks, and
    // then nothing is selected here.
    if (box->indexOfValue(kFirstRecentValue) >= 0)
        box->selectID(kFirstRecentValue);
    row->addWidget(box, 0);
    row->addStretch(1);
    // Registered under the deck key, which is how browseDecks() and collectProperties() find the
    // box again.
    addOptionWidget(kDeckNameKey, box);
    row->addSpacing(5);
    auto* browse = new HVPushButton(parent, "deckButton");
    browse->setPixmapName("button_lg");
    browse->setText(tr("Browse Decks"));
    row->addWidget(browse, 0, Qt::AlignRight);
    connect(browse, &QPushButton::clicked, this, &HVCreateGameDialog::browseDecks);
    return row;
}

// Writes the deck into the first slot and pushes each former text one slot down, until it meets an
// empty slot, the deck's own old place or the end. With A, B, C, moving C gives C, A, B, because
// the shift stops where C was. With three slots, a new D gives D, A, B and C drops out.
void HVCreateGameDialog::moveDeckToFront(HVComboBox* box, const QString& deckName)
{
    QString carried = deckName;
    int value = kFirstRecentValue;
    for (; value < kFirstRecentValue + kRecentDeckCount && box->indexOfValue(value) >= 0; ++value) {
        const QString former = box->textOfValue(value);
        // Stopping at the deck's old place keeps it from being listed twice, and the decks behind
        // that place do not move.
        if (former.isEmpty() || former == deckName)
            break;
        box->setItemText(carried, value);
        carried = former;
    }
    // All slots were taken, so the text still carried is the oldest deck, which is let go.
    if (value >= kFirstRecentValue + kRecentDeckCount)
        return;
    // The carried text goes into the slot where the shift stopped. If that slot does not exist
    // yet, it is inserted above the online heading so that recent decks stay together, or at the
    // end when there is no heading.
    if (box->indexOfValue(value) >= 0)
        box->setItemText(carried, value);
    else if (box->indexOfValue(kOnlineHeadingValue) >= 0)
        box->insertItemBefore(carried, value, kOnlineHeadingValue);
    else
        box->insertItem(carried, value);
}

HVLabel* HVCreateGameDialog::formCaption(QWidget* parent, const char* name, const QString& caption)
{
    auto* label = new HVLabel(parent, name);
    label->setText(QString("<b>%1</b>").arg(caption));
    return label;
}

HVLabel* HVCreateGameDialog::formIcon(QWidget* parent, const char* name, const char* pixmapName)
{
    auto* icon = new HVLabel(parent, name);
    QPixmap picture;
    HVPaintUtils::getPixmap(pixmapName, HVPixmapFactory::kSkinImage, picture, parent);
    icon->setPixmap(picture);
    return icon;
}

// The item texts are plain literals and are translated here under the given context. The choice is
// made by value and not by position: 1 selects "Constructed", the first item. Registering under
// the key makes collectProperties() read the drop-down.
HVDropDownButton* HVCreateGameDialog::addDropDown(QWidget* page, const char* name, int width, int key,
                                                  const char* context, std::initializer_list<DropDownItem> items,
                                                  int selected)
{
    auto* drop = new HVDropDownButton(page, name);
    drop->setShowSelection(true);
    drop->setFixedWidth(width);
    for (const DropDownItem& item : items)
        drop->insertItem(QCoreApplication::translate(context, item.text), item.value, -1, item.enabled);
    drop->itemSelected(selected);
    addOptionWidget(key, drop);
    return drop;
}

void HVCreateGameDialog::buildContents()
{
    enableCloseButton();
    enableHelpButton("creategame.");
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(5);
    auto* grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    buildGameGrid(page, grid);
    // The options get a grid of their own, so their seven columns need not line up with the
    // columns of the game grid above.
    auto* options = new QGridLayout;
    options->setColumnStretch(1, 1);
    grid->addLayout(options, kOptionsRow, 0, 1, 4);
    buildOptionGrid(page, options);
    setupTwoButtons(page, tr("Cancel"), tr("Create Game"));
    // The left button, "Cancel", only closes the dialog; nothing has been collected or stored by
    // then.
    connect(this, qOverload<>(&HVGenericDialog::leftButtonClicked), this, &QWidget::close);
    connect(this, &HVGenericDialog::rightButtonClickedWithState, this, &HVCreateGameDialog::createGame);
}

// Captions stand on even rows with their field in the row below. Columns 0 and 2 hold the fields,
// and a spacer in column 1 keeps them apart.
void HVCreateGameDialog::buildGameGrid(QWidget* page, QGridLayout* grid)
{
    grid->addWidget(formCaption(page, "gameTitleLabel", tr("Game Title")), 0, 0);
    auto* title = new HVLineEdit(page, "gameTitleEdit");
    title->setFixedWidth(125);
    // The limit is set before the text, so it also cuts the suggested title: a name of 30
    // characters with "'s Game" would make 37 and is shortened to 32.
    title->setMaxLength(32);
    // Without an account the title simply starts empty.
    if (const Account* account = ClientApplication::instance()->getCurrentAccount())
        title->setText(tr("%1's Game").arg(QString::fromStdString(account->getDisplayName())));
    title->applyFontSize();
    grid->addWidget(title, 1, 0);
    addOptionWidget(kGameTitleKey, title);

    grid->addWidget(formCaption(page, "gameTypeLabel", tr("Game Type")), 2, 0);
    // The other game types are listed but disabled, so "Constructed" is the one that can be
    // chosen.
    grid->addWidget(addDropDown(page, "gameTypeDrop", 150, kGameTypeKey, staticMetaObject.className(),
                                {{1, "Constructed", true}, {2, "Sealed Deck", false}, {3, "Booster Draft", false}},
                                1),
                    3, 0);
    grid->addItem(new QSpacerItem(50, 10, QSizePolicy::Minimum, QSizePolicy::Minimum), 2, 1);
    grid->addWidget(formCaption(page, "numOfPlayersLabel", tr("Number of Players")), 2, 2);
    grid->addWidget(addDropDown(page, "numOfPlayersDrop", 150, kNumPlayersKey, staticMetaObject.className(),
                                {{2, "Two", true},
                                 {3, "Three", true},
                                 {4, "Four", true},
                                 {5, "Five", true},
                                 {6, "Six", true}},
                                2),
                    3, 2);
    grid->addWidget(formCaption(page, "playFormatLabel", tr("Play Format")), 4, 0);
    grid->addWidget(addDropDown(page, "playFormatDrop", 150, kPlayFormatKey, staticMetaObject.className(),
                                {{0, "Invalid", false}}, 0),
                    5, 0);
    grid->addWidget(formCaption(page, "matchStructLabel", tr("Match Structure")), 4, 2);
    grid->addWidget(addDropDown(page, "matchStructDrop", 150, kMatchStructureKey, staticMetaObject.className(),
                                {{1, "Single Game", true}, {2, "Two out of Three", false}}, 1),
                    5, 2);
    grid->addWidget(formCaption(page, "deckSelectLabel", tr("Deck Selection")), 6, 0);
    // The empty name asks for the recent decks instead of one fixed deck.
    grid->addLayout(createDeckSelector(page, QString()), 7, 0, 1, 4);
}

HVDropDownButton* HVCreateGameDialog::addTimeLimitDrop(QWidget* page)
{
    // The item values matter to collectProperties(): 0 stands for no limit, and anything above it
    // makes the game timed.
    return addDropDown(page, "timeLimitDrop", 100, kTimeLimitKey, staticMetaObject.className(),
                       {{0, "Infinite", true}, {30, "Thirty", true}, {45, "Forty-Five", true}, {60, "Sixty", true}}, 0);
}

// Each option takes an icon, a caption and a field, in columns 0 to 2 on the left and 4 to 6 on
// the right, with a spacer between the two halves.
void HVCreateGameDialog::buildOptionGrid(QWidget* page, QGridLayout* grid)
{
    grid->addWidget(formIcon(page, "clockIcon", "icon_timed"), 0, 0);
    grid->addWidget(formCaption(page, "timeLimitLabel", tr("Time Limit")), 0, 1);
    grid->addWidget(addTimeLimitDrop(page), 0, 2);
    grid->addItem(new QSpacerItem(15, 10, QSizePolicy::Minimum, QSizePolicy::Minimum), 0, 3);
    grid->addWidget(formIcon(page, "observerIcon", "icon_observers"), 0, 4);
    grid->addWidget(formCaption(page, "observerLabel", tr("Allow Observers")), 0, 5);
    auto* observers = new HVCheckBox(page, "observerCheck");
    // Observers are allowed unless the user clears the box.
    observers->setChecked(true);
    grid->addWidget(observers, 0, 6);
    addOptionWidget(kAllowObserversKey, observers);

    grid->addWidget(formIcon(page, "passIcon", "icon_password"), 1, 0);
    grid->addWidget(formCaption(page, "passLabel", tr("Password")), 1, 1);
    auto* password = new HVLineEdit(page, "passLine");
    // This hides the characters on screen only; the text read from the field is the real password.
    password->setEchoMode(QLineEdit::Password);
    password->setMaxLength(16);
    password->applyFontSize();
    grid->addWidget(password, 1, 2);
    addOptionWidget(kPasswordKey, password);

    grid->addWidget(formIcon(page, "buddyIcon", "icon_buddy"), 1, 4);
    grid->addWidget(formCaption(page, "buddyLabel", tr("Buddy List Only")), 1, 5);
    auto* buddies = new HVCheckBox(page, "buddyCheck");
    grid->addWidget(buddies, 1, 6);
    addOptionWidget(kBuddyListOnlyKey, buddies);
    connect(buddies, &QCheckBox::toggled, this, &HVCreateGameDialog::buddyToggled);

    const Account* account = ClientApplication::instance()->getCurrentAccount();
    // The guild row comes last, so leaving here skips nothing else. Without a guild the box is
    // never registered, and optionWidget() gives null for its key.
    if (!account || account->getGuildID() == 0)
        return;
    grid->addWidget(formIcon(page, "guildIcon", "icon_guild"), 2, 4);
    grid->addWidget(formCaption(page, "guildLabel", tr("Guild Only")), 2, 5);
    auto* guild = new HVCheckBox(page, "guildCheck");
    grid->addWidget(guild, 2, 6);
    addOptionWidget(kGuildOnlyKey, guild);
    connect(guild, &QCheckBox::toggled, this, &HVCreateGameDialog::guildToggled);
}

void HVCreateGameDialog::buddyToggled(bool on)
{
    // Only switching on is handled. When excludeRestriction() clears this box, the signal comes
    // back with false and ends here.
    if (on)
        excludeRestriction(kBuddyListOnlyKey, kGuildOnlyKey);
}

void HVCreateGameDialog::guildToggled(bool on)
{
    if (on)
        excludeRestriction(kGuildOnlyKey, kBuddyListOnlyKey);
}

// The earlier restriction wins: with "Guild Only" checked, checking "Buddy List Only" is undone at
// once and an error is shown, so the two are never left checked together. Without a guild box
// there is nothing to exclude.
void HVCreateGameDialog::excludeRestriction(int turnedOnKey, int otherKey)
{
    auto* other = qobject_cast<HVCheckBox*>(optionWidget(otherKey));
    auto* turnedOn = qobject_cast<HVCheckBox*>(optionWidget(turnedOnKey));
    if (!other || !turnedOn || !other->isChecked())
        return;
    turnedOn->setChecked(false);
    if (sMainWindow)
        sMainWindow->showError(tr("You may not play make a game restricted to both Buddy List and Guild members."));
}

void HVCreateGameDialog::browseDecks()
{
    const QString folder = QDir::cleanPath(
        QDir::toNativeSeparators(QString::fromStdString(getDataDirectory().value_or("")) + "/data/decks/"));
    const QString filter =
        QString("%1 (*%2)").arg("Decks", QString::fromStdString(DeckDB::getFileExtension()));
    const QString path = HVFileDialog::ask(
        this, {HVFileDialog::Mode::Open, folder, filter, tr("Choose a deck to open"), "open file dialog"});
    auto* box = qobject_cast<HVComboBox*>(optionWidget(kDeckNameKey));
    // An empty path means that no file was chosen, and the box is left as it was.
    if (path.isEmpty() || !box)
        return;
    // The placeholder goes first, since from now on the box has a real deck to offer.
    if (box->indexOfValue(kSelectDeckValue) >= 0)
        box->removeValue(kSelectDeckValue);
    // The full path becomes the slot's text, so createGame() looks the deck up by path, whereas an
    // online deck is looked up by name.
    moveDeckToFront(box, path);
    box->selectID(kFirstRecentValue);
}

void HVCreateGameDialog::showDeckError()
{
    // Like every dialog the box deletes itself when its OK closes it.
    QPointer<HVGenericDialog> error = new HVGenericDialog(this, "errordialog", Qt::Window | Qt::FramelessWindowHint);
    error->setAttribute(Qt::WA_DeleteOnClose);
    error->buildFrame();
    error->setFixedSize(280, 150);
    error->setupOkMessage(tr("The file did not contain a valid Deck. Please verify that the file exists and is not "
                             "corrupted."));
    error->exec();
    // If closing has already deleted the box, the guarded pointer is null and this does nothing;
    // otherwise the box is freed here.
    delete error.data();
}

// Collects the form, loads and checks the deck, fills in defaults and sends the match. Every
// failed check returns before anything is sent and leaves the form open for correction.
void HVCreateGameDialog::createGame(int /*state*/)
{
    const Account* account = ClientApplication::instance()->getCurrentAccount();
    if (!account) {
        qWarning("Couldn't get myAccount");
        return;
    }
    PropertySet properties;
    // This also stores the recent decks, so the chosen order is kept even if a check below fails.
    collectProperties(&properties);
    ValueData deckName;
    std::unique_ptr<Deck> deck;
    if (properties.getProperty(kDeckNameKey, deckName) && deckName.isStringValue())
        deck = DeckDB::instance()->getDeck(deckName.getValueAsString());
    // Reached both when the form has no deck text and when no deck could be loaded for it.
    if (!deck) {
        showDeckError();
        return;
    }
    if (!validateDeck(deck.get()))
        return;
    ValueData format;
    // The fallback of 1 serves a set without an integer play format; a 0 from the drop-down is
    // kept as it is.
    const int playFormat =
        properties.getProperty(kPlayFormatKey, format) && format.isIntegerValue() ? format.getValueAsInteger() : 1;
    const bool legal = checkDeckForFormat(deck.get(), playFormat);
    // The deck was loaded for the checks alone and is freed before the match is put together.
    deck.reset();
    if (!legal)
        return;
    // The two keys below are always sent: a game without a time limit gets an explicit false, and
    // one without any option code gets the integer 0 in place of a list.
    if (!properties.hasProperty(kTimedGameKey)) {
        ValueData timed;
        timed.setBoolean(false);
        properties.setProperty(kTimedGameKey, timed);
    }
    if (!properties.hasProperty(kGameOptionsKey)) {
        ValueData none;
        none.setInteger(0);
        properties.setProperty(kGameOptionsKey, none);
    }
    // Declared before the command that is given its address, so the match is destroyed after the
    // command.
    Match match;
    match.setContainingGroupID(mLobbyID);
    match.mergePropertySet(1, properties);
    LobbyCommand_AddGroups command;
    command.setAccountID(ClientApplication::instance()->getCurrentAccountID());
    command.addLobby(&match);
    ClientApplication::instance()->sendCommand(&command);
    // Closing comes last because the dialog deletes itself on close, and nothing may touch its
    // members after that.
    closeDialog();
}

#include "moc_hvcreategamedialog.cpp"
