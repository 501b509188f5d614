#include "platform/wayland/sway/ipc_client.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace platform::wayland::sway {
namespace {

using Clock = std::chrono::steady_clock;

int RemainingMs(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

IpcClient::IpcClient(std::string socketPath, int timeoutMs) : path_(std::move(socketPath)), timeoutMs_(timeoutMs) {}

IpcClient::~IpcClient() { Close(); }

void IpcClient::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool IpcClient::Connect() {
    if (fd_ >= 0) return true;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path_.empty() || path_.size() >= sizeof address.sun_path) {
        error_ = path_.empty() ? "SWAYSOCK is not set" : "the SWAYSOCK path is too long";
        return false;
    }
    std::memcpy(address.sun_path, path_.c_str(), path_.size() + 1);
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd_ < 0) {
        error_ = std::strerror(errno);
        return false;
    }
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        error_ = std::string("cannot reach sway at ") + path_ + ": " + std::strerror(errno);
        Close();
        return false;
    }
    return true;
}

bool IpcClient::SendAll(std::string_view bytes) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs_);
    while (!bytes.empty()) {
        const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(sent));
            continue;
        }
        if (sent < 0 && errno == EINTR) continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd_, POLLOUT, 0};
            if (::poll(&p, 1, RemainingMs(deadline)) > 0) continue;
        }
        return false;
    }
    return true;
}

bool IpcClient::ReceiveAll(char* into, std::size_t size) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs_);
    while (size > 0) {
        const ssize_t got = ::recv(fd_, into, size, 0);
        if (got > 0) {
            into += got;
            size -= static_cast<std::size_t>(got);
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, RemainingMs(deadline)) > 0) continue;
        }
        return false;  // closed, failed or too slow
    }
    return true;
}

std::optional<std::string> IpcClient::Request(IpcType type, std::string_view payload) {
    // One retry on a fresh connection: sway may have dropped an idle one.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!Connect()) return std::nullopt;
        if (!SendAll(EncodeIpcMessage(type, payload))) {
            error_ = "sway's IPC socket stopped answering";
            Close();
            continue;
        }
        char head[kIpcHeaderSize];
        if (!ReceiveAll(head, sizeof head)) {
            error_ = "sway's IPC socket stopped answering";
            Close();
            continue;
        }
        const auto header = DecodeIpcHeader(std::string_view(head, sizeof head));
        if (!header || header->type != static_cast<std::uint32_t>(type)) {
            error_ = "sway's IPC socket sent something else than a reply";
            Close();
            return std::nullopt;
        }
        std::string body(header->length, '\0');
        if (!ReceiveAll(body.data(), body.size())) {
            error_ = "sway's IPC reply was cut short";
            Close();
            return std::nullopt;
        }
        error_.clear();
        return body;
    }
    return std::nullopt;
}

}  // namespace platform::wayland::sway
