#include "platform/wayland/sway/sway_tree.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace platform::wayland::sway {
namespace {

std::string Fixture(const char* name) {
    std::ifstream in(std::string(QUILLRUSH_TEST_DATA) + "/sway/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

SwayTree Load(const char* name) {
    const std::string json = Fixture(name);
    EXPECT_FALSE(json.empty()) << name;
    auto tree = SwayTree::Parse(json);
    EXPECT_TRUE(tree.has_value()) << name;
    return tree.value_or(SwayTree{});
}

TEST(SwayTree, ListsViewsTopmostFirst) {
    const SwayTree tree = Load("tree_desktop.json");
    std::vector<std::int64_t> ids;
    for (const SwayView& view : tree.Views()) ids.push_back(view.id);
    // Focused workspace: floating last-drawn first, then tiled; then the
    // hidden workspace; the scratchpad last.
    EXPECT_EQ(ids, (std::vector<std::int64_t>{13, 12, 10, 11, 20, 30}));
}

TEST(SwayTree, ReadsTitlesClassesAndPlaces) {
    const SwayTree tree = Load("tree_desktop.json");
    const SwayView* browser = tree.Find(10);
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->title, "Runeblitz in letter lark");
    EXPECT_EQ(browser->appClass, "chromium");
    EXPECT_FALSE(browser->xwayland);
    EXPECT_EQ(browser->outer, (Rect{0, 0, 960, 1300}));
    // Border and title bar: the content starts inside the container.
    EXPECT_EQ(browser->content, (Rect{2, 24, 958, 1298}));
    const SwayView* app = tree.Find(11);
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->appClass, "quillrush");  // an Xwayland window's WM_CLASS class
    EXPECT_TRUE(app->xwayland);
    EXPECT_EQ(tree.FocusedView(), 11);
    EXPECT_EQ(tree.FocusedWorkspace(), "1");
    EXPECT_EQ(tree.Bounds(), (Rect{0, 0, 1920, 1300}));
    EXPECT_EQ(tree.Find(99), nullptr);
}

TEST(SwayTree, TellsShownHiddenAndPutAway) {
    const SwayTree tree = Load("tree_desktop.json");
    EXPECT_TRUE(tree.Find(10)->visible);
    EXPECT_FALSE(tree.Find(20)->visible);
    EXPECT_FALSE(tree.Find(20)->scratchpad);
    EXPECT_EQ(tree.Find(20)->workspace, "2");
    EXPECT_TRUE(tree.Find(30)->scratchpad);
    EXPECT_EQ(tree.Find(30)->workspace, "");
}

struct ShownCase {
    const char* name;
    std::int64_t view;
    Point point;
    bool shown;
};

void PrintTo(const ShownCase& c, std::ostream* os) { *os << c.name; }

class DesktopShown : public ::testing::TestWithParam<ShownCase> {};

TEST_P(DesktopShown, OnlyWhereNothingLiesOver) {
    const SwayTree tree = Load("tree_desktop.json");
    EXPECT_EQ(tree.ShownAt(GetParam().view, GetParam().point), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Points, DesktopShown,
    ::testing::Values(ShownCase{"TiledUncovered", 10, {50, 50}, true},
                      ShownCase{"TiledUnderFloating", 10, {150, 150}, false},
                      ShownCase{"TiledBesideFloating", 10, {99, 150}, true},
                      ShownCase{"TiledJustPastFloating", 10, {400, 300}, true},
                      ShownCase{"FloatingOnTop", 12, {150, 120}, true},
                      ShownCase{"FloatingUnderLaterFloating", 12, {250, 200}, false},
                      ShownCase{"LaterFloating", 13, {250, 200}, true},
                      ShownCase{"OnTheBorderNotTheContent", 10, {1, 50}, false},
                      ShownCase{"OnTheTitleBar", 10, {50, 10}, false},
                      ShownCase{"OutsideTheWindow", 10, {1000, 50}, false},
                      ShownCase{"OtherWorkspace", 20, {50, 50}, false},
                      ShownCase{"Scratchpad", 30, {50, 50}, false},
                      ShownCase{"UnknownWindow", 99, {50, 50}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SwayTree, FullscreenLiesOverFloatingAndOtherOutputsAreNotFocused) {
    const SwayTree tree = Load("tree_fullscreen.json");
    EXPECT_EQ(tree.Bounds(), (Rect{0, 0, 3840, 1080}));
    EXPECT_EQ(tree.Views().front().id, 40);
    EXPECT_TRUE(tree.ShownAt(40, {50, 50}));
    EXPECT_FALSE(tree.ShownAt(42, {50, 50}));
    EXPECT_FALSE(tree.ShownAt(41, {500, 500}));
    // Shown on the other output, but that workspace is not the focused one.
    EXPECT_TRUE(tree.Find(50)->visible);
    EXPECT_FALSE(tree.ShownAt(50, {2000, 50}));
}

TEST(SwayTree, PointOffEveryOutputIsNotShown) {
    // A window reaching past the only output's edge.
    const std::string json = R"({"type":"root","nodes":[{"type":"output","name":"X","current_workspace":"1",
        "rect":{"x":0,"y":0,"width":800,"height":600},"nodes":[{"type":"workspace","name":"1","focused":true,
        "nodes":[],"floating_nodes":[{"id":7,"type":"floating_con","app_id":"a","visible":true,
        "rect":{"x":700,"y":10,"width":300,"height":100},"window_rect":{"x":0,"y":0,"width":300,"height":100}}]}]}]})";
    const auto tree = SwayTree::Parse(json);
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->FocusedWorkspace(), "1");
    EXPECT_EQ(tree->FocusedView(), 0);  // a workspace has the focus, no window
    EXPECT_TRUE(tree->ShownAt(7, {750, 50}));
    EXPECT_FALSE(tree->ShownAt(7, {850, 50}));
}

TEST(SwayTree, RefusesWhatSwayWouldNotSend) {
    for (const char* text : {"", "{", "[]", "42", R"({"type":"output"})", R"({"type":"root","nodes":[1,2]})",
                             R"({"type":"root","nodes":"none"} trailing)"}) {
        EXPECT_FALSE(SwayTree::Parse(text).has_value()) << text;
    }
    // Nested deeper than any real layout.
    std::string deep;
    for (int i = 0; i < 200; ++i) deep += R"({"type":"con","nodes":[)";
    deep += "{}";
    for (int i = 0; i < 200; ++i) deep += "]}";
    EXPECT_FALSE(SwayTree::Parse(R"({"type":"root","nodes":[)" + deep + "]}").has_value());
}

TEST(SwayTree, ToleratesOddFields) {
    // Null titles, a string id (sway's are numbers; 0 would read as "no
    // window"), a view not placed yet (no window_rect): no crash; the last
    // two are left out, the first is read as far as it goes.
    const std::string json = R"({"type":"root","nodes":[{"type":"output","name":"X","current_workspace":"1",
        "rect":{"x":0,"y":0,"width":800,"height":600},"nodes":[{"type":"workspace","name":"1","nodes":[
        {"id":"6","type":"con","name":"string id","app_id":"c","visible":true,
         "rect":{"x":0,"y":0,"width":10,"height":10},"window_rect":{"x":0,"y":0,"width":10,"height":10}},
        {"id":8,"type":"con","name":null,"app_id":null,"visible":true,"focused":true,
         "rect":{"x":0,"y":0,"width":400,"height":600},"window_rect":{"x":0,"y":0,"width":400,"height":600}},
        {"id":9,"type":"con","name":"new","app_id":"b","visible":true,"rect":{"x":400,"y":0,"width":400,"height":600}}
        ]}]}]})";
    const auto tree = SwayTree::Parse(json);
    ASSERT_TRUE(tree);
    ASSERT_EQ(tree->Views().size(), 1u);
    EXPECT_EQ(tree->Views()[0].id, 8);
    EXPECT_EQ(tree->FocusedView(), 8);
    EXPECT_EQ(tree->Views()[0].title, "");
    EXPECT_EQ(tree->Find(9), nullptr);
}

}  // namespace
}  // namespace platform::wayland::sway
