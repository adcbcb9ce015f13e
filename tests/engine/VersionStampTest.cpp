/*
 * Tests reading, checking and writing the version stamp (Version, ServicePack, Build) that each
 * database keeps in its kv_Setting table, using the EngineTest fixture. In the fixture, sql edits
 * a database, open connects module to it, and read_Vers_SP_Build, control_Version and
 * fw_Write_Version then act on that open database. Missing columns read as -1 and an empty table
 * reads as zeros. read_miniServicePackBuild scans the databases itself and leaves none connected;
 * with no database present its minima stay at INT_MAX. A last test turns Firebird's server version
 * text into the version times ten.
 */
#include "EngineFixture.h"

#include "engine/ReadingWrappers.h"
#include "engine/ServerVersion.h"
#include "environment/KvSetting.h"

#include <climits>

using environment::kvSetting;

class VersionStampTest : public EngineTest {};

TEST_F(VersionStampTest, ReadsTheStampOfTheOpenDatabase) {
    sql("Base", "UPDATE kv_Setting SET Version = 8, ServicePack = 0, Build = 5;");
    ASSERT_TRUE(open("Base"));
    int v = -9, sp = -9, bb = -9;
    // v, sp and bb start at -9, so any output left unwritten would show. KolvoStep stays 0 because
    // reading counts no step.
    EXPECT_TRUE(module->read_Vers_SP_Build(v, sp, bb));
    EXPECT_EQ(std::tie(v, sp, bb), std::make_tuple(8, 0, 5));
    EXPECT_EQ(KolvoStep, 0);
}

TEST_F(VersionStampTest, MissingStampColumnsReadAsMinusOneWithoutAMessage) {
    struct Case {
        const char* drop;
        int sp;
        int bb;
    };
    // Dropping ServicePack makes both sp and bb -1 although Build is still there. Dropping Build
    // leaves sp read as 0. In both cases the missing column and every column after it read as -1.
    for (const Case c : {Case{"ALTER TABLE kv_Setting DROP ServicePack;", -1, -1},
                         Case{"ALTER TABLE kv_Setting DROP Build;", 0, -1}}) {
        sql("Config", "UPDATE kv_Setting SET Version = 8, ServicePack = 0, Build = 3;");
        sql("Config", c.drop);
        ASSERT_TRUE(open("Config"));
        int v = -9, sp = -9, bb = -9;
        // The read returns false yet still fills the columns it could read. control_Version then
        // fails without any message to the user.
        EXPECT_FALSE(module->read_Vers_SP_Build(v, sp, bb)) << c.drop;
        EXPECT_EQ(std::tie(v, sp, bb), std::make_tuple(8, c.sp, c.bb)) << c.drop;
        EXPECT_FALSE(module->control_Version(8, 0, 3, -1)) << c.drop;
        EXPECT_TRUE(ui.messages.empty()) << c.drop;
        // The table is rebuilt with all three columns and the row (8, 0, 3). Otherwise the next
        // round's UPDATE would name a column that was dropped.
        sql("Config", "DROP TABLE kv_Setting;\nCREATE TABLE kv_Setting (Version INTEGER, ServicePack INTEGER, Build "
                      "INTEGER);\nINSERT INTO kv_Setting VALUES (8, 0, 3);");
    }
}

TEST_F(VersionStampTest, AnEmptyStampTableReadsAsZeros) {
    sql("Price", "DELETE FROM kv_Setting;");
    ASSERT_TRUE(open("Price"));
    int v = -9, sp = -9, bb = -9;
    // With no row the read still succeeds and gives zeros. The same holds through
    // read_VersionServicePackBuild, which is given the file path.
    EXPECT_TRUE(module->read_Vers_SP_Build(v, sp, bb));
    EXPECT_EQ(std::tie(v, sp, bb), std::make_tuple(0, 0, 0));
    EXPECT_TRUE(module->read_VersionServicePackBuild(installation.database("Price"), v, sp, bb));
    EXPECT_EQ(std::tie(v, sp, bb), std::make_tuple(0, 0, 0));
}

TEST_F(VersionStampTest, ReadingOneDatabaseNeedsAllThreeColumns) {
    int v = -9, sp = -9, bb = -9;
    sql("Orders", "UPDATE kv_Setting SET Build = 4;");
    // dm_read_VersionServicePackBuild works on the session with a file path and needs no open()
    // first.
    EXPECT_TRUE(engine::dm_read_VersionServicePackBuild(session, installation.database("Orders"), v, sp, bb));
    EXPECT_EQ(std::tie(v, sp, bb), std::make_tuple(8, 0, 4));
    sql("Orders", "ALTER TABLE kv_Setting DROP Build;");
    v = sp = bb = -9;
    EXPECT_FALSE(engine::dm_read_VersionServicePackBuild(session, installation.database("Orders"), v, sp, bb));
    EXPECT_FALSE(engine::dm_read_VersionServicePackBuild(session, installation.layout().root + "none.fdb", v, sp, bb));
    // Unlike the read on the open database, these two failures, a dropped Build and a file that
    // does not exist, leave all three outputs at -9.
    EXPECT_EQ(std::tie(v, sp, bb), std::make_tuple(-9, -9, -9));
}

TEST_F(VersionStampTest, CheckAcceptsTheRequiredBuildOrTheNewOne) {
    struct Case {
        int build;
        int bb;
        int bbNew;
        bool accepted;
    };
    // Traced: with bbNew 7, builds 6 and 7 pass and 5 fails. With bbNew -1, only a build equal to
    // bb passes, so 4 against 3 fails and a stored -1 fails too.
    const Case cases[] = {{6, 6, 7, true},  {7, 6, 7, true},   {5, 6, 7, false},
                          {3, 3, -1, true}, {4, 3, -1, false}, {-1, 3, -1, false}};
    for (const auto& c : cases) {
        sql("System", "UPDATE kv_Setting SET Build = " + std::to_string(c.build) + ";");
        ASSERT_TRUE(open("System"));
        EXPECT_EQ(module->control_Version(8, 0, c.bb, c.bbNew), c.accepted)
            << "build " << c.build << " against " << c.bb << "/" << c.bbNew;
    }
    // A lower Version fails even with a matching build, and a plain mismatch shows no message.
    sql("System", "UPDATE kv_Setting SET Version = 7, Build = 3;");
    ASSERT_TRUE(open("System"));
    EXPECT_FALSE(module->control_Version(8, 0, 3, -1));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(VersionStampTest, CheckOnABrokenStampTableShowsTheDatabaseAndTheError) {
    sql("Grelto", "DROP TABLE kv_Setting;");
    ASSERT_TRUE(open("Grelto"));
    EXPECT_FALSE(module->control_Version(8, 0, 0, -1));
    ASSERT_EQ(ui.messages.size(), 1u);
    // rfind(prefix, 0) == 0 tests that the message starts with the database path followed by two
    // '\r'. The error text that follows names the table in upper case.
    EXPECT_EQ(ui.messages[0].rfind(installation.database("Grelto") + "\r\r", 0), 0u) << ui.messages[0];
    EXPECT_NE(ui.messages[0].find("KV_SETTING"), std::string::npos) << ui.messages[0];
}

TEST_F(VersionStampTest, OpeningAMissingFileKeepsThePreviousDatabaseOpen) {
    ASSERT_TRUE(open("Base"));
    // A failed open of a missing file keeps the earlier connection, still on Base and still able
    // to see its kv_Setting.
    EXPECT_FALSE(module->OpenDataBase(installation.layout().kalver800 + "Missing.fdb"));
    EXPECT_TRUE(module->IBDatabase1.connected());
    EXPECT_EQ(module->IBDatabase1.path(), installation.database("Base"));
    EXPECT_TRUE(module->control_Tablel("kv_Setting"));
}

TEST_F(VersionStampTest, OpeningAFileThatIsNoDatabaseFailsQuietly) {
    const std::string junk = installation.layout().kalver800 + "Junk.fdb";
    {
        std::FILE* f = std::fopen(junk.c_str(), "wb");
        std::fputs("not a database", f);
        std::fclose(f);
    }
    EXPECT_FALSE(module->OpenDataBase(junk));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(VersionStampTest, WritingTheStampSetsEveryRowAndCountsAStep) {
    sql("Pellix", "INSERT INTO kv_Setting VALUES (7, 12, 3);");
    ASSERT_TRUE(open("Pellix"));
    // fw_Write_Version returns the steps to add, 1 on success. The extra row inserted above makes
    // two rows, and a count of 2 matching rows shows that every row was updated.
    KolvoStep += module->fw_Write_Version(8, 0, 0);
    EXPECT_EQ(KolvoStep, 1);
    EXPECT_EQ(module->ft_TableReadRecordCount("kv_Setting", "Version = 8 AND ServicePack = 0 AND Build = 0"), 2);
}

TEST_F(VersionStampTest, AFailedStampWriteCountsNothing) {
    sql("Pellix", "ALTER TABLE kv_Setting DROP Build;");
    ASSERT_TRUE(open("Pellix"));
    // Without the Build column the write fails and returns 0, so KolvoStep is unchanged.
    KolvoStep += module->fw_Write_Version(8, 0, 0);
    EXPECT_EQ(KolvoStep, 0);
}

class MinimaTest : public EngineTest {};

TEST_F(MinimaTest, TheLowestPairOfOneDatabaseIsTaken) {
    sql("Base", "UPDATE kv_Setting SET ServicePack = 0, Build = 5;");
    sql("Price", "UPDATE kv_Setting SET ServicePack = 1, Build = 3;");
    for (const char* name : {"Config", "Orders", "OrdersServer", "Sorvin", "Pellix", "Grelto", "System"}) {
        sql(name, "UPDATE kv_Setting SET ServicePack = 0, Build = 6;");
    }
    int vbb = 0;
    // The ServicePack and Build are compared as a pair. The call returns the lowest ServicePack,
    // 0, and sets vbb to the Build of that pair, 5, not to Price's lower Build 3 that comes with
    // ServicePack 1.
    EXPECT_EQ(module->read_miniServicePackBuild(vbb), 0);
    EXPECT_EQ(vbb, 5);
    // After the scan no database is left connected.
    EXPECT_FALSE(module->IBDatabase1.connected());
}

TEST_F(MinimaTest, AMissingColumnTakesPartAsMinusOne) {
    sql("Sorvin", "ALTER TABLE kv_Setting DROP Build;");
    int vbb = 0;
    // A database lacking Build takes part as -1, which becomes the minimum.
    EXPECT_EQ(module->read_miniServicePackBuild(vbb), 0);
    EXPECT_EQ(vbb, -1);
}

TEST_F(MinimaTest, TheServerOrdersDatabaseCountsOnlyWhenItsFileExists) {
    sql("OrdersServer", "UPDATE kv_Setting SET Build = 1;");
    int vbb = 0;
    // While the other databases keep the minimum at 0, the Build of 1 in OrdersServer does not
    // show.
    module->read_miniServicePackBuild(vbb);
    EXPECT_EQ(vbb, 0);
    sql("Base", "UPDATE kv_Setting SET Build = 2;");
    for (const char* name : {"Config", "Orders", "Sorvin", "Price", "Pellix", "Grelto", "System"}) {
        sql(name, "UPDATE kv_Setting SET Build = 2;");
    }
    module->read_miniServicePackBuild(vbb);
    // Once every other database holds 2, the Build of 1 in OrdersServer is the minimum, so its
    // file is counted.
    EXPECT_EQ(vbb, 1);
    kvSetting.KVFile.FileOrdersServer = installation.layout().kalver800 + "Elsewhere.fdb";
    freshContext();
    module->read_miniServicePackBuild(vbb);
    // With FileOrdersServer pointing at a file that does not exist, that database drops out and
    // the minimum is 2.
    EXPECT_EQ(vbb, 2);
}

class NothingOpensTest : public EngineTest {
protected:
    NothingOpensTest() : EngineTest(allOmitted()) {}
    // Omits every V8 database from the installation, so there is no file to open.
    static tools::InstallationSpec allOmitted() {
        tools::InstallationSpec spec;
        for (const auto& name : tools::databaseNames(tools::Release::V8)) {
            spec.omit.insert(name);
        }
        return spec;
    }
};

TEST_F(NothingOpensTest, MinimaStayAtTheLargestInteger) {
    int vbb = 0;
    // With nothing read, the minimum keeps its start value INT_MAX, both as the result and in vbb.
    EXPECT_EQ(engine::dm_read_miniServicePackBuild(session, vbb), INT_MAX);
    EXPECT_EQ(vbb, INT_MAX);
}

TEST(ServerVersionText, GivesTheVersionTimesTen) {
    struct Case {
        const char* text;
        int version;
    };
    // The major and minor numbers after "V" are joined, so "V3.0.11" gives 30. Text with only
    // "V3.0" and no further parts gives -1, and so does empty text.
    const Case cases[] = {{"LI-V3.0.11.33637 Firebird 3.0", 30},
                          {"WI-V2.5.9.27139 Firebird 2.5", 25},
                          {"WI-V2.1.7.18553 Firebird 2.1", 21},
                          {"LI-V3.0 Firebird three", -1},
                          {"", -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(engine::parseFirebirdVersion(c.text), c.version) << c.text;
    }
    // The message is built from the times-ten number, with 21 written as 2.1 and '\r' as its line
    // breaks.
    EXPECT_EQ(engine::outdatedFirebirdMessage(21),
              "У Вас устаревшая версия Firebird 2.1\r\rНовую версию Firebird 2.5 можно приобрести у разработчика\r"
              "БЕСПЛАТНО (т.е. на халяву)\r\rPS. Работоспособность программы \"Калвер\"\rна старом Firebird не "
              "гарантируется");
}
