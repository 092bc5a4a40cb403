#include "support/gamefixture.h"

#include "platform/headless/headless.h"

gamefixture::gamefixture()
{
    headless::enable();
    view = std::make_unique<gameview>(BRect(0, 0, 375, 475));
}
