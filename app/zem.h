#pragma once

#include "platform/application.h"

// The application: it opens the main window and, on request, the About window.
class zem final : public BApplication {
public:
    zem();
    void AboutRequested() override;
};
