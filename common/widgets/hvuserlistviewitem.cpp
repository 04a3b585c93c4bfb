#include "common/widgets/hvuserlistviewitem.h"

#include "common/account/serverqualifiedid.h"
#include "common/client/clientapplication.h"

void HVUserListViewItem::setAccountID(int accountId)
{
    mAccountId = accountId;
    const int server = getServerNumber(accountId);
    if (server != 0 && server != ClientApplication::instance()->getServerRegion())
        setBackgroundColor(QColor("#eeeeee"));
}
