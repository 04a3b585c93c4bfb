#include "common/ui/hvpreferencesdialog.h"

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
#include "common/kernel/hvsettings.h"
#include "common/kernel/hvsettingsobserver.h"
#include "common/kernel/hvsoundservice.h"
#include "common/networking/lobby_command/lobbycommand_addignorebyname.h"
#include "common/networking/lobby_command/lobbycommand_removebuddies.h"
#include "common/networking/lobby_command/lobbycommand_removeignore.h"
#include "common/networking/lobbyservice.h"
#include "common/ui/hvmainwindow.h"
#include "common/ui/hvscreen.h"
#include "common/widgets/hvavatarlabel.h"
#include "common/widgets/hvdropdownbutton.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvlineedit.h"
#include "common/widgets/hvlistview.h"
#include "common/widgets/hvroundedframebox.h"
#include "common/widgets/hvuserlistviewitem.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLineEdit>
#include <QSlider>
#include <QTextEdit>

#include <algorithm>
#include <vector>

namespace {

constexpr int kDisplayActionBuddiesAdded = 10;
constexpr int kDisplayActionIgnoresAdded = 12;
constexpr int kDisplayActionIgnoreByNameAnswer = 64;

// A group of exactly two buttons: on (id 0) and off (id 1).
bool isTwoButtonGroup(const QButtonGroup* group)
{
    return group->buttons().size() == 2;
}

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
    const int index = names.indexOf(name);
    return index < 0 ? static_cast<int>(names.size()) : index;
}

// One step back or forward around a list of that many entries.
int rotated(int index, int step, int count)
{
    const int next = index + step;
    if (next < 0)
        return count - 1;
    return next >= count ? 0 : next;
}

std::string latin1(const QString& text)
{
    return text.toLatin1().toStdString();
}

} // namespace

HVPreferencesDialog::HVPreferencesDialog(QWidget* parent, const char* name)
    : HVGenericDialog(parent, name, Qt::Window | Qt::FramelessWindowHint)
{
}

int HVPreferencesDialog::defaultFor(const QString& name) const
{
    static const QStringList kOnByDefault{
        "flavorPane",    "toolTipsShow",     "toolTipsVerbose", "soundOn",           "revealDisplay", "animateCards",
        "lobbyMessages", "requestAttention", "deckFilter",      "crossweaveMatches", "crossweaveChat"};
    if (kOnByDefault.contains(name))
        return 1;
    return name == QLatin1String("deckCardSize") ? 2 : 0;
}

void HVPreferencesDialog::buildFrame()
{
    HVGenericDialog::buildFrame();
    createPages();
    reset();
    if (sEventSink)
        sEventSink->installEventFilter(this);
}

void HVPreferencesDialog::createPages()
{
}

void HVPreferencesDialog::createButtons(QWidget* buttonBar, QBoxLayout* layout)
{
}

void HVPreferencesDialog::createAvatarsPage(int pageId)
{
}

void HVPreferencesDialog::createAccountPage(int pageId)
{
}

void HVPreferencesDialog::createDisplayPage(int pageId)
{
}

void HVPreferencesDialog::createDeckBuilderPage(int pageId)
{
}

void HVPreferencesDialog::createBuddyPage(int pageId)
{
}

QWidget* HVPreferencesDialog::createAvatarBox(QWidget* parent)
{
    return nullptr;
}

QString HVPreferencesDialog::avatarHelpText() const
{
    return tr("Select an avatar portrait.\nThe avatar frame is determined\nby your online rating.");
}

void HVPreferencesDialog::fillerPixmaps(QPixmap& left, QPixmap& middle, QPixmap& right)
{
    HVPaintUtils::getPixmap("filler_left_rounded", 1, left, this);
    HVPaintUtils::getPixmap("filler_middle", 1, middle, this);
    HVPaintUtils::getPixmap("filler_right", 1, right, this);
}

void HVPreferencesDialog::styleBox(HVRoundedFrameBox* box, int titleAlignment)
{
    box->setTitleAlignment(titleAlignment);
}

void HVPreferencesDialog::showToken(const QString& tokenName)
{
    if (!mTokenLabel || tokenName.isEmpty())
        return;
    QPixmap pixmap;
    HVPaintUtils::getPixmap(tokenPixmapName(tokenName), 0, pixmap, this);
    mTokenLabel->setPixmap(pixmap);
}

void HVPreferencesDialog::handleTabSelected(int index)
{
}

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

void HVPreferencesDialog::loadLocalPref(const QString& name, QObject* control)
{
    if (!control)
        return;
    HVSettings* settings = HVSettings::instance();
    const QString key = prefKey(name);
    if (auto* group = qobject_cast<QButtonGroup*>(control)) {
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
        if (value.isStringValue())
            textEdit->setText(QString::fromStdString(value.getValueAsString()));
    } else if (auto* group = qobject_cast<QButtonGroup*>(control)) {
        if (value.isIntegerValue())
            checkButton(group, value.getValueAsInteger() == 1 ? 0 : 1);
    } else {
        warnUnknownClass(control);
    }
}

int HVPreferencesDialog::privacyBit(int position)
{
    return static_cast<int>(1u << ((position + 1) % 32));
}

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
        const int bit = privacyBit(position++);
        if (!group)
            continue;
        checkButton(group, (all & bit) ? 0 : (buddy & bit) ? 1 : 2);
    }
}

void HVPreferencesDialog::loadAvatarAndToken()
{
    HVSettings* settings = HVSettings::instance();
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
    mTokenIndex = std::max(0, static_cast<int>(tokenNames().indexOf(tokenName)));
}

void HVPreferencesDialog::acceptChanges()
{
    for (auto entry = mLocalPrefs.cbegin(); entry != mLocalPrefs.cend(); ++entry)
        storeLocalPref(entry.key(), entry.value());
    if (HVSettings::getAccountID() != 0)
        storeAccountPrefs();
    HVSettings::syncInstance();
    HVSettingsObserver::instance()->notifyPreferencesUpdated();
    close();
}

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
    for (QButtonGroup* group : mPrivacyGroups) {
        const int bit = privacyBit(position++);
        const int checked = group ? group->checkedId() : -1;
        if (checked == 0)
            all |= bit;
        if (checked == 0 || checked == 1)
            buddy |= bit;
    }
    value.setInteger(all);
    preferences.setProperty(kVisibleToAllKey, value);
    value.setInteger(buddy);
    preferences.setProperty(kVisibleToBuddiesKey, value);
    if (mAvatarLabel) {
        value.setString(latin1(mAvatarLabel->avatarName()));
        preferences.setProperty(kAvatarNameKey, value);
    }
    const QStringList tokens = tokenNames();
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

void HVPreferencesDialog::removeSelectedAccount(HVListView* list, AccountListCommand& command)
{
    if (!list)
        return;
    auto* row = dynamic_cast<HVUserListViewItem*>(list->currentItem());
    if (!row || !row->isSelected() || row->rtti() != HVUserListViewItem::kRtti)
        return;
    command.addAccountID(row->accountID());
    command.setAccountID(HVSettings::getAccountID());
    ClientApplication::instance()->sendCommand(&command);
    delete row;
}

void HVPreferencesDialog::addIgnore()
{
    if (!mIgnoreEdit)
        return;
    const QString name = mIgnoreEdit->text();
    mIgnoreEdit->clear();
    if (name.isEmpty() || isIgnoredOrOwnName(name))
        return;
    LobbyCommand_AddIgnoreByName command;
    command.setIgnoreName(latin1(name));
    command.setAccountID(HVSettings::getAccountID());
    ClientApplication::instance()->sendCommand(&command);
}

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
    if (event->type() != HVDisplayActionEvent::kType)
        return HVGenericDialog::eventFilter(watched, event);
    const DisplayAction* action = static_cast<HVDisplayActionEvent*>(event)->displayAction();
    if (!action)
        return HVGenericDialog::eventFilter(watched, event);
    const int type = action->getType();
    if (type != kDisplayActionBuddiesAdded && type != kDisplayActionIgnoresAdded &&
        type != kDisplayActionIgnoreByNameAnswer)
        return HVGenericDialog::eventFilter(watched, event);
    try {
        handleListAction(*action);
    } catch (Exception* thrown) {
        qWarning("Display action %d failed: %s", type, thrown->getErrorMsg().c_str());
        delete thrown;
    }
    return true;
}

void HVPreferencesDialog::handleListAction(const DisplayAction& action)
{
    const int type = action.getType();
    if (type == kDisplayActionIgnoreByNameAnswer) {
        const bool shaped = action.getNumArgs() >= 4 && action.getArg(0).isIntegerValue() &&
                            action.getArg(1).isStringValue() && action.getArg(2).isIntegerValue() &&
                            action.getArg(3).isStringValue();
        if (!shaped)
            qWarning("Display action %d dropped: its arguments are not an integer, a text, an integer and a text",
                     type);
        return;
    }
    if (!action.hasArg(0) || !action.getArg(0).isIntegerListValue()) {
        qWarning("Display action %d dropped: its argument is not a list of account ids", type);
        return;
    }
    appendAccountRows(type == kDisplayActionBuddiesAdded ? mBuddyList : mIgnoreList, argList(action, 0));
}
