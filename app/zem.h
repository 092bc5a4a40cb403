#pragma once

#include "app/session.h"
#include "platform/application.h"

// The application: it opens the main window, which plays the session's run,
// and, on request, the About window; a run file the player hands over is
// watched.
class zem final : public BApplication {
public:
    explicit zem(runsession session = {});
    void AboutRequested() override;
    std::string FileReceived(const std::string& name, std::size_t size, std::string_view bytes) override;
};
