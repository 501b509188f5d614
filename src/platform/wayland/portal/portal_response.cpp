#include "platform/wayland/portal/portal_response.h"

namespace platform::wayland {

std::string RequestPath(std::string_view uniqueName, std::string_view handleToken) {
    std::string sender(uniqueName);
    if (!sender.empty() && sender.front() == ':') sender.erase(0, 1);
    for (char& c : sender)
        if (c == '.') c = '_';
    return "/org/freedesktop/portal/desktop/request/" + sender + "/" + std::string(handleToken);
}

StartVerdict JudgeStart(const PortalResponse& response, bool wantInput) {
    StartVerdict verdict;
    if (response.code == static_cast<std::uint32_t>(ResponseCode::Cancelled)) {
        verdict.problem = wantInput ? kClickRefused : kShareRefused;
        return verdict;
    }
    if (response.code != static_cast<std::uint32_t>(ResponseCode::Success)) {
        verdict.problem = kPortalFailed;
        return verdict;
    }
    // Exactly one stream was asked for; more (or none) is not what the player chose.
    if (response.streams.size() != 1) {
        verdict.problem = kPortalFailed;
        return verdict;
    }
    const StreamInfo& stream = response.streams.front();
    if (stream.sourceType && *stream.sourceType != kSourceMonitor) {
        verdict.problem = kWindowShared;
        return verdict;
    }
    if (!stream.width || !stream.height || *stream.width <= 0 || *stream.height <= 0) {
        verdict.problem = kPortalFailed;
        return verdict;
    }
    StartedShare share;
    share.stream = stream;
    share.restoreToken = response.restoreToken;
    if (response.devices) {
        share.pointer = (*response.devices & kDevicePointer) != 0;
        share.keyboard = (*response.devices & kDeviceKeyboard) != 0;
    }
    if (wantInput && !share.pointer) {
        verdict.problem = kNoPointerGranted;
        return verdict;
    }
    verdict.share = std::move(share);
    return verdict;
}

}  // namespace platform::wayland
