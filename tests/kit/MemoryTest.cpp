#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "support/Memory.h"
#include "support/Sanitizers.h"

// The long runs judge leaks by these figures: each must move when memory is
// taken, or a leak passes unseen.

#if !defined(WORM_SANITIZER_BUILD)
#define WORM_SANITIZER_BUILD 0  // the Windows build of the core, never sanitized
#endif

namespace worm::testing {
namespace {

// A kit that missed the sanitizer would read an allocator nobody uses.
TEST(TestKit, KnowsWhetherAddressSanitizerRuns) { EXPECT_EQ(WORM_ASAN, WORM_SANITIZER_BUILD); }

// Many small blocks, as a leak in the game would be: each below the size
// that malloc hands out as a mapping of its own.
TEST(TestKit, LiveHeapFollowsSmallBlocksTakenAndFreed) {
    constexpr int Blocks = 4096;
    constexpr int Size = 256;
    const long before = LiveHeapBytes();
    ASSERT_GE(before, 0);
    std::vector<std::unique_ptr<char[]>> held;
    held.reserve(Blocks);
    for (int i = 0; i < Blocks; ++i) {
        held.push_back(std::make_unique<char[]>(Size));
        std::memset(held.back().get(), i, Size);
    }
    const long holding = LiveHeapBytes();
    EXPECT_GE(holding - before, Blocks * Size) << "the live heap missed " << Blocks << " blocks";
    held.clear();
    EXPECT_LT(LiveHeapBytes(), holding - Blocks * Size / 2) << "freed blocks still counted";
}

TEST(TestKit, ResidentMemoryFollowsPagesTouched) {
    constexpr long Mib = 1024 * 1024;
    const long before = ResidentKb();
    ASSERT_GT(before, 0);
    std::vector<char> block(32 * Mib);
    std::memset(block.data(), 1, block.size());
    EXPECT_GE(ResidentKb() - before, 16 * 1024) << "32 MiB touched, RSS " << before << " kB before";
    EXPECT_EQ(block[block.size() / 2], 1);
}

}  // namespace
}  // namespace worm::testing
