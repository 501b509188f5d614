#pragma once
// Whole-file replacement that never leaves a half-written file behind.

#include <string>
#include <string_view>

namespace quillrush {

// Writes `contents` to a temporary file in the directory of `path`, flushes it
// to disk and renames it over `path`. On any failure the old file is left
// untouched, the temporary file is removed and `error` says why.
bool WriteFileAtomically(const std::string& path, std::string_view contents, std::string& error);

}  // namespace quillrush
