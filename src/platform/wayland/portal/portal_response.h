#pragma once
// What the portal's answers mean, apart from the bus: the object path on
// which a request answers, the fields of a Response that this program uses,
// and what a finished Start gives it. Kept free of D-Bus so it is tested
// with plain values.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::wayland {

// The path of the Request object the portal makes for a call made with
// `handleToken` from the connection `uniqueName` (":1.42" -> "1_42").
std::string RequestPath(std::string_view uniqueName, std::string_view handleToken);

// Response codes: 0 success, 1 the user cancelled, 2 ended another way.
enum class ResponseCode : std::uint32_t { Success = 0, Cancelled = 1, Other = 2 };

// The portal's source types (bit mask) and cursor modes.
inline constexpr std::uint32_t kSourceMonitor = 1;
inline constexpr std::uint32_t kSourceWindow = 2;
inline constexpr std::uint32_t kCursorHidden = 1;
inline constexpr std::uint32_t kDeviceKeyboard = 1;
inline constexpr std::uint32_t kDevicePointer = 2;
inline constexpr std::uint32_t kPersistUntilRevoked = 2;

struct StreamInfo {
    std::uint32_t node = 0;                  // the PipeWire node
    std::optional<std::uint32_t> sourceType; // kSourceMonitor, kSourceWindow, ...
    std::optional<std::int32_t> width;       // the size in the compositor's layout (pointer_mapping.h)
    std::optional<std::int32_t> height;
};

// The fields of a Response's results that matter here.
struct PortalResponse {
    std::uint32_t code = static_cast<std::uint32_t>(ResponseCode::Other);
    std::optional<std::string> sessionHandle;  // CreateSession
    std::optional<std::string> restoreToken;   // Start of a persistent screen cast
    std::optional<std::uint32_t> devices;      // Start of a remote desktop
    std::vector<StreamInfo> streams;           // Start
};

// What a finished Start gives: the stream to read (and to click through).
struct StartedShare {
    StreamInfo stream;
    std::optional<std::string> restoreToken;
    bool pointer = false;  // the remote desktop may move and press the pointer
    bool keyboard = false;
};

struct StartVerdict {
    std::optional<StartedShare> share;
    std::string problem;  // a status text when there is no share
};

// Judges a Start response. A share must be one monitor: a shared window
// would hide whatever covers the game, and the checks before each click rely
// on seeing that. `wantInput` asks for a pointer among the granted devices.
StartVerdict JudgeStart(const PortalResponse& response, bool wantInput);

// Status texts, short enough for the status line.
inline constexpr const char* kAskingToShare = "Sharing dialog: pick the screen with the game";
inline constexpr const char* kRestoringShare = "Bringing back the screen share allowed before";
inline constexpr const char* kAskingToClick = "Allow remote interaction so auto-play can click";
inline constexpr const char* kWaitingForScreen = "Waiting for the shared screen's first picture";
inline constexpr const char* kWaitingForLastWord = "Waiting for the shared screen to show the last word";
inline constexpr const char* kShareRefused = "Screen sharing refused: the game cannot be read";
inline constexpr const char* kClickRefused = "Remote interaction refused: Quillrush will not click";
inline constexpr const char* kShareEnded = "Screen sharing ended: the game cannot be read";
inline constexpr const char* kNoPortal = "No desktop portal: the game cannot be read";
inline constexpr const char* kPortalFailed = "The desktop portal failed: the game cannot be read";
inline constexpr const char* kWindowShared = "Share a whole screen, not a window";
inline constexpr const char* kNoPointerGranted = "Pointer control not granted: Quillrush will not click";
inline constexpr const char* kCannotMapClicks = "Screen scale or layout unknown: Quillrush will not click";

}  // namespace platform::wayland
