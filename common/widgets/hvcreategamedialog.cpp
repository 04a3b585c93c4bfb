#include "common/widgets/hvcreategamedialog.h"

#include "common/all/hverror.h"
#include "common/all/propertyset.h"
#include "common/all/valuedata.h"
#include "common/kernel/hvsettings.h"
#include "common/lobby/lobby.h"
#include "common/property/deckdb.h"
#include "common/ui/hvlobbyscreen.h"
#include "common/ui/hvmainwindow.h"
#include "common/widgets/hvcheckbox.h"
#include "common/widgets/hvcombobox.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvdeckvalidator.h"
#include "common/widgets/hvdropdownbutton.h"

#include <QButtonGroup>
#include <QDebug>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr const char* kAccountDecksKey = "/deck/default/-1";

// The option code a check box's key adds to the option list, 0 for others.
int32_t optionCodeOf(int key)
{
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

HVLobbyScreen* currentLobbyScreen()
{
    return sMainWindow ? qobject_cast<HVLobbyScreen*>(sMainWindow->currentScreen()) : nullptr;
}

} // namespace

HVCreateGameDialog::HVCreateGameDialog(QWidget* parent, const char* name)
    : HVGenericDialog(parent, name, Qt::Window | Qt::FramelessWindowHint)
{
    setDialogTitle(tr("Create Game"));
}

void HVCreateGameDialog::addOptionWidget(int key, QObject* widget)
{
    hv_assert(widget);
    mOptionWidgets[key] = widget;
}

QObject* HVCreateGameDialog::optionWidget(int key) const
{
    const auto found = mOptionWidgets.find(key);
    return found == mOptionWidgets.end() ? nullptr : found->second;
}

void HVCreateGameDialog::addOptionCode(PropertySet* properties, int32_t code)
{
    ValueData options;
    properties->getProperty(kGameOptionsKey, options);
    if (!options.isIntegerListValue()) {
        const bool hadInteger = options.isIntegerValue();
        const int32_t former = hadInteger ? options.getValueAsInteger() : 0;
        options.ensureIntegerList();
        if (hadInteger && former != 0)
            options.getValueAsIntegerList().push_back(former);
    }
    options.getValueAsIntegerList().push_back(code);
    properties->setProperty(kGameOptionsKey, options);
}

void HVCreateGameDialog::readOptionValue(int key, QObject* widget, ValueData& value)
{
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        value.setString(edit->text().toStdString());
    } else if (auto* box = qobject_cast<HVComboBox*>(widget)) {
        const int current = box->currentValue();
        if (current >= kFirstRecentValue && current < kFirstRecentValue + kRecentDeckCount) {
            moveDeckToFront(box, box->currentText());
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
        value.setBoolean(check->checkState() != Qt::Unchecked);
    } else if (auto* group = qobject_cast<QButtonGroup*>(widget)) {
        value.setString(std::to_string(group->checkedId()));
    } else {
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
        if (key == kPasswordKey && value.isStringValue() && !value.getValueAsString().empty())
            addOptionCode(properties, Lobby::kPasswordOption);
        if (const int32_t code = optionCodeOf(key)) {
            if (value.isBooleanValue() && value.getValueAsBoolean())
                addOptionCode(properties, code);
            continue;
        }
        properties->setProperty(key, value);
        if (key == kTimeLimitKey && value.isIntegerValue() && value.getValueAsInteger() > 0) {
            ValueData timed;
            timed.setBoolean(true);
            properties->setProperty(kTimedGameKey, timed);
        }
    }
    addExtraProperties(properties);
}

bool HVCreateGameDialog::checkDeckForFormat(Deck* deck, int playFormat)
{
    int accountID = HVSettings::getAccountID();
    if (accountID == 0)
        accountID = HVSettings::instance()->getEffectiveAccountID();
    return showValidation(deck, playFormat, QString::number(accountID));
}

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
    if (HVLobbyScreen* lobby = currentLobbyScreen())
        return lobby->defaultDecks();
    return HVSettings::instance()->readAccountListEntry(kAccountDecksKey);
}

void HVCreateGameDialog::storeRecentDecks(const HVComboBox& box)
{
    QStringList decks;
    for (int value = kFirstRecentValue; value < kFirstRecentValue + kRecentDeckCount; ++value) {
        const QString text = box.textOfValue(value);
        if (!text.isEmpty())
            decks.append(text);
    }
    if (HVLobbyScreen* lobby = currentLobbyScreen())
        lobby->setDefaultDecks(decks);
    else
        HVSettings::instance()->writeAccountEntry(kAccountDecksKey, decks);
}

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
    if (!deckName.isEmpty())
        recent.append(deckName);
    else
        recent = recentDecks().mid(0, kRecentDeckCount);
    for (int index = 0; index < recent.size(); ++index)
        box->insertItem(recent.at(index), kFirstRecentValue + index);
    if (recent.isEmpty() && mOnlineDeckNames.empty())
        box->insertItem(tr("select a deck"), kSelectDeckValue);
    if (!mOnlineDeckNames.empty()) {
        box->insertUnselectableItem(tr("Online Decks:"), kOnlineHeadingValue);
        int value = kFirstOnlineValue;
        for (const std::string& name : mOnlineDeckNames)
            box->insertItem(QString::fromStdString(name), value++);
    }
    if (box->indexOfValue(kFirstRecentValue) >= 0)
        box->selectID(kFirstRecentValue);
    row->addWidget(box, 0);
    row->addStretch(1);
    addOptionWidget(kDeckNameKey, box);
    return row;
}

void HVCreateGameDialog::moveDeckToFront(HVComboBox* box, const QString& deckName)
{
    QString carried = deckName;
    int value = kFirstRecentValue;
    for (; value < kFirstRecentValue + kRecentDeckCount && box->indexOfValue(value) >= 0; ++value) {
        const QString former = box->textOfValue(value);
        if (former.isEmpty() || former == deckName)
            break;
        box->setItemText(carried, value);
        carried = former;
    }
    if (value >= kFirstRecentValue + kRecentDeckCount)
        return;
    if (box->indexOfValue(value) >= 0)
        box->setItemText(carried, value);
    else if (box->indexOfValue(kOnlineHeadingValue) >= 0)
        box->insertItemBefore(carried, value, kOnlineHeadingValue);
    else
        box->insertItem(carried, value);
}
