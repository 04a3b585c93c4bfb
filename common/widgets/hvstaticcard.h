#pragma once

#include "common/widgets/hvlabeldb.h"

#include <QPointer>

#include "common/kernel/hvcarddatasource.h"

// A full-size card face painted into the label's own picture, with the links
// of its text live: while the button is held on a link, the data source's
// text for the link shows in a tip beside it.
class HVStaticCard : public HVLabelDB
{
    Q_OBJECT

public:
    static constexpr int kBlankCardID = 999998;
    static constexpr int kPlaceholderID = 999999;

    HVStaticCard(QWidget* parent, const char* name);

    void setDataSource(HVCardDataSource* dataSource) { mDataSource = dataSource; }
    int shownElement() const { return mShownElement; }
    void setCardRotation(int degrees) { mRotation = degrees; }
    virtual bool canShowElement(int elementId) const { return true; }

public slots:
    // Shows the card of the data id; hides the view for none, a reserved id
    // or a card the data source cannot find.
    virtual void showElement(int elementId);
    // Paints the card shown again.
    virtual void doRepaint();
    void handleLinkPressed(const QString& link, const QRect& area);
    void handleLinkReleased(const QString& link, const QRect& area);

private:
    QPointer<HVCardDataSource> mDataSource;
    int mShownElement = 0;
    int mRotation = 0;
    bool mRefreshPending = false;
};
