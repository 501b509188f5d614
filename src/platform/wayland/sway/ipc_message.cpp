#include "platform/wayland/sway/ipc_message.h"

#include <cstring>

namespace platform::wayland::sway {

std::string EncodeIpcMessage(IpcType type, std::string_view payload) {
    std::string message(kIpcMagic);
    const std::uint32_t fields[2] = {static_cast<std::uint32_t>(payload.size()), static_cast<std::uint32_t>(type)};
    message.append(reinterpret_cast<const char*>(fields), sizeof fields);
    message.append(payload);
    return message;
}

std::optional<IpcHeader> DecodeIpcHeader(std::string_view bytes) {
    if (bytes.size() < kIpcHeaderSize || bytes.substr(0, kIpcMagic.size()) != kIpcMagic) return std::nullopt;
    IpcHeader header;
    std::memcpy(&header.length, bytes.data() + kIpcMagic.size(), sizeof header.length);
    std::memcpy(&header.type, bytes.data() + kIpcMagic.size() + 4, sizeof header.type);
    if (header.length > kIpcMaxPayload) return std::nullopt;
    return header;
}

}  // namespace platform::wayland::sway
