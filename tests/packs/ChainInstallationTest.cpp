/*
 * Checks that each ChainInstallation(0) gives the Base database a fresh file, starting at version
 * 8, service pack 0, build 0, so that changes made through one instance do not carry over to the
 * next.
 */
#include "support/ChainInstallation.h"

#include "engine/ReadingWrappers.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

namespace {

TEST(ChainInstallationTest, EachTestGetsFreshFilesOfTheSameStart) {
    engine::Session session;
    std::string first;
    {
        testing_support::ChainInstallation chain(0);
        first = chain.database("Base");
        int v = 0, sp = 0, bb = -1;
        ASSERT_TRUE(engine::dm_read_VersionServicePackBuild(session, first, v, sp, bb));
        EXPECT_EQ(std::make_tuple(v, sp, bb), std::make_tuple(8, 0, 0));
        // The change to Build made here must not appear in the next instance's database.
        tools::runScript(first, 12, "UPDATE kv_Setting SET Build = 5;");
    }
    testing_support::ChainInstallation again(0);
    EXPECT_NE(again.database("Base"), first);
    int v = 0, sp = 0, bb = -1;
    ASSERT_TRUE(engine::dm_read_VersionServicePackBuild(session, again.database("Base"), v, sp, bb));
    EXPECT_EQ(bb, 0);
}

} // namespace
