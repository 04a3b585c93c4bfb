#pragma once

#include "common/ui/hvlobbyscreen.h"

// The game's lobby screen: the match panel above the chat in a splitter, the
// culture picture and the lobby's citizens beside them. The platform's
// screen keeps the lobby's behaviour; this one lays it out, dresses the
// match canvas and picks the lobby's data source.
class VXLobbyScreen : public HVLobbyScreen
{
    Q_OBJECT

public:
    // The lobby property that names the screen's skin.
    static constexpr int kSkinKey = 4034;
    static constexpr int kUserPanelMinimumWidth = 210;
    static constexpr int kUserPanelMaximumWidth = 310;

    // What the lobby id decides of the layout.
    struct Layout
    {
        bool viewToggle;
        bool createGameBar;
        bool tutorialLink;
        const char* culturePicture;
    };
    static Layout layoutFor(int lobbyId);

    VXLobbyScreen(QWidget* parent, const char* name, int lobbyId, Qt::WindowFlags flags = {});

    void buildScreen() override;
    HVLobbyDataSource* createLobbyDataSource(int lobbyId) override;
    void setParchment(HVCanvasContainer* container) override;

private:
    void adoptLobby();
    void buildMatchPanel(const Layout& layout);
    void buildLobbyChat();
    void buildRightColumn(QBoxLayout* row, const Layout& layout);
};
