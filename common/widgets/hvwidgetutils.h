#pragma once

#include <QString>

#include <QPixmap>

class CollectionData;
class Lobby;
class QBoxLayout;
class QPainter;
class QRect;
class QWidget;

// Helpers that build small widgets for several screens and dialogs.
class HVWidgetUtils
{
public:
    // Where a widget's own background picture starts: at the widget's place
    // in its parent, whose picture a skinned child shares, or at the widget's
    // own top-left corner, for a picture made for the widget alone (a tile of
    // the widget's height, a frame of its size).
    enum class BackgroundOrigin { Parent, Widget };

    // The picture a skinned widget shows behind itself and its children: the
    // brush of its background role, which keeps the role's colour, remembered
    // so that skinned children can continue it. Null when none was set on the
    // widget itself.
    static void setBackgroundPixmap(QWidget* widget, const QPixmap& pixmap,
                                    BackgroundOrigin origin = BackgroundOrigin::Parent);
    static QPixmap backgroundPixmap(const QWidget* widget);
    // Tiles the parent's background picture over the rectangle of the widget
    // as it lies in the parent, so that the widget continues it; through
    // plain parents that fill no background, the picture of the nearest
    // ancestor that has one; false when there is none.
    static bool tileParentBackground(QPainter& painter, const QWidget* widget, const QRect& rect);
    // Tiles the widget's background over the rectangle of it: its own
    // picture from its origin (from the widget's place in its parent, whose
    // picture a skinned child shares, so that the two line up, or from the
    // widget's corner); else the parent's as above. False when there is
    // neither.
    static bool tileBackground(QPainter& painter, const QWidget* widget, const QRect& rect);

    // The cards the tournament takes as entry fee, each with how many the
    // collection owns; rows the player cannot pay are red. The flag is true
    // when every requirement is met. Nothing without a requirement.
    static void tournamentEntryFeeTable(QWidget* parent, QBoxLayout* layout, const QString& label,
                                        const CollectionData* collection, const Lobby* lobby, bool& ownsAll);
    // The cards of which the player must own some to enter; rows of cards
    // the player has none of are red. Nothing without a choice.
    static void tournamentEntryChoiceTable(QWidget* parent, QBoxLayout* layout, const QString& label,
                                           const CollectionData* collection, const Lobby* lobby);
};
