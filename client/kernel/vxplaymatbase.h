#pragma once

#include "client/kernel/vxboardtypes.h"
#include "common/all/hasproperties.h"

#include <QColor>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>

class HVCanvasContainer;
class HVCanvasItem;
class HVCanvasSprite;
class PropertySet;
class QPixmap;
class VXCard;
class VXGameDataSource;

// One thing the board draws for one element of the running match: it binds
// the element (by id) to the canvas items it makes on a canvas container,
// keeps the element's owner and controller and the player whose colour it
// wears, holds a property bag that display actions fill, and gives every kind
// of board object the same protocol for layout, selection, drag hints, tool
// tips and frame animation. The items it makes are its own; the data source
// and the container are not.
class VXPlaymatBase : public QObject, public HasProperties
{
    Q_OBJECT

public:
    // The centre of the 4000 by 4000 galaxy canvas.
    static constexpr QPoint kGalaxyMapCentre{2000, 2000};
    static constexpr int kTitleKey = 1;
    static constexpr int kKeywordsKey = 2;
    static constexpr int kDisplayNameKey = 766;
    static constexpr int kInfluenceKey = 20640;
    static constexpr int kInfluenceMapKey = 24056;
    static constexpr int kNeutralKeyword = 20142;
    static constexpr int kBlackHoleType = 20011;
    static constexpr int kEntityCardType = 20017;

    VXPlaymatBase(QObject* parent, const char* name);
    ~VXPlaymatBase() override;

    virtual QString getDisplayName() const;
    virtual void collectRelatedElementIDs(IntegerList& ids) const;
    virtual void attachToCanvas(VXGameDataSource* dataSource);
    virtual void layoutSprites() {}
    // A panel of the size centred above the main item, and where it rises to.
    virtual void getInfoPanelPosition(QPoint& start, QPoint& end, const QSize& size) const;
    virtual bool isInElementList(const IntegerList& ids) const;
    virtual bool getSpritePixmap(QPixmap& pixmap) const;
    virtual void setSelected(bool selected, int extra);
    virtual QPoint getPosition() const;
    virtual int getIntProperty(int key) const;
    virtual bool setIntProperty(int key, int value);
    virtual void addPropertyValue(int key, const ValueData& value);
    virtual void removePropertyValue(int key, const ValueData& value);
    virtual void mergeProperties(const PropertySet* properties);
    virtual bool setMapPropertyEntry(int key, int entry, const ValueData* value);
    virtual bool getMapPropertyEntry(int key, int entry, ValueData* value) const;
    virtual bool listPropertyContains(int keyword) const;
    virtual QString getInfoText(int layoutIndex) const { return QString(); }
    virtual QRect getRightLabelRect(int layoutIndex) const;
    virtual QRect getLeftLabelRect(int layoutIndex) const;
    virtual void updateOwnership() {}
    virtual bool showDragHint(bool inList) { return false; }
    virtual void hideDragHint(bool inList) {}
    virtual int getZOrder() const { return 0; }
    virtual bool isSelectable() const { return false; }
    virtual void showSelectionHighlight(const QPoint& position, bool reskin, int extra);

    int getElementID() const { return mElementID; }
    // Binds the element: a card of the current match becomes the object's
    // card and gives its owner; a fleet gives its owner.
    void setElementID(int id);
    int getOwnerID() const { return mOwnerID; }
    void setOwnerID(int ownerID);
    int getControllerID() const { return mControllerID; }
    void setControllerID(int controllerID);
    int getDisplayPlayerID() const;
    // The explicit controller when one is set, else the owner, and that
    // player's colour.
    int getController() const { return mControllerID != -1 ? mControllerID : mOwnerID; }
    QColor getControllerColor() const;
    QString getPlayerName() const;
    QColor getPlayerColor() const;
    QString getPlayerColorName() const;
    int listPropertyCount(int keyword) const;
    HVCanvasContainer* getContainer() const { return mContainer; }
    void setContainer(HVCanvasContainer* container) { mContainer = container; }
    VXGameDataSource* getDataSource() const { return mDataSource; }
    void setOnGalaxyMap(bool onGalaxyMap) { mOnGalaxyMap = onGalaxyMap; }
    bool isOnGalaxyMap() const { return mOnGalaxyMap; }
    QPoint getViewOrigin() const;
    QRect mapRectToView(const QRect& rect) const;
    void startAnimation();
    void stopAnimation();
    void destroySelectionHighlight();
    void clearSelection();
    int getAttributeValue(int key) const;
    bool isTargetMarkerElement() const { return mElementID == 2002 || mElementID == 2005; }
    void copyStateFrom(const VXPlaymatBase& other);
    static int getMapPropertyKey(int key) { return key == kInfluenceKey ? kInfluenceMapKey : 0; }
    bool setProperty(int key, const ValueData& value) override { return HasProperties::setProperty(key, value); }
    using HasProperties::mergeProperties;
    VXCard* getCard() const { return mCard; }
    bool isSelected() const { return mSelected; }
    double getScale() const { return mScale; }
    HVCanvasItem* getSprite() const { return mSprite; }
    HVCanvasSprite* getSelectionSprite() const { return mSelectionSprite; }

public slots:
    virtual void advance() {}
    virtual void handleModificationsUpdated(int elementID);
    void handleSetupDragAndDropHint(const IntegerList& ids);
    void handleClearDragAndDropHint();

signals:
    void ownerChanged(int ownerID);
    void controllerChanged(int controllerID);
    void modificationsUpdated();

protected:
    // The main item goes; the caller makes the next one.
    void deleteSprite();
    // A string property that is present and not empty.
    bool nonEmptyString(int key, QString& text) const;
    // The size an item covers on the canvas.
    static QSize itemSize(const HVCanvasItem* item);
    // The centre of the map as the data source gives it.
    QPoint mapCentre() const;

    HVCanvasContainer* mContainer = nullptr;
    QPointer<VXGameDataSource> mDataSource;
    HVCanvasItem* mSprite = nullptr;
    HVCanvasSprite* mSelectionSprite = nullptr;
    int mElementID = 0;
    int mOwnerID = -1;
    int mControllerID = -1;
    bool mInDragHint = false;
    bool mDragHintShown = false;
    bool mOnGalaxyMap = true;
    bool mSelected = false;
    VXCard* mCard = nullptr;
    double mScale = 0.0;
    double mScaleFactor = 1.0;
};
