#include "screen/browser_classes.h"

#include <gtest/gtest.h>

namespace quillrush {
namespace {

TEST(BrowserClasses, BrowsersGetTheChordOtherWindowsDoNot) {
    struct Case {
        const char* windowClass;
        bool browser;
    };
    const Case cases[] = {
        {"Chromium", true},
        {"chromium (/tmp/profile)", true},
        {"firefox-esr", true},
        {"Navigator", true},
        {"chrome-127.0.0.1__practice_index.html-Default", true},  // a native-Wayland --app window
        {"org.gnome.Terminal", false},
        {"quillrush", false},
        {"", false},
        {"Chrome", false},  // the name alone is not one of the browsers' classes
    };
    for (const Case& c : cases) EXPECT_EQ(IsBrowserClass(c.windowClass), c.browser) << c.windowClass;
}

}  // namespace
}  // namespace quillrush
