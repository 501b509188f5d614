// sway's layout tree as the sway backend reads it from the IPC socket: any
// bytes parse or are refused, and every question about the result is
// answered without a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/wayland/sway/ipc_message.h"
#include "platform/wayland/sway/sway_tree.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)platform::wayland::sway::DecodeIpcHeader(bytes);
    const auto tree = platform::wayland::sway::SwayTree::Parse(bytes);
    if (!tree) return 0;
    (void)tree->Bounds();
    for (const auto& view : tree->Views()) {
        (void)tree->ShownAt(view.id, view.content.topLeft());
        (void)tree->ShownAt(view.id, {view.outer.right - 1, view.outer.bottom - 1});
    }
    return 0;
}
