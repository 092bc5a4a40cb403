#pragma once

#include <functional>

// The page's one queue: every window's messages and the application's, run
// on the page's thread one at a time in the order posted, soon after the
// event that posted them has been handled.
namespace tasks {

void later(std::function<void()> task);
// Runs every task posted so far, and those they post.
void runpending();

}
