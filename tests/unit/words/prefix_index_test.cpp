#include "words/prefix_index.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace quillrush {
namespace {

bool Add(PrefixIndexBuilder& builder, const char* word, std::uint32_t index) {
    return builder.Add(reinterpret_cast<const unsigned char*>(word), std::strlen(word), index);
}

// The node that spells `word`, or -1.
long Find(const PrefixIndex& tree, const std::string& word) {
    PrefixIndex::Node node = PrefixIndex::kRoot;
    for (std::size_t depth = 0; depth < word.size(); ++depth) {
        const int slot = PrefixIndex::Slot(static_cast<unsigned char>(word[depth]));
        if (slot < 0 || ((tree.Children(depth, node) >> slot) & 1u) == 0) return -1;
        node = tree.Child(depth, node, slot);
    }
    return node;
}

TEST(PrefixIndex, SpellingsNameTheirFirstStoreWord) {
    // Store order: case variants and duplicates together, digits before letters.
    PrefixIndexBuilder builder(8);
    for (const auto& [word, index] : std::vector<std::pair<const char*, std::uint32_t>>{
             {"a1", 0}, {"ab", 1}, {"AB", 2}, {"abc", 4}, {"b", 6}, {"Bz", 7}})
        ASSERT_TRUE(Add(builder, word, index)) << word;
    PrefixIndex tree;
    ASSERT_TRUE(builder.Finish(tree));

    EXPECT_EQ(tree.NodeCount(), 7u);  // root, a, a1, ab, abc, b, bz
    EXPECT_EQ(tree.Children(0, PrefixIndex::kRoot),
              (std::uint64_t{1} << PrefixIndex::Slot('a')) | (std::uint64_t{1} << PrefixIndex::Slot('b')));
    for (const auto& [word, first] : std::vector<std::pair<std::string, std::uint32_t>>{
             {"a1", 0}, {"ab", 1}, {"abc", 4}, {"b", 6}, {"bz", 7}, {"BZ", 7}}) {
        const long node = Find(tree, word);
        ASSERT_GE(node, 0) << word;
        std::uint32_t found = 99;
        EXPECT_TRUE(tree.Terminal(word.size(), static_cast<PrefixIndex::Node>(node), found)) << word;
        EXPECT_EQ(found, first) << word;
    }
    std::uint32_t unused = 0;
    EXPECT_FALSE(tree.Terminal(1, static_cast<PrefixIndex::Node>(Find(tree, "a")), unused));  // only a prefix
    EXPECT_EQ(Find(tree, "ac"), -1);
    EXPECT_EQ(Find(tree, "abcd"), -1);
}

TEST(PrefixIndex, RefusesWordsOutOfOrderOrUnfit) {
    {
        PrefixIndexBuilder builder(4);
        ASSERT_TRUE(Add(builder, "b", 0));
        EXPECT_FALSE(Add(builder, "a", 1));
        PrefixIndex tree;
        EXPECT_FALSE(builder.Finish(tree));
        EXPECT_TRUE(tree.Empty());
    }
    {
        PrefixIndexBuilder builder(4);
        ASSERT_TRUE(Add(builder, "abc", 0));
        EXPECT_FALSE(Add(builder, "ab", 1));  // a prefix comes first in store order
    }
    for (const char* unfit : {"", "abcdefghijk", "a-b"}) {
        PrefixIndexBuilder builder(4);
        EXPECT_FALSE(Add(builder, unfit, 0)) << unfit;
    }
}

}  // namespace
}  // namespace quillrush
