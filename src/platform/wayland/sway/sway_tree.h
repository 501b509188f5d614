#pragma once
// What sway's layout tree (the reply to get_tree) says about windows: their
// titles, classes, places, focus, whether they are shown, and which lies over
// which. Built from the JSON alone, so it is tested with small fixtures.
//
// Coordinates are sway's layout coordinates, which are the screen
// coordinates of the desktop interface (one logical pixel each).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop.h"

namespace platform::wayland::sway {

struct SwayOutput {
    std::string name;
    Rect rect;
    double scale = 1.0;            // buffer pixels per logical pixel; fractional ones too
    std::string transform = "normal";  // "90", "flipped", ...: a turned output
};

struct SwayView {
    std::int64_t id = 0;     // sway's container id
    std::int64_t pid = 0;    // of the program that drew it; 0 when sway does not say
    std::string title;
    std::string appClass;    // app_id (Wayland) or WM_CLASS's class (Xwayland)
    Rect outer;              // the container, border and title bar included
    Rect content;            // where the program draws
    bool visible = false;    // sway: on a shown workspace, not a hidden tab, not under a fullscreen view
    bool scratchpad = false; // put away: the Wayland counterpart of minimised
    bool focused = false;
    bool xwayland = false;
    std::string workspace;   // empty in the scratchpad
    std::string output;
    // Higher lies above lower where they overlap: tiled 0, floating from 1
    // up in sway's drawing order, fullscreen above all.
    int layer = 0;
};

class SwayTree {
public:
    // Nothing when the text is not a tree sway would send.
    static std::optional<SwayTree> Parse(std::string_view json);

    // Topmost first: the focused workspace's fullscreen, floating and tiled
    // views, then the other shown workspaces', then the hidden ones, then
    // the scratchpad.
    const std::vector<SwayView>& Views() const { return views_; }
    const SwayView* Find(std::int64_t id) const;
    std::int64_t FocusedView() const { return focusedView_; }
    const std::string& FocusedWorkspace() const { return focusedWorkspace_; }
    const std::vector<SwayOutput>& Outputs() const { return outputs_; }
    // The smallest rectangle holding every output; empty without outputs.
    Rect Bounds() const;

    // Whether the screen shows `id`'s content at `point`: the view is shown
    // on the focused workspace, the point lies in its content and on an
    // output, and no other shown view lies over it there. Anything sway's
    // tree does not settle counts as not shown.
    bool ShownAt(std::int64_t id, Point point) const;

private:
    std::vector<SwayView> views_;
    std::vector<SwayOutput> outputs_;
    std::int64_t focusedView_ = 0;
    std::string focusedWorkspace_;
};

}  // namespace platform::wayland::sway
