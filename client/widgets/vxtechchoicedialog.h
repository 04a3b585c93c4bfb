#pragma once

#include "common/all/valuedata.h"
#include "common/ui/hvgenericdialog.h"

#include <QPointer>

#include <map>

class HVLabel;
class QGridLayout;
class VXGameDataSource;

// The local player picks one of the five techs, after a research
// breakthrough at the beginning of a turn or for the artifacts found at a
// star system: the offered techs as pictures with captions in five fixed
// columns, a sentence on why, for a breakthrough the turn of the next one,
// and OK, which hands the choice through the board's data source to the
// match.
class VXTechChoiceDialog : public HVGenericDialog
{
    Q_OBJECT

public:
    static constexpr int kDialogWidth = 450;
    static constexpr int kPictureSide = 48;
    static constexpr int kColumns = 5;

    VXTechChoiceDialog(QWidget* parent, const char* name);

    void setDataSource(VXGameDataSource* dataSource) { mDataSource = dataSource; }
    // True for a breakthrough, false for a star system's artifacts.
    void setBreakthrough(bool breakthrough) { mBreakthrough = breakthrough; }
    void setNextBreakthroughTurn(int turn) { mNextBreakthroughTurn = turn; }
    // The first value of the choice: the star system for artifacts.
    void setChoiceID(int choiceID) { mChoiceID = choiceID; }
    // The offered tech ids; an empty list offers all five.
    void setTechList(const IntegerList& techs) { mTechs = techs; }
    // The frame and the content.
    void buildFrame() override;

    // The tech id of a column, 0 to 4.
    static int techOfColumn(int column);
    // The tech last clicked; -1 for none.
    int selected() const { return mSelected; }
    HVLabel* pictureLabel(int tech) const;

public slots:
    void handleClickedWithButtonID(int tech);
    void handleOkayButtonClicked();

private:
    void addTech(QWidget* content, QGridLayout* grid, int column);
    QString chooseText() const;
    bool isOffered(int tech) const;

    QPointer<VXGameDataSource> mDataSource;
    bool mBreakthrough = true;
    int mNextBreakthroughTurn = 0;
    int mChoiceID = 0;
    IntegerList mTechs;
    std::map<int, HVLabel*> mPictureLabels;
    int mSelected = -1;
};
