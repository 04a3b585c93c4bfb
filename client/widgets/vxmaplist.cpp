/*
 * Lists the maps a new game can be played on. Filling appends ids to the list, createLabel() turns
 * an id into an entry with title, text and thumbnail, and a change of the player count empties the
 * list and fills it again. Id 0 is the random choice and has no stored map behind it.
 */
#include "client/widgets/vxmaplist.h"

#include "client/widgets/blackbackground.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/widgets/hvcategorylabel.h"
#include "rules/property/map.h"
#include "rules/property/vxmapdb.h"

#include <QCoreApplication>

#include <vector>

VXMapList::VXMapList(QWidget* parent, const char* name) : HVCategoryList(parent, name)
{
    setFixedSize(kWidth, kHeight);
    QPalette black = container()->palette();
    black.setColor(QPalette::Window, Qt::black);
    container()->setPalette(black);
    // Without this Qt would not paint the palette's window colour on the child widget.
    container()->setAutoFillBackground(true);
    setBlackBackground(this);
    container()->setFixedWidth(kContentWidth);
    container()->setMinimumHeight(kHeight);
}

void VXMapList::populate()
{
    addCategory(kRandomMapID);
    std::vector<int32_t> ids;
    VXMapDB& store = VXMapDB::instance();
    store.getMapIDs(ids);
    for (int32_t id : ids) {
        const Map* map = store.getMap(id);
        // With the starting count of 2, a map for 3 players is passed over, as is an id whose
        // lookup gives null.
        if (map && !map->isTutorialMap() && map->getPlayers() == mNumberOfPlayers)
            addCategory(id);
    }
    setSelectedId(kRandomMapID);
    scrollToTop();
}

void VXMapList::handleNumberOfPlayersChanged(int players)
{
    mNumberOfPlayers = players;
    // populate() only appends, so without this the old entries would stay and "Random" would be
    // added again.
    clearCategories();
    populate();
}

HVCategoryLabel* VXMapList::createLabel(int id)
{
    // Past the next test a null map can only mean "Random", since an id without a map has returned
    // there.
    const Map* map = id == kRandomMapID ? nullptr : VXMapDB::instance().getMap(id);
    if (id != kRandomMapID && !map)
        return nullptr;
    auto* label = new HVCategoryLabel(container(), nullptr);
    label->setCategoryId(id);
    if (map) {
        label->setTitle(QString::fromStdString(map->getName()));
        label->setDescription(QString::fromStdString(map->getText()));
        label->setIcon(QString::fromStdString(map->getImage()), HVPixmapFactory::kGeneralImage);
    } else {
        label->setTitle(QCoreApplication::translate("VXMapList", "Random"));
        label->setDescription("A random map will be chosen.");
        label->setIcon("map_thumb_blank", HVPixmapFactory::kGeneralImage);
    }
    return label;
}

#include "moc_vxmaplist.cpp"
