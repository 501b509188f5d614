#pragma once
// The dictionary editor's words: a sorted vector in the case-insensitive
// order of the word store, duplicates kept. Lookups are binary searches, so
// a list of 800,000 words answers every keystroke at once.

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace quillrush {

class WordStore;

class EditorWordList {
public:
    static constexpr std::size_t npos = std::numeric_limits<std::size_t>::max();

    // Takes `words` as they are: they must already be in LessCaseless order.
    void Assign(std::vector<std::string> words) { words_ = std::move(words); }
    void Clear() { words_.clear(); }

    std::size_t Size() const { return words_.size(); }
    const std::string& At(std::size_t index) const { return words_[index]; }
    const std::vector<std::string>& Words() const { return words_; }

    // The first entry that begins with `text`, ignoring case; npos if none.
    // Every entry begins with the empty text.
    std::size_t FindPrefix(std::string_view text) const;
    // The first entry equal to `text`, ignoring case; npos if none.
    std::size_t FindEqual(std::string_view text) const;
    // The sorted place of `word`: after any entries equal to it.
    std::size_t InsertPosition(std::string_view word) const;
    // Inserts `word` at InsertPosition(word) and returns that place.
    std::size_t Insert(std::string word);
    void RemoveAt(std::size_t index);

private:
    std::size_t LowerBound(std::string_view text) const;

    std::vector<std::string> words_;
};

// The words of `store`, in its order.
std::vector<std::string> WordsOf(const WordStore& store);

}  // namespace quillrush
