#pragma once
// The probe's live mode: boards read from the browser window on the X
// display, one request a line on stdin, one answer a line on stdout.

#include <filesystem>
#include <optional>

namespace quillrush::bench {

// Returns the exit status: 0, or 2 when the display cannot be used.
int RunLiveProbe(const std::optional<std::filesystem::path>& keepFailures);

}  // namespace quillrush::bench
