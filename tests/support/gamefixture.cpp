/*
 * Switches on the headless platform before the view is built, and opens no window.
 */
#include "support/gamefixture.h"

#include "platform/headless/headless.h"
#include "platform/sdl/text.h"

gamefixture::gamefixture()
{
    headless::enable(desktoptext);
    view = std::make_unique<gameview>(BRect(0, 0, 375, 475));
}
