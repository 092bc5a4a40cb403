/*
 * Holds posted tasks and drains them in order, from one browser callback or sooner when a caller
 * asks.
 */
#include "platform/web/tasks.h"

#include <emscripten/eventloop.h>

#include <deque>

namespace {

std::deque<std::function<void()>> pending;
bool scheduled { false };

void runall(void*)
{
    scheduled = false;
    tasks::runpending();
}

}

void tasks::later(std::function<void()> task)
{
    pending.push_back(std::move(task));
    if (!scheduled) {
        scheduled = true;
        emscripten_set_immediate(runall, nullptr);
    }
}

void tasks::runpending()
{
    while (!pending.empty()) {
        const std::function<void()> task = std::move(pending.front());
        // Taken off before it runs, because the task may post more or drain the queue.
        pending.pop_front();
        task();
    }
}
