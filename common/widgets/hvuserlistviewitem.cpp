/*
 * Ties a row to its account and shades it by the id's server number; number 0 never greys.
 */
#include "common/widgets/hvuserlistviewitem.h"

#include "common/account/serverqualifiedid.h"
#include "common/networking/serverregion.h"

void HVUserListViewItem::setAccountID(int accountId)
{
    mAccountId = accountId;
    const int server = getServerNumber(accountId);
    if (server != 0 && server != getServerRegion())
        setBackgroundColor(QColor("#eeeeee"));
}
