#pragma once

#include "client/widgets/vxelementdisplay.h"

// The side panel of a player: the name as title over the player's bar
// picture.
class VXPlayerDisplay : public VXElementDisplay
{
    Q_OBJECT

public:
    using VXElementDisplay::VXElementDisplay;

    // A name over 15 characters keeps its first 12 and "...".
    static QString shortenedName(const QString& name);

protected:
    void buildContents() override;
    bool getBackgroundPixmap(QPixmap& pixmap) override;
};
