#include "platform/x11/x11_support.h"

namespace platform::x11 {
namespace {

// The innermost trap of this thread: the handler's only way to find its trap,
// since Xlib's handler takes no user data. Set and cleared by the traps alone.
thread_local ErrorTrap* innermostTrap = nullptr;

}  // namespace

ErrorTrap::ErrorTrap(Display* display)
    : display_(display), previous_(XSetErrorHandler(&ErrorTrap::Handler)), outer_(innermostTrap) {
    innermostTrap = this;
}

ErrorTrap::~ErrorTrap() {
    // Errors of requests made inside the trap may still be on their way;
    // they must reach this handler, not the one put back below.
    SyncIfPending();
    innermostTrap = outer_;
    XSetErrorHandler(previous_);
}

bool ErrorTrap::Failed() {
    SyncIfPending();
    return errorCode_ != 0;
}

void ErrorTrap::SyncIfPending() {
    // When the last request sent has had its reply, every error up to it has
    // been handled already; a round trip is needed only after requests
    // without a reply.
    if (display_ && LastKnownRequestProcessed(display_) + 1 < NextRequest(display_)) XSync(display_, False);
}

int ErrorTrap::Handler(Display* display, XErrorEvent* event) {
    for (ErrorTrap* trap = innermostTrap; trap; trap = trap->outer_) {
        if (trap->display_ == display) {
            if (trap->errorCode_ == 0) trap->errorCode_ = event->error_code;
            return 0;
        }
    }
    // Not ours: whoever handled errors before the outermost trap decides.
    ErrorTrap* outermost = innermostTrap;
    while (outermost && outermost->outer_) outermost = outermost->outer_;
    if (outermost && outermost->previous_ && outermost->previous_ != &ErrorTrap::Handler) {
        return outermost->previous_(display, event);
    }
    return 0;
}

std::span<const long> Property::Longs() const {
    if (format != 32 || !data) return {};
    return {reinterpret_cast<const long*>(data.get()), count};
}

std::string Property::Bytes() const {
    if (format != 8 || !data) return {};
    return std::string(reinterpret_cast<const char*>(data.get()), count);
}

std::optional<Property> ReadProperty(Display* display, Window window, Atom name, Atom type, long maxBytes) {
    ErrorTrap trap(display);
    Atom actualType = 0;
    int actualFormat = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, window, name, 0, (maxBytes + 3) / 4, False, type, &actualType,
                                          &actualFormat, &count, &after, &data);
    Property property;
    property.data.reset(data);
    if (status != Success || trap.errorCode() != 0 || actualType == None || !data) return std::nullopt;
    property.type = actualType;
    property.format = actualFormat;
    property.count = count;
    return property;
}

std::string Latin1ToUtf8(const std::string& latin1) {
    std::string utf8;
    utf8.reserve(latin1.size());
    for (const char c : latin1) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            utf8.push_back(c);
        } else {
            utf8.push_back(static_cast<char>(0xC0 | (byte >> 6)));
            utf8.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
        }
    }
    return utf8;
}

}  // namespace platform::x11
