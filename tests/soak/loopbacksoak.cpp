// The soak of the two-seat loopback: plays N seeded computer matches on the
// bundled content, each in a process of its own forked from a parent that
// has read the content once, J at a time, and prints one table. Exits 1
// when a match desynchronised, restored or replayed differently, stuck or
// crashed.
//
//     vexhall_soak [--seed S] [--matches N] [--jobs J]
//
// Seeds run from S (default 1) to S + N - 1 (N defaults to 1000); a single
// match is reproduced by its seed and --matches 1.

#include "soakmatch.h"

#include "common/all/datadirectory.h"
#include "common/all/exception.h"
#include "common/all/hverror.h"
#include "rules/state/allcomponentfactories.h"
#include "testsupport/bundledcontent.h"
#include "testsupport/bundledloopback.h"
#include "testsupport/networkdefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <pthread.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer with a macro, clang through __has_feature. The second test
// is nested in an #if of its own, because a compiler without __has_feature could not parse the
// call.
#define VEXHALL_SOAK_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEXHALL_SOAK_LEAK_CHECK 1
#endif
#endif
#ifdef VEXHALL_SOAK_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Options {
    int32_t seed = 1;
    int32_t matches = 1000;
    int32_t jobs = 1;
};

// Reads the arguments in pairs of a name and its value, and stops at the first unknown name. The
// options may be partly filled when it returns false, so the caller uses them only after true.
bool parseOptions(int argc, char** argv, Options& options)
{
    for (int at = 1; at + 1 < argc; at += 2) {
        const std::string name = argv[at];
        const int32_t value = std::atoi(argv[at + 1]);
        if (name == "--seed")
            options.seed = value;
        else if (name == "--matches")
            options.matches = value;
        else if (name == "--jobs")
            options.jobs = value;
        else
            return false;
    }
    // The program's name makes argc odd when each option has its value: "--seed 5 --jobs" gives 4
    // and is refused. Text that is no number reads as 0, which is refused here for the matches and
    // the jobs.
    return argc % 2 == 1 && options.matches > 0 && options.jobs > 0;
}

// A match's result as one line a child writes for the parent.
std::string encode(const SoakMatch::Result& result)
{
    // A tab separates the fields and a newline ends the record, so neither may occur within a
    // text.
    const auto clean = [](std::string text) {
        std::replace(text.begin(), text.end(), '\t', ' ');
        std::replace(text.begin(), text.end(), '\n', ' ');
        return text.substr(0, 400);
    };
    // The order of the fields is the one decode reads. The winner is not sent and keeps its
    // default in the parent.
    std::ostringstream line;
    line << result.ended << '\t' << result.turns << '\t' << result.victoryKind << '\t' << result.battles << '\t'
         << clean(result.desync) << '\t' << clean(result.restoreMismatch) << '\t' << clean(result.stuck) << '\t'
         << clean(result.replayMismatch) << '\n';
    return line.str();
}

bool decode(const std::string& line, SoakMatch::Result& result)
{
    std::vector<std::string> fields;
    std::stringstream stream(line);
    for (std::string field; std::getline(stream, field, '\t');)
        fields.push_back(field);
    if (fields.size() < 4)
        return false;
    // getline gives no field after a closing tab: a match without failures writes four numbers and
    // four empty texts, which come back as seven fields. The missing texts are filled in as empty;
    // the four numbers must be there.
    fields.resize(8);
    result.ended = fields[0] == "1";
    result.turns = std::atoi(fields[1].c_str());
    result.victoryKind = std::atoi(fields[2].c_str());
    result.battles = std::atoi(fields[3].c_str());
    result.desync = fields[4];
    result.restoreMismatch = fields[5];
    result.stuck = fields[6];
    result.replayMismatch = fields[7];
    return true;
}

// The authority works a whole battle out in one call chain, each shot
// below the one before: a long battle takes under 1 MB of stack in a
// Release build, several times the 8 MB of the main thread in a debug build
// with the sanitizers. The match runs on a thread of this stack.
constexpr size_t kMatchStackBytes = size_t{256} << 20;

struct ChildMatch {
    int32_t seed = 0;
    std::string resultPath;
    // Becomes the child's exit code: 0 when the match was played, whatever it found, 3 after an
    // assertion failure, 4 when the thread could not be run, 5 when memory leaked.
    int status = 0;
};

// The thread's entry. It reports through the ChildMatch and the result file alone; its return
// value is not used.
void* playMatch(void* argument)
{
    auto* child = static_cast<ChildMatch*>(argument);
    try {
        const SoakMatch::Result result = SoakMatch(child->seed).play();
        std::ofstream(child->resultPath) << encode(result);
    } catch (Exception* exception) {
        std::fprintf(stderr, "assertion failure: %s (%s) in %s\n", exception->getErrorMsg().c_str(),
                     exception->getExpression().c_str(), exception->getFileName().c_str());
        // The exception was thrown as a pointer, so the handler owns it.
        delete exception;
        child->status = 3;
    }
    return nullptr;
}

// The child's part: one match, its result written to the file.
[[noreturn]] void playInChild(int32_t seed, const std::string& resultPath)
{
    // Lives on this stack while the match's thread uses it; the join below keeps it valid for as
    // long as the thread runs.
    ChildMatch child{seed, resultPath};
    // Each match records its inputs in a directory of its own.
    const QString directory = QString::fromStdString(resultPath + ".records");
    // The match names its record without a directory, so the working directory decides where it
    // lands. That is a property of the process, and changing it here leaves the parent and the
    // other children where they are.
    if (!QDir().mkpath(directory) || !QDir::setCurrent(directory)) {
        std::fprintf(stderr, "cannot work in %s\n", directory.toStdString().c_str());
        std::_Exit(4);
    }
    pthread_attr_t attributes;
    pthread_t thread;
    // The stack size has to be set before the thread is created. The first call that fails ends
    // the chain, and after the join the status is final and may be read here.
    if (pthread_attr_init(&attributes) != 0 || pthread_attr_setstacksize(&attributes, kMatchStackBytes) != 0
        || pthread_create(&thread, &attributes, playMatch, &child) != 0 || pthread_join(thread, nullptr) != 0) {
        std::fprintf(stderr, "the match's thread could not be run\n");
        child.status = 4;
    }
    // The record has been replayed and is not kept.
    QDir::setCurrent(QDir::tempPath());
    // The process has just left this directory, so it does not remove the one it works in. The
    // result lies beside it, soak_7.result next to soak_7.result.records, and stays for the
    // parent.
    QDir(directory).removeRecursively();
#ifdef VEXHALL_SOAK_LEAK_CHECK
    // The child ends without the exit handlers, which would look for leaks.
    if (child.status == 0 && __lsan_do_recoverable_leak_check() != 0)
        child.status = 5;
#endif
    // _Exit does not promise to write out buffered output, so it is flushed first.
    std::fflush(nullptr);
    // The child must not return into main: it holds a copy of the temporary directory's object
    // there, whose destructor would delete the data the other matches still use.
    std::_Exit(child.status);
}

struct Failure {
    int32_t seed;
    std::string what;
};

// What the parent gathers from its children. Matches that delivered a result come in through add;
// main enters crashes itself, so turns can hold fewer entries than matches counts. One seed may
// stand in several of the failure lists.
struct Tally {
    int32_t matches = 0;
    int32_t ended = 0;
    int32_t withBattles = 0;
    int64_t battles = 0;
    std::vector<int32_t> turns;
    std::map<int32_t, int32_t> victories;
    std::vector<Failure> stuck;
    std::vector<Failure> desyncs;
    std::vector<Failure> restoreMismatches;
    std::vector<Failure> replayMismatches;
    std::vector<Failure> crashes;

    void add(int32_t seed, const SoakMatch::Result& result)
    {
        ++matches;
        ended += result.ended;
        battles += result.battles;
        withBattles += result.battles > 0;
        turns.push_back(result.turns);
        if (result.ended)
            ++victories[result.victoryKind];
        if (!result.desync.empty())
            desyncs.push_back({seed, result.desync});
        if (!result.restoreMismatch.empty())
            restoreMismatches.push_back({seed, result.restoreMismatch});
        if (!result.replayMismatch.empty())
            replayMismatches.push_back({seed, result.replayMismatch});
        // A match that did not end and gives no reason still counts as stuck, unless a desync or a
        // restore mismatch already explains why it stopped.
        if (!result.stuck.empty() || (!result.ended && result.desync.empty() && result.restoreMismatch.empty()))
            stuck.push_back({seed, result.stuck.empty() ? "no end" : result.stuck});
    }
    bool clean() const
    {
        return stuck.empty() && desyncs.empty() && restoreMismatches.empty() && replayMismatches.empty()
               && crashes.empty();
    }
};

// Joins up to count lines with bars: "a" and "b" become "a | b". A file that cannot be opened
// gives an empty text, as for a single match, whose errors went to the terminal.
std::string firstLines(const std::string& path, int count)
{
    std::ifstream file(path);
    std::string text;
    for (std::string line; count-- > 0 && std::getline(file, line);)
        text += (text.empty() ? "" : " | ") + line;
    return text;
}

// The count covers all failures, but only the first ten are listed.
void printFailures(const char* title, const std::vector<Failure>& failures)
{
    std::printf("%-22s %zu\n", title, failures.size());
    for (size_t at = 0; at < failures.size() && at < 10; ++at)
        std::printf("    seed %d: %s\n", failures[at].seed, failures[at].what.c_str());
}

void printTable(const Tally& tally, double seconds)
{
    // A sorted copy gives the least, the middle and the greatest. With an even number the median
    // is the upper of the middle two: of 8, 10, 12 and 20 it is 12.
    std::vector<int32_t> turns = tally.turns;
    std::sort(turns.begin(), turns.end());
    std::printf("\n%-22s %d\n", "matches", tally.matches);
    std::printf("%-22s %d\n", "ended", tally.ended);
    std::printf("%-22s %zu\n", "stuck", tally.stuck.size());
    if (!turns.empty())
        std::printf("%-22s %d / %d / %d\n", "turns min/median/max", turns.front(), turns[turns.size() / 2],
                    turns.back());
    std::printf("%-22s", "victories by kind");
    for (const auto& [kind, count] : tally.victories)
        std::printf(" %d: %d", kind, count);
    std::printf("\n%-22s %lld (in %d matches)\n", "battles fought", static_cast<long long>(tally.battles),
                tally.withBattles);
    printFailures("desyncs", tally.desyncs);
    printFailures("restore mismatches", tally.restoreMismatches);
    printFailures("replay mismatches", tally.replayMismatches);
    printFailures("crashes/assertions", tally.crashes);
    for (size_t at = 0; at < tally.stuck.size() && at < 10; ++at)
        std::printf("    stuck seed %d: %s\n", tally.stuck[at].seed, tally.stuck[at].what.c_str());
    // For children this is the largest single process waited for, not their sum. Linux counts it
    // in kilobytes: 524288 prints as 512 MB.
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    std::printf("%-22s %ld MB\n", "peak resident memory", usage.ru_maxrss / 1024);
    std::printf("%-22s %.1f s\n", "wall time", seconds);
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: %s [--seed S] [--matches N] [--jobs J]\n", argv[0]);
        return 2;
    }
    QCoreApplication application(argc, argv);
    // Holds the copied data and the children's files, and is removed when main returns.
    QTemporaryDir data;
    if (!data.isValid() || !copyBundledData(VEXHALL_BUNDLED_STORES, data.path().toStdString())) {
        std::fprintf(stderr, "the bundled data could not be copied from %s\n", VEXHALL_BUNDLED_STORES);
        return 2;
    }
    setDataDirectory(data.path().toStdString() + "/");
    // The matches' records go to the working directory, one of each match's
    // own.
    if (!QDir::setCurrent(data.path())) {
        std::fprintf(stderr, "cannot work in %s\n", data.path().toStdString().c_str());
        return 2;
    }
    // Done in the parent before the first fork, so that each child inherits it and need not repeat
    // it.
    setTestNetworkDefaults();
    registerAllComponentFactories();
    // Once, before the matches' processes share the store.
    if (!bundledloopback::storeDecks()) {
        std::fprintf(stderr, "the decks could not be stored\n");
        return 2;
    }

    // Starts after the preparation, so the rate and the wall time cover the matches alone.
    const auto start = std::chrono::steady_clock::now();
    Tally tally;
    // The seed each live child plays, by its process id.
    std::map<pid_t, int32_t> running;
    int32_t next = 0;
    const auto pathOf = [&data](int32_t seed, const char* what) {
        return data.path().toStdString() + "/soak_" + std::to_string(seed) + "." + what;
    };
    // Each round fills the free places up to the number of jobs, then waits for one child to end.
    while (next < options.matches || !running.empty()) {
        while (next < options.matches && static_cast<int32_t>(running.size()) < options.jobs) {
            const int32_t seed = options.seed + next++;
            // Output still buffered at the fork would be copied into the child and written a
            // second time when it flushes.
            std::fflush(nullptr);
            const pid_t child = fork();
            if (child == 0) {
                // A single match, reproduced, speaks on the terminal.
                if (options.matches > 1 && !std::freopen(pathOf(seed, "err").c_str(), "w", stderr))
                    std::_Exit(4);
                // Does not return, so only the parent goes on below.
                playInChild(seed, pathOf(seed, "result"));
            }
            if (child < 0) {
                // The seed is used up and not tried again.
                tally.crashes.push_back({seed, "fork failed"});
                continue;
            }
            running[child] = seed;
        }
        int status = 0;
        // Takes whichever child ends first. It fails when no child is left, as when no fork
        // succeeded, and the loop then ends.
        const pid_t done = wait(&status);
        if (done <= 0)
            break;
        const int32_t seed = running[done];
        running.erase(done);
        std::ifstream file(pathOf(seed, "result"));
        std::string line;
        SoakMatch::Result result;
        // The exit code is looked at before the file, so a result written before a leak was found
        // does not count. A child that exits with 0 but leaves no readable line is entered as a
        // crash too.
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && std::getline(file, line) && decode(line, result)) {
            tally.add(seed, result);
        } else {
            ++tally.matches;
            const std::string how = WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                                         : "exit " + std::to_string(WEXITSTATUS(status));
            tally.crashes.push_back({seed, how + ": " + firstLines(pathOf(seed, "err"), 4)});
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The lower bounds keep both divisions from dividing by zero. With 50 of 100 matches done
        // in 25 s the rate is 2 per second and 25 s are left.
        const double rate = tally.matches / std::max(seconds, 0.001);
        // The carriage return rewrites the same line, and the closing blanks cover the rest of a
        // longer one. It goes to stderr, so stdout holds only the table.
        std::fprintf(stderr, "\r%d/%d matches, %.2f per second, %.0f s left   ", tally.matches, options.matches,
                     rate, (options.matches - tally.matches) / std::max(rate, 0.001));
    }
    std::fprintf(stderr, "\n");
    printTable(tally, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return tally.clean() ? 0 : 1;
}
