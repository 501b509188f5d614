#pragma once
// Finding a top-level window by fragments of its title.

#include <string>
#include <vector>

#include "platform/desktop.h"

namespace quillrush {

struct TitleQuery {
    std::vector<std::string> mustContain;     // every fragment must occur
    std::vector<std::string> mustNotContain;  // no fragment may occur
    bool foregroundOnly = false;              // only the foreground window qualifies
    bool skipMinimized = false;
    bool caseSensitive = false;  // otherwise ASCII letters compare without case
};

// The first window, topmost first, that is visible, has a non-empty title
// and passes the query; kNoWindow when none does.
platform::WindowId FindWindowByTitle(platform::Desktop& desktop, const TitleQuery& query);

// Whether `title` passes the query's fragments (its window conditions aside).
bool TitlePasses(std::string_view title, const TitleQuery& query);

// Whether `fragment` occurs in `text`, with or without case (ASCII letters).
bool ContainsText(std::string_view text, std::string_view fragment, bool caseSensitive);

}  // namespace quillrush
