/*
 * Checks that both marking functions set the close-on-exec flag on the descriptor they are given
 * and leave the one below it alone, using a fresh pipe for each function.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "numerics/FileHandle.h"

namespace sodrava::test {
namespace {

bool CloseOnExec(int fd) { return (::fcntl(fd, F_GETFD) & FD_CLOEXEC) != 0; }

// The fast path and the older kernels' path mark the same descriptors.
TEST(FileHandle, CloseOnExecFromMarksOnlyTheDescriptorsFromTheFirst)
{
    for (void (*mark)(int) noexcept : {&CloseOnExecFrom, &CloseOnExecEachFrom}) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const FileHandle below(fds[0]);
        const FileHandle from(fds[1]);
        // Were the order reversed, the first end would itself fall within the marked range.
        ASSERT_LT(below.Get(), from.Get());
        ASSERT_FALSE(CloseOnExec(below.Get()));
        ASSERT_FALSE(CloseOnExec(from.Get()));
        mark(from.Get());
        EXPECT_FALSE(CloseOnExec(below.Get()));
        EXPECT_TRUE(CloseOnExec(from.Get()));
    }
}

}  // namespace
}  // namespace sodrava::test
