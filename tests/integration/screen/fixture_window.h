#pragma once
// A fixture of the practice board in a decorated window (kFrame), its anchor
// where the capture tool found it unless moved: the picture the locator and
// scanner tests put on the in-memory desktop.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "board_pictures.h"

namespace quillrush::testing_art {

inline ScreenImage FixturePicture(const std::string& name, platform::Point anchorInClient = kFixtureAnchor) {
    const std::optional<ScreenImage> fixture = Fixture(name);
    EXPECT_TRUE(fixture.has_value()) << name;
    return fixture ? FixtureWindowPicture(*fixture, kFrame, kFixtureClientWidth, kFixtureClientHeight, anchorInClient)
                   : ScreenImage{};
}

}  // namespace quillrush::testing_art
