#pragma once
// A connection to sway's IPC socket ($SWAYSOCK). Each request waits a bounded
// time for its reply; a broken connection is closed and made again on the
// next request.

#include <optional>
#include <string>
#include <string_view>

#include "platform/wayland/sway/ipc_message.h"

namespace platform::wayland::sway {

class IpcClient {
public:
    explicit IpcClient(std::string socketPath, int timeoutMs = 1000);
    ~IpcClient();
    IpcClient(const IpcClient&) = delete;
    IpcClient& operator=(const IpcClient&) = delete;

    // The reply's payload; nothing when sway cannot be reached or answers
    // with something else. `error` then says why.
    std::optional<std::string> Request(IpcType type, std::string_view payload = {});
    const std::string& LastError() const { return error_; }

private:
    bool Connect();
    void Close();
    bool SendAll(std::string_view bytes);
    bool ReceiveAll(char* into, std::size_t size);

    std::string path_;
    int timeoutMs_;
    int fd_ = -1;
    std::string error_;
};

}  // namespace platform::wayland::sway
