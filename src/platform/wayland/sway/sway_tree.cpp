#include "platform/wayland/sway/sway_tree.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace platform::wayland::sway {
namespace {

using Json = nlohmann::json;

// Deeper trees than this are not sway's (its containers nest a few levels).
constexpr int kMaxDepth = 64;

std::string Str(const Json& node, const char* key) {
    const auto it = node.find(key);
    return it != node.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::int64_t Int(const Json& node, const char* key, std::int64_t fallback = 0) {
    const auto it = node.find(key);
    return it != node.end() && it->is_number_integer() ? it->get<std::int64_t>() : fallback;
}

bool Bool(const Json& node, const char* key) {
    const auto it = node.find(key);
    return it != node.end() && it->is_boolean() && it->get<bool>();
}

std::int32_t Clamp(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, -(1 << 24), 1 << 24));
}

std::optional<Rect> RectOf(const Json& node, const char* key) {
    const auto it = node.find(key);
    if (it == node.end() || !it->is_object()) return std::nullopt;
    const std::int64_t w = Int(*it, "width", -1), h = Int(*it, "height", -1);
    if (w < 0 || h < 0) return std::nullopt;
    const std::int32_t x = Clamp(Int(*it, "x")), y = Clamp(Int(*it, "y"));
    return Rect{x, y, x + Clamp(w), y + Clamp(h)};
}

const Json* Children(const Json& node, const char* key) {
    const auto it = node.find(key);
    return it != node.end() && it->is_array() ? &*it : nullptr;
}

struct Walk {
    std::vector<SwayView> views;
    std::vector<SwayOutput> outputs;
    std::vector<std::string> shownWorkspaces;
    std::int64_t focusedId = 0;
    std::string focusedWorkspace;
    bool focusedIsView = false;
    bool ok = true;

    // `layer` is set for floating subtrees (each floating container gets its
    // own, in drawing order) and fullscreen views.
    void Node(const Json& node, int depth, const std::string& output, const std::string& workspace, bool scratch,
              int layer) {
        if (!node.is_object() || depth > kMaxDepth) {
            ok = false;
            return;
        }
        const std::string type = Str(node, "type");
        std::string out = output, ws = workspace;
        if (type == "output") {
            out = Str(node, "name");
            if (out != "__i3") {
                if (const auto r = RectOf(node, "rect")) {
                    SwayOutput o{out, *r};
                    if (const auto it = node.find("scale"); it != node.end() && it->is_number() && it->get<double>() > 0)
                        o.scale = it->get<double>();
                    if (const std::string turn = Str(node, "transform"); !turn.empty()) o.transform = turn;
                    outputs.push_back(std::move(o));
                }
                // An output that is switched off shows no workspace.
                const bool off = node.contains("active") && !Bool(node, "active");
                if (const std::string current = Str(node, "current_workspace"); !off && !current.empty())
                    shownWorkspaces.push_back(current);
            }
        } else if (type == "workspace") {
            ws = Str(node, "name");
            scratch = scratch || ws == "__i3_scratch";
        }
        if (Bool(node, "focused")) {
            focusedId = Int(node, "id");
            if (type == "workspace") focusedWorkspace = ws;
        }

        const Json* tiled = Children(node, "nodes");
        const Json* floating = Children(node, "floating_nodes");
        const bool leaf = (!tiled || tiled->empty()) && (!floating || floating->empty());
        const bool isView = leaf && (type == "con" || type == "floating_con") &&
                            (node.contains("app_id") || node.contains("window_properties") || node.contains("shell"));
        if (isView) {
            SwayView view;
            view.id = Int(node, "id");
            view.pid = Int(node, "pid");
            view.title = Str(node, "name");
            view.appClass = Str(node, "app_id");
            if (const auto props = node.find("window_properties"); props != node.end() && props->is_object())
                if (const std::string cls = Str(*props, "class"); !cls.empty()) view.appClass = cls;
            view.xwayland = Str(node, "shell") == "xwayland";
            const auto rect = RectOf(node, "rect");
            const auto inner = RectOf(node, "window_rect");
            // Not placed yet, or no id to name it by: nothing to read or click.
            if (!rect || !inner || view.id <= 0) return;
            view.outer = *rect;
            view.content = {rect->left + inner->left, rect->top + inner->top, rect->left + inner->right,
                            rect->top + inner->bottom};
            view.visible = Bool(node, "visible");
            view.scratchpad = scratch;
            view.focused = Bool(node, "focused");
            view.workspace = scratch ? std::string() : ws;
            view.output = out;
            const std::int64_t fullscreen = Int(node, "fullscreen_mode");
            view.layer = fullscreen == 2 ? 1'000'000 : fullscreen == 1 ? 999'999 : layer;
            if (view.focused) {
                focusedIsView = true;
                if (!scratch) focusedWorkspace = ws;
            }
            views.push_back(std::move(view));
            return;
        }
        if (tiled)
            for (const Json& child : *tiled) Node(child, depth + 1, out, ws, scratch, layer);
        if (floating) {
            int next = 1;
            for (const Json& child : *floating) Node(child, depth + 1, out, ws, scratch, next++);
        }
        // A focused split container: its workspace is the focused one.
        if (Bool(node, "focused") && type != "workspace" && focusedWorkspace.empty()) focusedWorkspace = ws;
    }
};

}  // namespace

std::optional<SwayTree> SwayTree::Parse(std::string_view json) {
    const Json root = Json::parse(json.begin(), json.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object() || Str(root, "type") != "root") return std::nullopt;
    Walk walk;
    walk.Node(root, 0, {}, {}, false, 0);
    if (!walk.ok) return std::nullopt;

    SwayTree tree;
    tree.outputs_ = std::move(walk.outputs);
    tree.focusedView_ = walk.focusedIsView ? walk.focusedId : 0;
    tree.focusedWorkspace_ = walk.focusedWorkspace;
    // Topmost first: focused workspace, other shown ones, hidden, scratchpad;
    // within each, higher layers first (a stable sort keeps sway's order).
    auto rank = [&](const SwayView& v) {
        if (v.scratchpad) return 3;
        if (v.workspace == tree.focusedWorkspace_) return 0;
        const auto& shown = walk.shownWorkspaces;
        return std::find(shown.begin(), shown.end(), v.workspace) != shown.end() ? 1 : 2;
    };
    std::stable_sort(walk.views.begin(), walk.views.end(), [&](const SwayView& a, const SwayView& b) {
        const int ra = rank(a), rb = rank(b);
        if (ra != rb) return ra < rb;
        return a.layer > b.layer;
    });
    tree.views_ = std::move(walk.views);
    return tree;
}

const SwayView* SwayTree::Find(std::int64_t id) const {
    for (const SwayView& view : views_)
        if (view.id == id) return &view;
    return nullptr;
}

Rect SwayTree::Bounds() const {
    if (outputs_.empty()) return {};
    Rect bounds = outputs_.front().rect;
    for (const SwayOutput& output : outputs_) {
        bounds.left = std::min(bounds.left, output.rect.left);
        bounds.top = std::min(bounds.top, output.rect.top);
        bounds.right = std::max(bounds.right, output.rect.right);
        bounds.bottom = std::max(bounds.bottom, output.rect.bottom);
    }
    return bounds;
}

bool SwayTree::ShownAt(std::int64_t id, Point point) const {
    const SwayView* view = Find(id);
    if (!view || !view->visible || view->scratchpad || view->workspace.empty()) return false;
    if (view->workspace != focusedWorkspace_) return false;
    if (!view->content.Contains(point)) return false;
    if (std::none_of(outputs_.begin(), outputs_.end(), [&](const SwayOutput& o) { return o.rect.Contains(point); }))
        return false;
    for (const SwayView& other : views_) {
        if (other.id == view->id || !other.visible || other.scratchpad) continue;
        if (!other.outer.Contains(point)) continue;
        // Above, or beside it at the same height (sway's tree cannot say
        // which is drawn last): either way not shown.
        if (other.layer >= view->layer) return false;
    }
    return true;
}

}  // namespace platform::wayland::sway
