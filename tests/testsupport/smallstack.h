#pragma once

#include <QThread>

#include <functional>
#include <memory>

// The stack the client's main thread must live with on every platform it
// targets.
constexpr unsigned kClientStackBytes = 1u << 20;

// Runs the work on a thread of its own with the client's stack, and waits
// for it: a walk that outgrows that stack crashes here rather than passing on
// the larger stack of the test's thread.
inline void runOnClientStack(const std::function<void()>& work)
{
    std::unique_ptr<QThread> thread(QThread::create(work));
    thread->setStackSize(kClientStackBytes);
    thread->start();
    thread->wait();
}
