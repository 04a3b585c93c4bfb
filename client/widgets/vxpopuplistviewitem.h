#pragma once

#include "common/widgets/hvlistviewitem.h"

#include <QString>

// A popup of the scenario's history under its turn's group: its row shows
// the start of the text, the item keeps the whole text and the picture.
class VXPopupListViewItem : public HVListViewItem
{
public:
    static constexpr int kRtti = 20004;

    explicit VXPopupListViewItem(QTreeWidgetItem* group) : HVListViewItem(group, kRtti) {}

    void setFullText(const QString& text) { mFullText = text; }
    const QString& getFullText() const { return mFullText; }
    void setPictureName(const QString& name) { mPictureName = name; }
    const QString& getPictureName() const { return mPictureName; }

private:
    QString mFullText;
    QString mPictureName;
};
