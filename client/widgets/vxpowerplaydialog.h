#pragma once

#include "common/all/valuedata.h"
#include "common/ui/hvgenericdialog.h"

#include <QPointer>
#include <QString>

#include <map>

class HVLabel;
class HVTextEdit;
class QGridLayout;
class VXGameDataSource;

// The winner of the council's power-play vote chooses one power play: ten
// options in two rows of five, each a picture with a caption, the
// explanation of the option last clicked between the rows, and OK, which
// hands the choice through the board's data source to the match. The match
// names the options it takes away; their cells stay empty.
class VXPowerPlayDialog : public HVGenericDialog
{
    Q_OBJECT

public:
    // The cell side an option keeps when it is taken away.
    static constexpr int kTakenCellHeight = 140;
    static constexpr int kTakenCellWidth = 100;

    VXPowerPlayDialog(QWidget* parent, const char* name);

    void setDataSource(VXGameDataSource* dataSource) { mDataSource = dataSource; }
    // The ids (1 to 11) of the options the match does not offer.
    void setOptions(const IntegerList& options) { mOptions = options; }
    // The content; once, after the frame and the options.
    void buildOptions();

    // The choice value (row x 5 + column) of the option last clicked; -1
    // for none.
    int selected() const { return mSelected; }
    HVLabel* pictureLabel(int value) const;
    HVLabel* captionLabel(int value) const;
    HVTextEdit* explanationArea() const { return mExplanationArea; }

public slots:
    void handleClickedWithButtonID(int value);
    void handleOkayButtonClicked();

private:
    void addOption(QWidget* content, QGridLayout* grid, int row, int column, const QString& picture,
                   const QString& caption, const QString& explanation, int optionID);
    bool isTaken(int optionID) const;

    QPointer<VXGameDataSource> mDataSource;
    HVTextEdit* mExplanationArea = nullptr;
    std::map<int, QString> mExplanations;
    std::map<int, HVLabel*> mPictureLabels;
    std::map<int, HVLabel*> mCaptionLabels;
    int mSelected = -1;
    IntegerList mOptions;
};
