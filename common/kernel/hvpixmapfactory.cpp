/*
 * Answers requests for named pictures from opened object databases. Each request builds a search
 * order from the picture's kind and skin and runs a small reader over it until one store answers,
 * so existence checks and loading share one path. Handles live in the list of their kind, and skin
 * handles can also be reached by skin name through a second map. A store must be registered before
 * a request can find anything in it, and names that no store holds are noted in one map shared by
 * the finding and loading methods.
 */
#include "common/kernel/hvpixmapfactory.h"

#include "common/all/datadirectory.h"
#include "common/db/odb.h"
#include "common/kernel/hvstyle.h"
#include "common/ui/hvmainwindow.h"
#include "common/ui/hvscreen.h"

#include <vector>

HVPixmapFactory* HVPixmapFactory::sInstance = nullptr;

namespace {

// The bytes of the named object of the store; false when it has none.
bool readObject(ODBHandle* store, const QString& name, std::vector<uint8_t>& bytes)
{
    const int32_t id = odb_find(store, name.toStdString());
    int32_t length = -1;
    return id >= 0 && odb_get(store, bytes, length, id);
}

bool storeHas(const ODBHandle* store, const QString& name)
{
    return store && odb_find(store, name.toStdString()) >= 0;
}

// Whether the name stays a single file name inside "images".
bool isPlainPictureName(const QString& name)
{
    return !name.contains('/') && !name.contains('\\') && !name.contains("..");
}

} // namespace

HVPixmapFactory* HVPixmapFactory::instance()
{
    // After deleteInstance, the next call here builds a new factory with no stores until they are
    // registered again.
    if (!sInstance)
        sInstance = new HVPixmapFactory;
    return sInstance;
}

void HVPixmapFactory::deleteInstance()
{
    delete sInstance;
    sInstance = nullptr;
}

HVPixmapFactory::~HVPixmapFactory()
{
    // A skin store is listed here as well as in mSkinStores, so closing through this map alone
    // closes each handle once.
    for (const auto& [kind, stores] : mKindStores) {
        for (ODBHandle* store : stores)
            odb_close(store, false);
    }
}

bool HVPixmapFactory::registerImageODB(const QString& name, int kind)
{
    ODBHandle* store = odb_open(dataPath(QString("odbs/%1").arg(name).toStdString()));
    if (!store)
        return false;
    mKindStores[kind].push_back(store);
    if (kind == kSkinImage)
        mSkinStores[name] = store;
    return true;
}

ODBHandle* HVPixmapFactory::skinStore(const QString& skinName) const
{
    const auto found = mSkinStores.find(skinName);
    return found != mSkinStores.end() ? found->second : nullptr;
}

template <class Reader>
bool HVPixmapFactory::lookUp(int kind, const QString& skinName, Reader read) const
{
    // A store may stand in this list twice, as a skin's own store comes again with its kind; the
    // second visit follows a failed first one and changes nothing.
    std::vector<ODBHandle*> order;
    if (kind == kSkinImage) {
        if (ODBHandle* store = skinStore(skinName))
            order.push_back(store);
        if (ODBHandle* store = skinStore(HVStyle::kGenericSkin))
            order.push_back(store);
    }
    const auto appendKind = [&](int listed) {
        const auto found = mKindStores.find(listed);
        if (found != mKindStores.end())
            order.insert(order.end(), found->second.begin(), found->second.end());
    };
    if (kind != kGeneralImage)
        appendKind(kind);
    if (kind != kCardImage)
        appendKind(kGeneralImage);
    for (ODBHandle* store : order) {
        if (read(store))
            return true;
    }
    return false;
}

bool HVPixmapFactory::hasImage(const QString& name, int kind) const
{
    // The skin given here affects only the order, not the answer: every skin store is also in the
    // kSkinImage list and is reached from there.
    return lookUp(kind, HVStyle::kGenericSkin, [&](ODBHandle* store) { return storeHas(store, name); });
}

bool HVPixmapFactory::findImage(const QString& name, int kind)
{
    const bool found = hasImage(name, kind);
    if (!found && isFirstMiss(name, kind))
        qDebug("No picture '%s': a stand-in takes its place.", qPrintable(name));
    return found;
}

bool HVPixmapFactory::loadImage(const QString& name, int kind, QImage& image, const QString& skinName)
{
    const bool found = lookUp(kind, skinName, [&](ODBHandle* store) {
        std::vector<uint8_t> bytes;
        if (!readObject(store, name, bytes))
            return false;
        image.loadFromData(bytes.data(), static_cast<int>(bytes.size()));
        return true;
    });
    if (!found && isFirstMiss(name, kind))
        qDebug("Failed to load '%s'.", qPrintable(name));
    return found;
}

bool HVPixmapFactory::loadPixmap(const QString& name, int kind, QPixmap& pixmap, const QString& skinName)
{
    const bool found = lookUp(kind, skinName, [&](ODBHandle* store) {
        std::vector<uint8_t> bytes;
        if (!readObject(store, name, bytes))
            return false;
        pixmap.loadFromData(bytes.data(), static_cast<uint>(bytes.size()));
        return true;
    });
    if (found)
        return true;
    // A name that could leave the picture directory is never read from disk.
    if (!isPlainPictureName(name)) {
        qWarning("Refusing to load the picture '%s' from disk.", qPrintable(name));
        pixmap = QPixmap();
        return false;
    }
    if (isFirstMiss(name, kind))
        qDebug("Falling back to disk to load '%s'.", qPrintable(name));
    pixmap.load(QString("images/%1.png").arg(name));
    return false;
}

bool HVPixmapFactory::isFirstMiss(const QString& name, int kind)
{
    // The map is keyed by the name alone, so emplace succeeds once for each name and keeps the
    // first kind: a name missed as kind 0 and then as kind 4 is reported once, under 0.
    return mReportedMissing.emplace(name, kind).second;
}

QString skinNameForWidget(const QWidget* widget)
{
    // A picture asked for without a widget takes the skin of the screen
    // shown, and before there is a main window the platform's own.
    if (!widget && !sMainWindow)
        return HVStyle::kGenericSkin;
    // The test above leaves the main window set whenever the widget is null, so it can be used
    // here. With no current screen, the style is asked with a null widget.
    if (!widget && sMainWindow->currentScreen())
        return sMainWindow->currentScreen()->skinName();
    if (HVStyle* style = HVStyle::instance())
        return style->skinNameFor(widget);
    return HVStyle::kGenericSkin;
}

#include "moc_hvpixmapfactory.cpp"
