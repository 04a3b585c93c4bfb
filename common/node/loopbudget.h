#pragma once

#include <cstdint>

// The runs that one evaluation of a rule tree may spend in its loops (Repeat,
// While, Each), all loops together: the outermost loop of an evaluation
// opens the budget and the loops inside it draw on the same one, so that
// nested loops cannot multiply their own caps into a hang. A run past the
// budget is a rule error (fatalError, "Rule loops ran past %d runs in one
// evaluation"). The rules evaluate on one thread.
class LoopBudget
{
public:
    // Far more than any rule of the game runs (a While of 1,000 around an
    // Each over the few hundred cards of a match is half of it), and few
    // enough that a crafted tree ends within about a second.
    static constexpr int32_t kRuns = 1000000;

    // Joins the budget open on this thread, or opens one.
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
