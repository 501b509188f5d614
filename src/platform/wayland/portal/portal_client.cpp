#include "platform/wayland/portal/portal_client.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::wayland {
namespace {

constexpr const char* kPortal = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kScreenCast = "org.freedesktop.portal.ScreenCast";
constexpr const char* kRemoteDesktop = "org.freedesktop.portal.RemoteDesktop";
// How long a caller waits for a call the portal answers at once.
constexpr auto kCallWait = std::chrono::milliseconds(1500);

struct Option {
    std::string key;
    char type = 's';  // 's', 'u' or 'b'
    std::string text;
    std::uint32_t number = 0;
};

Option Text(std::string key, std::string value) { return {std::move(key), 's', std::move(value), 0}; }
Option Number(std::string key, std::uint32_t value) { return {std::move(key), 'u', {}, value}; }
Option Flag(std::string key, bool value) { return {std::move(key), 'b', {}, value ? 1u : 0u}; }

int AppendOptions(sd_bus_message* m, const std::vector<Option>& options) {
    int r = sd_bus_message_open_container(m, 'a', "{sv}");
    for (const Option& option : options) {
        if (r < 0) break;
        r = sd_bus_message_open_container(m, 'e', "sv");
        if (r >= 0) r = sd_bus_message_append_basic(m, 's', option.key.c_str());
        const char signature[2] = {option.type, 0};
        if (r >= 0) r = sd_bus_message_open_container(m, 'v', signature);
        if (r >= 0) {
            if (option.type == 's') {
                r = sd_bus_message_append_basic(m, 's', option.text.c_str());
            } else if (option.type == 'b') {
                const int value = option.number ? 1 : 0;
                r = sd_bus_message_append_basic(m, 'b', &value);
            } else {
                r = sd_bus_message_append_basic(m, 'u', &option.number);
            }
        }
        if (r >= 0) r = sd_bus_message_close_container(m);
        if (r >= 0) r = sd_bus_message_close_container(m);
    }
    if (r >= 0) r = sd_bus_message_close_container(m);
    return r;
}

// One stream's properties: (u a{sv}).
int ReadStream(sd_bus_message* m, StreamInfo& stream) {
    int r = sd_bus_message_enter_container(m, 'r', "ua{sv}");
    if (r <= 0) return r;
    if ((r = sd_bus_message_read(m, "u", &stream.node)) < 0) return r;
    if ((r = sd_bus_message_enter_container(m, 'a', "{sv}")) < 0) return r;
    while ((r = sd_bus_message_enter_container(m, 'e', "sv")) > 0) {
        const char* key = nullptr;
        if ((r = sd_bus_message_read(m, "s", &key)) < 0) return r;
        const std::string name = key ? key : "";
        if (name == "size" && sd_bus_message_verify_type(m, 'v', "(ii)") > 0) {
            std::int32_t w = 0, h = 0;
            if ((r = sd_bus_message_read(m, "v", "(ii)", &w, &h)) < 0) return r;
            stream.width = w;
            stream.height = h;
        } else if (name == "source_type" && sd_bus_message_verify_type(m, 'v', "u") > 0) {
            std::uint32_t type = 0;
            if ((r = sd_bus_message_read(m, "v", "u", &type)) < 0) return r;
            stream.sourceType = type;
        } else if ((r = sd_bus_message_skip(m, "v")) < 0) {
            return r;
        }
        if ((r = sd_bus_message_exit_container(m)) < 0) return r;
    }
    if (r < 0) return r;
    if ((r = sd_bus_message_exit_container(m)) < 0) return r;
    if ((r = sd_bus_message_exit_container(m)) < 0) return r;
    return 1;
}

// A Request's Response signal: (u a{sv}).
int ReadResponse(sd_bus_message* m, PortalResponse& response) {
    int r = sd_bus_message_read(m, "u", &response.code);
    if (r < 0) return r;
    if ((r = sd_bus_message_enter_container(m, 'a', "{sv}")) < 0) return r;
    while ((r = sd_bus_message_enter_container(m, 'e', "sv")) > 0) {
        const char* key = nullptr;
        if ((r = sd_bus_message_read(m, "s", &key)) < 0) return r;
        const std::string name = key ? key : "";
        if ((name == "session_handle" || name == "restore_token") && sd_bus_message_verify_type(m, 'v', "s") > 0) {
            const char* text = nullptr;
            if ((r = sd_bus_message_read(m, "v", "s", &text)) < 0) return r;
            (name == "session_handle" ? response.sessionHandle : response.restoreToken) = std::string(text ? text : "");
        } else if (name == "session_handle" && sd_bus_message_verify_type(m, 'v', "o") > 0) {
            const char* text = nullptr;
            if ((r = sd_bus_message_read(m, "v", "o", &text)) < 0) return r;
            response.sessionHandle = std::string(text ? text : "");
        } else if (name == "devices" && sd_bus_message_verify_type(m, 'v', "u") > 0) {
            std::uint32_t devices = 0;
            if ((r = sd_bus_message_read(m, "v", "u", &devices)) < 0) return r;
            response.devices = devices;
        } else if (name == "streams" && sd_bus_message_verify_type(m, 'v', "a(ua{sv})") > 0) {
            if ((r = sd_bus_message_enter_container(m, 'v', "a(ua{sv})")) < 0) return r;
            if ((r = sd_bus_message_enter_container(m, 'a', "(ua{sv})")) < 0) return r;
            for (;;) {
                StreamInfo stream;
                r = ReadStream(m, stream);
                if (r < 0) return r;
                if (r == 0) break;
                response.streams.push_back(stream);
            }
            if ((r = sd_bus_message_exit_container(m)) < 0) return r;
            if ((r = sd_bus_message_exit_container(m)) < 0) return r;
        } else if ((r = sd_bus_message_skip(m, "v")) < 0) {
            return r;
        }
        if ((r = sd_bus_message_exit_container(m)) < 0) return r;
    }
    if (r < 0) return r;
    return sd_bus_message_exit_container(m);
}

}  // namespace

struct PortalClient::Impl {
    struct Session {
        Impl* owner = nullptr;
        Which which = Which::ScreenCast;
        // Worker thread only.
        int step = 0;
        std::string handle;
        std::optional<std::string> restoreToken;
        sd_bus_slot* responseSlot = nullptr;
        sd_bus_slot* closedSlot = nullptr;
        // Guarded by Impl::lock.
        SessionSnapshot snapshot;
    };

    mutable std::mutex lock;
    std::deque<std::function<void()>> jobs;  // guarded by lock
    bool quit = false;                       // guarded by lock
    int wakeFd = -1;
    std::thread thread;
    Session sessions[2];

    // Worker thread only.
    sd_bus* bus = nullptr;
    std::string uniqueName;
    std::uint64_t requests = 0;

    Impl() {
        sessions[0].owner = this;
        sessions[0].which = Which::ScreenCast;
        sessions[1].owner = this;
        sessions[1].which = Which::RemoteDesktop;
        wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        thread = std::thread([this] { Run(); });
    }

    ~Impl() {
        {
            std::lock_guard guard(lock);
            quit = true;
        }
        Wake();
        if (thread.joinable()) thread.join();
        if (wakeFd >= 0) ::close(wakeFd);
    }

    Session& Of(Which which) { return sessions[which == Which::ScreenCast ? 0 : 1]; }

    void Wake() {
        const std::uint64_t one = 1;
        if (wakeFd >= 0) [[maybe_unused]] auto n = ::write(wakeFd, &one, sizeof one);
    }

    void Post(std::function<void()> job) {
        {
            std::lock_guard guard(lock);
            jobs.push_back(std::move(job));
        }
        Wake();
    }

    // Runs `job` on the worker and waits for its result, bounded.
    template <typename T>
    std::optional<T> Ask(std::function<T()> job) {
        auto promise = std::make_shared<std::promise<T>>();
        std::future<T> result = promise->get_future();
        Post([promise, job = std::move(job)] { promise->set_value(job()); });
        if (result.wait_for(kCallWait) != std::future_status::ready) return std::nullopt;
        return result.get();
    }

    void Run() {
        if (sd_bus_open_user(&bus) < 0) {
            bus = nullptr;
        } else {
            const char* name = nullptr;
            if (sd_bus_get_unique_name(bus, &name) >= 0 && name) uniqueName = name;
        }
        for (;;) {
            std::deque<std::function<void()>> ready;
            {
                std::lock_guard guard(lock);
                if (quit) break;
                ready.swap(jobs);
            }
            for (auto& job : ready) job();
            if (bus) {
                while (sd_bus_process(bus, nullptr) > 0) {
                }
            }
            pollfd fds[2] = {{wakeFd, POLLIN, 0}, {-1, 0, 0}};
            int timeoutMs = -1;
            if (bus) {
                fds[1].fd = sd_bus_get_fd(bus);
                const int events = sd_bus_get_events(bus);
                fds[1].events = static_cast<short>(events > 0 ? events : POLLIN);
                std::uint64_t until = 0;
                if (sd_bus_get_timeout(bus, &until) > 0 && until != UINT64_MAX) {
                    timespec now{};
                    clock_gettime(CLOCK_MONOTONIC, &now);
                    const std::uint64_t nowUs = static_cast<std::uint64_t>(now.tv_sec) * 1000000u +
                                                static_cast<std::uint64_t>(now.tv_nsec) / 1000u;
                    timeoutMs = until > nowUs ? static_cast<int>((until - nowUs + 999) / 1000) : 0;
                }
            }
            ::poll(fds, bus ? 2 : 1, timeoutMs);
            std::uint64_t count = 0;
            [[maybe_unused]] auto n = ::read(wakeFd, &count, sizeof count);
        }
        for (Session& session : sessions) CloseOnWorker(session);
        if (bus) sd_bus_flush_close_unref(bus);
        bus = nullptr;
    }

    void SetState(Session& session, SessionState state, std::string problem = {},
                  std::optional<StartedShare> share = std::nullopt) {
        std::lock_guard guard(lock);
        session.snapshot.state = state;
        session.snapshot.problem = std::move(problem);
        session.snapshot.share = std::move(share);
    }

    void Fail(Session& session, SessionState state, std::string problem) {
        CloseOnWorker(session);
        SetState(session, state, std::move(problem));
    }

    void CloseOnWorker(Session& session) {
        session.responseSlot = sd_bus_slot_unref(session.responseSlot);
        session.closedSlot = sd_bus_slot_unref(session.closedSlot);
        if (bus && !session.handle.empty()) {
            sd_bus_call_method_async(bus, nullptr, kPortal, session.handle.c_str(), "org.freedesktop.portal.Session",
                                     "Close", nullptr, nullptr, "");
            sd_bus_flush(bus);
        }
        session.handle.clear();
        session.step = 0;
    }

    std::uint32_t Property(const char* interface, const char* name) {
        std::uint32_t value = 0;
        sd_bus_error error = SD_BUS_ERROR_NULL;
        if (sd_bus_get_property_trivial(bus, kPortal, kPortalPath, interface, name, &error, 'u', &value) < 0)
            value = 0;
        sd_bus_error_free(&error);
        return value;
    }

    // Calls a portal method that answers through a Request object; the
    // Response arrives in OnResponse.
    void Request(Session& session, const char* interface, const char* method, bool withSession,
                 std::vector<Option> options) {
        const std::string token = "quillrush" + std::to_string(++requests);
        const std::string path = RequestPath(uniqueName, token);
        session.responseSlot = sd_bus_slot_unref(session.responseSlot);
        // Subscribed before the call, so a quick answer cannot be missed.
        if (sd_bus_match_signal(bus, &session.responseSlot, kPortal, path.c_str(), "org.freedesktop.portal.Request",
                                "Response", &Impl::OnResponse, &session) < 0) {
            Fail(session, SessionState::Failed, kPortalFailed);
            return;
        }
        options.push_back(Text("handle_token", token));
        sd_bus_message* m = nullptr;
        int r = sd_bus_message_new_method_call(bus, &m, kPortal, kPortalPath, interface, method);
        if (r >= 0 && withSession) r = sd_bus_message_append(m, "o", session.handle.c_str());
        if (r >= 0 && std::string_view(method) == "Start") r = sd_bus_message_append(m, "s", "");
        if (r >= 0) r = AppendOptions(m, options);
        if (r >= 0) r = sd_bus_call_async(bus, nullptr, m, &Impl::OnMethodReply, &session, 0);
        sd_bus_message_unref(m);
        if (r < 0) Fail(session, SessionState::Failed, kPortalFailed);
    }

    static int OnMethodReply(sd_bus_message* reply, void* data, sd_bus_error*) {
        auto& session = *static_cast<Session*>(data);
        if (const sd_bus_error* error = sd_bus_message_get_error(reply)) {
            const std::string name = error->name ? error->name : "";
            // The name only: a message might quote the request, restore token included.
            std::fprintf(stderr, "portal: %s\n", name.c_str());
            const bool missing = name == SD_BUS_ERROR_SERVICE_UNKNOWN || name == SD_BUS_ERROR_NAME_HAS_NO_OWNER ||
                                 name == SD_BUS_ERROR_UNKNOWN_METHOD || name == SD_BUS_ERROR_UNKNOWN_INTERFACE ||
                                 name == SD_BUS_ERROR_UNKNOWN_OBJECT;
            session.owner->Fail(session, SessionState::Failed, missing ? kNoPortal : kPortalFailed);
        }
        return 0;
    }

    static int OnClosed(sd_bus_message*, void* data, sd_bus_error*) {
        auto& session = *static_cast<Session*>(data);
        session.handle.clear();  // already closed: nothing to close
        session.owner->Fail(session, SessionState::Ended, kShareEnded);
        return 0;
    }

    static int OnResponse(sd_bus_message* m, void* data, sd_bus_error*) {
        auto& session = *static_cast<Session*>(data);
        PortalResponse response;
        if (ReadResponse(m, response) < 0) response.code = static_cast<std::uint32_t>(ResponseCode::Other);
        session.owner->Advance(session, response);
        return 0;
    }

    void Advance(Session& session, const PortalResponse& response) {
        const bool input = session.which == Which::RemoteDesktop;
        const bool lastStep = session.step == (input ? 4 : 3);
        if (response.code != static_cast<std::uint32_t>(ResponseCode::Success) && !lastStep) {
            Fail(session,
                 response.code == static_cast<std::uint32_t>(ResponseCode::Cancelled) ? SessionState::Refused
                                                                                       : SessionState::Failed,
                 response.code == static_cast<std::uint32_t>(ResponseCode::Cancelled)
                     ? (input ? kClickRefused : kShareRefused)
                     : kPortalFailed);
            return;
        }
        if (session.step == 1) {
            if (!response.sessionHandle || response.sessionHandle->empty()) {
                Fail(session, SessionState::Failed, kPortalFailed);
                return;
            }
            session.handle = *response.sessionHandle;
            session.closedSlot = sd_bus_slot_unref(session.closedSlot);
            sd_bus_match_signal(bus, &session.closedSlot, kPortal, session.handle.c_str(),
                                "org.freedesktop.portal.Session", "Closed", &Impl::OnClosed, &session);
            session.step = 2;
            if (input) {
                Request(session, kRemoteDesktop, "SelectDevices", true,
                        {Number("types", kDeviceKeyboard | kDevicePointer)});
            } else {
                SelectSources(session);
            }
            return;
        }
        if (input && session.step == 2) {
            session.step = 3;
            SelectSources(session);
            return;
        }
        if (session.step == (input ? 3 : 2)) {
            session.step = input ? 4 : 3;
            Request(session, input ? kRemoteDesktop : kScreenCast, "Start", true, {});
            return;
        }
        StartVerdict verdict = JudgeStart(response, input);
        session.responseSlot = sd_bus_slot_unref(session.responseSlot);
        if (!verdict.share) {
            Fail(session,
                 response.code == static_cast<std::uint32_t>(ResponseCode::Cancelled) ? SessionState::Refused
                                                                                       : SessionState::Failed,
                 verdict.problem);
            return;
        }
        SetState(session, SessionState::Running, {}, std::move(verdict.share));
    }

    void SelectSources(Session& session) {
        std::vector<Option> options = {Number("types", kSourceMonitor), Flag("multiple", false)};
        // The pointer is not drawn into the frames: it would cover pixels the reader compares.
        if (Property(kScreenCast, "AvailableCursorModes") & kCursorHidden)
            options.push_back(Number("cursor_mode", kCursorHidden));
        // Remote desktop sessions cannot persist; a screen cast can (version 4 on).
        if (session.which == Which::ScreenCast && Property(kScreenCast, "version") >= 4) {
            options.push_back(Number("persist_mode", kPersistUntilRevoked));
            if (session.restoreToken) options.push_back(Text("restore_token", *session.restoreToken));
        }
        Request(session, kScreenCast, "SelectSources", true, std::move(options));
    }

    void StartOnWorker(Which which, std::optional<std::string> restoreToken) {
        Session& session = Of(which);
        CloseOnWorker(session);
        if (!bus) {
            SetState(session, SessionState::Failed, kNoPortal);
            return;
        }
        session.restoreToken = std::move(restoreToken);
        session.step = 1;
        Request(session, which == Which::ScreenCast ? kScreenCast : kRemoteDesktop, "CreateSession", false,
                {Text("session_handle_token", "quillrush" + std::to_string(++requests))});
    }

    bool CallInput(const char* method, const std::function<int(sd_bus_message*)>& append) {
        Session& session = Of(Which::RemoteDesktop);
        if (!bus || session.handle.empty()) return false;
        {
            std::lock_guard guard(lock);
            if (session.snapshot.state != SessionState::Running) return false;
        }
        sd_bus_message* m = nullptr;
        sd_bus_message* reply = nullptr;
        sd_bus_error error = SD_BUS_ERROR_NULL;
        int r = sd_bus_message_new_method_call(bus, &m, kPortal, kPortalPath, kRemoteDesktop, method);
        if (r >= 0) r = sd_bus_message_append(m, "o", session.handle.c_str());
        if (r >= 0) r = AppendOptions(m, {});
        if (r >= 0) r = append(m);
        if (r >= 0) r = sd_bus_call(bus, m, 1000000, &error, &reply);
        if (r < 0) std::fprintf(stderr, "portal: %s: %s\n", method, error.message ? error.message : std::strerror(-r));
        sd_bus_error_free(&error);
        sd_bus_message_unref(reply);
        sd_bus_message_unref(m);
        return r >= 0;
    }
};

PortalClient::PortalClient() : impl_(std::make_unique<Impl>()) {}

PortalClient::~PortalClient() = default;

void PortalClient::Start(Which which, std::optional<std::string> restoreToken) {
    {
        std::lock_guard guard(impl_->lock);
        SessionSnapshot& snapshot = impl_->Of(which).snapshot;
        if (snapshot.state == SessionState::Asking || snapshot.state == SessionState::Running) return;
        snapshot.state = SessionState::Asking;
        snapshot.problem.clear();
        snapshot.share.reset();
        ++snapshot.generation;
    }
    impl_->Post([impl = impl_.get(), which, token = std::move(restoreToken)]() mutable {
        impl->StartOnWorker(which, std::move(token));
    });
}

void PortalClient::Close(Which which) { CloseAs(which, SessionState::Idle, {}); }

void PortalClient::EndedUnder(Which which) { CloseAs(which, SessionState::Ended, kShareEnded); }

void PortalClient::CloseAs(Which which, SessionState state, std::string problem) {
    {
        std::lock_guard guard(impl_->lock);
        SessionSnapshot& snapshot = impl_->Of(which).snapshot;
        snapshot.state = state;
        snapshot.problem = std::move(problem);
        snapshot.share.reset();
    }
    impl_->Post([impl = impl_.get(), which] { impl->CloseOnWorker(impl->Of(which)); });
}

SessionSnapshot PortalClient::Snapshot(Which which) const {
    std::lock_guard guard(impl_->lock);
    return impl_->Of(which).snapshot;
}

int PortalClient::OpenPipeWireRemote(Which which) {
    const std::optional<int> fd = impl_->Ask<int>([impl = impl_.get(), which]() -> int {
        Impl::Session& session = impl->Of(which);
        if (!impl->bus || session.handle.empty()) return -1;
        sd_bus_message* reply = nullptr;
        sd_bus_error error = SD_BUS_ERROR_NULL;
        int result = -1;
        if (sd_bus_call_method(impl->bus, kPortal, kPortalPath, kScreenCast, "OpenPipeWireRemote", &error, &reply,
                               "oa{sv}", session.handle.c_str(), 0) >= 0) {
            int borrowed = -1;
            // The message owns its descriptor: keep a copy of our own.
            if (sd_bus_message_read(reply, "h", &borrowed) >= 0 && borrowed >= 0)
                result = ::fcntl(borrowed, F_DUPFD_CLOEXEC, 3);
        }
        sd_bus_error_free(&error);
        sd_bus_message_unref(reply);
        return result;
    });
    return fd.value_or(-1);
}

bool PortalClient::MovePointer(std::uint32_t node, double x, double y) {
    return impl_
        ->Ask<bool>([impl = impl_.get(), node, x, y] {
            return impl->CallInput("NotifyPointerMotionAbsolute",
                                   [&](sd_bus_message* m) { return sd_bus_message_append(m, "udd", node, x, y); });
        })
        .value_or(false);
}

bool PortalClient::MovePointerBy(double dx, double dy) {
    return impl_
        ->Ask<bool>([impl = impl_.get(), dx, dy] {
            return impl->CallInput("NotifyPointerMotion",
                                   [&](sd_bus_message* m) { return sd_bus_message_append(m, "dd", dx, dy); });
        })
        .value_or(false);
}

bool PortalClient::PointerButton(int evdevButton, bool pressed) {
    return impl_
        ->Ask<bool>([impl = impl_.get(), evdevButton, pressed] {
            return impl->CallInput("NotifyPointerButton", [&](sd_bus_message* m) {
                return sd_bus_message_append(m, "iu", evdevButton, pressed ? 1u : 0u);
            });
        })
        .value_or(false);
}

bool PortalClient::Keysym(std::uint32_t keysym, bool pressed) {
    return impl_
        ->Ask<bool>([impl = impl_.get(), keysym, pressed] {
            return impl->CallInput("NotifyKeyboardKeysym", [&](sd_bus_message* m) {
                return sd_bus_message_append(m, "iu", static_cast<int>(keysym), pressed ? 1u : 0u);
            });
        })
        .value_or(false);
}

}  // namespace platform::wayland
