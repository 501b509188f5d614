#include "editor/editor_word_list.h"

#include <algorithm>

#include "words/word_order.h"
#include "words/word_store.h"

namespace quillrush {

std::size_t EditorWordList::LowerBound(std::string_view text) const {
    const auto it = std::lower_bound(words_.begin(), words_.end(), text,
                                     [](const std::string& word, std::string_view t) { return LessCaseless(word, t); });
    return static_cast<std::size_t>(it - words_.begin());
}

std::size_t EditorWordList::FindPrefix(std::string_view text) const {
    // Entries that begin with `text` sort together, right from the first
    // entry not below it.
    const std::size_t index = LowerBound(text);
    if (index == words_.size()) return npos;
    const std::string& word = words_[index];
    if (word.size() < text.size() || CompareCaseless(std::string_view(word).substr(0, text.size()), text) != 0)
        return npos;
    return index;
}

std::size_t EditorWordList::FindEqual(std::string_view text) const {
    const std::size_t index = LowerBound(text);
    if (index == words_.size() || CompareCaseless(words_[index], text) != 0) return npos;
    return index;
}

std::size_t EditorWordList::InsertPosition(std::string_view word) const {
    const auto it = std::upper_bound(words_.begin(), words_.end(), word,
                                     [](std::string_view w, const std::string& entry) { return LessCaseless(w, entry); });
    return static_cast<std::size_t>(it - words_.begin());
}

std::size_t EditorWordList::Insert(std::string word) {
    const std::size_t index = InsertPosition(word);
    words_.insert(words_.begin() + static_cast<std::ptrdiff_t>(index), std::move(word));
    return index;
}

void EditorWordList::RemoveAt(std::size_t index) {
    if (index < words_.size()) words_.erase(words_.begin() + static_cast<std::ptrdiff_t>(index));
}

std::vector<std::string> WordsOf(const WordStore& store) {
    std::vector<std::string> words;
    words.reserve(store.Count());
    for (std::size_t i = 0; i < store.Count(); ++i) words.emplace_back(store.At(i));
    return words;
}

}  // namespace quillrush
