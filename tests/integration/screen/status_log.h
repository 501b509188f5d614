#pragma once
// Records what goes to the status line while a test runs.

#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"

namespace quillrush::testing_status {

class StatusLog {
public:
    StatusLog() {
        previous_ = SetStatusHandler([this](std::string_view text) { texts_.emplace_back(text); });
    }
    ~StatusLog() { SetStatusHandler(std::move(previous_)); }
    StatusLog(const StatusLog&) = delete;
    StatusLog& operator=(const StatusLog&) = delete;

    const std::vector<std::string>& texts() const { return texts_; }
    std::string last() const { return texts_.empty() ? std::string("(nothing)") : texts_.back(); }
    void clear() { texts_.clear(); }

private:
    StatusHandler previous_;
    std::vector<std::string> texts_;
};

}  // namespace quillrush::testing_status
