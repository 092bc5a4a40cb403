/*
 * Starts the program on the headless platform and passes a test's pulses, keys and clicks to its
 * main window, dispatching the application's messages after each one.
 */
#include "support/programfixture.h"

#include "app/zemwindow.h"
#include "platform/application.h"
#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "platform/sdl/text.h"

#include <utility>

programfixture::~programfixture()
{
    // Empty when the test never called start().
    if (!application)
        return;
    // Posting only queues the request; the dispatch after it lets the application handle it while
    // it still exists.
    application->PostMessage(B_QUIT_REQUESTED);
    headless::dispatchapp();
}

void programfixture::start(runsession session)
{
    // Has to come before the application and its window are created.
    headless::enable(desktoptext);
    application = std::make_unique<zem>(std::move(session));
    window = openwindow<zemwindow>();
    ASSERT_NE(window, nullptr);
    view = dynamic_cast<gameview*>(window->ChildAt(0));
    ASSERT_NE(view, nullptr);
}

void programfixture::pulses(int count)
{
    for (int i = 0; i < count; ++i) {
        headless::pulse(window);
        headless::dispatchapp();
    }
}

void programfixture::key(const std::string& bytes)
{
    headless::presskey(window, bytes);
    headless::dispatchapp();
}

void programfixture::click(float x, float y)
{
    headless::click(window, BPoint { x, y });
    headless::dispatchapp();
}

BWindow* programfixture::aboutwindow() const
{
    return headless::findwindow("about (zem)");
}
