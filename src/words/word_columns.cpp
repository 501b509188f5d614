#include "words/word_columns.h"

#include <algorithm>

#include "words/word_order.h"

namespace quillrush {

void WordColumns::Clear() {
    for (auto& column : columns_) {
        column.text.clear();
        column.entries.clear();
        column.selected = -1;
    }
    NotifyChanged(0);
}

void WordColumns::Add(int column, std::string_view word) {
    Column& c = At(column);
    const auto at = std::upper_bound(c.entries.begin(), c.entries.end(), word, [&c](std::string_view w, Entry e) {
        return LessCaseless(w, std::string_view(c.text).substr(e.offset, e.length));
    });
    const auto index = static_cast<int>(at - c.entries.begin());
    c.entries.insert(at, {static_cast<std::uint32_t>(c.text.size()), static_cast<std::uint32_t>(word.size())});
    c.text.append(word);
    if (c.selected >= index) ++c.selected;
}

void WordColumns::AssignWords(const WordColumns& other) {
    columns_ = other.columns_;
    NotifyChanged(0);
}

void WordColumns::NotifyChanged(int column) {
    if (listener_) listener_(column);
}

std::string_view WordColumns::Word(int column, std::size_t index) const {
    const Column& c = At(column);
    const Entry e = c.entries[index];
    return std::string_view(c.text).substr(e.offset, e.length);
}

std::vector<std::string> WordColumns::Words(int column) const {
    std::vector<std::string> words;
    words.reserve(Size(column));
    for (std::size_t i = 0; i < Size(column); ++i) words.emplace_back(Word(column, i));
    return words;
}

std::size_t WordColumns::TotalCount() const {
    std::size_t total = 0;
    for (const auto& column : columns_) total += column.entries.size();
    return total;
}

void WordColumns::Select(int column, int index) {
    Column& c = At(column);
    c.selected = (index >= 0 && static_cast<std::size_t>(index) < c.entries.size()) ? index : -1;
    NotifyChanged(column);
}

}  // namespace quillrush
