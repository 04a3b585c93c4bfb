/*
 * Sets up a tree widget as a skinned list. Construction only names it and sets window flags;
 * applyFontSize() does the rest and has to be called afterwards. It can run again, since the
 * connection is unique and the tool tip is made once.
 */
#include "common/widgets/hvlistview.h"

#include "common/kernel/hvsettings.h"
#include "common/kernel/hvsettingsobserver.h"
#include "common/kernel/hvstyle.h"
#include "common/widgets/hvlisttooltip.h"

#include <QHeaderView>

HVListView::HVListView(QWidget* parent, const char* name, Qt::WindowFlags flags) : QTreeWidget(parent)
{
    if (name)
        setObjectName(name);
    if (flags)
        setWindowFlags(flags);
}

// Defined here, where HVListToolTip is complete, as the unique_ptr needs for its delete.
HVListView::~HVListView() = default;

void HVListView::applyFontSize()
{
    if (isFontSizeFollowed()) {
        connect(HVSettingsObserver::instance(), &HVSettingsObserver::changeFont, this, &HVListView::changeFont,
                Qt::UniqueConnection);
        changeFont(HVSettings::instance()->readAccountNumEntry("/font/size", 10));
    }
    if (HVStyle* style = HVStyle::instance()) {
        style->drawScrollBarTrack(this);
        style->applyPalette(this);
        style->applyPalette(header());
    }
    setAllColumnsShowFocus(true);
    if (!mToolTip)
        mToolTip = std::make_unique<HVListToolTip>(this);
}

void HVListView::hideHeader()
{
    header()->hide();
}

void HVListView::changeFont(int pointSize)
{
    QFont changed = font();
    changed.setPointSize(pointSize);
    setFont(changed);
}

#include "moc_hvlistview.cpp"
