#pragma once

#include "app/session.h"
#include "platform/application.h"

// The application: it opens the main window, which plays the session's run,
// and, on request, the About window.
class zem final : public BApplication {
public:
    explicit zem(runsession session = {});
    void AboutRequested() override;
};
