/*
 * Lets the user edit preferences in a tabbed window and writes them back on acceptance. The page
 * builders register their controls in maps: mLocalPrefs by preference name, mAccountPrefs by
 * account property and mPrivacyGroups by filter name. reset walks these maps to load stored values
 * and acceptChanges walks them to save, so the pages must exist before reset runs, and a control
 * that is not registered is neither loaded nor saved. Buddy and ignore changes bypass this scheme:
 * they go to the server at once, and additions come back as display actions through eventFilter.
 */
#include "common/ui/hvpreferencesdialog.h"

#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/all/exception.h"
#include "common/all/propertyset.h"
#include "common/all/valuedata.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"
#include "common/kernel/displayactionarguments.h"
#include "common/kernel/hvdisplayactionevent.h"
#include "common/kernel/hveventsink.h"
#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvsettings.h"
#include "common/kernel/hvsettingsobserver.h"
#include "common/kernel/hvsoundservice.h"
#include "common/kernel/hvstyle.h"
#include "common/kernel/hvtextflags.h"
#include "common/kernel/textcleaning.h"
#include "common/networking/lobby_command/lobbycommand_addignorebyname.h"
#include "common/networking/lobby_command/lobbycommand_removebuddies.h"
#include "common/networking/lobby_command/lobbycommand_removeignore.h"
#include "common/networking/lobbyservice.h"
#include "common/ui/hvmainwindow.h"
#include "common/widgets/hvavatarlabel.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvdropdownbutton.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvlineedit.h"
#include "common/widgets/hvlistview.h"
#include "common/widgets/hvpushbutton.h"
#include "common/widgets/hvradiobutton.h"
#include "common/widgets/hvroundedframebox.h"
#include "common/widgets/hvtextedit.h"
#include "common/widgets/hvtooltip.h"
#include "common/widgets/hvuserlistviewitem.h"
#include "common/widgets/hvwidgetutils.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QGridLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QSlider>
#include <QSpacerItem>
#include <QTextEdit>

#include <algorithm>
#include <vector>

namespace {

// The display actions that eventFilter takes for itself; other types go on to the base class.
constexpr int kDisplayActionBuddiesAdded = 10;
constexpr int kDisplayActionIgnoresAdded = 12;
constexpr int kDisplayActionIgnoreByNameAnswer = 64;

// A group of exactly two buttons: on (id 0) and off (id 1).
bool isTwoButtonGroup(const QButtonGroup* group)
{
    return group->buttons().size() == 2;
}

// An id without a button changes nothing, so a stored number that fits no choice leaves the group
// as it was.
void checkButton(QButtonGroup* group, int id)
{
    if (QAbstractButton* button = group->button(id))
        button->setChecked(true);
}

QString prefKey(const QString& name)
{
    return QStringLiteral("/prefs/%1").arg(name);
}

void warnUnknownClass(const QObject* control)
{
    qWarning("unknown class %s on widget: %s", control->metaObject()->className(), qPrintable(control->objectName()));
}

// The position of the first entry equal to the name, the list's size when
// there is none.
int indexOrEnd(const QStringList& names, const QString& name)
{
    // Returning the size rather than -1 makes the first rotation sensible for a name that is not
    // listed. With 5 names the index is 5: a step back gives 4, the last, and a step forward gives
    // 6, which wraps to 0.
    const int index = names.indexOf(name);
    return index < 0 ? static_cast<int>(names.size()) : index;
}

// One step back or forward around a list of that many entries.
int rotated(int index, int step, int count)
{
    // The count must be above 0, which callers ensure by returning early on an empty list. With 3
    // entries, index 0 stepping back gives 2 and index 2 stepping forward gives 0.
    const int next = index + step;
    if (next < 0)
        return count - 1;
    return next >= count ? 0 : next;
}

// Text for the service and its commands goes out in Latin-1. Characters outside that set do not
// survive the conversion.
std::string latin1(const QString& text)
{
    return text.toLatin1().toStdString();
}

} // namespace

HVPreferencesDialog::HVPreferencesDialog(QWidget* parent, const char* name)
    : HVGenericDialog(parent, name, Qt::Window | Qt::FramelessWindowHint)
{
    // Closing the dialog destroys it, so it must be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    // Without a screen to follow the preferences wear the generic skin,
    // whichever skin the style would give.
    if (!sMainWindow || !sMainWindow->currentScreen())
        setSkinName(HVStyle::kGenericSkin);
}

// The value used when nothing is stored under the name. For a group of two buttons 1 means that
// the button with id 0 starts checked; for other groups the number is the button id itself, so
// deckCardSize starts at 2, "Medium". Unlisted names give 0.
int HVPreferencesDialog::defaultFor(const QString& name) const
{
    static const QStringList kOnByDefault{
        "flavorPane",    "toolTipsShow",     "toolTipsVerbose", "soundOn",           "revealDisplay", "animateCards",
        "lobbyMessages", "requestAttention", "deckFilter",      "crossweaveMatches", "crossweaveChat"};
    if (kOnByDefault.contains(name))
        return 1;
    return name == QLatin1String("deckCardSize") ? 2 : 0;
}

// The order matters. Tabs are enabled before the base class builds the frame, the pages come next
// and register their controls, and reset then fills those controls from the settings. The base
// class's main widget is hidden because the pages in the stack take its place.
void HVPreferencesDialog::buildFrame()
{
    setTabsEnabled(true);
    HVGenericDialog::buildFrame();
    HVContainerBG* panel = containerBG();
    mainWidget()->hide();
    enableCloseButton();
    enableHelpButton("preferences.");
    createPages();
    reset();
    QWidget* buttonBar = HVStyle::instance()->buildButtonBar(panel);
    createButtons(buttonBar, qobject_cast<QBoxLayout*>(buttonBar->layout()));
    panel->insertWidget(buttonBar, false);
    panel->setActiveWidgetInStack(0);
    connect(panel, &HVContainerBG::tabSelected, this, &HVPreferencesDialog::handleTabSelected);
    // Display actions are seen by filtering the shared event sink. Qt removes the filter when the
    // dialog is destroyed, so there is no matching removal here.
    if (sEventSink)
        sEventSink->installEventFilter(this);
}

// The order of the tabs and the page ids must agree, because handleTabSelected uses the tab's
// index directly as the page's place in the stack. A new tab in the middle means renumbering the
// pages after it.
void HVPreferencesDialog::createPages()
{
    HVContainerBG* panel = containerBG();
    panel->addTab(tr("Avatars && Skins"));
    panel->addTab(tr("Account Info"));
    panel->addTab(tr("Display && Sound"));
    panel->addTab(tr("Deck Builder Prefs"));
    panel->addTab(tr("Buddy / Ignore"));
    createAvatarsPage(0);
    createAccountPage(1);
    createDisplayPage(2);
    createDeckBuilderPage(3);
    createBuddyPage(4);
}

// Reset reloads the stored values and keeps the dialog open, Cancel closes without writing the
// controls back, and Accept Changes saves and closes. The table ties each button to its slot, so
// another button needs one more row.
void HVPreferencesDialog::createButtons(QWidget* buttonBar, QBoxLayout* layout)
{
    const struct
    {
        const char* name;
        QString text;
        void (HVPreferencesDialog::*slot)();
    } buttons[] = {
        {"resetButton", tr("Reset"), &HVPreferencesDialog::reset},
        {"cancelButton", tr("Cancel"), &HVPreferencesDialog::closeDialog},
        {"acceptButton", tr("Accept Changes"), &HVPreferencesDialog::acceptChanges},
    };
    for (const auto& [name, text, slot] : buttons) {
        auto* button = new HVPushButton(buttonBar, name);
        button->setPixmapName("button_lg");
        button->setText(text);
        connect(button, &QAbstractButton::clicked, this, slot);
        layout->addWidget(button, 0);
    }
}

QWidget* HVPreferencesDialog::makePage()
{
    auto* page = new QWidget(containerBG());
    HVWidgetUtils::setBackgroundPixmap(page, HVStyle::instance()->parchmentPixmap(this));
    return page;
}

HVRoundedFrameBox* HVPreferencesDialog::makeSectionBox(QWidget* parent, const char* name, int width,
                                                       const QString& title, int titleAlignment)
{
    auto* box = new HVRoundedFrameBox(parent, name, "aoverlay_hdr");
    box->loadPixmap("aoverlay_fill", HVPixmapFactory::kSkinImage);
    box->setFixedWidth(width);
    box->setTitle(title);
    styleBox(box, titleAlignment);
    return box;
}

// The first entry is a gap as high as the top of the frame, which keeps the content clear of the
// title. The layout is installed on the box by its constructor and must not be set again.
QVBoxLayout* HVPreferencesDialog::makeBoxLayout(HVRoundedFrameBox* box, int spacing)
{
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(spacing);
    layout->addSpacing(box->topHeight());
    return layout;
}

HVLabel* HVPreferencesDialog::makeLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new HVLabel(parent, name);
    label->setText(text);
    return label;
}

// The id matters more than the text, since loading and saving work with ids alone. The checked
// state given here is just what shows until reset puts the stored choice in its place.
HVRadioButton* HVPreferencesDialog::makeRadioButton(QWidget* box, QButtonGroup* group, const char* name,
                                                    const QString& text, int id, bool checked)
{
    auto* button = new HVRadioButton(box, name);
    button->setText(text);
    group->addButton(button, id);
    button->setChecked(checked);
    return button;
}

// A button group is not a widget and takes no part in the layout; making the box its parent ties
// its lifetime to that of the buttons.
QButtonGroup* HVPreferencesDialog::makeGroup(QWidget* box, const char* name)
{
    auto* group = new QButtonGroup(box);
    group->setObjectName(name);
    return group;
}

// The two ends keep their natural size while the middle takes the spare width and scales its
// picture. Its height is fixed to that of the picture so that it stretches sideways only.
void HVPreferencesDialog::addFillerStrip(QWidget* parent, QBoxLayout* layout)
{
    QPixmap left;
    QPixmap middle;
    QPixmap right;
    fillerPixmaps(left, middle, right);
    auto* strip = new QHBoxLayout;
    auto* leftLabel = new HVLabel(parent, "advfillerleft");
    leftLabel->setPixmap(left);
    auto* middleLabel = new HVLabel(parent, "advfillermiddle");
    middleLabel->setPixmap(middle);
    middleLabel->setScaledPixmap(true);
    middleLabel->setFixedHeight(middle.height());
    auto* rightLabel = new HVLabel(parent, "advfillerright");
    rightLabel->setPixmap(right);
    strip->addWidget(leftLabel);
    strip->addWidget(middleLabel, 1, Qt::AlignVCenter);
    strip->addWidget(rightLabel);
    layout->addLayout(strip);
}

void HVPreferencesDialog::createAvatarsPage(int pageId)
{
    QWidget* page = makePage();
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(5, 5, 5, 5);
    grid->setSpacing(5);
    // createAccountPage makes the opposite test, so the avatar box is built on one of the two
    // pages and never on both. mAvatarLabel is a single member and could not serve two boxes.
    if (!avatarOnAccountPage()) {
        if (QWidget* avatarBox = createAvatarBox(page))
            grid->addWidget(avatarBox, 0, 0);
    }
    if (!themeNames().isEmpty())
        grid->addWidget(createSkinBox(page), 0, 1);
    if (!tokenNames().isEmpty())
        grid->addWidget(createTokenBox(page), 1, 0);
    containerBG()->addWidgetToStack(page, pageId);
}

// The drop-down starts with the one item "Default", value 0. The value is just a number within the
// control; loading and saving translate it with themeValue and themeName, as the setting is stored
// as text.
QWidget* HVPreferencesDialog::createSkinBox(QWidget* page)
{
    HVRoundedFrameBox* box = makeSectionBox(page, "uiSkinBox", 250, tr("UI Skin"), kTextAlignRight);
    box->setContentMargins(0, 20, 0, 0);
    QVBoxLayout* layout = makeBoxLayout(box, 0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(makeLabel(box, "uiSkinText", tr("<b>Theme to use:</b> ")));
    auto* themes = new HVDropDownButton(box, "themeDropDown");
    themes->setShowSelection(true);
    themes->setFixedWidth(100);
    themes->insertItem(tr("Default"), 0);
    themes->itemSelected(0);
    row->addWidget(themes);
    layout->addLayout(row);
    // The name does two jobs: it forms the settings key, here /prefs/theme, and loadLocalPref and
    // storeLocalPref compare it to tell a theme from a language.
    mLocalPrefs.insert("theme", themes);
    return box;
}

QWidget* HVPreferencesDialog::createTokenBox(QWidget* page)
{
    HVRoundedFrameBox* box =
        makeSectionBox(page, "advPathTokens", 290, tr("Adventure Path Tokens"), kTextAlignLeft);
    QVBoxLayout* layout = makeBoxLayout(box, 0);
    auto* row = new QHBoxLayout;
    auto* column = new QVBoxLayout;
    mTokenLabel = makeLabel(box, "advPathToken", QString());
    mTokenLabel->setFixedWidth(60);
    mTokenLabel->setAlignment(Qt::AlignHCenter);
    column->addWidget(mTokenLabel, 1, Qt::AlignCenter);
    // showToken does nothing while mTokenLabel is null, so the label has to be created before this
    // call. reset later replaces the picture with the stored token if the user is logged in.
    showToken("default");
    auto* arrows = new QHBoxLayout;
    arrows->addWidget(makeArrow(box, "tokenLeftArrow", "player_previous",
                                &HVPreferencesDialog::rotateAdventurePathTokenLeft));
    arrows->addWidget(makeArrow(box, "tokenRightArrow", "player_next",
                                &HVPreferencesDialog::rotateAdventurePathTokenRight));
    column->addLayout(arrows);
    row->addLayout(column);
    HVLabel* text = makeLabel(box, "advPathText", tr("Select an Adventure Path token."));
    text->setWordWrap(true);
    row->addWidget(text, 1);
    layout->addLayout(row);
    addFillerStrip(box, layout);
    // Account id 0 stands for no login, as in the other account boxes. The token belongs to the
    // account, so the box is grayed out then.
    box->setGrayedOut(HVSettings::getAccountID() == 0);
    return box;
}

HVPushButton* HVPreferencesDialog::makeArrow(QWidget* parent, const char* name, const char* pixmapName,
                                             void (HVPreferencesDialog::*slot)())
{
    auto* arrow = new HVPushButton(parent, name);
    arrow->setPixmapName(pixmapName);
    arrow->setFixedHeight(18);
    connect(arrow, &QAbstractButton::clicked, this, slot);
    return arrow;
}

// Returns null when there are no avatars to choose from, and callers then add nothing.
// mAvatarLabel stays null in that case, which is why loading, saving and rotating test it first.
QWidget* HVPreferencesDialog::createAvatarBox(QWidget* parent)
{
    if (avatarNames().isEmpty())
        return nullptr;
    HVRoundedFrameBox* box = makeSectionBox(parent, "playerAvatarBox", 305, tr("Avatar"), kTextAlignRight);
    box->setFixedSize(305, 160);
    QVBoxLayout* layout = makeBoxLayout(box, 0);
    auto* row = new QHBoxLayout;
    auto* column = new QVBoxLayout;
    mAvatarLabel = new HVAvatarLabel(box, "avatarLabel");
    mAvatarLabel->setFixedSize(mAvatarLabel->sizeHint());
    column->addWidget(mAvatarLabel, 0, Qt::AlignHCenter);
    auto* arrows = new QHBoxLayout;
    arrows->addStretch(1);
    arrows->addWidget(makeArrow(box, "leftArrow", "player_previous", &HVPreferencesDialog::rotateAvatarLeft), 0,
                      Qt::AlignLeft);
    arrows->addStretch(1);
    arrows->addWidget(makeArrow(box, "rightArrow", "player_next", &HVPreferencesDialog::rotateAvatarRight), 0,
                      Qt::AlignRight);
    arrows->addStretch(1);
    column->addLayout(arrows);
    row->addLayout(column);
    HVLabel* text = makeLabel(box, "avatarText", avatarHelpText());
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignRight);
    row->addWidget(text, 0, Qt::AlignRight);
    layout->addLayout(row);
    box->setGrayedOut(HVSettings::getAccountID() == 0);
    return box;
}

void HVPreferencesDialog::createAccountPage(int pageId)
{
    QWidget* page = makePage();
    auto* pageRow = new QHBoxLayout(page);
    pageRow->setContentsMargins(5, 5, 5, 5);
    pageRow->setSpacing(5);
    pageRow->addWidget(createAccountInfoBox(page), 0, Qt::AlignTop);
    auto* right = new QVBoxLayout;
    right->addWidget(createPrivacyBox(page));
    if (avatarOnAccountPage()) {
        if (QWidget* avatarBox = createAvatarBox(page))
            right->addWidget(avatarBox);
    }
    right->addStretch(1);
    pageRow->addLayout(right);
    containerBG()->addWidgetToStack(page, pageId);
}

// Name and address are shown as plain labels that cannot be edited here; the three fields below
// are editable and registered in mAccountPrefs under the property they are stored as.
QWidget* HVPreferencesDialog::createAccountInfoBox(QWidget* page)
{
    const bool loggedIn = HVSettings::getAccountID() != 0;
    const Account* account = loggedIn ? AccountRegistry::instance()->find(HVSettings::getAccountID()) : nullptr;
    HVRoundedFrameBox* box = makeSectionBox(page, "accountInfoBox", 300, tr("Account Info"), kTextAlignLeft);
    QVBoxLayout* layout = makeBoxLayout(box, 0);
    // The account's name and address are the service's text, written by the
    // user: escaped, the label shows them as written. Only their brackets
    // are: the text engine shows other entities as letters.
    auto shownProperty = [&](int key) {
        if (!account)
            return tr("<i>Not logged in.</i>");
        // A property that is missing or not a string shows as empty text below its heading.
        ValueData value;
        account->getSortValue(key, value);
        return value.isStringValue() ? escapeEngineMarkup(QString::fromStdString(value.getValueAsString())) : QString();
    };
    layout->addWidget(
        makeLabel(box, "realNameLabel", tr("<b>Real Name</b><br>\n ") + shownProperty(kRealNameKey)));
    layout->addWidget(
        makeLabel(box, "emailAddressLabel", tr("<b>Email Address</b><br>\n ") + shownProperty(kEmailKey)));
    layout->addWidget(makeLabel(box, "urlLabel", tr("<b>URL. ICQ</b>")));
    HVLineEdit* urlEdit = makeLineEdit(box, "urlEdit", 255);
    layout->addWidget(urlEdit, 0, Qt::AlignTop);
    mAccountPrefs.insert(kWebAddressKey, urlEdit);
    layout->addWidget(makeLabel(box, "aimLabel", tr("<b>AIM Handle</b>")));
    HVLineEdit* aimEdit = makeLineEdit(box, "aimEdit", 64);
    layout->addWidget(aimEdit, 0, Qt::AlignTop);
    mAccountPrefs.insert(kAimHandleKey, aimEdit);
    layout->addWidget(makeLabel(box, "msgLabel", tr("<b>Personal Message</b>")));
    auto* msgEdit = new HVTextEdit(box, "msgEdit");
    msgEdit->setFixedHeight(100);
    // Text pasted into the field loses its formatting, which matches how it is saved:
    // storeAccountPrefs takes the plain text and loadAccountPref puts plain text back.
    msgEdit->setAcceptRichText(false);
    msgEdit->setLimitLength(true);
    msgEdit->setMaxLength(kPersonalMessageLength);
    layout->addWidget(msgEdit, 0, Qt::AlignTop);
    mAccountPrefs.insert(kPersonalMessageKey, msgEdit);
    box->setGrayedOut(!loggedIn);
    return box;
}

HVLineEdit* HVPreferencesDialog::makeLineEdit(QWidget* parent, const char* name, int maxLength)
{
    auto* edit = new HVLineEdit(parent, name);
    edit->setMaxLength(maxLength);
    edit->applyFontSize();
    return edit;
}

// Each row is one kind of information with a group of three buttons: id 0 for all, 1 for buddies,
// 2 for none. These ids are what loadPrivacy and storeAccountPrefs turn into bits. "None" is
// checked until stored values are loaded, so an unread setting shows as closed.
QWidget* HVPreferencesDialog::createPrivacyBox(QWidget* page)
{
    HVRoundedFrameBox* box =
        makeSectionBox(page, "privacyOptionsBox", 305, tr("Privacy Options"), kTextAlignRight);
    QVBoxLayout* layout = makeBoxLayout(box, 5);
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->setColumnStretch(0, 1);
    auto addGridLabel = [&](const char* name, const QString& text, int row, int column, Qt::Alignment alignment) {
        HVLabel* label = makeLabel(box, name, text);
        label->setFontSize(10);
        grid->addWidget(label, row, column, alignment);
    };
    addGridLabel("accessLabel", tr("<b>Allow Access To:</b>"), 0, 0, {});
    addGridLabel("allLabel", tr("<b>All</b>"), 0, 1, Qt::AlignCenter);
    addGridLabel("buddyLabel", tr("<b>Buddy</b>"), 0, 2, Qt::AlignCenter);
    addGridLabel("noneLabel", tr("<b>None</b>"), 0, 3, Qt::AlignCenter);
    const struct
    {
        const char* labelName;
        QString text;
        const char* groupName;
        const char* filterName;
    } rows[] = {
        {"nameLabel", tr("Real Name"), "realNameGroup", "PrivacyFilterName"},
        {"emailLabel", tr("Email Address"), "emailGroup", "PrivacyFilterEmail"},
        {"urlLabel", tr("URL. ICQ"), "urlGroup", "PrivacyFilterWeb"},
        {"aimLabel", tr("AIM Handle"), "aimGroup", "PrivacyFilterAIM"},
        {"pmLabel", tr("Personal Message"), "pmGroup", "PrivacyFilterNotes"},
    };
    // Row 0 holds the column headings. Column 0 holds the row labels, which is why button id goes
    // to column id + 1.
    int row = 1;
    for (const auto& [labelName, text, groupName, filterName] : rows) {
        addGridLabel(labelName, text, row, 0, {});
        QButtonGroup* group = makeGroup(box, groupName);
        const char* buttonNames[] = {"allButton", "buddyButton", "noneButton"};
        for (int id = 0; id < 3; ++id)
            grid->addWidget(makeRadioButton(box, group, buttonNames[id], QString(), id, id == 2), row, id + 1,
                            Qt::AlignCenter);
        // The group's place when this map is walked decides which bit it gets in the stored masks.
        // Adding, removing or renaming a filter can shift the others and change the meaning of
        // values already stored.
        mPrivacyGroups.insert(filterName, group);
        ++row;
    }
    layout->addLayout(grid);
    box->setGrayedOut(HVSettings::getAccountID() == 0);
    return box;
}

void HVPreferencesDialog::createDisplayPage(int pageId)
{
    QWidget* page = makePage();
    auto* pageRow = new QHBoxLayout(page);
    pageRow->setContentsMargins(5, 5, 5, 5);
    pageRow->setSpacing(5);
    auto* left = new QVBoxLayout;
    left->addWidget(createUserInterfaceBox(page));
    pageRow->addLayout(left);
    auto* right = new QVBoxLayout;
    right->addWidget(createToolTipsBox(page));
    right->addWidget(createAudioBox(page));
    pageRow->addLayout(right);
    containerBG()->addWidgetToStack(page, pageId);
}

QWidget* HVPreferencesDialog::createUserInterfaceBox(QWidget* page)
{
    HVRoundedFrameBox* box = makeSectionBox(page, "uiPrefBox", 300, tr("User Interface"), kTextAlignLeft);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setSpacing(0);
    int row = 0;
    grid->addItem(new QSpacerItem(1, box->topHeight(), QSizePolicy::Minimum, QSizePolicy::Fixed), row++, 0);
    // Adds one row of label, "On" with id 0 and "Off" with id 1, and moves the row counter on.
    // Loading and saving treat a group of two buttons as a yes or no with id 0 as yes, so these
    // ids must not be swapped. The label is returned so that a tool tip can be attached.
    auto addOnOffRow = [&](const char* labelName, const QString& text, const char* groupName, const char* prefName,
                           bool onWhenBuilt) {
        HVLabel* label = makeLabel(box, labelName, text);
        grid->addWidget(label, row, 0);
        QButtonGroup* group = makeGroup(box, groupName);
        grid->addWidget(makeRadioButton(box, group, "onButton", tr("On"), 0, onWhenBuilt), row, 2);
        grid->addWidget(makeRadioButton(box, group, "offButton", tr("Off"), 1, !onWhenBuilt), row, 3);
        mLocalPrefs.insert(prefName, group);
        ++row;
        return label;
    };
    addOnOffRow("lobbyMsgLabel", tr("<b>Lobby Messages:</b> "), "lobbyMsgGroup", "lobbyMessages", false);
    if (hasLanguageChoice()) {
        grid->addWidget(makeLabel(box, "languageLabel", tr("<b>Language:</b> ")), row, 0);
        // The drop-down spans columns 2 and 3, where other rows have their two buttons. The
        // counter is raised here because this row does not pass through addOnOffRow.
        grid->addWidget(createLanguageDropDown(box), row++, 2, 1, 2);
    }
    HVLabel* attention = addOnOffRow("reqAttentLabel", tr("<b>Request Attention:</b> "), "reqAttentGroup",
                                     "requestAttention", true);
    HVToolTip::add(attention,
                   tr("This setting determines if the system notifies you with a system beep and by flashing the "
                      "button in the taskbar when your attention is required, for example by a chat message in a "
                      "game.<br>Notifications for a ping, an accepted trade request, or the show tournament "
                      "scores screen cannot be turned off."));
    if (hasCrossweaveChoices()) {
        addOnOffRow("crossweaveMatchesLabel", tr("<b>Show Crossweave Matches:</b> "), "crossweaveMatchesGroup",
                    "crossweaveMatches", true);
        addOnOffRow("crossweaveChatLabel", tr("<b>Show Crossweave Chat:</b> "), "crossweaveChatGroup",
                    "crossweaveChat", true);
    }
    grid->addItem(new QSpacerItem(1, 25, QSizePolicy::Minimum, QSizePolicy::Minimum), row, 0);
    return box;
}

// Each item carries the settings' own language constant as its value, so the selected value can be
// stored and passed to setLanguage without translation. English shows only until reset loads the
// stored number.
HVDropDownButton* HVPreferencesDialog::createLanguageDropDown(QWidget* box)
{
    auto* languages = new HVDropDownButton(box, "langaugeDropDown");
    languages->setShowSelection(true);
    languages->setFixedWidth(100);
    const std::pair<QString, int> items[] = {
        {tr("System"), HVSettings::kUnresolvedLanguage}, {tr("English"), HVSettings::kEnglish},
        {tr("French"), HVSettings::kFrench},             {tr("German"), HVSettings::kGerman},
        {tr("Italian"), HVSettings::kItalian},           {tr("Spanish"), HVSettings::kSpanish},
    };
    for (const auto& [text, value] : items)
        languages->insertItem(text, value);
    languages->itemSelected(HVSettings::kEnglish);
    mLocalPrefs.insert("language", languages);
    return languages;
}

// The detail choice sits between the "On" and "Off" buttons on screen but has a group of its own.
// In one shared group, picking "Brief" would uncheck "Tool Tips On". Both groups are registered
// separately, as toolTipsShow and toolTipsVerbose.
QWidget* HVPreferencesDialog::createToolTipsBox(QWidget* page)
{
    HVRoundedFrameBox* box = makeSectionBox(page, "toolTipsBox", 250, tr("Tool Tips"), kTextAlignRight);
    QVBoxLayout* layout = makeBoxLayout(box, 0);
    QButtonGroup* group = makeGroup(box, "toolTipGroup");
    layout->addWidget(makeRadioButton(box, group, "ttOnButton", tr("Tool Tips On"), 0, true));
    if (hasToolTipDetailChoice()) {
        QButtonGroup* detail = makeGroup(box, "verboseGroup");
        const struct
        {
            const char* name;
            QString text;
            int id;
        } details[] = {{"verboseButton", tr("Verbose"), 0}, {"briefButton", tr("Brief"), 1}};
        for (const auto& [name, text, id] : details) {
            auto* indented = new QHBoxLayout;
            indented->setContentsMargins(0, 0, 0, 0);
            indented->setSpacing(0);
            indented->addSpacing(40);
            indented->addWidget(makeRadioButton(box, detail, name, text, id, id == 0));
            layout->addLayout(indented);
        }
        mLocalPrefs.insert("toolTipsVerbose", detail);
    }
    layout->addWidget(makeRadioButton(box, group, "ttOffButton", tr("Tool Tips Off"), 1, false));
    layout->addStretch(1);
    mLocalPrefs.insert("toolTipsShow", group);
    return box;
}

QWidget* HVPreferencesDialog::createAudioBox(QWidget* page)
{
    HVRoundedFrameBox* box = makeSectionBox(page, "audioBox", 250, tr("Audio Settings"), kTextAlignRight);
    QVBoxLayout* layout = makeBoxLayout(box, 0);
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    HVLabel* soundText = makeLabel(box, "soundTextLabel", tr("<b>Sound:</b>"));
    soundText->setAlignment(Qt::AlignCenter);
    grid->addWidget(soundText, 1, 0, 2, 1, Qt::AlignTop);
    QButtonGroup* group = makeGroup(box, "soundGroup");
    const struct
    {
        const char* buttonName;
        const char* iconName;
        const char* pixmapName;
        const char* textName;
        QString text;
    } rows[] = {
        {"soundOnButton", "soundOnIcon", "speaker_on", "soundOnText", tr("On")},
        {"soundOffButton", "soundOffIcon", "speaker_off", "soundOffText", tr("Off")},
    };
    // The id gives both the meaning and the place: id 0 is "On" in row 1, id 1 is "Off" in row 2.
    // "Off" is checked at first, but soundOn is on by default, so reset switches it when nothing
    // is stored.
    for (int id = 0; id < 2; ++id) {
        const auto& [buttonName, iconName, pixmapName, textName, text] = rows[id];
        grid->addWidget(makeRadioButton(box, group, buttonName, QString(), id, id == 1), id + 1, 1,
                        Qt::AlignHCenter);
        QPixmap speaker;
        HVPaintUtils::getPixmap(pixmapName, HVPixmapFactory::kGeneralImage, speaker);
        auto* icon = new HVLabel(box, iconName);
        icon->setPixmap(speaker);
        grid->addWidget(icon, id + 1, 2);
        grid->addWidget(makeLabel(box, textName, text), id + 1, 3);
    }
    mLocalPrefs.insert("soundOn", group);
    grid->addWidget(makeLabel(box, "volumeText", tr("<b>Volume:</b>")), 3, 0);
    grid->addWidget(makeLabel(box, "minText", tr("Min")), 4, 0);
    HVLabel* maxText = makeLabel(box, "maxText", tr("Max"));
    maxText->setAlignment(Qt::AlignRight);
    grid->addWidget(maxText, 4, 4, Qt::AlignRight);
    auto* volume = new QSlider(Qt::Horizontal, box);
    volume->setObjectName("volumeSlider");
    // The range matches loadLocalPref, which uses 10, the loudest setting, when no volume is
    // stored. Moving the slider has no effect on the sound until the changes are accepted.
    volume->setRange(0, 10);
    volume->setPageStep(1);
    volume->setValue(0);
    grid->addWidget(volume, 5, 0, 1, 5);
    mLocalPrefs.insert("volume", volume);
    layout->addLayout(grid);
    return box;
}

void HVPreferencesDialog::createDeckBuilderPage(int pageId)
{
    QWidget* page = makePage();
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(5, 5, 5, 5);
    pageLayout->setSpacing(5);
    HVRoundedFrameBox* box =
        makeSectionBox(page, "deckBuilderBox", 275, tr("Deck Builder Display"), kTextAlignLeft);
    QVBoxLayout* layout = makeBoxLayout(box, 0);
    layout->addWidget(makeLabel(box, nullptr, tr("<b>Ownership Default:</b>")));
    QButtonGroup* owner = makeGroup(box, "ownerGroup");
    // The ids run against the order on screen on purpose of the yes or no rule: id 0 is stored as
    // true, so true means showing all cards. With nothing stored the default is false, which
    // checks id 1, the owned cards.
    layout->addWidget(makeRadioButton(box, owner, "ownedButton", tr("Default to only show cards I own"), 1, true));
    layout->addWidget(makeRadioButton(box, owner, "allButton", tr("Default to showing all cards"), 0, false));
    mLocalPrefs.insert("deckOwnership", owner);
    if (hasCardSizeChoice()) {
        layout->addWidget(makeLabel(box, nullptr, tr("<b>Card Size:</b>")));
        // With three buttons the group is not treated as a yes or no, so the id itself is stored:
        // 1, 2 or 3. The default of 2 in defaultFor refers to the "Medium" button here.
        QButtonGroup* size = makeGroup(box, "cardSizeGroup");
        layout->addWidget(makeRadioButton(box, size, "cardSmallButton", tr("Small"), 1, false));
        layout->addWidget(makeRadioButton(box, size, "cardMediumButton", tr("Medium"), 2, false));
        layout->addWidget(makeRadioButton(box, size, "cardLargeButton", tr("Large"), 3, false));
        mLocalPrefs.insert("deckCardSize", size);
    }
    addFillerStrip(box, layout);
    pageLayout->addWidget(box, 0, Qt::AlignTop);
    containerBG()->addWidgetToStack(page, pageId);
}

// The two lists are filled from the lobby service while the page is built and are not registered
// in the preference maps. Reset therefore does not reload them, and Cancel does not take back a
// removal or an addition that has already been sent.
void HVPreferencesDialog::createBuddyPage(int pageId)
{
    QWidget* page = makePage();
    auto* pageRow = new QHBoxLayout(page);
    pageRow->setContentsMargins(10, 10, 10, 10);
    pageRow->setSpacing(10);
    auto* left = new QVBoxLayout;
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(makeLabel(page, "buddyLabel", tr("<b>Buddy List:</b>")));
    mBuddyList = makeAccountList(page, "buddyText", LobbyService::instance()->getBuddyList());
    left->addWidget(mBuddyList);
    left->addWidget(makeListButton(page, "removeBuddyButton", tr("Remove"), &HVPreferencesDialog::removeBuddy), 0,
                    Qt::AlignHCenter);
    left->addStretch(1);
    pageRow->addLayout(left);
    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->addWidget(makeLabel(page, "ignoreLabel", tr("<b>Ignore List:</b>")));
    mIgnoreList = makeAccountList(page, "ignoreText", LobbyService::instance()->getIgnoreList());
    right->addWidget(mIgnoreList);
    mIgnoreEdit = makeLineEdit(page, "ignoreEdit", 64);
    mIgnoreEdit->setFixedHeight(18);
    // Enter in the field and the "Add" button lead to the same slot.
    connect(mIgnoreEdit, &QLineEdit::returnPressed, this, &HVPreferencesDialog::addIgnore);
    right->addWidget(mIgnoreEdit);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(10, 10, 10, 10);
    buttons->addWidget(makeListButton(page, "addButton", tr("Add"), &HVPreferencesDialog::addIgnore));
    buttons->addWidget(makeListButton(page, "removeButton", tr("Remove"), &HVPreferencesDialog::removeIgnore));
    right->addLayout(buttons);
    pageRow->addLayout(right);
    containerBG()->addWidgetToStack(page, pageId);
}

HVListView* HVPreferencesDialog::makeAccountList(QWidget* page, const char* name,
                                                 const std::vector<int32_t>& accountIds)
{
    auto* list = new HVListView(page, name);
    list->setHeaderLabels({tr("Username")});
    list->setFixedHeight(250);
    list->header()->setStretchLastSection(true);
    if (HVStyle* style = HVStyle::instance()) {
        style->applyPalette(list);
        style->applyPalette(list->header());
    }
    appendAccountRows(list, accountIds);
    return list;
}

HVPushButton* HVPreferencesDialog::makeListButton(QWidget* page, const char* name, const QString& text,
                                                  void (HVPreferencesDialog::*slot)())
{
    auto* button = new HVPushButton(page, name);
    button->setPixmapName("button_lg");
    button->setText(text);
    connect(button, &QAbstractButton::clicked, this, slot);
    return button;
}

QString HVPreferencesDialog::avatarHelpText() const
{
    return tr("Select an avatar portrait.\nThe avatar frame is determined\nby your online rating.");
}

void HVPreferencesDialog::fillerPixmaps(QPixmap& left, QPixmap& middle, QPixmap& right)
{
    HVPaintUtils::getPixmap("filler_left_rounded", HVPixmapFactory::kSkinImage, left, this);
    HVPaintUtils::getPixmap("filler_middle", HVPixmapFactory::kSkinImage, middle, this);
    HVPaintUtils::getPixmap("filler_right", HVPixmapFactory::kSkinImage, right, this);
}

void HVPreferencesDialog::styleBox(HVRoundedFrameBox* box, int titleAlignment)
{
    box->setTitleAlignment(titleAlignment);
}

// Returns without a change when there is no token box or no name, so callers can pass on whatever
// they have.
void HVPreferencesDialog::showToken(const QString& tokenName)
{
    if (!mTokenLabel || tokenName.isEmpty())
        return;
    QPixmap pixmap;
    HVPaintUtils::getPixmap(tokenPixmapName(tokenName), HVPixmapFactory::kGeneralImage, pixmap, this);
    mTokenLabel->setPixmap(pixmap);
}

void HVPreferencesDialog::handleTabSelected(int index)
{
    containerBG()->setActiveWidgetInStack(index);
}

// Serves both the first filling of the pages and the "Reset" button, which throws away unsaved
// edits by loading again. The local preferences are loaded with or without a login; the account's
// fields, privacy and pictures need an account id other than 0.
void HVPreferencesDialog::reset()
{
    for (auto entry = mLocalPrefs.cbegin(); entry != mLocalPrefs.cend(); ++entry)
        loadLocalPref(entry.key(), entry.value());
    if (HVSettings::getAccountID() == 0)
        return;
    for (auto entry = mAccountPrefs.cbegin(); entry != mAccountPrefs.cend(); ++entry)
        loadAccountPref(entry.key(), entry.value());
    loadPrivacy();
    loadAvatarAndToken();
}

// The class of the control decides how the setting is read, so a new kind of control needs a
// branch here and a matching one in storeLocalPref. The two must agree on the stored form or a
// saved value will not come back as it was.
void HVPreferencesDialog::loadLocalPref(const QString& name, QObject* control)
{
    if (!control)
        return;
    HVSettings* settings = HVSettings::instance();
    const QString key = prefKey(name);
    if (auto* group = qobject_cast<QButtonGroup*>(control)) {
        // A pair of buttons holds a boolean: true checks id 0, false checks id 1. Larger groups
        // hold the id itself, so a stored deckCardSize of 3 checks "Large".
        if (isTwoButtonGroup(group))
            checkButton(group, settings->readAccountBoolEntry(key, defaultFor(name) != 0) ? 0 : 1);
        else
            checkButton(group, settings->readAccountNumEntry(key, defaultFor(name)));
    } else if (auto* slider = qobject_cast<QSlider*>(control)) {
        slider->setValue(settings->readAccountNumEntry(key, 10));
    } else if (auto* dropDown = qobject_cast<HVDropDownButton*>(control)) {
        if (name == QLatin1String("theme"))
            dropDown->itemSelected(themeValue(settings->readAccountEntry(key, QString())));
        else if (name == QLatin1String("language"))
            dropDown->itemSelected(settings->readAccountNumEntry(key, 0));
        else
            qWarning("got unknown key %s for %s", qPrintable(name), qPrintable(control->objectName()));
    } else {
        warnUnknownClass(control);
    }
}

// A property that is absent or of another type leaves the control as it stands, apart from a
// group, where an integer other than 1 checks the second button. The stored number 1 means id 0,
// the reverse of what the ids suggest.
void HVPreferencesDialog::loadAccountPref(int key, QObject* control)
{
    if (!control)
        return;
    ValueData value;
    HVSettings::instance()->getAccountProperty(key, value);
    if (auto* lineEdit = qobject_cast<QLineEdit*>(control)) {
        if (value.isStringValue())
            lineEdit->setText(QString::fromStdString(value.getValueAsString()));
    } else if (auto* textEdit = qobject_cast<QTextEdit*>(control)) {
        // Plain text: markup in a stored message stays as typed.
        if (value.isStringValue())
            textEdit->setPlainText(QString::fromStdString(value.getValueAsString()));
    } else if (auto* group = qobject_cast<QButtonGroup*>(control)) {
        if (value.isIntegerValue())
            checkButton(group, value.getValueAsInteger() == 1 ? 0 : 1);
    } else {
        warnUnknownClass(control);
    }
}

// Position 0 gives bit 1, value 2, and position 4 gives bit 5, value 32. The remainder keeps the
// shift below 32: position 31 wraps round to bit 0. The unsigned 1 keeps a shift into the top bit
// well defined.
int HVPreferencesDialog::privacyBit(int position)
{
    return static_cast<int>(1u << ((position + 1) % 32));
}

// Privacy is kept as two masks, one for everyone and one for buddies. For the third group the bit
// is 8: if it is set in the first mask "All" is checked, if only in the second "Buddy", and if in
// neither "None". A mask that is not an integer is logged and counts as 0.
void HVPreferencesDialog::loadPrivacy()
{
    HVSettings* settings = HVSettings::instance();
    ValueData everyone;
    settings->getAccountProperty(kVisibleToAllKey, everyone);
    ValueData buddies;
    settings->getAccountProperty(kVisibleToBuddiesKey, buddies);
    int all = 0;
    if (everyone.isIntegerValue())
        all = everyone.getValueAsInteger();
    else
        qWarning("everyone not int. %d", everyone.getType());
    int buddy = 0;
    if (buddies.isIntegerValue())
        buddy = buddies.getValueAsInteger();
    else
        qWarning("buddy not int. %d", buddies.getType());
    int position = 0;
    for (QButtonGroup* group : mPrivacyGroups) {
        // The position is counted before the null check, so a group that has gone does not shift
        // the bits of those after it.
        const int bit = privacyBit(position++);
        if (!group)
            continue;
        checkButton(group, (all & bit) ? 0 : (buddy & bit) ? 1 : 2);
    }
}

void HVPreferencesDialog::loadAvatarAndToken()
{
    HVSettings* settings = HVSettings::instance();
    // An empty stored name shows the first avatar. A name that is not in the list is still shown,
    // with the index set just past the end so that the arrows lead to the last or first avatar.
    if (mAvatarLabel) {
        ValueData avatar;
        settings->getAccountProperty(kAvatarNameKey, avatar);
        if (avatar.isStringValue()) {
            QString name = QString::fromStdString(avatar.getValueAsString());
            const QStringList names = avatarNames();
            if (name.isEmpty() && !names.isEmpty())
                name = names.first();
            mAvatarLabel->setAvatarName(name);
            mAvatarLabel->update();
            mAvatarIndex = indexOrEnd(names, name);
        }
    }
    ValueData token;
    settings->getAccountProperty(kTokenNameKey, token);
    QString tokenName = QStringLiteral("default");
    if (token.isStringValue() && !token.getValueAsString().empty())
        tokenName = QString::fromStdString(token.getValueAsString());
    showToken(tokenName);
    // indexOf gives -1 for a name that is not in the list; raising it to 0 keeps the index from
    // being negative.
    mTokenIndex = std::max(0, static_cast<int>(tokenNames().indexOf(tokenName)));
}

// The stores come first, then the sync, then the notice to observers, so that whoever reacts to
// the notice reads the new values. Account preferences are sent only with a login. The dialog
// closes last because closing destroys it.
void HVPreferencesDialog::acceptChanges()
{
    for (auto entry = mLocalPrefs.cbegin(); entry != mLocalPrefs.cend(); ++entry)
        storeLocalPref(entry.key(), entry.value());
    if (HVSettings::getAccountID() != 0)
        storeAccountPrefs();
    HVSettings::syncInstance();
    HVSettingsObserver::instance()->notifyPreferencesUpdated();
    closeDialog();
}

// The counterpart of loadLocalPref: two buttons are written as a boolean, larger groups as the
// checked id, sliders as their value. Volume and language also take effect at once, in addition to
// being written.
void HVPreferencesDialog::storeLocalPref(const QString& name, QObject* control)
{
    if (!control)
        return;
    HVSettings* settings = HVSettings::instance();
    const QString key = prefKey(name);
    if (auto* group = qobject_cast<QButtonGroup*>(control)) {
        if (isTwoButtonGroup(group))
            settings->writeAccountEntry(key, group->checkedId() == 0);
        else
            settings->writeAccountEntry(key, group->checkedId());
    } else if (auto* slider = qobject_cast<QSlider*>(control)) {
        settings->writeAccountEntry(key, slider->value());
        if (name == QLatin1String("volume"))
            HVSoundService::instance()->setMasterVolume(slider->value());
    } else if (auto* dropDown = qobject_cast<HVDropDownButton*>(control)) {
        const int value = dropDown->selectedValue();
        if (name == QLatin1String("theme")) {
            settings->writeAccountEntry(key, themeName(value));
        } else if (name == QLatin1String("language")) {
            // The old value must be read before the new one is written, since the restart message
            // is shown only when the language really changed.
            const int old = settings->readAccountNumEntry(key, 0);
            settings->writeAccountEntry(key, value);
            settings->setLanguage(value);
            if (value != old && sMainWindow)
                sMainWindow->showError(
                    tr("You may need to restart this application for your language choice to take effect."));
        } else {
            qWarning("unknown drop down: %s (%s)", qPrintable(name), qPrintable(control->objectName()));
        }
    } else {
        warnUnknownClass(control);
    }
}

// Gathers the whole account part in one property set and hands it over in a single call at the
// end. Controls that are gone or of an unknown class are skipped, so their properties are left out
// of the set instead of being sent empty.
void HVPreferencesDialog::storeAccountPrefs()
{
    PropertySet preferences;
    ValueData value;
    for (auto entry = mAccountPrefs.cbegin(); entry != mAccountPrefs.cend(); ++entry) {
        QObject* control = entry.value();
        if (!control)
            continue;
        if (auto* lineEdit = qobject_cast<QLineEdit*>(control)) {
            value.setString(latin1(lineEdit->text()));
        } else if (auto* textEdit = qobject_cast<QTextEdit*>(control)) {
            value.setString(latin1(textEdit->toPlainText()));
        } else if (auto* group = qobject_cast<QButtonGroup*>(control)) {
            if (!isTwoButtonGroup(group))
                continue;
            // Stored as 1 for the first button and 0 for the second, the form loadAccountPref
            // expects.
            value.setInteger(group->checkedId() == 0 ? 1 : 0);
        } else {
            warnUnknownClass(control);
            continue;
        }
        preferences.setProperty(entry.key(), value);
    }
    int all = 0;
    int buddy = 0;
    int position = 0;
    // This walk must visit the groups in the same order as loadPrivacy, with null groups counted
    // too, or the bits would change places.
    for (QButtonGroup* group : mPrivacyGroups) {
        const int bit = privacyBit(position++);
        const int checked = group ? group->checkedId() : -1;
        // "All" sets the bit in both masks, "Buddy" in the second only and "None" in neither. For
        // the second group, whose bit is 4, "All" gives 4 and 4, "Buddy" gives 0 and 4. A missing
        // group or one with nothing checked reads as -1 and adds no bit.
        if (checked == 0)
            all |= bit;
        if (checked == 0 || checked == 1)
            buddy |= bit;
    }
    value.setInteger(all);
    preferences.setProperty(kVisibleToAllKey, value);
    value.setInteger(buddy);
    preferences.setProperty(kVisibleToBuddiesKey, value);
    // Without an avatar box no name is put in the set. The name comes from the label, which holds
    // what the user sees, rather than from mAvatarIndex.
    if (mAvatarLabel) {
        value.setString(latin1(mAvatarLabel->avatarName()));
        preferences.setProperty(kAvatarNameKey, value);
    }
    const QStringList tokens = tokenNames();
    // The index is tested against the list as it is now. With no tokens, index 0 fails the test
    // and the token is left out of the set.
    if (mTokenIndex >= 0 && mTokenIndex < tokens.size() && !tokens.at(mTokenIndex).isEmpty()) {
        value.setString(latin1(tokens.at(mTokenIndex)));
        preferences.setProperty(kTokenNameKey, value);
    }
    HVSettings::instance()->storeAccountPreferences(preferences);
}

void HVPreferencesDialog::rotateAvatarLeft()
{
    rotateAvatar(-1);
}

void HVPreferencesDialog::rotateAvatarRight()
{
    rotateAvatar(1);
}

// Changes just the index and the label; the account receives the name when the changes are
// accepted. The names are fetched again on each step, so the index is wrapped by the list's
// current size.
void HVPreferencesDialog::rotateAvatar(int step)
{
    const QStringList names = avatarNames();
    if (names.isEmpty())
        return;
    mAvatarIndex = rotated(mAvatarIndex, step, static_cast<int>(names.size()));
    if (!mAvatarLabel)
        return;
    mAvatarLabel->setAvatarName(names.at(mAvatarIndex));
    mAvatarLabel->update();
}

void HVPreferencesDialog::rotateAdventurePathTokenLeft()
{
    rotateToken(-1);
}

void HVPreferencesDialog::rotateAdventurePathTokenRight()
{
    rotateToken(1);
}

// Works like rotateAvatar, but here mTokenIndex is what gets saved, as the label holds only a
// picture. With 3 tokens, stepping back from index 0 shows the last one.
void HVPreferencesDialog::rotateToken(int step)
{
    const QStringList names = tokenNames();
    if (names.isEmpty())
        return;
    mTokenIndex = rotated(mTokenIndex, step, static_cast<int>(names.size()));
    showToken(names.at(mTokenIndex));
    if (mTokenLabel)
        mTokenLabel->update();
}

void HVPreferencesDialog::removeBuddy()
{
    LobbyCommand_RemoveBuddies command;
    removeSelectedAccount(mBuddyList, command);
}

void HVPreferencesDialog::removeIgnore()
{
    LobbyCommand_RemoveIgnore command;
    removeSelectedAccount(mIgnoreList, command);
}

// Shared by both lists; the caller chooses the effect by the command it passes in. The command
// names the account to remove and the user's own account, then goes out at once, without waiting
// for Accept Changes.
void HVPreferencesDialog::removeSelectedAccount(HVListView* list, AccountListCommand& command)
{
    if (!list)
        return;
    // The current row can remain current after its selection is gone, so being selected is tested
    // as well. Otherwise the button could remove an account that is not highlighted.
    auto* row = dynamic_cast<HVUserListViewItem*>(list->currentItem());
    if (!row || !row->isSelected() || row->rtti() != HVUserListViewItem::kRtti)
        return;
    command.addAccountID(row->accountID());
    command.setAccountID(HVSettings::getAccountID());
    ClientApplication::instance()->sendCommand(&command);
    // The row goes as soon as the command is sent, without waiting for an answer. The fields of
    // the row are read above, before this.
    delete row;
}

// Sends the name only; no row is added here. A new row comes when the ignores-added display action
// arrives with the account's id. The field is cleared before the check, so a name that is turned
// down vanishes from it too.
void HVPreferencesDialog::addIgnore()
{
    if (!mIgnoreEdit)
        return;
    const QString name = mIgnoreEdit->text();
    mIgnoreEdit->clear();
    if (isIgnoredOrOwnName(name))
        return;
    LobbyCommand_AddIgnoreByName command;
    command.setIgnoreName(latin1(name));
    command.setAccountID(HVSettings::getAccountID());
    ClientApplication::instance()->sendCommand(&command);
}

// Both sides are lower-cased and put through the same Latin-1 conversion, so "Anna" equals "anna"
// and neither side differs by encoding alone. The user's own name counts as a match, which keeps
// users from ignoring themselves.
bool HVPreferencesDialog::isIgnoredOrOwnName(const QString& name) const
{
    const std::string wanted = latin1(name.toLower());
    const AccountRegistry* registry = AccountRegistry::instance();
    auto matches = [&](int accountId) {
        return latin1(QString::fromStdString(registry->getDisplayName(accountId)).toLower()) == wanted;
    };
    const std::vector<int32_t> ignored = LobbyService::instance()->getIgnoreList();
    return matches(HVSettings::getAccountID()) || std::any_of(ignored.begin(), ignored.end(), matches);
}

// Rows are appended in the order of the ids. Each keeps its account id besides the name shown,
// because removeSelectedAccount works with the id and never with the text.
void HVPreferencesDialog::appendAccountRows(HVListView* list, const std::vector<int32_t>& accountIds)
{
    if (!list)
        return;
    const AccountRegistry* registry = AccountRegistry::instance();
    for (const int32_t accountId : accountIds) {
        auto* row = new HVUserListViewItem(list);
        row->setAccountID(accountId);
        row->setText(0, QString::fromStdString(registry->getDisplayName(accountId)));
    }
}

bool HVPreferencesDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The type is tested before the cast below, which is valid for this kind of event only.
    if (event->type() != HVDisplayActionEvent::kType)
        return HVGenericDialog::eventFilter(watched, event);
    const DisplayAction* action = static_cast<HVDisplayActionEvent*>(event)->displayAction();
    if (!action)
        return HVGenericDialog::eventFilter(watched, event);
    const int type = action->getType();
    if (type != kDisplayActionBuddiesAdded && type != kDisplayActionIgnoresAdded &&
        type != kDisplayActionIgnoreByNameAnswer)
        return HVGenericDialog::eventFilter(watched, event);
    // An argument of the wrong type fails its typed read's assertion, which
    // must not cross the event loop: it is logged with its expression and
    // the action dropped.
    try {
        handleListAction(*action);
    } catch (Exception* thrown) {
        // Exceptions are thrown by pointer here, so the handler owns the object and must delete it
        // after its last use in the log line.
        qWarning("Display action %d dropped: %s", type, thrown->getExpression().c_str());
        delete thrown;
    }
    // Returning true ends the event's way here, for a dropped action as well as a handled one, so
    // it does not reach the event sink.
    return true;
}

// eventFilter lets just three types through. Once the answer to an ignore by name has been dealt
// with, an action that is not about added buddies must be about added ignores, which is why a
// single comparison picks the list. A fourth type let through there would need its own branch
// here.
void HVPreferencesDialog::handleListAction(const DisplayAction& action)
{
    const int type = action.getType();
    if (type == kDisplayActionIgnoreByNameAnswer) {
        // Read for their types only: the answer shows nothing.
        argInt(action, 0);
        argText(action, 1);
        argInt(action, 2);
        argText(action, 3);
        return;
    }
    appendAccountRows(type == kDisplayActionBuddiesAdded ? mBuddyList : mIgnoreList, argList(action, 0));
}

#include "moc_hvpreferencesdialog.cpp"
