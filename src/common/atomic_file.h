#pragma once
// Whole-file replacement that never leaves a half-written file behind.

#include <string>
#include <string_view>

namespace quillrush {

// Writes `contents` to a temporary file in the directory of the file that
// `path` names, flushes it to disk and renames it over that file. A chain of
// symbolic links is followed to its end and the final file is replaced; the
// links stay as they are. A file that exists is replaced only when this
// process may write it and its permission bits give its owner the right to
// write (so a read-only file stays as it is for root too), and the new one
// keeps its permission bits (and its owner and group where the process may
// set them). On any failure the old
// file is left untouched, the temporary file is removed and `error` says why.
bool WriteFileAtomically(const std::string& path, std::string_view contents, std::string& error);

}  // namespace quillrush
