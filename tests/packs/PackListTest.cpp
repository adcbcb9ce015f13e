#include "packs/PackList.h"
#include "platform/ProgramVersion.h"

#include <gtest/gtest.h>

namespace {

// The program's version says the stamp it brings a set to, 8.0.N for the last pack N: a pack added
// to the list without the version moving on would leave the two telling different stories.
TEST(PackList, TheProgramVersionNamesTheLastPack) {
    const auto version = platform::programVersion();
    EXPECT_EQ(version[0], 8);
    EXPECT_EQ(version[1], 0);
    EXPECT_EQ(version[2], packs::lastPack());
}

} // namespace
