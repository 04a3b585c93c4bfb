#pragma once

// What the board's benchmarks share: the offscreen application, the
// board's skin with the bundled fonts, display actions handed to the event
// sink as the match's own, and the card definition of the units.

#include "client/kernel/boardskin.h"
#include "common/all/datadirectory.h"
#include "common/client/displayaction.h"
#include "common/kernel/hvdisplayactionevent.h"
#include "common/kernel/hveventsink.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvtextengine.h"
#include "common/property/archetypedb.h"
#include "rules/game/vxcard.h"
#include "tools/content/matchrecords.h"
#include "testsupport/temporarydatadirectory.h"
#include "testsupport/temporarysettings.h"

#include <QApplication>
#include <QDir>

#include <map>
#include <memory>
#include <optional>
#include <string>

// The program's application on the offscreen platform, made on the first
// call.
inline QApplication& benchmarkApplication(const char* programName)
{
    static std::string name = programName;
    static int argc = 1;
    static char* argv[] = {name.data(), nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// The settings, the board's skin and the bundled fonts, once for the
// program; false when the fonts or the skin are missing.
inline bool prepareBoardSkin()
{
    static TemporarySettings settings;
    static std::optional<TemporaryDataDirectory> pictures;
    static bool ready = false;
    if (pictures)
        return ready;
    setDataDirectory(VEXHALL_BUNDLED_STORES);
    HVTextEngine::instance()->initialize();
    pictures.emplace();
    QDir(QString::fromStdString(pictures->path())).mkpath("odbs");
    ready = HVTextEngine::instance()->hasFontStore()
            && writePictureStoreFile(pictures->path() + "/odbs/boardimages", boardSkin(8))
            && HVPixmapFactory::instance()->registerImageODB("boardimages", HVPixmapFactory::kGeneralImage);
    return ready;
}

// The display action of the type for the game, with the arguments after
// the game id, through the event sink.
template <class... Arguments>
void deliver(HVEventSink& sink, int gameID, int type, const Arguments&... arguments)
{
    DisplayAction action(type);
    action.addArg(gameID);
    (action.addArg(arguments), ...);
    HVDisplayActionEvent event(&action);
    QCoreApplication::sendEvent(&sink, &event);
}

// The card definition of a ship with the number, made once for the program.
inline int32_t shipArchetype(int32_t number)
{
    static std::map<int32_t, int32_t> made;
    auto found = made.find(number);
    if (found != made.end())
        return found->second;
    ValueData ship;
    ship.setInteger(VXCard::kShipType);
    std::unique_ptr<VXArchetype> archetype = makeGameArchetype(1, number, {{Card::kCardTypeKey, ship}});
    ArchetypeDB::instance().addToCache(archetype.get());
    const int32_t id = archetype.release()->getArchetypeID();
    made.emplace(number, id);
    return id;
}
