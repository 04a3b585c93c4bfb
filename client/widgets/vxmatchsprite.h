#pragma once

#include "common/widgets/hvmatchsprite.h"

class QPainter;

// The game's tile of one match on the lobby canvas: an open or closed table
// with the match number, title and seat line, access icons, the seats taken
// and open and the host's avatar, with the join, observe and info buttons.
class VXMatchSprite : public HVMatchSprite
{
public:
    static constexpr int kRtti = 20003;
    // Longer titles are cut to this many characters and marked.
    static constexpr int kShownTitleLength = 20;

    VXMatchSprite(HVCanvasContainer* container, HVDataSource* dataSource, int groupId);

    int rtti() const override { return kRtti; }
    QSize baseSize() const override { return QSize(225, 87); }
    void render() override;
    QString playFormatName(int format) const override;

    // The title as the tile shows it.
    static QString shownTitle(const QString& title);
    // Players and seats, observers when there are any, " - " and the format.
    QString seatLine(const Match& match) const;

protected:
    const char* buttonPixmaps(int id) const override;
    QPoint buttonOffset(int id, const HVButtonSprite& button) const override;

private:
    void drawTexts(QPixmap& tile, const Match& match) const;
    void drawIcons(QPainter& painter, const Match& match) const;
    void drawSeats(QPainter& painter, const Match& match) const;
};
