/*
 * Decides where the seat's voters go in a vote over three categories. doVoterDrag tallies the
 * votes of each player, adjusts the seat's category weights and first places voters in contests it
 * must take part in. If the seat can then outvote the others in all three categories it fills each
 * one up; otherwise the remaining voters are spread by a weighted lottery, with a second draw for
 * those in lost categories. The map of movable voters shrinks as the place methods use them, and
 * the seat's tally must be kept in step because later needs are computed from it.
 */
#include "rules/controller/vxaicontroller.h"

#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"

#include <algorithm>
#include <set>

namespace {

constexpr int32_t kPowerPlayCategory = 20002;
constexpr int32_t kAlienSupportCategory = 20003;
constexpr int32_t kPeacekeepersCategory = 20004;
constexpr int32_t kVotingBonusKey = 20705;
constexpr int32_t kMustVoteForCategoryKey = 20678;
constexpr int32_t kSpoilsAlienSupportDestinyKey = 20738;
constexpr int32_t kSpoilsPeacekeepersKey = 20736;
constexpr int32_t kPlayerOrderKey = 20812;
constexpr int32_t kCannotVoteKeyword = 20100;
constexpr int32_t kAllowVoteFromAfarKeyword = 20112;
// Voters of this value or more are never taken to overshoot a need.
constexpr int32_t kUnplaceableVotes = 9999;
constexpr int32_t kContestMargin = 30;

// One player's standing in the vote: its voters bound to each category and
// the free ones.
struct VoteTally {
    int32_t power = 0;
    int32_t destiny = 0;
    int32_t spoilsAS = 0;
    int32_t spoilsPK = 0;
    int32_t order = 0;
    std::map<int32_t, int32_t> bound;
    int32_t free = 0;

    // Free votes count in full toward whichever category is asked for, so this is the most the
    // player could bring there and not a forecast.
    int32_t total(int32_t category) const { return free + boundIn(category); }
    int32_t boundIn(int32_t category) const
    {
        const auto found = bound.find(category);
        return found == bound.end() ? 0 : found->second;
    }
};

int32_t valueOn(Card* card, int32_t key)
{
    return card ? card->getAttributeValue(key, nullptr) : 0;
}

bool isCategory(int32_t value)
{
    return value == kPowerPlayCategory || value == kAlienSupportCategory || value == kPeacekeepersCategory;
}

// The seat's base weight of each category by its course.
std::map<int32_t, int32_t> courseWeights(int32_t strategy, int32_t subStrategy)
{
    // The weights stand in the order Power Play, Alien Support, Peacekeepers. An unknown course
    // leaves them at 0, and only the later adjustments can then raise them.
    int32_t weights[3] = {0, 0, 0};
    if (strategy == kMilitaryStrategy && subStrategy == kDefensiveMilitarySubStrategy)
        weights[0] = 30, weights[1] = 5, weights[2] = 20;
    else if (strategy == kMilitaryStrategy && subStrategy == kOffensiveMilitarySubStrategy)
        weights[0] = 30, weights[1] = 5, weights[2] = 30;
    else if (strategy == kDestinyStrategy && subStrategy == kOffensiveDestinySubStrategy)
        weights[0] = 30, weights[1] = 30, weights[2] = 10;
    else if (strategy == kDestinyStrategy && subStrategy == kMaintanenceDestinySubStrategy)
        weights[0] = 30, weights[1] = 30, weights[2] = 5;
    else if (strategy == kPoliticalStrategy)
        weights[0] = 50, weights[1] = 10, weights[2] = 20;
    return {{kPowerPlayCategory, weights[0]}, {kAlienSupportCategory, weights[1]}, {kPeacekeepersCategory, weights[2]}};
}

// Adds every voter's votes to its controller's tally: bound votes to their
// category, the others free. The seat's free voters are its movable ones,
// voter id -> votes.
std::map<int32_t, int32_t> countVotes(VXGame* game, int32_t seatID, const std::vector<VXCard*>& cards,
                                      const VXCard* vexhall, std::map<int32_t, VoteTally>& tallies)
{
    std::map<int32_t, int32_t> movable;
    for (VXCard* card : cards) {
        const int32_t controller = card->getControllerPlayerID();
        if (card->hasKeyword(kCannotVoteKeyword) || controller == 0 || game->isNeutralOrAbsent(controller))
            continue;
        const int32_t bonus = card->getAttributeValue(kVotingBonusKey, nullptr);
        int32_t votes = bonus;
        // Nodes and player cards vote with their bonus alone and from anywhere. Other cards add
        // their influence, but must be at the Vexhall or have the keyword for voting from afar.
        if (!card->isCardType(VXCard::kNodeType) && !card->isCardType(VXCard::kPlayerCardType)) {
            if (card->getLocationCard() != vexhall && !card->hasKeyword(kAllowVoteFromAfarKeyword))
                continue;
            const int32_t influence = card->getAttributeValue(VXCard::kInfluenceKey, nullptr);
            if (influence == 0 && bonus == 0)
                continue;
            votes = influence + bonus;
        } else if (bonus == 0) {
            continue;
        }
        VoteTally& tally = tallies[controller];
        const int32_t category = card->getAttributeValue(kMustVoteForCategoryKey, nullptr);
        // Bound votes count for their category but stay out of the movable map, so the seat does
        // not try to drag those voters elsewhere.
        if (isCategory(category)) {
            tally.bound[category] += votes;
            continue;
        }
        tally.free += votes;
        if (controller == seatID)
            movable[card->getElementID()] = votes;
    }
    return movable;
}

} // namespace

void VXAIController::dragVoter(int32_t category, int32_t voterID)
{
    asInput([&] { return mGame->voterDrag(mPlayerID, category, voterID); });
}

// Takes the voter with the most votes that does not exceed the need; among equals the lowest id
// wins, since the map is ordered and the comparison is strict. Voters with 0 or fewer votes are
// passed over, so a return of 0 can only mean that nothing fitted.
int32_t VXAIController::placeLargestFittingVoter(int32_t category, int32_t need, std::map<int32_t, int32_t>& movable)
{
    auto best = movable.end();
    for (auto voter = movable.begin(); voter != movable.end(); ++voter) {
        if (voter->second > 0 && voter->second <= need && (best == movable.end() || voter->second > best->second))
            best = voter;
    }
    if (best == movable.end())
        return 0;
    // The votes are copied first because erasing the entry invalidates the iterator.
    const int32_t votes = best->second;
    dragVoter(category, best->first);
    movable.erase(best);
    return votes;
}

// Reports success through placed, because a voter may bring 0 or fewer votes and the returned
// number alone could not show whether one was dragged.
int32_t VXAIController::placeSmallestVoter(int32_t category, std::map<int32_t, int32_t>& movable, bool& placed)
{
    auto smallest = movable.end();
    for (auto voter = movable.begin(); voter != movable.end(); ++voter) {
        if (voter->second < kUnplaceableVotes && (smallest == movable.end() || voter->second < smallest->second))
            smallest = voter;
    }
    placed = smallest != movable.end();
    if (!placed)
        return 0;
    const int32_t votes = smallest->second;
    dragVoter(category, smallest->first);
    movable.erase(smallest);
    return votes;
}

// Covers a need with as little waste as a simple greedy choice allows: voters that fit first,
// largest to smallest, then the smallest ones to cover the rest. With need 5 and voters of 4, 3
// and 3, the 4 leaves a need of 1, nothing fits, and one 3 closes it, for 7 placed. A need of 0 or
// less places nobody.
int32_t VXAIController::placeVoters(int32_t category, int32_t need, std::map<int32_t, int32_t>& movable)
{
    int32_t placed = 0;
    while (need > 0 && !movable.empty()) {
        const int32_t votes = placeLargestFittingVoter(category, need, movable);
        if (votes == 0)
            break;
        placed += votes;
        need -= votes;
    }
    while (need > 0 && !movable.empty()) {
        bool dragged = false;
        const int32_t votes = placeSmallestVoter(category, movable, dragged);
        if (!dragged)
            break;
        need -= votes;
        placed += votes;
        // A voter without positive votes brings the need no nearer to 0, so the loop gives up
        // after one of them.
        if (votes < 1)
            break;
    }
    return placed;
}

void VXAIController::doVoterDrag()
{
    mGame->log("VXAIController::doVoterDrag");
    markDraws();
    if (mMode == 0) {
        pressDone();
        return;
    }
    recallStrategy();
    std::map<int32_t, int32_t> weights = courseWeights(mStrategy, mSubStrategy);
    VXCard* galaxy = mGame->getGalaxy();
    std::map<int32_t, VoteTally> tallies;
    std::vector<int32_t> order;
    for (const Player* player : mGame->getPlayers()) {
        if (mGame->isNeutralOrAbsent(player->getPlayerID()))
            continue;
        Card* holder = player->getHolderCard();
        // Creates an entry for each active player, even one without a single vote, so the
        // comparisons below see them all.
        VoteTally& tally = tallies[player->getPlayerID()];
        tally.power = valueOn(holder, VXCard::kPowerKey);
        tally.destiny = valueOn(holder, VXCard::kDestinyKey);
        tally.spoilsAS = valueOn(holder, kSpoilsAlienSupportDestinyKey) + valueOn(galaxy, kSpoilsAlienSupportDestinyKey);
        tally.spoilsPK = valueOn(holder, kSpoilsPeacekeepersKey) + valueOn(galaxy, kSpoilsPeacekeepersKey);
        tally.order = valueOn(holder, kPlayerOrderKey);
        order.push_back(player->getPlayerID());
    }
    // The reference stays valid while countVotes adds to the tallies, since a std::map does not
    // move its elements on insertion.
    VoteTally& seat = tallies[mPlayerID];
    int32_t otherPower = 0;
    for (const auto& [playerID, tally] : tallies) {
        if (playerID != mPlayerID)
            otherPower = std::max(otherPower, tally.power);
    }
    // Being ahead in power adds 20 and being behind adds 10; a tie with the strongest rival adds
    // nothing.
    if (seat.power > otherPower)
        weights[kPowerPlayCategory] += 20;
    else if (seat.power < otherPower)
        weights[kPowerPlayCategory] += 10;
    // Alien Support gains from the fifth spoil on: 5 adds 50 - 40 = 10, 4 changes nothing and 3
    // takes 10 away. For the Peacekeepers the break-even point is 1.
    weights[kAlienSupportCategory] += seat.spoilsAS * 10 - 40;
    weights[kPeacekeepersCategory] += seat.spoilsPK * 10 - 10;

    const std::vector<VXCard*> cards = getCardsInPlay();
    const auto vexhall = std::find_if(cards.begin(), cards.end(),
                                      [](VXCard* card) { return card->isSystemType(VXCard::kVexhallSystem); });
    if (vexhall == cards.end())
        return;
    std::map<int32_t, int32_t> movable = countVotes(mGame, mPlayerID, cards, *vexhall, tallies);

    // The contests the seat must take part in, and the best of the others.
    bool powerPlayContest = false;
    bool alienSupportContest = false;
    std::map<int32_t, int32_t> otherTotal;
    std::map<int32_t, int32_t> otherBound;
    const bool atWar = valueOn(galaxy, VXCard::kAtWarKey) == 1;
    int32_t last = 0;
    for (const int32_t playerID : order) {
        const VoteTally& tally = tallies[playerID];
        const bool other = playerID != mPlayerID;
        if (other) {
            last = playerID;
            for (const int32_t category : {kPowerPlayCategory, kAlienSupportCategory, kPeacekeepersCategory}) {
                // Keeps the best figure of any single rival in each category. The totals include
                // free votes and set the targets, while the bound votes alone decide later what is
                // lost.
                otherTotal[category] = std::max(otherTotal[category], tally.total(category));
                otherBound[category] = std::max(otherBound[category], tally.boundIn(category));
            }
        }
        // This test includes the seat itself: a power of 2 or more with anyone makes the Power
        // Play a contest.
        if (tally.power > 1)
            powerPlayContest = true;
        // In war the 3 is added before comparing with 30, so a destiny gap of 27 in either
        // direction is enough.
        if (other && atWar && !powerPlayContest
            && (tally.destiny + 3 - seat.destiny >= kContestMargin || seat.destiny + 3 - tally.destiny >= kContestMargin))
            powerPlayContest = true;
        // Here the spoils of the player in front count instead of the fixed 3: destiny 30 with
        // spoils 5 against destiny 5 reaches 30 and opens the contest.
        if (other
            && (tally.destiny + tally.spoilsAS - seat.destiny >= kContestMargin
                || seat.destiny + seat.spoilsAS - tally.destiny >= kContestMargin))
            alienSupportContest = true;
    }
    // Assumes the rival puts all its free votes into this category and aims for one more. Rival
    // votes of 2 bound and 6 free against 3 bound for the seat give a need of 2 + 6 + 1 - 3 = 6.
    const auto contest = [&](int32_t category) {
        const VoteTally& rival = tallies[last];
        const int32_t placed =
            placeVoters(category, rival.boundIn(category) + rival.free + 1 - seat.boundIn(category), movable);
        // Placed votes move from free to bound, so the seat's overall total stays the same and the
        // later needs subtract what is already there.
        seat.free -= placed;
        seat.bound[category] += placed;
    };
    // Alien Support goes first and so has first choice of the voters; the Power Play gets what is
    // left. A last of 0 means there is no rival to contest with.
    if (alienSupportContest && last != 0)
        contest(kAlienSupportCategory);
    if (powerPlayContest && last != 0)
        contest(kPowerPlayCategory);

    std::map<int32_t, int32_t> targets;
    for (const int32_t category : {kPowerPlayCategory, kAlienSupportCategory, kPeacekeepersCategory})
        targets[category] = otherTotal[category] + 1;
    // A seat with order 0 needs one vote more in the Power Play; the check for lost categories
    // below likewise credits an order above 0 with one vote.
    if (seat.order == 0)
        ++targets[kPowerPlayCategory];
    const int32_t seatVotes = seat.free + seat.boundIn(kPowerPlayCategory) + seat.boundIn(kAlienSupportCategory)
                              + seat.boundIn(kPeacekeepersCategory);
    // The bulk placement below fills all three targets, so it is taken only
    // when the seat's votes exceed all three together; a sum that counted the
    // Power Play target twice and left out the Peacekeepers' would send the
    // seat into a bulk placement its votes cannot fill.
    if (targets[kPowerPlayCategory] + targets[kAlienSupportCategory] + targets[kPeacekeepersCategory] < seatVotes) {
        // Votes bound or placed in a contest reduce each need. Voters left over once the targets
        // are met are not dragged.
        for (const int32_t category : {kPowerPlayCategory, kAlienSupportCategory, kPeacekeepersCategory})
            placeVoters(category, targets[category] - seat.boundIn(category), movable);
        pressDone();
        return;
    }

    // Reads the seat's votes and the weights by reference, so each placement changes the odds of
    // the next draw and a weight set to 0 later takes effect in the second round.
    const auto draw = [&](IntIntMap& tickets) {
        const int32_t pp = seat.boundIn(kPowerPlayCategory);
        int32_t ppWeight = pp >= targets[kPowerPlayCategory] ? 0 : weights[kPowerPlayCategory];
        // One vote short of the target the weight falls to a third, 50 becoming 16, but only if
        // the seat already has votes there.
        if (pp == targets[kPowerPlayCategory] - 1 && pp > 0)
            ppWeight /= 3;
        addWeightedChoice(kPowerPlayCategory, ppWeight, tickets);
        for (const int32_t category : {kAlienSupportCategory, kPeacekeepersCategory}) {
            const int32_t votes = seat.boundIn(category);
            int32_t weight = votes >= targets[category] ? 0 : weights[category];
            // Level with the best rival total, which is one short of the target, the weight falls
            // to a fifth: 30 becomes 6. Unlike the Power Play, this also applies at 0 against 0.
            if (votes == otherTotal[category])
                weight /= 5;
            addWeightedChoice(category, weight, tickets);
        }
        return chooseWeighted(tickets);
    };
    std::map<int32_t, int32_t> placedIn;
    for (const auto& [voterID, votes] : movable) {
        IntIntMap tickets;
        int32_t category = draw(tickets);
        // With no tickets there was nothing to draw from, so the voter goes to the Power Play and
        // is not left unplaced.
        if (tickets.empty())
            category = kPowerPlayCategory;
        // Drags directly and leaves the voter in movable, because the loop is walking that map and
        // the second round looks up the votes in it.
        dragVoter(category, voterID);
        seat.bound[category] += votes;
        placedIn[voterID] = category;
    }

    // Categories the seat loses anyway give their voters back to the lottery.
    std::set<int32_t> lost;
    // Compares with the rivals' bound votes only. Free votes might still go elsewhere, so they do
    // not make a category lost.
    if (seat.boundIn(kPowerPlayCategory) + (seat.order > 0 ? 1 : 0) < otherBound[kPowerPlayCategory])
        lost.insert(kPowerPlayCategory);
    for (const int32_t category : {kAlienSupportCategory, kPeacekeepersCategory}) {
        if (seat.boundIn(category) < otherBound[category])
            lost.insert(category);
    }
    // Keeps the second draw from sending a voter back into a lost category.
    for (const int32_t category : lost)
        weights[category] = 0;
    // Only voters placed by the lottery are drawn again; those used in a contest are not in this
    // map.
    for (const auto& [voterID, category] : placedIn) {
        if (!lost.contains(category))
            continue;
        IntIntMap tickets;
        const int32_t drawn = draw(tickets);
        // If no category is left to draw, the voter stays where the first round put it.
        if (tickets.empty())
            continue;
        dragVoter(drawn, voterID);
        seat.bound[drawn] += movable.at(voterID);
    }
    pressDone();
}
