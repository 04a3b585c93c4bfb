/*
 * Checks the HTML mail that the deck dialog builds, from the product texts and the frame around
 * the body to the quoted message. The fixture writes two web addresses to the settings first, so
 * the links and picture paths expected in the frame are known values.
 */
#include "client/widgets/vxemaildeckdialog.h"
#include "common/kernel/hvsettings.h"
#include "deckdialogs.h"

namespace {

class GameEmailDeckDialogTest : public DeckDialogTest
{
protected:
    void SetUp() override
    {
        DeckDialogTest::SetUp();
        // The "home" address becomes the product address and the base of the picture paths; the
        // "maker" address appears only as the link around the footer's DeckList_HVP.jpg.
        for (const auto& [name, address] : {std::pair{"home", "https://vexhall.example/"},
                                            std::pair{"maker", "https://maker.example/"}})
            HVSettings::instance()->writeEntry(QString("%1/web/%2").arg(HVSettings::sBaseDirName, name), address);
    }
};

TEST_F(GameEmailDeckDialogTest, TheBodyQuotesTheMessageInsideTheGamesFrame)
{
    VXEmailDeckDialog dialog(nullptr, "emailDeck");
    EXPECT_EQ(dialog.deckFileDescription(), "Vexhall deck file");
    EXPECT_EQ(dialog.productTitle(), "Vexhall");
    EXPECT_EQ(dialog.productAddress(), "https://vexhall.example/");
    const QString header = dialog.htmlHeader();
    const QString footer = dialog.htmlFooter();
    EXPECT_TRUE(header.startsWith("<html>\n<head>\n</head>\n<body>\n"));
    EXPECT_TRUE(header.contains("background='https://vexhall.example/external/deck/DeckList_Header.jpg'"));
    EXPECT_TRUE(header.contains("<a href='https://vexhall.example/'><img "
                                "src='https://vexhall.example/external/deck/DeckList_TopRight.jpg' align='right' "
                                "border='0'></a>"));
    EXPECT_TRUE(footer.contains("colspan='2' background='https://vexhall.example/external/deck/DeckList_Footer.jpg'"));
    EXPECT_TRUE(footer.contains("<a href='https://maker.example/'><img "
                                "src='https://vexhall.example/external/deck/DeckList_HVP.jpg' border='0'></a>"));
    EXPECT_TRUE(footer.endsWith("</body>\n</html>\n"));

    // The sender is passed as "Ann & Co" and must come out escaped as "Ann &amp; Co".
    const QString greeting = "    <p><b>Ann &amp; Co</b> has sent you a deck for <a "
                             "href='https://vexhall.example/'>Vexhall</a>.</p>\n\n";
    const struct {
        QString message;
        QString quote;
    } cases[] = {
        {"", ""},
        {"Try the <fleet>\nthen win", "<blockquote>Try the &lt;fleet&gt;<br>\nthen win</blockquote>"},
    };
    // The body is compared whole, so stray text between the parts fails too. An empty message
    // leaves no blockquote at all, while a line break in a message gains a <br> before it.
    for (const auto& each : cases)
        EXPECT_EQ(dialog.buildMailBody(nullptr, "Ann & Co", each.message),
                  header + greeting + each.quote + "\n\n\n" + footer)
            << each.message.toStdString();
}

} // namespace
