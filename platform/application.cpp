#include "platform/application.h"

#include "platform/headless.h"
#include "platform/internal.h"
#include "platform/window.h"

#include <utility>

BApplication* be_app = nullptr;

namespace {

std::mutex queuelock;
std::vector<uint32> posted;
bool finished { false };

}

void appqueue::post(uint32 what)
{
    std::lock_guard guard(queuelock);
    posted.push_back(what);
}

std::vector<uint32> appqueue::take()
{
    std::lock_guard guard(queuelock);
    return std::exchange(posted, {});
}

void appqueue::reset()
{
    std::lock_guard guard(queuelock);
    posted.clear();
    finished = false;
}

void appqueue::markquit()
{
    std::lock_guard guard(queuelock);
    finished = true;
}

bool appqueue::quit()
{
    std::lock_guard guard(queuelock);
    return finished;
}

bool appqueue::pending()
{
    std::lock_guard guard(queuelock);
    return !posted.empty();
}

BApplication::BApplication(const char* signature)
    : m_signature(signature)
{
    be_app = this;
    appqueue::reset();
    if (!headless::enabled())
        live::start();
}

BApplication::~BApplication()
{
    // Windows still open belong to the platform, which closes them with the application.
    for (BWindow* window : openwindows())
        delete window;
    if (live::running())
        live::finish();
    appqueue::reset();
    be_app = nullptr;
}

void BApplication::Run()
{
    if (live::running()) {
        live::runloop();
        return;
    }
    while (appqueue::pending() && headless::dispatchapp()) { }
}

bool BApplication::QuitRequested()
{
    for (BWindow* window : openwindows())
        if (!closewindow(window))
            return false;
    return true;
}

void BApplication::PostMessage(uint32 what)
{
    if (live::running())
        live::postapp(what);
    else
        appqueue::post(what);
}
