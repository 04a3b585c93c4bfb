/*
 * Holds the player's help as one HTML page in a string literal and writes it to a file on demand.
 * html() hands out a fresh copy of the literal and write() takes its bytes from html(), so the
 * file gets the same text a caller sees in memory. The page has its own style block and names no
 * image, script or other file, so the one written file is enough for a browser. Neither method
 * needs the other called first, and no state is kept. The figures in the text are typed by hand,
 * so a changed rule shows up only once the page is edited.
 */
#include "tools/content/helppage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace {

// The numbers and lists are the bundled rules' own: the holders' thirty
// destiny behind the leader and three power plays, the council's first vote
// on turn 6 and every sixth turn after it, the producing systems'
// production of 3 and every system's culture of 1, the map's systems by
// kind, the lanes of 1 and 2, the units' influence, jump and beams and their
// build costs.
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
Homerock, your home world, against the Android of Kryndor. Between the two home worlds lie two industrial
and two artifact worlds and, in the middle, Vexhall, the system of the council.</p>

<h2>Winning and losing</h2>
<p>The first of these three ends the match:</p>
<dl>
<dt>Military victory</dt>
<dd>Take Kryndor, the Android home world: a system goes to the side with the most influence there in the
conquest phase (a citizen brings 2, a scout, a hero or a cruiser 1, a bomber none). A player who no longer
holds his home world loses the match: lose Homerock and you lose.</dd>
<dt>Cultural victory</dt>
<dd>Every turn, in the destiny phase, each system you hold yields its culture as destiny (1 for each system,
more with a Festival card), unless it is blockaded: a blockaded system yields half its culture, rounded down,
which at a culture of 1 is nothing. Prophecy cards add destiny too. At the end of each turn a player whose
destiny lies 30 destiny or more below the highest destiny of the match loses; while nobody's destiny is above
0, the highest counts as 0, so that a destiny of -30 loses whatever the other side has. The star on your
player panel shows your destiny against the other side's: how far you lead, or with a minus sign how far
behind you stand, and 0 while you stand level; point at it to read which.</dd>
<dt>Political victory</dt>
<dd>The council votes every sixth turn, from turn 6 on, and only units at Vexhall vote: bring your citizens
there. Win its Power Play category three times and you win; the bolt on your player panel counts the power
plays you have won.</dd>
</dl>

<h2>The council</h2>
<p>On a vote's turn the vote page opens. Your voters are your citizens, heroes and other units with influence
that stand at Vexhall when the vote begins; a unit anywhere else, or still on its way, does not vote. Drag each
voter into one of the three categories and press Vote. A category goes to the side with the most influence in
it.</p>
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
<dd>When your tech labs make a breakthrough, you choose a tech to raise (see Techs below). Then give your
orders: play cards from your hand, queue units at your home world and industrial worlds, send your fleets, and
press <b>Go</b>.</dd>
<dt>Deploy</dt>
<dd>The cards both sides played take effect, one after another, and the units queued in planning are built.
Each card is shown as it takes effect: your own small, for about 4 seconds (a second growing, three shown),
the other side's big, holding the turn for about half a minute unless you click it. A volley asks for its
shots in large letters at the top of the map and in the board's status line: answer each with a click on a
ship in the fleet panel at the right. A purge asks for its ship design in a list in front of the board.</dd>
<dt>Movement</dt>
<dd>Fleets fly along the lanes towards the systems you sent them to.</dd>
<dt>Combat</dt>
<dd>Where fleets of both sides meet, they fight in rounds: torpedoes, missiles, beams and cannons against
shields and hull.</dd>
<dt>Bombing</dt>
<dd>Only at war: the match starts at peace, and war comes when a side declares it with a power play of the
council. Each bomber at any system but Vexhall then destroys one citizen of the other side there, chosen at
random. Heroes are not bombed.</dd>
<dt>Conquest</dt>
<dd>This phase has no label of its own: the top left still reads Bombing. A system goes to the side with the
most influence there; Vexhall itself is never taken. Then every other
system that a side holds is blockaded, its name shown in parentheses on the map, when nobody has influence
there, when the influence there is tied, or when ships stand there and none of them is the holder's.</dd>
<dt>Production</dt>
<dd>Only home worlds and industrial worlds produce and build: Homerock, Kryndor and the two industrial worlds.
The two artifact worlds and Vexhall neither produce nor build, and a Foundry cannot be played on them. Each
of those you hold adds its production (3 a turn, 1 when it is blockaded) to its build points. A system's panel
and its tip show what it yields a turn, as (+3 per turn) after its build points and as its culture's destiny
per turn: while it is blockaded half of each, rounded down, marked "halved"; a system nobody holds yields
nothing, and its lines give what a holder would get, marked "if held".</dd>
<dt>Destiny</dt>
<dd>Your systems yield their culture as destiny; a blockaded one yields half its culture, rounded down: nothing
at a culture of 1, but a system a Festival has raised to 2 or more still yields. The game log tells whose
destiny rose and from where.</dd>
<dt>Draw</dt>
<dd>You draw a card, unless your hand already holds six; for a card you ditched in the black hole that turn,
one card more at 1 destiny, if your hand has room for it.</dd>
</dl>

<h2>Cards and their costs</h2>
<p>A card costs techs, the small numbers on its left edge: Silica cards cost order and life. The counters at
the lower left of the board show your techs; the cards you play in one turn together may cost no more of each
tech than you have. Point at a card to read what it does.</p>
<ul>
<li>Ion Lance, Purge and Volley damage ships, and Shield Lattice, Hull Plating, Warp Coil and Beam Refit
strengthen a ship: each of them may go on any ship, yours or the other side's, so aim the damage at theirs and
the strength at yours; but Beam Refit goes only on a ship that fires beams, a cruiser or a platform, since a
scout or a bomber fires none, and Warp Coil, which makes a ship fire its missiles more times in each missile
round of a battle, only on a ship that fires missiles, a scout, a cruiser or a bomber, since a platform fires
none;</li>
<li>Festival raises a system's culture and Prophecy grants the system's holder destiny: they may go on any
system, so play them on yours; Foundry raises a system's production and goes only on a system that produces, a
home world or an industrial world.</li>
</ul>
<p>Drag a card from your hand at the bottom and drop it where it goes. While it is dragged, the names of the
systems it cannot go on darken on their plates (white to grey, a side's colour to a darker shade); nothing marks the fleets and ships it cannot go on, and dropped on one,
or where nothing it goes on lies, it is refused and the game log says why. Once a turn any card of your hand
may instead be dropped on the black hole (below, under What else the board shows).</p>
<dl>
<dt>A card for a ship</dt>
<dd>(Ion Lance, Shield Lattice, Hull Plating, Warp Coil, Beam Refit, Purge, Volley): drop it on a ship's row in
the fleet panel at the right, or on a fleet marker on the map, which plays it on the first ship of that fleet
it may go on. Held for half a second over a fleet marker with a ship it may
go on, the card opens that fleet in the panel, unless the panel already shows a fleet with such a ship. A Purge
names a ship design and a Volley chooses its ships when they are deployed, so either may be dropped on any ship
or on any fleet marker with a ship in it, yours or the other side's. Citizens and heroes are not ships: no card
goes on them, nor on a marker of citizens and heroes alone.</dd>
<dt>A card for a system</dt>
<dd>(Foundry, Festival, Prophecy): drop it on the system on the map; a Foundry on a home or industrial
world.</dd>
</dl>

<h2>Techs</h2>
<p>There are five techs: order, mind, life, cyber and entropy, and each side starts with 2 of each. A
breakthrough raises the tech you choose by 1 for the rest of the match, and so does a power play that raises a
tech. Only your own race's techs pay for your cards (the Silica's order and life), so a raise of another tech
buys you nothing.</p>

<h2>Units, fleets and moves</h2>
<p>Click a system you hold to open its panel at the right. Point at a system's name, under its picture, to read
its tip; the picture itself shows none. At your home world and industrial worlds the panel shows
the build points and the units the system can build, with their costs: citizen 3, scout 2, cruiser 5, and at war
bomber 4. Bombers are built only at war; the side that declares war gets one at its home world. Queue a unit
with its plus button: it is built in the deploy phase after you press Go.</p>
<p>The number on a unit is its influence; the number in the box beside a side's fleet marker is that side's
influence at the system. In the fleet panel a ship's row reads three numbers, such as 4 / 9 / 0: its attack
(its weapons, weighted by their fire rates), its shields and hull as they stand now, together, and its jump
factor. Click a fleet to see its units in the fleet panel.</p>
<p>To move a fleet, drag it from its system onto a system one lane away (dropped on a system no lane joins to
its own, on the black hole, or on a lane or the empty map beside the systems, it stays, and the game log says
why); its row in the fleet panel then reads
its destination ("Dest:") and the turns the trip takes ("ETT: 1 turn"). In each movement phase a fleet flies
as far as the jump factor of its slowest ship (a scout 3, a cruiser or a bomber 2) along the lane. The lanes of
this map are 1 or 2 long, so a fleet whose jump factor is at least the lane's length arrives that turn; it
stops at the system it was sent to. A platform is stationary: it never leaves its system, whatever its jump
factor.</p>
<p>A fleet's jump factor is its ships' alone: citizens and heroes travel only in a fleet together with a ship.
Drag a citizen in the fleet panel onto the row of a fleet with a ship at the same system, or press
<kbd>F5</kbd> to gather your fleets there into one, then send that fleet: the citizen flies with the ship and
arrives when it does. A fleet of citizens alone, or whose only ships are platforms, cannot be sent: the board
refuses the drop, and the game log says that the fleet has no ship that leaves its system to carry it.</p>

<h2>What else the board shows</h2>
<dl>
<dt>The dots on the lanes</dt>
<dd>A lane 2 long has a small yellow dot halfway along it: the point a jump of 1 reaches. A fleet whose jump
factor is less than the lane's length stops there at the end of the movement phase and flies on in the next;
every ship of this match that leaves its system jumps 2 or more, so a fleet only passes the dot and arrives in
the same turn.</dd>
<dt>The black hole</dt>
<dd>The black disc in a bright ring at a corner of the map is the black hole. No lane leads there and no fleet
can be sent there, but once a turn you may drop a card of your hand on it instead of playing it: the card is
ditched, costs no techs and goes into the black hole when the turn is deployed; a second card dropped there in
the same turn is refused, and the game log says that one card a turn may be ditched. At the end of that turn's
draw phase, if your hand is not full, you draw one card more and lose 1 destiny. A click on your portrait drops
down your counts under it: Cards Ditched among them (point at a count to read its name) counts your
cards in the black hole. Double-click the black hole to see them.</dd>
<dt>The colours of the systems</dt>
<dd>A planet's colour shows what kind of system it is: the two industrial worlds are green and the two artifact
worlds blue. The home worlds and Vexhall have colours of their own, Homerock and Vexhall red and Kryndor green,
so tell them by the name under the planet. That name is written in the colour of the side that holds the
system, the colour of its player's name at the top of the board, and in white while nobody holds it.</dd>
<dt>The column of small cards at the map's right edge</dt>
<dd>Above the black hole, a column of small pictures shows the cards that stay in play on the map's systems and
ships (Shield Lattice, Hull Plating, Warp Coil, Beam Refit, Foundry and Festival, yours and the other side's),
one picture each, the column growing upwards as more are played. Pointing at one shows no tip; click it to open
the panel of the system or fleet that holds its card.</dd>
<dt>The panel under a portrait</dt>
<dd>A click on a player's portrait at the top of the map opens a small panel under it with that player's cards
in hand, in the deck, discarded and ditched, and that player's five techs; point at a number to read what it
counts. The four counts are of the cards the player's deck brought: a unit built at a world and lost is not
among the cards discarded, and the cards ditched are all that lie in the black hole, of every turn. It stays
open over the map until you click it, or the portrait again.</dd>
<dt>The buttons at the map's right edge</dt>
<dd>The column of three small buttons at the map's right edge zooms the map in (+) and out (-); the middle one
puts a dragged map back in the middle of the view, at the zoom it has. Point at one to read what it does.</dd>
</dl>

<h2>Keys and hurrying a turn</h2>
<dl>
<dt>A click on a card shown big</dt><dd>takes it away at once, so that the turn goes on; unclicked, the other
side's card stays shown big for about half a minute.</dd>
<dt><kbd>F9</kbd></dt><dd>in the combat phase, skips the rest of that battle's animations.</dd>
<dt><kbd>F10</kbd></dt><dd>acts only once the phase at the top left no longer reads Planning: a press right
after Go, while the computer still plans, is lost. From then on it skips every pause, every card still to be
shown and every battle's animations and sounds, until the next turn begins or a council vote opens. The
card shown big at the moment you press it stays until its time is up or you click it.</dd>
<dt><kbd>F5</kbd></dt><dd>gathers your fleets at the system of the side panel into one fleet.</dd>
<dt><kbd>Space</kbd></dt><dd>puts the board's view back at its start.</dd>
<dt><kbd>+</kbd> and <kbd>-</kbd></dt><dd>zoom the board in and out.</dd>
<dt><kbd>Escape</kbd></dt><dd>opens the game menu.</dd>
<dt><kbd>Return</kbd></dt><dd>moves to the chat line.</dd>
</dl>

<h2>Leaving a match</h2>
<p>Quit Game, in the game menu, leaves the match without conceding it. The Exit tab at the board's right edge
asks first and, when you answer Yes, concedes the match: it ends there, won by the other side and lost by you,
and the start menu comes back. When the match is over, Go reads Exit and brings you back to the start menu.</p>
</body>
</html>
)";

} // namespace

// Several rules are told in more than one section of the page, and an edit has to reach each of
// them. The halving under a blockade stands under Cultural victory, Production and Destiny: a
// production of 3 gives 1 and a culture of 1 gives 0, both rounded down, while a culture of 2
// still gives 1. Lane lengths and jump factors also return: a jump of 2 covers a lane of 2 in one
// turn, which is why the text on the yellow dots says that a fleet only passes them. A slower ship
// or a longer lane would make both passages untrue.
std::string HelpPage::html()
{
    // The pointer turns into a std::string here, copied up to the first NUL character, so the page
    // must not contain one. The literal is raw: quotes, backslashes and line breaks come out just
    // as typed, and it ends at the first closing parenthesis directly followed by a double quote.
    // Text that closes the quote before the parenthesis, as around "Dest:", is fine; the other
    // order would end the page early. The page declares itself as UTF-8, so a character beyond
    // ASCII added to it has to be compiled into the literal as UTF-8 bytes.
    return kPage;
}

// Goes through three steps, each of which can end the call with false: make the folder, open the
// file, write the bytes. A file already at the path is replaced. Nothing is rolled back on
// failure: folders made on the way stay, and a write that stops part way leaves an incomplete
// page, so after false the caller cannot count on what lies at the path. The file object is local,
// and its destructor closes the file when the method returns, whatever the answer.
bool HelpPage::write(const std::string& path)
{
    // fromStdString reads the bytes as UTF-8, so the caller has to pass the path in that encoding;
    // in another one, a name with characters beyond ASCII would point to a different file. The
    // converted path serves both the folder and the file below, so the two cannot disagree. A
    // relative path counts from the current directory of the process.
    const QString file = QString::fromStdString(path);
    // Opening a file for writing creates the file but not the folders above it, so in a fresh
    // directory the open below would fail without this step. path() is the part before the last
    // slash: for out/help/first.html it is out/help, and mkpath makes out and then help where they
    // are absent. For a bare first.html it is a single dot, the current directory. mkpath also
    // answers true when the folders exist already, so writing the page again gets past this test.
    if (!QDir().mkpath(QFileInfo(file).path()))
        return false;
    // Constructing the QFile only records the name; the disk is not touched until open below. An
    // earlier page at the path is therefore still whole when the method gives up over the folder.
    QFile page(file);
    // One named copy supplies both the pointer and the length, and keeps the pointer valid until
    // the write has returned. size() counts bytes and not characters, which is what the write
    // needs: a character beyond ASCII takes two to four bytes in UTF-8, and a count of characters
    // would cut off the end of the page.
    const std::string text = html();
    // The && stops at a failed open, so bytes go only to an open file. Truncation matters when the
    // new page is shorter: 20000 bytes written over an old 21000 would otherwise leave the last
    // 1000 old bytes behind the new end. Without the Text flag, line breaks stay single newline
    // characters on Windows too. The write answers the number of bytes it took, or -1 on an error,
    // so comparing it with the full length turns both an error and a short write into false. The
    // casts keep that comparison between signed numbers.
    return page.open(QIODevice::WriteOnly | QIODevice::Truncate)
           && page.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size());
}
