#pragma once

#include "common/widgets/hvcustommenuitem.h"
#include "common/widgets/hvdropdownbutton.h"
#include "common/widgets/hvpopupmenu.h"

#include <QPoint>
#include <QTest>

#include <gtest/gtest.h>

// The item of the drop-down chosen from its popup with the pointer.
inline void chooseFromPopup(HVDropDownButton* dropDown, int menuId)
{
    HVPopupMenu* menu = dropDown->buildPopup();
    menu->popup(QPoint(150, 150));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QTest::mouseClick(menu->itemWidget(menuId), Qt::LeftButton, {}, QPoint(5, 5));
}
