#pragma once

#include <QWidget>

class FilterCriteria;
class HVCheckBox;
class HVDropDownButton;
class HVFilterPanel;
class QSpinBox;

// One row of a numeric filter the player makes: a property, a comparison, a
// number from 0 to 999 and a check box that switches the row on. The
// subclass fills the property choices; the row only takes part, and only
// announces changes, while it is switched on.
class HVCustomFilterLine : public QWidget
{
    Q_OBJECT

public:
    HVCustomFilterLine(QWidget* parent, const char* name);

    // The panel whose page picture the controls show and whose collection
    // the criterion refers to; set before build.
    void setFilterPanel(HVFilterPanel* panel) { mFilterPanel = panel; }
    virtual void build();
    bool isActive() const;
    // The row's test; an inactive row gives key 0 and comparison 0.
    void fillCriteria(FilterCriteria* criteria) const;
    // The first property, ">", 0 and switched off.
    void reset();

    HVDropDownButton* propertyDropDown() const { return mPropertyDropDown; }
    HVDropDownButton* comparisonDropDown() const { return mComparisonDropDown; }
    QSpinBox* valueSpin() const { return mValueSpin; }
    HVCheckBox* activeCheck() const { return mActiveCheck; }

public slots:
    void emitValueChanged();

signals:
    void valueChanged();

protected:
    // The subclass inserts the property items, each valued by its key.
    virtual void populateProperties() {}

private:
    HVDropDownButton* makeDropDown(const char* name, int width);
    // The drop-down shows and uses its first item again.
    static void selectFirstItem(HVDropDownButton* dropDown);

    HVDropDownButton* mPropertyDropDown = nullptr;
    HVDropDownButton* mComparisonDropDown = nullptr;
    QSpinBox* mValueSpin = nullptr;
    HVCheckBox* mActiveCheck = nullptr;
    HVFilterPanel* mFilterPanel = nullptr;
};
