#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <atomic>
#include <thread>

#include "platform/virtual_keys.h"
#include "platform/wayland/sway/ipc_client.h"
#include "platform/wayland/sway/ipc_message.h"
#include "platform/wayland/sway/key_codes.h"
#include "support/temp_dir.h"

namespace platform::wayland::sway {
namespace {

TEST(IpcMessage, FramesTypeAndPayload) {
    const std::string message = EncodeIpcMessage(IpcType::GetTree, "{}");
    ASSERT_EQ(message.size(), kIpcHeaderSize + 2);
    EXPECT_EQ(message.substr(0, 6), "i3-ipc");
    std::uint32_t length = 0, type = 0;
    std::memcpy(&length, message.data() + 6, 4);
    std::memcpy(&type, message.data() + 10, 4);
    EXPECT_EQ(length, 2u);
    EXPECT_EQ(type, 4u);
    EXPECT_EQ(message.substr(kIpcHeaderSize), "{}");

    const auto header = DecodeIpcHeader(message);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->length, 2u);
    EXPECT_EQ(header->type, 4u);
}

TEST(IpcMessage, RefusesBrokenHeaders) {
    std::string message = EncodeIpcMessage(IpcType::GetTree, "");
    EXPECT_FALSE(DecodeIpcHeader(message.substr(0, kIpcHeaderSize - 1)));
    std::string wrongMagic = message;
    wrongMagic[0] = 'x';
    EXPECT_FALSE(DecodeIpcHeader(wrongMagic));
    std::string huge = message;
    const std::uint32_t length = kIpcMaxPayload + 1;
    std::memcpy(huge.data() + 6, &length, 4);
    EXPECT_FALSE(DecodeIpcHeader(huge));
}

// A stand-in for sway on a socket in a fresh folder: accepts one connection
// at a time and answers each request with `respond`; stopped by its own end.
class FakeSway {
public:
    using Respond = std::function<std::string(const std::string& request)>;
    FakeSway(const std::string& path, Respond respond) : path_(path), respond_(std::move(respond)) {
        listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        EXPECT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(listener_, 4), 0);
        thread_ = std::thread([this] { Serve(); });
    }
    ~FakeSway() {
        ::shutdown(listener_, SHUT_RDWR);
        thread_.join();
        ::close(listener_);
    }
    int Connections() const { return connections_; }

private:
    void Serve() {
        // Bounded: at most a few connections in any test.
        for (int n = 0; n < 8; ++n) {
            const int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0) return;
            ++connections_;
            char head[kIpcHeaderSize];
            while (::recv(fd, head, sizeof head, MSG_WAITALL) == static_cast<ssize_t>(sizeof head)) {
                const auto header = DecodeIpcHeader(std::string_view(head, sizeof head));
                std::string body(header ? header->length : 0, '\0');
                if (!body.empty()) ::recv(fd, body.data(), body.size(), MSG_WAITALL);
                const std::string reply = respond_(std::string(head, sizeof head) + body);
                if (reply == "close") break;
                if (!reply.empty()) ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
            }
            ::close(fd);
        }
    }
    std::string path_;
    Respond respond_;
    int listener_ = -1;
    std::atomic<int> connections_{0};
    std::thread thread_;
};

TEST(IpcClient, AsksAndReadsTheReply) {
    quillrush::test::TempDir dir;
    const std::string path = dir.File("sway.sock");
    std::string seen;
    FakeSway sway(path, [&](const std::string& request) {
        seen = request;
        return EncodeIpcMessage(IpcType::GetTree, R"({"type":"root"})");
    });
    IpcClient client(path);
    const auto reply = client.Request(IpcType::GetTree);
    ASSERT_TRUE(reply) << client.LastError();
    EXPECT_EQ(*reply, R"({"type":"root"})");
    EXPECT_EQ(seen, EncodeIpcMessage(IpcType::GetTree, ""));
    // The connection is kept for the next request.
    EXPECT_TRUE(client.Request(IpcType::GetTree));
    EXPECT_EQ(sway.Connections(), 1);
}

TEST(IpcClient, ConnectsAgainAfterSwayDroppedTheConnection) {
    quillrush::test::TempDir dir;
    const std::string path = dir.File("sway.sock");
    int requests = 0;
    FakeSway sway(path, [&](const std::string&) {
        return ++requests == 2 ? std::string("close") : EncodeIpcMessage(IpcType::GetTree, "{}");
    });
    IpcClient client(path);
    EXPECT_TRUE(client.Request(IpcType::GetTree));
    EXPECT_TRUE(client.Request(IpcType::GetTree)) << client.LastError();
    EXPECT_EQ(sway.Connections(), 2);
}

TEST(IpcClient, RefusesAReplyOfAnotherTypeOrFraming) {
    for (const std::string& answer : {EncodeIpcMessage(IpcType::GetOutputs, "[]"), std::string("not-ipc-at-all!")}) {
        quillrush::test::TempDir dir;
        const std::string path = dir.File("sway.sock");
        FakeSway sway(path, [&](const std::string&) { return answer; });
        IpcClient client(path);
        EXPECT_FALSE(client.Request(IpcType::GetTree)) << answer;
        EXPECT_FALSE(client.LastError().empty());
    }
}

TEST(IpcClient, GivesUpOnASilentSway) {
    quillrush::test::TempDir dir;
    const std::string path = dir.File("sway.sock");
    FakeSway sway(path, [](const std::string&) { return std::string(); });
    IpcClient client(path, 100);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(client.Request(IpcType::GetTree));
    // Two tries of 100 ms each, with room for a loaded machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_NE(client.LastError().find("stopped answering"), std::string::npos) << client.LastError();
}

TEST(IpcClient, SaysWhenThereIsNoSway) {
    quillrush::test::TempDir dir;
    IpcClient missing(dir.File("none.sock"));
    EXPECT_FALSE(missing.Request(IpcType::GetTree));
    EXPECT_NE(missing.LastError().find("cannot reach sway"), std::string::npos) << missing.LastError();
    IpcClient unset("");
    EXPECT_FALSE(unset.Request(IpcType::GetTree));
    EXPECT_EQ(unset.LastError(), "SWAYSOCK is not set");
    IpcClient tooLong(std::string(200, 'x'));
    EXPECT_FALSE(tooLong.Request(IpcType::GetTree));
}

TEST(KeyCodes, VirtualKeysAsLinuxKeyCodes) {
    struct Case {
        int virtualKey;
        std::uint32_t code;
        std::uint32_t mask;
    };
    // KEY_* values of linux/input-event-codes.h; XKB's Shift, Control, Mod1.
    for (const Case& c : {Case{vk::Digit0, 11, 0}, Case{vk::Digit0 + 1, 2, 0}, Case{vk::Digit9, 10, 0},
                          Case{vk::LetterA, 30, 0}, Case{vk::LetterZ, 44, 0}, Case{vk::Control, 29, 4},
                          Case{vk::Shift, 42, 1}, Case{vk::Menu, 56, 8}, Case{vk::Return, 28, 0},
                          Case{vk::F1, 59, 0}, Case{vk::F12, 88, 0}, Case{vk::OemPlus, 13, 0},
                          Case{vk::LButton, 0, 0}, Case{0x07, 0, 0}, Case{-1, 0, 0}}) {
        EXPECT_EQ(KeyCodeFor(c.virtualKey), c.code) << c.virtualKey;
        EXPECT_EQ(ModifierMaskFor(c.virtualKey), c.mask) << c.virtualKey;
    }
}

}  // namespace
}  // namespace platform::wayland::sway
