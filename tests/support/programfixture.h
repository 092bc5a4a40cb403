#pragma once

#include "app/zem.h"
#include "game/gameview.h"
#include "platform/window.h"
#include "support/settingsfolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// The whole program as it starts, on the headless platform, with an empty
// settings folder unless the test puts a ranking there first (call start()
// after that), and the run written where the session says. Pulses, keys and
// clicks go through the main window as a player's would.
class programfixture : public ::testing::Test {
protected:
    ~programfixture() override;

    void start(runsession session = {});
    void pulses(int count);
    void key(const std::string& bytes);
    void click(float x, float y);
    // The About window, or nullptr when none is open.
    BWindow* aboutwindow() const;

    settingsfolder settings;
    std::unique_ptr<zem> application;
    BWindow* window { nullptr };
    gameview* view { nullptr };
};
