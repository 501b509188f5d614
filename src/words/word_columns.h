#pragma once
// The four result lists, by word length: column 1 holds words of up to three
// characters, 2 four, 3 five, 4 six or more. Each list stays in the
// case-insensitive order of the store and has at most one selected entry.
//
// A board with an S tile matches every possessive's "s" of a big word list,
// so a column can hold a hundred thousand entries: words are kept in one text
// buffer per column instead of one string each.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quillrush {

class WordColumns {
public:
    static constexpr int kColumns = 4;

    // Column (1 to 4) of a word of `length` characters.
    static constexpr int ColumnForLength(std::size_t length) {
        return length <= 3 ? 1 : length == 4 ? 2 : length == 5 ? 3 : 4;
    }

    // Called after the words of a column changed (0: all columns) and after a selection change.
    using Listener = std::function<void(int column)>;
    void SetListener(Listener listener) { listener_ = std::move(listener); }

    void Clear();
    // Files `word` at its sorted place; an equal word goes after those already there.
    void Add(int column, std::string_view word);
    // Files `word` at the end. Searches use it: they file words in store order,
    // which is already the column order.
    void Append(int column, std::string_view word) {
        Column& c = At(column);
        c.entries.push_back({static_cast<std::uint32_t>(c.text.size()), static_cast<std::uint32_t>(word.size())});
        c.text.append(word);
    }
    // Files the column's last word `times` more times (duplicates in the store).
    void RepeatLast(int column, std::size_t times = 1) {
        Column& c = At(column);
        if (!c.entries.empty()) c.entries.insert(c.entries.end(), times, c.entries.back());
    }
    // Takes the words and selections of `other`; the listener stays and is told.
    void AssignWords(const WordColumns& other);
    // Tells the listener that words were added (searches call it once at their end).
    void NotifyChanged(int column = 0);

    std::size_t Size(int column) const { return At(column).entries.size(); }
    std::string_view Word(int column, std::size_t index) const;
    std::vector<std::string> Words(int column) const;  // a copy, for tools and tests
    std::size_t TotalCount() const;

    // The selected index of a column, or -1.
    int Selected(int column) const { return At(column).selected; }
    // Selects `index` (-1 clears); an index outside the list clears the selection.
    void Select(int column, int index);

private:
    struct Entry {
        std::uint32_t offset;
        std::uint32_t length;
    };
    struct Column {
        std::string text;
        std::vector<Entry> entries;
        int selected = -1;
    };
    static std::size_t Slot(int column) {
        // Column numbers come from ColumnForLength or from the four list views.
        return static_cast<std::size_t>(column < 1 ? 0 : column > kColumns ? kColumns - 1 : column - 1);
    }
    Column& At(int column) { return columns_[Slot(column)]; }
    const Column& At(int column) const { return columns_[Slot(column)]; }

    std::array<Column, kColumns> columns_;
    Listener listener_;
};

}  // namespace quillrush
