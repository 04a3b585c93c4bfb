#pragma once

#include "client/widgets/vxelementdisplay.h"

class QScrollArea;
class VXBuildEditor;
class VXPlaymatNode;

// The side panel of a star system: its name, who controls it, its build
// points and production, its culture and its artifact techs and, on an
// industrial planet of the viewer, one build editor per unit class through
// which the player queues production. Each handler of the system's signals
// reads the system again.
class VXStarSystemDisplay : public VXElementDisplay
{
    Q_OBJECT

public:
    static constexpr int kTemporaryBuildPointsKey = 24030;

    using VXElementDisplay::VXElementDisplay;

    VXBuildEditor* getBomberEditor() const { return mBomberEditor; }

public slots:
    void handleOwnerChanged(int ownerID);
    void handleControllerChanged(int controllerID);
    void handleBuildPointsSet(int points, bool highlight);
    void handleProductionPerTurnSet(int production);
    void handleCulturePerTurnSet(int culture);
    void handleArtifactTechSet(const IntegerList& techs);
    // A blockade, like a change of holder, changes what the system yields:
    // its production and culture lines are written anew.
    void handleBlockadedSet(bool blockaded);
    void handleModificationsUpdated(int elementID);
    void handleAtWarSet(bool atWar);

signals:
    // (star system, build-queue key, requested count)
    void buildChanged(int systemID, int type, int number);

protected:
    void buildContents() override;
    bool getBackgroundPixmap(QPixmap& pixmap) override;
    // A line of the panel in its look: white bold engine text of size 10
    // over the panel's picture.
    HVLabel* createInfoLabel(const char* name);
    VXPlaymatNode* getNode() const;

private:
    bool canBuild(const VXPlaymatNode* node) const;
    // Whether the system's keywords let it build bombers.
    static bool allowsBombers(const VXPlaymatNode* node);
    void buildProductionEditors(const VXPlaymatNode* node);
    // The editors stand in a column of their own, which scrolls when the
    // panel is too low for them all under its lines.
    void buildEditorColumn();
    VXBuildEditor* addBuildEditor(int key);
    // The name of the player, markup shown as typed; empty for none.
    QString playerName(int playerID) const;
    void updateController();
    // While owner and controller agree the line names the controller.
    void updateControlledBy();
    void updateProduction();
    void updateCulture();
    void updateYields();
    void updateArtifactTech();

    HVLabel* mTitleLabel = nullptr;
    HVLabel* mControllerLabel = nullptr;
    HVLabel* mProductionLabel = nullptr;
    HVLabel* mCultureLabel = nullptr;
    HVLabel* mArtifactTechLabel = nullptr;
    VXBuildEditor* mBomberEditor = nullptr;
    QScrollArea* mEditorScroll = nullptr;
    QVBoxLayout* mEditorLayout = nullptr;
};
