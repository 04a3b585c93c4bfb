#include "common/widgets/hvuserlistview.h"

#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/kernel/hvstyle.h"
#include "common/widgets/hvlistviewitem.h"

#include <QHeaderView>

HVUserListView::HVUserListView(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : HVListView(parent, name, flags)
{
}

void HVUserListView::applyFontSize()
{
    HVListView::applyFontSize();
    QStringList labels;
    if (mShowStatusIcon)
        labels.append(" ");
    labels.append(tr("Username"));
    setHeaderLabels(labels);
    header()->setStretchLastSection(true);
    setSortingEnabled(false);
    setRootIsDecorated(false);
}

HVListViewItem* HVUserListView::itemForAccount(int accountId)
{
    for (int index = 0; index < topLevelItemCount(); ++index) {
        auto* row = static_cast<HVListViewItem*>(topLevelItem(index));
        if (row->data(0, Qt::UserRole).toInt() == accountId)
            return row;
    }
    auto* row = new HVListViewItem();
    row->setData(0, Qt::UserRole, accountId);
    insertTopLevelItem(0, row);
    return row;
}

void HVUserListView::updateAccount(int accountId)
{
    const Account* account = AccountRegistry::instance()->find(accountId);
    if (!account)
        return;
    HVListViewItem* row = itemForAccount(accountId);
    if (HVStyle* style = HVStyle::instance())
        style->fillUserListItem(row, accountId, this);
    else
        row->setText(mShowStatusIcon ? 1 : 0, QString::fromStdString(account->getDisplayName()));
}
