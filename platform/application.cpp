#include "platform/application.h"

#include "platform/backend.h"
#include "platform/window.h"

#include <memory>
#include <mutex>
#include <utility>

BApplication* be_app = nullptr;

namespace {

// Changed only holding the lock, by the thread that made the application
// object; other threads, a signal's included, look at it holding it.
backendstatelock keptlock;
std::unique_ptr<backendstate> kept;

// The state goes once no other thread holds it, and none finds it after.
void forgetbackendstate()
{
    std::unique_ptr<backendstate> going;
    {
        std::lock_guard guard(keptlock);
        going = std::move(kept);
    }
}

}

void keepbackendstate(std::unique_ptr<backendstate> state)
{
    std::lock_guard guard(keptlock);
    kept = std::move(state);
}

backendstate* keptbackendstate()
{
    return kept.get();
}

std::unique_lock<backendstatelock> holdbackendstate()
{
    return std::unique_lock(keptlock);
}

BApplication::BApplication(const char* signature)
    : m_signature(signature)
{
    be_app = this;
    currentbackend().start();
}

BApplication::~BApplication()
{
    // Windows still open belong to the platform, which closes them with the application.
    for (BWindow* window : openwindows())
        delete window;
    offered(currentbackend().finish);
    forgetbackendstate();
    be_app = nullptr;
}

void BApplication::Run()
{
    currentbackend().run();
}

bool BApplication::QuitRequested()
{
    // A window that agrees is deleted during the loop, which walks its own list; a refusal leaves
    // the earlier ones closed.
    for (BWindow* window : openwindows())
        if (!closewindow(window))
            return false;
    return true;
}

void BApplication::PostMessage(uint32 what)
{
    currentbackend().postapp(what);
}

void BApplication::AcceptFiles(std::size_t limit)
{
    offered(currentbackend().acceptfiles, limit);
}

std::string answerfile(const std::string& name, std::size_t size, std::string_view bytes)
{
    return be_app ? be_app->FileReceived(name, size, bytes) : std::string();
}

bool answerapp(uint32 what)
{
    if (!be_app)
        return false;
    if (what == B_ABOUT_REQUESTED) {
        be_app->AboutRequested();
        return true;
    }
    if (what == B_WINDOW_QUIT_REQUESTED) {
        closeasked();
        return true;
    }
    // False only for an agreed quit; an unknown code gives true.
    return !(what == B_QUIT_REQUESTED && be_app->QuitRequested());
}
