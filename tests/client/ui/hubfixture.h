#pragma once

#include "campaignfixture.h"
#include "gamescreenmatch.h"
#include "urlrecorder.h"

#include "client/ui/vxmapscreen.h"
#include "common/kernel/hvchangescreenevent.h"
#include "common/kernel/hveventsink.h"
#include "common/lobby/lobby.h"
#include "common/networking/lobbyservice.h"

#include <QDesktopServices>
#include <QEvent>
#include <QObject>

#include <vector>

namespace hubskin {
inline const QColor kTile(10, 10, 40);
inline const QColor kNoSelection(90, 90, 90);
inline const QColor kBox(240, 230, 200);
inline const QColor kRaceBase(0, 120, 0);
inline const QColor kRaceOver(0, 200, 0);
inline const QColor kRaceDown(0, 60, 0);
inline const QColor kEmblem(200, 0, 200);
// The hover picture of each lobby button's table row.
inline const std::map<std::string, QColor> kHoverPictures = {
    {"vx_gameslobby", QColor(200, 100, 0)},  {"vx_tournamentslobby", QColor(0, 100, 200)},
    {"vx_campaigns", QColor(100, 0, 200)},   {"vx_deckbuilder", QColor(200, 200, 0)},
    {"vx_collection", QColor(0, 200, 200)},  {"vx_tradelobby", QColor(150, 50, 50)},
};
} // namespace hubskin

// The change-screen requests that reach the event sink, before the main
// window sees them.
struct HubScreenRequests
{
    HubScreenRequests() { sEventSink->installEventFilter(&requests); }
    ~HubScreenRequests() { sEventSink->removeEventFilter(&requests); }
    std::vector<int> ids() const
    {
        std::vector<int> ids;
        for (const auto& [id, argument] : requests.mRequests)
            ids.push_back(id);
        return ids;
    }
    ScreenRequests requests;
};

// The desktop's web handler, recorded instead of opened.
struct HubPages
{
    HubPages()
    {
        for (const char* scheme : {"http", "https"})
            QDesktopServices::setUrlHandler(scheme, &recorder, "open");
    }
    ~HubPages()
    {
        for (const char* scheme : {"http", "https"})
            QDesktopServices::unsetUrlHandler(scheme);
    }
    UrlRecorder recorder;
};

// The shell with the campaign and practice records, the hub's pictures and
// its skin buttons; the hub's last dialog choice put back afterwards.
class HubTest : public CampaignTest
{
protected:
    void SetUp() override
    {
        CampaignTest::SetUp();
        mFormerChoice = VXMapScreen::lastDialogChoice();
        using namespace hubskin;
        writePictureStore(mData.path() + "/odbs/_VXDefault",
                          {{"button_lg", {{100, 24}, shellskin::kButton}},
                           {"buttonbar", {{64, 40}, Qt::darkGray}},
                           {"button_sm", {{60, 20}, shellskin::kButton}},
                           {"ml_selection", {{200, 30}, shellskin::kButton}}});
        HVPixmapFactory::deleteInstance();
        QPixmapCache::clear();
        ASSERT_TRUE(HVPixmapFactory::instance()->registerImageODB("_VXDefault", HVPixmapFactory::kSkinImage));
        std::map<std::string, SolidPicture> pictures = {
            {"tile_stars", {{16, 16}, kTile}},
            {"vx_noselection", {{40, 40}, kNoSelection}},
            {"description_box", {{268, 95}, kBox}},
            {"button_race_base", {{147, 32}, kRaceBase}},
            {"button_race_base_over", {{147, 32}, kRaceOver}},
            {"button_race_base_down", {{147, 32}, kRaceDown}},
            {"button_race_human", {{20, 20}, kEmblem}},
        };
        for (const auto& [name, colour] : kHoverPictures)
            pictures[name] = {{40, 40}, colour};
        addPictures(pictures);
    }
    void TearDown() override
    {
        for (auto it = mLobbies.rbegin(); it != mLobbies.rend(); ++it)
            delete it->data();
        VXMapScreen::setLastDialogChoice(mFormerChoice);
        CampaignTest::TearDown();
    }

    // A hub built and shown at the usual window size.
    std::unique_ptr<VXMapScreen> shownHub(bool returnToCampaigns = false)
    {
        auto hub = std::make_unique<VXMapScreen>(nullptr, nullptr);
        hub->setReturnToCampaigns(returnToCampaigns);
        hub->resize(1024, 768);
        hub->buildScreen();
        hub->show();
        return hub;
    }
    // The colour of the picture a label shows, invalid without one.
    static QColor labelColour(const QWidget* label)
    {
        const QPixmap picture = static_cast<const QLabel*>(label)->pixmap();
        return picture.isNull() ? QColor() : QColor(picture.toImage().pixel(0, 0)).toRgb();
    }

    // A lobby of the type held by the lobby service, deleted at the end
    // unless something deleted it before.
    Lobby* registerLobby(int groupId, int lobbyType)
    {
        auto* lobby = new Lobby;
        lobby->setGroupID(groupId);
        lobby->setLobbyType(lobbyType);
        LobbyService::instance()->addLobby(lobby);
        mLobbies.emplace_back(lobby);
        return lobby;
    }

    int mFormerChoice = 0;
    std::vector<QPointer<Lobby>> mLobbies;
};
