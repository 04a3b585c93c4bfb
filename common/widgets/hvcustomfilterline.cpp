/*
 * Builds one row of filter controls and turns its state into a FilterCriteria. The filter panel
 * must be set before build, which creates the drop-downs, the number and the check box in that
 * order. Changes to the first three pass through emitValueChanged, which lets them out only while
 * the box is ticked, whereas a click on the box is announced directly. fillCriteria then reads the
 * selected values, so the codes stored in the items are what the filter receives, not their
 * labels.
 */
#include "common/widgets/hvcustomfilterline.h"

#include "common/all/hverror.h"
#include "common/all/valuedata.h"
#include "common/kernel/hvstyle.h"
#include "common/property/collectiondata.h"
#include "common/sort/filtercriteria.h"
#include "common/widgets/hvcheckbox.h"
#include "common/widgets/hvdropdownbutton.h"
#include "common/widgets/hvfilterpanel.h"
#include "common/widgets/hvwidgetutils.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPixmap>
#include <QSpinBox>

namespace {

constexpr int kPropertyWidth = 110;
constexpr int kComparisonWidth = 42;
constexpr int kComparisonFontSize = 10;
constexpr int kMaximumValue = 999;

// The comparisons offered, each valued by its comparison code; the row's
// number is the left side, so ">" passes cards whose value is greater.
struct Comparison {
    const char* text;
    int code;
};
// With 3 in the row, ">" stores kLessComparison and so tests 3 < value: a card at 4 passes, one at
// 3 does not. Each inequality is mirrored this way; "=" and "!=" read the same from both sides.
constexpr Comparison kComparisons[] = {
    {">", kLessComparison},           {">=", kLessOrEqualComparison}, {"=", kEqualComparison},
    {"<=", kGreaterOrEqualComparison}, {"<", kGreaterComparison},      {"!=", kNotEqualComparison},
};

QString filterLineTr(const char* text)
{
    return QCoreApplication::translate("HVCustomFilterLine", text);
}

} // namespace

HVCustomFilterLine::HVCustomFilterLine(QWidget* parent, const char* name) : QWidget(parent)
{
    setObjectName(QString::fromLatin1(name));
}

// Uses mFilterPanel without a check, so it relies on the assertion in build. The signal has
// overloads, and qOverload<> picks the one without arguments to match the slot.
HVDropDownButton* HVCustomFilterLine::makeDropDown(const char* name, int width)
{
    auto* dropDown = new HVDropDownButton(this, name);
    dropDown->setFixedWidth(width);
    QPixmap background;
    mFilterPanel->filterPagePixmap(background);
    HVWidgetUtils::setBackgroundPixmap(dropDown, background);
    dropDown->setShowSelection(true);
    connect(dropDown, qOverload<>(&HVDropDownButton::valueChanged), this, &HVCustomFilterLine::emitValueChanged);
    return dropDown;
}

void HVCustomFilterLine::build()
{
    hv_assert(mFilterPanel);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    layout->addSpacing(1);
    mPropertyDropDown = makeDropDown("propertyDropDown", kPropertyWidth);
    populateProperties();
    selectFirstItem(mPropertyDropDown);
    layout->addWidget(mPropertyDropDown, 1);

    layout->addSpacing(1);
    mComparisonDropDown = makeDropDown("comparisonDropDown", kComparisonWidth);
    mComparisonDropDown->setFontSize(kComparisonFontSize);
    for (const Comparison& comparison : kComparisons)
        mComparisonDropDown->insertItem(filterLineTr(comparison.text), comparison.code);
    selectFirstItem(mComparisonDropDown);
    layout->addWidget(mComparisonDropDown, 0);

    layout->addSpacing(1);
    mValueSpin = new QSpinBox(this);
    mValueSpin->setObjectName("valueSpin");
    mValueSpin->setRange(0, kMaximumValue);
    mValueSpin->setSingleStep(1);
    layout->addWidget(mValueSpin, 0, Qt::AlignTop);
    connect(mValueSpin, &QSpinBox::valueChanged, this, &HVCustomFilterLine::emitValueChanged);
    if (HVStyle* style = HVStyle::instance())
        style->applyPalette(mValueSpin);

    // Created last: until it exists isActive returns false, so signals from the other controls
    // while they are being filled go no further than emitValueChanged.
    mActiveCheck = new HVCheckBox(this, "activeCheck");
    layout->addWidget(mActiveCheck);
    layout->addSpacing(2);
    // Switching the row on or off always changes the filter.
    connect(mActiveCheck, &QAbstractButton::clicked, this, &HVCustomFilterLine::valueChanged);
}

// Separators are passed over because they hold no choice. An empty list, as the base
// populateProperties leaves it, keeps the drop-down as it is.
void HVCustomFilterLine::selectFirstItem(HVDropDownButton* dropDown)
{
    for (const HVInternalMenuItem& item : dropDown->items()) {
        if (!item.mSeparator) {
            dropDown->itemSelectedNoEmission(item.mMenuId);
            return;
        }
    }
}

bool HVCustomFilterLine::isActive() const
{
    return mActiveCheck && mActiveCheck->isChecked();
}

// An inactive row clears only the key and the comparison; the value and the collection of a reused
// criterion stay as they were. A ticked box implies that build has run, so the other controls can
// be read unchecked.
void HVCustomFilterLine::fillCriteria(FilterCriteria* criteria) const
{
    if (!isActive()) {
        criteria->setPropertyKey(0);
        criteria->setComparison(0);
        return;
    }
    criteria->setPropertyKey(mPropertyDropDown->selectedValue());
    criteria->setComparison(mComparisonDropDown->selectedValue());
    ValueData operand;
    operand.setInteger(mValueSpin->value());
    criteria->setValue(operand);
    // The reference is added before the criterion gets the pointer, so its use of the collection
    // is counted. Without a panel or a collection the criterion's collection is not touched.
    if (CollectionData* collection = mFilterPanel ? mFilterPanel->collection() : nullptr) {
        collection->addReference();
        criteria->setCollection(collection);
    }
}

// Does nothing before build. Clearing the box from code does not emit clicked, so a caller that
// needs the filter refreshed after a reset must do that itself.
void HVCustomFilterLine::reset()
{
    if (!mActiveCheck)
        return;
    // The items' labels and the choice used go back together: a reset row
    // never filters by a choice it no longer shows.
    for (HVDropDownButton* dropDown : {mPropertyDropDown, mComparisonDropDown}) {
        dropDown->resetItems();
        selectFirstItem(dropDown);
    }
    // Switched off first, the row announces nothing while it resets.
    mActiveCheck->setChecked(false);
    // Going from 7 to 0 still makes the spin box emit, but emitValueChanged finds the row switched
    // off and drops it.
    mValueSpin->setValue(0);
}

void HVCustomFilterLine::emitValueChanged()
{
    if (isActive())
        emit valueChanged();
}

#include "moc_hvcustomfilterline.cpp"
