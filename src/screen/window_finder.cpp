#include "screen/window_finder.h"

#include <algorithm>

namespace quillrush {
namespace {

char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool TitlePasses(std::string_view title, const TitleQuery& query) {
    for (const std::string& fragment : query.mustContain) {
        if (!ContainsText(title, fragment, query.caseSensitive)) return false;
    }
    for (const std::string& fragment : query.mustNotContain) {
        if (ContainsText(title, fragment, query.caseSensitive)) return false;
    }
    return true;
}

bool ContainsText(std::string_view text, std::string_view fragment, bool caseSensitive) {
    if (caseSensitive) return text.find(fragment) != std::string_view::npos;
    const auto hit = std::search(text.begin(), text.end(), fragment.begin(), fragment.end(),
                                 [](char a, char b) { return FoldCase(a) == FoldCase(b); });
    return hit != text.end() || fragment.empty();
}

platform::WindowId FindWindowByTitle(platform::Desktop& desktop, const TitleQuery& query) {
    const platform::WindowId foreground = query.foregroundOnly ? desktop.ForegroundWindow() : platform::kNoWindow;
    for (const platform::WindowId window : desktop.TopLevelWindows()) {
        if (!desktop.IsVisible(window)) continue;
        if (query.skipMinimized && desktop.IsMinimized(window)) continue;
        if (query.foregroundOnly && window != foreground) continue;
        const std::string title = desktop.WindowTitle(window);
        if (title.empty()) continue;
        if (TitlePasses(title, query)) return window;
    }
    return platform::kNoWindow;
}

}  // namespace quillrush
