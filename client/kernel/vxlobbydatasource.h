#pragma once

#include "common/kernel/hvlobbydatasource.h"

// The matches of a lobby with the game's texts: play formats, time limits,
// maps and the match state; the game's match tiles on the canvas and the
// map and turn in the Match Info dialog.
class VXLobbyDataSource : public HVLobbyDataSource
{
    Q_OBJECT

public:
    VXLobbyDataSource(QObject* parent, const char* name);

    HVCanvasItem* createSpriteForElement(HVCanvasContainer* container, int groupId) override;
    QString lobbyText(Lobby* lobby, int key) override;
    QString elementInfoText(Lobby* lobby) override;

    // The game's name of a play format; empty for an id it does not know.
    static QString playFormatName(int format);
    // "No", seconds per turn, a chess clock or a tourney clock; empty for a
    // code that is none of these.
    static QString timeLimitText(int code);

private:
    // The map's name, "Unknown" for an id the map store lacks.
    QString mapText(const ValueData& value) const;
};
