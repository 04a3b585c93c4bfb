#pragma once

#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QString>

#include <map>
#include <set>
#include <vector>

struct ODBHandle;
class QWidget;

// Supplies the client's pictures. It holds the image stores (object
// databases under "odbs") registered by image kind and by skin, and finds a
// named picture in them in a fixed order, with a file on disk as the last
// resort for pixmaps.
class HVPixmapFactory : public QObject
{
    Q_OBJECT

public:
    // Image kinds.
    static constexpr int kGeneralImage = 0;
    static constexpr int kSkinImage = 1;
    static constexpr int kCardImage = 4;

    static HVPixmapFactory* instance();
    // Closes every image store and deletes the factory.
    static void deleteInstance();

    HVPixmapFactory(const HVPixmapFactory&) = delete;
    HVPixmapFactory& operator=(const HVPixmapFactory&) = delete;
    ~HVPixmapFactory() override;

    // Opens the image store "odbs/<name>" and registers it under the kind; a
    // skin store is also entered under its name. False when it cannot be
    // opened.
    bool registerImageODB(const QString& name, int kind);

    // Whether some store would supply the name.
    bool hasImage(const QString& name, int kind) const;
    // The same for a picture that is asked for, whose absence puts a
    // stand-in in its place: a name no store holds is reported among the
    // missing names as a failed load is.
    bool findImage(const QString& name, int kind);
    // The named picture: for skin pictures the skin's store, then the
    // generic skin's; then the kind's stores (not for general pictures); then
    // the general stores (not for card pictures). False when none has it.
    bool loadImage(const QString& name, int kind, QImage& image, const QString& skinName);
    // The same lookup; a picture found nowhere is read from
    // "images/<name>.png", still reported as not found.
    bool loadPixmap(const QString& name, int kind, QPixmap& pixmap, const QString& skinName);
    // The names asked for (loaded or found) that no store held, with the kind each was first
    // asked as.
    const std::map<QString, int>& missingNames() const { return mReportedMissing; }

private:
    HVPixmapFactory() = default;

    // Runs the reader over the stores in lookup order until one finds the
    // name.
    template <class Reader>
    bool lookUp(int kind, const QString& skinName, Reader read) const;
    ODBHandle* skinStore(const QString& skinName) const;
    // Whether the name is missing for the first time: a picture that no
    // store holds is logged once for each name and kind. Only found pictures
    // are kept in the pixmap cache, so a missing one is looked up again at
    // every paint of what shows it; a line each time would repeat for every
    // frame drawn.
    bool isFirstMiss(const QString& name, int kind);

    std::map<int, std::vector<ODBHandle*>> mKindStores;
    std::map<QString, ODBHandle*> mSkinStores;
    std::map<QString, int> mReportedMissing;

    static HVPixmapFactory* sInstance;
};

// The style's skin name for the widget, or "_Generic" without a style;
// without a widget the skin of the main window's current screen.
QString skinNameForWidget(const QWidget* widget);
