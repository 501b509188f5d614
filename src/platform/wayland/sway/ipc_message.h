#pragma once
// The framing of sway's IPC (the i3 IPC format): the six bytes "i3-ipc", the
// payload's length and the message type as 32-bit integers in the host's
// byte order, then the payload (JSON).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::wayland::sway {

inline constexpr std::string_view kIpcMagic = "i3-ipc";
inline constexpr std::size_t kIpcHeaderSize = 14;
// A reply larger than this is taken for a broken stream (a large desktop's
// tree is a few hundred kilobytes).
inline constexpr std::uint32_t kIpcMaxPayload = 64u << 20;

enum class IpcType : std::uint32_t {
    RunCommand = 0,
    GetWorkspaces = 1,
    GetOutputs = 3,
    GetTree = 4,
    GetVersion = 7,
};

struct IpcHeader {
    std::uint32_t length = 0;
    std::uint32_t type = 0;
};

std::string EncodeIpcMessage(IpcType type, std::string_view payload);

// Nothing when the bytes do not start with the magic or announce a payload
// over kIpcMaxPayload. `bytes` must hold at least kIpcHeaderSize bytes.
std::optional<IpcHeader> DecodeIpcHeader(std::string_view bytes);

}  // namespace platform::wayland::sway
