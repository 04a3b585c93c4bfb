#include "tools/content/helppage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace {

// The numbers are the bundled rules' own: the holders' thirty destiny behind
// the leader and three power plays, the council's first vote on turn 6 and
// every sixth turn after it, every system's production of 3 and culture of
// 1, and the build costs of the units.
constexpr const char* kPage = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>Vexhall: how to play the first match</title>
<style>
body { background-color: #0b1424; color: #e4ecf6; font-family: sans-serif; max-width: 50em; margin: 1em auto; line-height: 1.4; }
h1, h2 { color: #f4d03f; }
h2 { border-bottom: 1px solid #3a5070; }
kbd { background: #22324a; border: 1px solid #6f8fb0; padding: 0 0.3em; }
dt { font-weight: bold; color: #bfe3ff; }
</style>
</head>
<body>
<h1>How to play the first match</h1>
<p>In "First Contact", the first match of the campaign "The Silica Awakening", you lead the Silica from
Homerock, your home world, against the Android of Kryndor. Between the two home worlds lie industrial and
artifact worlds and, in the middle, Vexhall, the system of the council.</p>

<h2>Winning and losing</h2>
<p>The first of these three ends the match:</p>
<dl>
<dt>Military victory</dt>
<dd>Take Kryndor, the Android home world: a system goes to the side with the most influence there in the
conquest phase (a citizen brings 2, a scout, a hero or a cruiser 1). A player who no longer holds his home
world loses the match: lose Homerock and you lose.</dd>
<dt>Cultural victory</dt>
<dd>Every turn, in the destiny phase, each system you hold yields its culture as destiny (1 for each system,
more with a Festival card; a blockaded system yields half). Prophecy cards add destiny too. Whoever falls 30
destiny or more behind the leader loses. The star on your player panel shows your destiny against the
other side's: how far you lead (+) or how far behind you stand (-); at -30 the match is lost.</dd>
<dt>Political victory</dt>
<dd>The council votes every sixth turn, from turn 6 on. Win its Power Play category three times and you win;
the bolt on your player panel counts the power plays you have won.</dd>
</dl>

<h2>The council</h2>
<p>On a vote's turn the vote page opens. Your citizens, heroes and other units with influence are your
voters: drag each into one of the three categories and press Vote. A category goes to the side with the
most influence in it.</p>
<dl>
<dt>Power Play</dt>
<dd>One power (three win the match), the Edge, and a power play of the winner's choosing, such as declaring
war or brokering peace, or raising a tech for 3 destiny. Beside the category stands which power play a
win would be for each side ("1st", "2nd", "3rd"): both sides read "1st" until one of them has won one. A tie
goes to the side with the better tiebreaker.</dd>
<dt>Alien Support</dt>
<dd>Destiny for its winner: nothing the first time a side wins it, 4 more each time that side wins it again.
A tie gives it to nobody.</dd>
<dt>Peacekeepers</dt>
<dd>Peacekeeper cruisers at Vexhall for its winner: none the first time, one more each time that side wins it
again. A tie gives it to nobody.</dd>
</dl>

<h2>A turn, phase by phase</h2>
<p>The phase stands at the top left of the board.</p>
<dl>
<dt>Planning</dt>
<dd>When your tech labs make a breakthrough, or a world you hold has artifacts, you choose a tech to raise.
Then give your orders: play cards from your hand, queue units at your systems, send your fleets, and press
<b>Go</b>.</dd>
<dt>Deploy</dt>
<dd>The cards both sides played take effect and are shown big, one after another. A card that asks for a
choice (a volley's shots, a purge's ship design) says so in the board's status line: answer it with a click on
a ship in the fleet panel at the right, or in its list.</dd>
<dt>Movement</dt>
<dd>Fleets fly along the lanes towards the systems you sent them to.</dd>
<dt>Combat</dt>
<dd>Where fleets of both sides meet, they fight in rounds: torpedoes, missiles, beams and cannons against
shields and hull.</dd>
<dt>Bombing</dt>
<dd>Each bomb of a unit at a system of the other side destroys one of the citizens or heroes there.</dd>
<dt>Conquest</dt>
<dd>A system goes to the side with the most influence there; Vexhall itself is never taken.</dd>
<dt>Production</dt>
<dd>Each system you hold adds its production (3 a turn) to its build points and builds the units you queued
there.</dd>
<dt>Destiny</dt>
<dd>Your systems yield their culture as destiny; the game log tells whose destiny rose and from where.</dd>
<dt>Draw</dt>
<dd>You draw a card.</dd>
</dl>

<h2>Cards and their costs</h2>
<p>Drag a card from your hand at the bottom onto one of the targets it lights up: a ship or a system. A card
costs techs, the small numbers on its left edge: Silica cards cost order and life. The counters at the lower
left of the board show your techs; the cards you play in one turn together may cost no more of each tech
than you have. Point at a card to read what it does.</p>
<ul>
<li>Ion Lance, Purge and Volley damage enemy ships;</li>
<li>Shield Lattice, Hull Plating, Warp Coil and Beam Refit strengthen a ship of yours;</li>
<li>Foundry raises a system's production, Festival its culture, Prophecy grants its controller destiny.</li>
</ul>

<h2>Units, fleets and moves</h2>
<p>Click a system you hold to open its panel at the right: it shows its build points and the units it can
build, with their costs (citizen 3, scout 2, bomber 4, cruiser 5); queue one with its plus button. To move a
fleet, drag it from its system onto the next system along a lane; its jump factor is how far it flies in a
turn. Click a fleet to see its ships in the fleet panel.</p>

<h2>Keys and hurrying a turn</h2>
<dl>
<dt>A click on a card shown big</dt><dd>takes it away at once, so that the turn goes on.</dd>
<dt><kbd>F9</kbd></dt><dd>during a battle, skips the rest of that battle's animations.</dd>
<dt><kbd>F10</kbd></dt><dd>after you pressed Go, skips every animation until your next planning.</dd>
<dt><kbd>F5</kbd></dt><dd>gathers your fleets at the system of the side panel into one fleet.</dd>
<dt><kbd>Space</kbd></dt><dd>puts the board's view back at its start.</dd>
<dt><kbd>+</kbd> and <kbd>-</kbd></dt><dd>zoom the board in and out.</dd>
<dt><kbd>Escape</kbd></dt><dd>opens the game menu.</dd>
<dt><kbd>Return</kbd></dt><dd>moves to the chat line.</dd>
</dl>
<p>When the match is over, Go reads Exit and brings you back to the start menu.</p>
</body>
</html>
)";

} // namespace

std::string HelpPage::html()
{
    return kPage;
}

bool HelpPage::write(const std::string& path)
{
    const QString file = QString::fromStdString(path);
    if (!QDir().mkpath(QFileInfo(file).path()))
        return false;
    QFile page(file);
    const std::string text = html();
    return page.open(QIODevice::WriteOnly | QIODevice::Truncate)
           && page.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size());
}
