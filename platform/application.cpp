/*
 * Ties the application object, published in be_app, to the chosen back end. The constructor sets
 * be_app before starting the back end, and Run hands control to its loop. Messages come back
 * through answerapp and files through answerfile, and both allow for a null be_app.
 */
#include "platform/application.h"

#include "platform/backend.h"
#include "platform/window.h"

BApplication* be_app = nullptr;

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
