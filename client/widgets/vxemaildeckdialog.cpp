/*
 * Supplies the game's own parts of the deck mail: title, file description, site address and the
 * HTML around the deck list. The header opens the page and its body and leaves both open, and the
 * footer closes them, so the two belong together, with the list's markup in between. Both build
 * their picture addresses from productAddress().
 */
#include "client/widgets/vxemaildeckdialog.h"

#include "client/widgets/vxnavtabbar.h"

#include <QStringList>

namespace {

// A picture of the product's site under "external/deck/".
QString deckPicture(const QString& site, const char* name)
{
    // Nothing is put between the site and "external", so the site's address has to end in its own
    // slash.
    return (site + QStringLiteral("external/deck/%1").arg(QLatin1String(name))).toHtmlEscaped();
}

QString htmlLines(const QStringList& lines)
{
    // join() sets line feeds between the lines, and the extra one ends the last line, so whatever
    // follows starts on a line of its own. An empty list still gives one line feed.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace

VXEmailDeckDialog::VXEmailDeckDialog(QWidget* parent, const char* name) : HVEmailDeckDialog(parent, name) {}

QString VXEmailDeckDialog::productAddress() const
{
    return HVNavTabBar::webAddress(VXNavTabBar::kHomePage);
}

QString VXEmailDeckDialog::productTitle() const
{
    return tr("Vexhall");
}

QString VXEmailDeckDialog::deckFileDescription() const
{
    return tr("Vexhall deck file");
}

QString VXEmailDeckDialog::htmlHeader() const
{
    const QString site = productAddress();
    const QString header = deckPicture(site, "DeckList_Header.jpg");
    // The two-argument arg() fills its markers in one pass, so a percent escape such as %20 in an
    // address is not taken for a marker. It also fills both places of %1 in the cell.
    return htmlLines({
        "<html>",
        "<head>",
        "</head>",
        "<body>",
        "    <style type='text/css'>",
        "        body {",
        "            color: #c5c5c5;",
        "            background: black;",
        "            font-family: Verdana, Helvetica, Arial, serif",
        "        }",
        "        a {",
        "            color: #3366cc;",
        "        }",
        "    </style>",
        "    <table border='0' width='100%'>",
        "        <tr>",
        QString("            <td background='%1' style='background-image: url(%1)'><img src='%2'></td>")
            .arg(header, deckPicture(site, "DeckList_Spacer.gif")),
        "        </tr>",
        "    </table>",
        QString("    <a href='%1'><img src='%2' align='right' border='0'></a>")
            .arg(site.toHtmlEscaped(), deckPicture(site, "DeckList_TopRight.jpg")),
    });
}

QString VXEmailDeckDialog::htmlFooter() const
{
    const QString site = productAddress();
    const QString maker = HVNavTabBar::webAddress(kMakerPage);
    // The notice is escaped after translation, so a translated text may hold "&" or "<" without
    // breaking the table.
    return htmlLines({
        "    <table border='0' width='100%'>",
        "        <tr>",
        QString("            <td colspan='2' background='%1'><img src='%2'></td>")
            .arg(deckPicture(site, "DeckList_Footer.jpg"), deckPicture(site, "DeckList_Spacer.gif")),
        "        </tr>",
        "        <tr>",
        QString("            <td><a href='%1'><img src='%2' border='0'></a></td>")
            .arg(maker.toHtmlEscaped(), deckPicture(site, "DeckList_HVP.jpg")),
        QString("            <td align='right'><font size='-2'>%1</font></td>")
            .arg(tr("Vexhall and its cards are the property of their makers. All rights reserved.").toHtmlEscaped()),
        "        </tr>",
        "    </table>",
        "</body>",
        "</html>",
    });
}

#include "moc_vxemaildeckdialog.cpp"
