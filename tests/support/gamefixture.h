#pragma once

#include "game/gameview.h"
#include "ranking/recordview.h"
#include "support/settingsfolder.h"

#include <gtest/gtest.h>

#include <memory>

// A game view as the program builds it, on the headless platform, with an
// empty settings folder (so the default ranking). Not attached to a window:
// tests call its hooks and members directly.
class gamefixture : public ::testing::Test {
protected:
    gamefixture();

    settingsfolder settings;
    std::unique_ptr<gameview> view;
};
