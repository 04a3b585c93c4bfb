#pragma once

#include <QComboBox>
#include <QString>

#include <map>
#include <vector>

// The combo box of the dialogs: every entry carries an integer value, some
// entries cannot be chosen (choosing one moves to its neighbour), and the
// chosen entry's value is reported.
class HVComboBox : public QComboBox
{
    Q_OBJECT

public:
    HVComboBox(QWidget* parent, const char* name);

    void insertItem(const QString& text, int value);
    void insertUnselectableItem(const QString& text, int value);
    // Before the entry of the value, at the end when none has it.
    void insertItemBefore(const QString& text, int value, int beforeValue);
    // The text of the value's entry, or a new entry.
    void setItemText(const QString& text, int value);
    // Nothing when no entry has the value.
    void removeValue(int value);

    // The value of the entry last chosen, 0 when none.
    int currentValue() const;
    int valueAt(int index) const;
    int indexOfValue(int value) const;
    QString textOfValue(int value) const;

    void setWidenPopup(bool widen) { mWidenPopup = widen; }
    bool widenPopup() const { return mWidenPopup; }
    // Sorts the entries by text; each keeps its value, equal texts their
    // order.
    void sortItems();

    void showPopup() override;

public slots:
    void itemSelected(int index);
    void selectID(int value);
    void clear();

signals:
    void valSelected(int value);

private:
    bool isUnselectable(int value) const;

    int mCurrentIndex = 0;
    std::map<int, int> mValues;
    bool mWidenPopup = false;
    std::vector<int> mUnselectableValues;
};
