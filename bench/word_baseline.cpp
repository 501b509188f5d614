#include "word_baseline.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <iterator>

#include "words/word_bytes.h"
#include "words/word_order.h"

namespace quillrush::baseline {
namespace {

bool TileMatches(const std::string& tile, char c) {
    return tile.size() == 1 && std::isalnum(static_cast<unsigned char>(tile[0])) &&
           std::tolower(static_cast<unsigned char>(tile[0])) == std::tolower(static_cast<unsigned char>(c));
}

bool TraceFrom(const TileLetters& tiles, const std::string& word, std::size_t position, int tile,
               std::array<bool, kTileCount>& used) {
    if (position == word.size()) return true;
    const auto& neighbours = TileAdjacency[static_cast<std::size_t>(tile)];
    for (int k = 0; k < neighbours.count; ++k) {
        const auto next = static_cast<std::size_t>(neighbours.tiles[static_cast<std::size_t>(k)]);
        if (used[next] || !TileMatches(tiles[next], word[position])) continue;
        used[next] = true;
        if (TraceFrom(tiles, word, position + 1, static_cast<int>(next), used)) return true;
        used[next] = false;
    }
    return false;
}

}  // namespace

std::vector<std::string> LoadAndSort(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SplitWordsInPlace(text.data(), text.size(), WordClass::LettersAndDigits);
    std::vector<std::string> words;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '\0') {
            ++i;
            continue;
        }
        std::size_t end = text.find('\0', i);
        if (end == std::string::npos) end = text.size();
        words.emplace_back(text, i, end - i);
        i = end;
    }
    std::stable_sort(words.begin(), words.end(), [](const std::string& a, const std::string& b) { return LessCaseless(a, b); });
    return words;
}

void Solve(const std::vector<std::string>& words, const TileLetters& tiles, WordColumns& columns) {
    columns.Clear();
    for (const std::string& word : words) {
        if (word.size() > static_cast<std::size_t>(kTileCount)) continue;
        for (int start = 0; start < kTileCount; ++start) {
            if (!TileMatches(tiles[static_cast<std::size_t>(start)], word[0])) continue;
            std::array<bool, kTileCount> used{};
            used[static_cast<std::size_t>(start)] = true;
            if (TraceFrom(tiles, word, 1, start, used)) {
                columns.Append(WordColumns::ColumnForLength(word.size()), word);
                break;
            }
        }
    }
}

void SolveBonus(const std::vector<std::string>& words, const TileLetters& tiles, WordColumns& columns) {
    columns.Clear();
    std::string pool;
    for (const std::string& tile : tiles)
        if (!tile.empty() && tile[0] != '"') pool += static_cast<char>(std::tolower(static_cast<unsigned char>(tile[0])));
    std::sort(pool.begin(), pool.end());
    for (const std::string& word : words) {
        if (word.size() != pool.size()) continue;
        std::string lower = word;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::string sorted = lower;
        std::sort(sorted.begin(), sorted.end());
        if (sorted == pool) columns.Append(WordColumns::ColumnForLength(word.size()), lower);
    }
}

}  // namespace quillrush::baseline
