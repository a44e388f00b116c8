#include "dos/key_path.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <memory>
#include <vector>

namespace tasto {
namespace {

// Warming only asks for memory ahead: what is kept may lie where no page can be read, as
// the clock's data pages of another kernel's layout would, and it must not fault there.
TEST(KeyPath, WarmingReadsNothingItIsGiven) {
    constexpr std::size_t bytes = 64 * 1024;
    void* unreadable = ::mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(unreadable, MAP_FAILED);
    {
        // More than it keeps, dropped in another order than they came, then kept again.
        std::vector<std::unique_ptr<KeyPathData>> kept;
        for (int i = 0; i < 6; ++i)
            kept.push_back(std::make_unique<KeyPathData>(unreadable, bytes, i % 2 ? 64 : 4096));
        warmKeyPath();
        kept[1].reset();
        kept[0].reset();
        KeyPathData unmappedStart(reinterpret_cast<const void*>(4096), bytes);
        warmKeyPath();
    }
    warmKeyPath();
    ::munmap(unreadable, bytes);
}

}  // namespace
}  // namespace tasto
