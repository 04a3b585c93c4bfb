#pragma once

#include "common/widgets/hvcanvasitem.h"

class HVButtonSprite;
class Match;

// The tile of one match on a lobby's canvas, a card table on parchment: the
// match number and title, the play format and the seats taken and open,
// observers, option icons, and buttons to observe, join or ask for
// information. Its element is the match's group id. The tile is 169 x 174
// pixels whatever the match.
class HVMatchSprite : public HVCanvasItem
{
public:
    static constexpr int kRtti = 1003;
    // The buttons' ids, as the lobby screen reads them.
    static constexpr int kObserveButton = 1;
    static constexpr int kJoinButton = 2;
    static constexpr int kInfoButton = 3;
    // Titles longer than this are cut and marked.
    static constexpr int kTitleLength = 12;

    HVMatchSprite(HVCanvasContainer* container, HVDataSource* dataSource, int groupId);
    ~HVMatchSprite() override;

    int rtti() const override { return kRtti; }
    QSize baseSize() const override { return QSize(169, 174); }
    // The size and the buttons, the observe button only when the match
    // allows observers.
    void rescale() override;
    // The buttons follow the tile.
    void afterPlace() override;
    void aboutToBeRemoved() override;
    void render() override;
    // A join, a leave or the start changes what the tile shows: every
    // repaint draws it again from the current match.
    void repaint() override;

    // The format's name; "Invalid" for 0, empty for any other here.
    virtual QString playFormatName(int format) const;

    HVButtonSprite* observeButton() const { return mObserveButton; }
    HVButtonSprite* joinButton() const { return mJoinButton; }
    HVButtonSprite* infoButton() const { return mInfoButton; }

    // The title as the tile shows it: its first 12 characters and "...".
    static QString shownTitle(const QString& title);

protected:
    // The match's integer property of the key; false when it has none.
    static bool integerProperty(const Match& match, int key, int& value);
    // The pixmap names of a button, by its id.
    virtual const char* buttonPixmaps(int id) const;
    // Where the button goes, from the tile's top left corner.
    virtual QPoint buttonOffset(int id, const HVButtonSprite& button) const;

private:
    HVButtonSprite* makeButton(int id);
    void deleteButtons();
    // The line under the table: format, " - " and the seats.
    QString seatLine(const Match& match) const;
    void drawSeats(QPainter& painter, int players, int seats) const;
    // The parchment, table, option icons and seats; then the number, title
    // and seat line with the text engine.
    void drawPictures(QPainter& painter, const Match& match) const;
    void drawTexts(QPixmap& tile, const Match& match) const;

    HVButtonSprite* mObserveButton = nullptr;
    HVButtonSprite* mJoinButton = nullptr;
    HVButtonSprite* mInfoButton = nullptr;
};
