#pragma once

#include <cstdint>

// The runs that one evaluation of a rule tree may spend in its loops (Repeat,
// While, Each), all loops together. The evaluation opens the budget where a
// rule tree is entered (a rule's value, a rule set, an action filter) or, for
// a tree evaluated directly, at its outermost loop; every loop inside draws
// on the same one, nested loops, sibling loops and a loop evaluated once per
// candidate alike, so that no shape of tree multiplies the cap into a hang. A
// run past the budget is a rule error (fatalError, "Rule loops ran past %d
// runs in one evaluation"). The rules evaluate on one thread.
class LoopBudget
{
public:
    // Far more than any rule of the game runs (a While of 1,000 around an
    // Each over the few hundred cards of a match is half of it), and few
    // enough that a crafted tree ends within about a second.
    static constexpr int32_t kRuns = 1000000;

    // Joins the budget open on this thread, or opens one that lasts as long
    // as this object.
    LoopBudget();
    ~LoopBudget();
    LoopBudget(const LoopBudget&) = delete;
    LoopBudget& operator=(const LoopBudget&) = delete;

    // Counts one run of a loop body against the open budget.
    void spendRun();

private:
    static thread_local LoopBudget* sOpen;
    LoopBudget* mOpen;
    int32_t mRunsLeft = kRuns;
};
