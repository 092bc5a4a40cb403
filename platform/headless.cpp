/*
 * Runs windows without a display: the caller's keys, clicks and pulses go straight to dispatch,
 * while messages to the application wait in appqueue until dispatchapp answers them.
 */
#include "platform/headless.h"

#include "platform/application.h"
#include "platform/internal.h"
#include "platform/window.h"

namespace {

std::atomic<bool> chosen { false };

}

void headless::enable()
{
    chosen = true;
}

bool headless::enabled()
{
    return chosen;
}

std::vector<BWindow*> headless::windows()
{
    return openwindows();
}

BWindow* headless::findwindow(const std::string& title)
{
    // The registry is oldest first, so of two windows with one title the older is found.
    for (BWindow* window : openwindows())
        if (title == window->Title())
            return window;
    return nullptr;
}

void headless::presskey(BWindow* window, const std::string& bytes)
{
    dispatch::key(window, bytes);
}

void headless::click(BWindow* window, BPoint where)
{
    dispatch::click(window, where);
}

void headless::pulse(BWindow* window)
{
    dispatch::pulse(window);
}

void headless::close(BWindow* window)
{
    closewindow(window);
}

bool headless::dispatchapp()
{
    if (!be_app || appqueue::quit())
        return false;
    // The loop walks its own vector, so a message posted by a handler is not answered in this
    // pass.
    for (uint32 what : appqueue::take()) {
        if (what == B_ABOUT_REQUESTED) {
            be_app->AboutRequested();
        } else if (what == B_QUIT_REQUESTED && be_app->QuitRequested()) {
            // An agreed quit leaves the rest of the batch unanswered; a refused one goes on to the
            // next message.
            appqueue::markquit();
            return false;
        }
    }
    return true;
}
