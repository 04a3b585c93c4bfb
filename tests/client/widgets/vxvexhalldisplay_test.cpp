#include "../kernel/boardfixture.h"

#include "client/widgets/vxvexhalldisplay.h"

#include <QLayout>

namespace {

constexpr int kVexhallSystem = 70;

// The council's star system on the board, its next vote announced for
// turn 4 before the board's factory opens its panel.
class VexhallDisplayTest : public BoardTest
{
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        post(20015, kVexhallSystem, "Vexhall", "vexhall", 100, 100, 20005);
        post(20033, 4);
        mPanel.reset(qobject_cast<VXVexhallDisplay*>(mSource->createElementDisplay(kVexhallSystem, nullptr)));
        ASSERT_NE(mPanel, nullptr);
    }

    void TearDown() override
    {
        mPanel.reset();
        BoardTest::TearDown();
    }

    // The names of the panel's lines, top to bottom.
    QStringList lines() const
    {
        QStringList names;
        QLayout* column = mPanel->layout();
        for (int i = 0; i < column->count(); ++i)
            if (QWidget* line = column->itemAt(i)->widget())
                names.append(line->objectName());
        return names;
    }

    std::unique_ptr<VXVexhallDisplay> mPanel;
};

} // namespace

TEST_F(VexhallDisplayTest, TheNextVoteLineStandsBelowTheControllerAndFollowsTheAnnouncements)
{
    EXPECT_EQ(lines(), (QStringList{"starSystemTitle", "starSystemController", "nextVoting", "starSystemProduction",
                                    "starSystemCulture", "starSystemArtifactTech", "relatedElementList"}));
    HVLabel* nextVote = mPanel->getNextVotingLabel();
    ASSERT_NE(nextVote, nullptr);
    EXPECT_EQ(nextVote->text(), "Next vote after turn 4.");
    EXPECT_EQ(nextVote->textColor(), QColor(Qt::yellow));
    EXPECT_EQ(nextVote->fontFace(), 2);
    EXPECT_TRUE(nextVote->useTextEngine());
    // A new announcement while the panel is shown.
    post(20033, 7);
    EXPECT_EQ(nextVote->text(), "Next vote after turn 7.");
}
