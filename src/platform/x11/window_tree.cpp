#include "platform/x11/window_tree.h"

#include <algorithm>
#include <optional>

#include "platform/x11/x11_support.h"

namespace platform::x11 {
namespace {

// Frames nest a client one or two levels down in every manager we know; a
// little more leaves room without walking whole applications' widget trees.
constexpr int kMaxDepth = 4;
// Bounds one walk however large a subtree is.
constexpr int kMaxVisited = 4096;

std::optional<long> WmStateOf(Display* display, Window window, Atom wmState) {
    const auto state = ReadProperty(display, window, wmState, wmState, 8);
    if (!state || state->Longs().empty()) return std::nullopt;
    return state->Longs()[0];
}

}  // namespace

std::vector<Window> ChildrenOf(Display* display, Window window) {
    Window rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    {
        ErrorTrap trap(display);
        if (!XQueryTree(display, window, &rootReturn, &parent, &children, &count) || trap.Failed()) count = 0;
    }
    XPtr<Window> owned(children);
    if (!children) return {};
    return {children, children + count};
}

namespace {

Window FindWithState(Display* display, Window window, Atom wmState, int depth, int& visited) {
    if (++visited > kMaxVisited) return 0;
    if (WmStateOf(display, window, wmState)) return window;
    if (depth >= kMaxDepth) return 0;
    const auto children = ChildrenOf(display, window);
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (const Window found = FindWithState(display, *it, wmState, depth + 1, visited)) return found;
    }
    return 0;
}

}  // namespace

Window ClientInside(Display* display, Window toplevel, Atom wmState) {
    int visited = 0;
    if (const Window client = FindWithState(display, toplevel, wmState, 0, visited)) return client;
    XWindowAttributes attributes{};
    {
        ErrorTrap trap(display);
        if (!XGetWindowAttributes(display, toplevel, &attributes) || trap.Failed()) return 0;
    }
    if (!attributes.override_redirect && attributes.map_state == IsViewable && attributes.c_class == InputOutput) {
        return toplevel;
    }
    return 0;
}

std::vector<Window> ClientsFromTree(Display* display, Window root, Atom wmState) {
    const auto toplevels = ChildrenOf(display, root);
    std::vector<Window> result;
    for (auto it = toplevels.rbegin(); it != toplevels.rend(); ++it) {  // the tree lists bottom to top
        const Window client = ClientInside(display, *it, wmState);
        if (client == 0) continue;
        const auto state = WmStateOf(display, client, wmState);
        if (state && *state != kNormalState && *state != kIconicState) continue;  // withdrawn
        result.push_back(client);
    }
    return result;
}

std::vector<Window> OrderByStacking(Display* display, Window root, Atom wmState, std::span<const long> clients) {
    const auto listed = [&](Window w) {
        return std::find(clients.begin(), clients.end(), static_cast<long>(w)) != clients.end();
    };
    std::vector<Window> result;
    for (const Window w : ClientsFromTree(display, root, wmState)) {
        if (listed(w)) result.push_back(w);
    }
    for (auto it = clients.rbegin(); it != clients.rend(); ++it) {
        const auto w = static_cast<Window>(*it);
        if (std::find(result.begin(), result.end(), w) == result.end()) result.push_back(w);
    }
    return result;
}

}  // namespace platform::x11
