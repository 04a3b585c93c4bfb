/*
 * Keeps a value for each entry in mValues, keyed by the entry's index, next to the texts that
 * QComboBox holds. Qt knows nothing of this map, so each insertion, removal or sort must move the
 * values along with the texts. A choice, by the user or through selectID, goes through
 * itemSelected, which records it in mCurrentIndex for currentValue.
 */
#include "common/widgets/hvcombobox.h"

#include "common/kernel/hvstyle.h"

#include <QAbstractItemView>

#include <algorithm>

HVComboBox::HVComboBox(QWidget* parent, const char* name) : QComboBox(parent)
{
    if (name)
        setObjectName(name);
    // Qt emits activated for a user's choice only, so setCurrentIndex calls in the code do not
    // come back through itemSelected.
    connect(this, qOverload<int>(&QComboBox::activated), this, &HVComboBox::itemSelected);
    if (HVStyle* style = HVStyle::instance())
        style->applyPalette(this);
}

void HVComboBox::insertItem(const QString& text, int value)
{
    addItem(text);
    mValues[count() - 1] = value;
}

void HVComboBox::insertUnselectableItem(const QString& text, int value)
{
    // The mark belongs to the value, not to the index, so it needs no shifting when entries move,
    // and it covers every entry sharing that value.
    mUnselectableValues.push_back(value);
    insertItem(text, value);
}

void HVComboBox::insertItemBefore(const QString& text, int value, int beforeValue)
{
    const int index = indexOfValue(beforeValue);
    if (index < 0) {
        insertItem(text, value);
        return;
    }
    // Runs from the end so that no value is overwritten before it is copied. With values 10, 20,
    // 30 and an insertion before 20, index 3 gets 30, index 2 gets 20, and index 1 is free for the
    // new value.
    for (int later = count() - 1; later >= index; --later)
        mValues[later + 1] = valueAt(later);
    QComboBox::insertItem(index, text);
    mValues[index] = value;
}

void HVComboBox::setItemText(const QString& text, int value)
{
    const int index = indexOfValue(value);
    if (index < 0)
        insertItem(text, value);
    else
        QComboBox::setItemText(index, text);
}

void HVComboBox::removeValue(int value)
{
    const int index = indexOfValue(value);
    if (index < 0)
        return;
    // Taken before the removal, while it is still the highest key. Removing 20 from 10, 20, 30
    // copies 30 to index 1 and then erases key 2.
    const int last = count() - 1;
    removeItem(index);
    for (int later = index; later < last; ++later)
        mValues[later] = valueAt(later + 1);
    mValues.erase(last);
    std::erase(mUnselectableValues, value);
}

int HVComboBox::currentValue() const
{
    return valueAt(mCurrentIndex);
}

int HVComboBox::valueAt(int index) const
{
    const auto found = mValues.find(index);
    // An index without a value also gives 0, so 0 does not prove that an entry exists.
    return found == mValues.end() ? 0 : found->second;
}

int HVComboBox::indexOfValue(int value) const
{
    // The map is ordered by index, so among entries with equal values the first one is found.
    for (const auto& [index, each] : mValues)
        if (each == value)
            return index;
    return -1;
}

QString HVComboBox::textOfValue(int value) const
{
    const int index = indexOfValue(value);
    return index < 0 ? QString("") : itemText(index);
}

void HVComboBox::sortItems()
{
    struct Entry {
        QString text;
        int value;
    };
    std::vector<Entry> entries;
    for (int index = 0; index < count(); ++index) {
        if (itemText(index).isNull())
            qDebug("%s: Missing string for value at index %d", qPrintable(objectName()), index);
        entries.push_back({itemText(index), valueAt(index)});
    }
    // Each value travels with its own entry, and entries of equal text keep
    // their order and their own values: mapping each text to an index, the
    // last entry of a text would give its value to all of them, and the
    // others' values would be lost.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.text < b.text; });
    // Texts and values are rewritten in place; the number of entries and the map's keys stay the
    // same.
    for (int index = 0; index < int(entries.size()); ++index) {
        QComboBox::setItemText(index, entries[index].text);
        mValues[index] = entries[index].value;
    }
}

void HVComboBox::showPopup()
{
    QComboBox::showPopup();
    if (!mWidenPopup)
        return;
    const int widest = view()->sizeHintForColumn(0);
    QWidget* list = view()->window();
    // The list is only ever widened, and only when both the box and the list are narrower than the
    // widest entry.
    if (width() < widest && list->width() < widest)
        list->resize(widest, list->height());
}

bool HVComboBox::isUnselectable(int value) const
{
    return std::find(mUnselectableValues.begin(), mUnselectableValues.end(), value) != mUnselectableValues.end();
}

void HVComboBox::itemSelected(int index)
{
    int chosen = index;
    if (isUnselectable(valueAt(index))) {
        // The entry above is taken, or the one below for index 0.
        chosen = index > 0 ? index - 1 : index + 1;
        setCurrentIndex(chosen);
        // Read back because the neighbour may not exist: with a single entry, index 1 is out of
        // range and the current index becomes -1, for which currentValue gives 0.
        chosen = currentIndex();
    }
    mCurrentIndex = chosen;
    if (chosen == index)
        emit valSelected(valueAt(index));
}

void HVComboBox::selectID(int value)
{
    const int index = indexOfValue(value);
    if (index < 0)
        return;
    // valSelected is emitted in here, before the box shows the entry: its receivers see the new
    // currentValue() but still the old currentIndex().
    itemSelected(index);
    setCurrentIndex(index);
}

void HVComboBox::clear()
{
    // QComboBox::clear is not virtual; called through a QComboBox pointer, it would leave the
    // values and marks behind.
    QComboBox::clear();
    mCurrentIndex = 0;
    mValues.clear();
    mUnselectableValues.clear();
}

#include "moc_hvcombobox.cpp"
