/*
 * Checks run::detectState end to end on test installations. Each case lays out databases with
 * chosen stamps, runs the pre-flight control_UpgradeFiles as start-up does, and then runs
 * detection. It compares the ready flag, the start page and the lines that follow the
 * current-build line. Other tests pin down the order and format of the per-database lines,
 * stampLine's formatting, and the restore offer made after an unfinished run.
 * environment::Files712 is global state and is reset before every pre-flight, so one case cannot
 * leak into the next.
 */
#include "RunSupport.h"

#include "environment/PreFlight.h"
#include "run/RestorePoint.h"
#include "run/StateDetection.h"
#include "support/ScriptedUserInterface.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

using run::StartPage;

namespace {

// page is compared only when ready is true; currentBuild is the V.S.B text that ends the
// current-build line.
struct Case {
    const char* name;
    tools::InstallationSpec spec;
    bool ready;
    StartPage page;
    std::string currentBuild;
    std::vector<std::string> verdict; // lines between the current build and the end
};

// The same stamped layout, but laid out as release 7.12.
tools::InstallationSpec release712(tools::Stamp stamp) {
    tools::InstallationSpec spec = run_testing::stampedSpec(stamp);
    spec.release = tools::Release::V712;
    return spec;
}

// Omits every version-8 database name, so nothing can be read and the expected current build is
// INT_MAX in each of its three parts.
tools::InstallationSpec nothingAtAll() {
    tools::InstallationSpec spec;
    for (const auto& name : tools::databaseNames(tools::Release::V8)) {
        spec.omit.insert(name);
    }
    return spec;
}

// Builds the installation, runs the pre-flight as the start-up does, then the detection.
run::DetectedState detect(const tools::InstallationSpec& spec) {
    testing_support::TestInstallation installation(spec);
    // Cleared before the pre-flight so a list filled by an earlier case cannot carry over.
    environment::Files712 = {};
    environment::control_UpgradeFiles(installation.preFlightEnvironment());
    environment::TProgramInfo info;
    engine::Session session;
    // The state is returned by value before the installation is destroyed at the end of this
    // scope.
    return run::detectState(session, info);
}

// rfind at position 0 is a prefix test. If no line starts with `first`, a single placeholder line
// naming the prefix is returned, so the failure output shows what was missing instead of an empty
// vector.
std::vector<std::string> after(const std::vector<std::string>& lines, const std::string& first) {
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind(first, 0) == 0) {
            return {lines.begin() + static_cast<std::ptrdiff_t>(i) + 1, lines.end()};
        }
    }
    return {"<no line " + first + ">"};
}

} // namespace

TEST(StateDetection, TheLowestStampDecidesWhatMayBeDone) {
    testing_support::ScriptedUserInterface ui;
    // The line expected whenever detection lets the wizard go on.
    const std::string next = "Нажмите кн. Далее для продолжения установки";
    // Worked rows: Config alone at 8.1.0 beside others at 8.0.3 gives current build 8.0.3 and
    // ready. 7.12.0 stays ready with its warning followed by the next line. 7.11.9 ends after its
    // warning and is not ready.
    const Case cases[] = {
        {"8.0.3 everywhere", run_testing::stampedSpec({8, 0, 3}), true, StartPage::Start, "8.0.3", {next}},
        {"7.12.4 only", release712({7, 12, 4}), true, StartPage::Choice, "7.12.4", {next}},
        {"7.11.9",
         release712({7, 11, 9}),
         false,
         StartPage::Start,
         "7.11.9",
         {"У Вас НЕ установлено последнее обновление версии 7.12 (7.11.9)", "Обратитесь к разработчику", ""}},
        {"7.12.0",
         release712({7, 12, 0}),
         true,
         StartPage::Choice,
         "7.12.0",
         {"У Вас НЕ установлено последнее обновление версии 7.12 (7.12.0)", "Обратитесь к разработчику", "", next}},
        {"8.1.0 everywhere",
         run_testing::stampedSpec({8, 1, 0}),
         false,
         StartPage::Start,
         "8.1.0",
         {"У Вас установлено более новое обновление", "Вы не можете вернуться к старому обновлению", ""}},
        // The lowest stamp is that of one database, never one made of the parts of several.
        {"one at 8.1.0, the others at 8.0.3",
         run_testing::stampedSpec({8, 0, 3}, {{"Config", {8, 1, 0}}}),
         true,
         StartPage::Start,
         "8.0.3",
         {next}},
        // A Sorvin file past 8.0.2 is visited by no pack ahead: it keeps the set at no stamp.
        {"Sorvin left at 8.0.3, the others at 8.0.5",
         run_testing::stampedSpec({8, 0, 5}, {{"Sorvin", {8, 0, 3}}}),
         true,
         StartPage::Start,
         "8.0.5",
         {next}},
        // An old Sorvin file put back beside a Base that took its catalogue long ago: the packs would
        // take the file away with rows of its own.
        {"Sorvin at 8.0.2, the others at 8.0.5",
         run_testing::stampedSpec({8, 0, 5}, {{"Sorvin", {8, 0, 2}}}),
         false,
         StartPage::Start,
         "8.0.2",
         {"Базы данных набора из разных версий: Sorvin.fdb (8.0.2) ещё хранит каталог, а Base.fdb (8.0.5) уже "
          "получила его от Service Pack 00.03 из другой копии",
          "Так бывает, когда одну базу данных вернули из резервной копии отдельно от других",
          "Восстановите все базы данных из одной резервной копии", ""}},
        // A run killed in the journal of 8.00.03, before it stamped Sorvin: the next run finishes it.
        {"Sorvin at 8.0.2 beside a Base stamped 8.0.3 by the same journal",
         run_testing::stampedSpec({8, 0, 2}, {{"Base", {8, 0, 3}}, {"Config", {8, 0, 3}}, {"Orders", {8, 0, 3}}}),
         true,
         StartPage::Start,
         "8.0.2",
         {next}},
        // The wizard gives Grelto no line, but its stamp counts as the run counts it.
        {"Grelto at 8.0.2, the others at 8.0.5",
         run_testing::stampedSpec({8, 0, 5}, {{"Grelto", {8, 0, 2}}}),
         true,
         StartPage::Start,
         "8.0.2",
         {next}},
        // Base put back on its own to before 8.00.03, whose catalogue has left the Sorvin database.
        {"Base at 8.0.2 beside a Sorvin past 8.00.03",
         run_testing::stampedSpec({8, 0, 5}, {{"Base", {8, 0, 2}}, {"Sorvin", {8, 0, 3}}}),
         false,
         StartPage::Start,
         "8.0.2",
         {"Базы данных набора из разных версий: Base.fdb (8.0.2) ещё ждёт каталог, который Service Pack 00.03 "
          "уже перенёс из Sorvin.fdb (8.0.3)",
          "Так бывает, когда одну базу данных вернули из резервной копии отдельно от других",
          "Восстановите все базы данных из одной резервной копии", ""}},
        // A conversion that stopped half-way is offered again.
        {"versions 800 and 712, 712 first",
         run_testing::stampedSpec({800, 0, 0}, {{"Base", {712, 12, 4}}}),
         true,
         StartPage::Start,
         "7.12.4",
         {next}},
        {"versions 800 and 712, 712 last",
         run_testing::stampedSpec({800, 0, 0}, {{"Price", {712, 12, 4}}}),
         true,
         StartPage::Start,
         "7.12.4",
         {next}},
        // One database put back on its own from a backup of before the conversion, beside others that
        // went on past it: no run can make that set whole.
        {"Grelto at 7.12, the others past the conversion",
         run_testing::stampedSpec({800, 0, 3}, {{"Grelto", {712, 12, 4}}}),
         false,
         StartPage::Start,
         "7.12.4",
         {"Базы данных набора из разных версий: Grelto.fdb версии 7, Base.fdb (8.0.3) уже обновлена",
          "Так бывает, когда одну базу данных вернули из резервной копии отдельно от других",
          "Восстановите все базы данных из одной резервной копии", ""}},
        {"one at 7.12, the others past the conversion",
         run_testing::stampedSpec({800, 0, 3}, {{"Base", {712, 12, 4}}}),
         false,
         StartPage::Start,
         "7.12.4",
         {"Базы данных набора из разных версий: Base.fdb версии 7, Config.fdb (8.0.3) уже обновлена",
          "Так бывает, когда одну базу данных вернули из резервной копии отдельно от других",
          "Восстановите все базы данных из одной резервной копии", ""}},
        {"nothing readable",
         nothingAtAll(),
         false,
         StartPage::Start,
         "2147483647.2147483647.2147483647",
         {"У Вас установлена более новая версия программы", "Вы не можете вернуться к старой версии", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const run::DetectedState state = detect(c.spec);
        EXPECT_EQ(state.ready, c.ready);
        // The start page matters only when the wizard may proceed.
        if (c.ready) {
            EXPECT_EQ(state.page, c.page);
        }
        // The current build follows a tab in V.S.B form, and everything after that line is the
        // verdict compared.
        EXPECT_EQ(after(state.lines, "Текущая сборка: \t" + c.currentBuild), c.verdict);
    }
}

TEST(StateDetection, EveryDatabaseHasItsLineInTheWizardsOrder) {
    testing_support::ScriptedUserInterface ui;
    // Sorvin is one build ahead at 8.0.6 and Grelto is omitted. The expected lines have no Grelto
    // entry, keep a fixed database order, show Sorvin as 8.00.06, and give current build 8.0.5,
    // the lowest stamp.
    tools::InstallationSpec spec = run_testing::stampedSpec({8, 0, 5}, {{"Sorvin", {8, 0, 6}}}, {"Grelto"});
    testing_support::TestInstallation installation(spec);
    environment::Files712 = {};
    // Asserted here because the line list below depends on the pre-flight having succeeded.
    ASSERT_TRUE(environment::control_UpgradeFiles(installation.preFlightEnvironment()));
    environment::TProgramInfo info;
    engine::Session session;
    const run::DetectedState state = run::detectState(session, info);
    const std::string dir = installation.layout().kalver800;
    EXPECT_EQ(state.lines, (std::vector<std::string>{
                               "База: " + dir,
                               "Base.fdb:       сборка (8.00.05)",
                               "Config.fdb:     сборка (8.00.05)",
                               "System.fdb:     сборка (8.00.05)",
                               "Orders.fdb:     сборка (8.00.05)",
                               "OrdersServer.fdb: сборка (8.00.05)",
                               "Pellix.fdb:     сборка (8.00.05)",
                               "Sorvin.fdb:     сборка (8.00.06)",
                               "Price.fdb:      сборка (8.00.05)",
                               "Текущая сборка: \t8.0.5",
                               "Нажмите кн. Далее для продолжения установки",
                           }));
    // Detection fills info with 8.0.7 build 24. This differs from the databases' 8.0.5 stamp, so
    // it is not taken from them.
    EXPECT_EQ(std::tie(info.VersionMain, info.Version, info.ServicePack, info.Build), std::make_tuple(8, 0, 7, 24));
    // Detection also points the Sorvin slot at the directory it found.
    EXPECT_EQ(engine::slotPath(engine::Slot::Sorvin), dir + "Sorvin.fdb");
}

TEST(StateDetection, StampLinesPadTheNameAndWriteTheVersionWithoutTrailingZeros) {
    // Only the file name is kept, and with its colon it is padded to 16 characters; a longer name
    // such as OrdersServer.fdb gets one space. Version 70 or 800 prints as 7 or 8, version 0
    // prints as nothing, and the service pack and build are two digits.
    EXPECT_EQ(run::stampLine("/x/Base.fdb", 8, 0, 5), "Base.fdb:       сборка (8.00.05)");
    EXPECT_EQ(run::stampLine("/x/Base.fdb", 70, 12, 4), "Base.fdb:       сборка (7.12.04)");
    EXPECT_EQ(run::stampLine("/x/Base.fdb", 0, 0, 0), "Base.fdb:       сборка (.00.00)");
    EXPECT_EQ(run::stampLine("/x/OrdersServer.fdb", 800, 0, 7), "OrdersServer.fdb: сборка (8.00.07)");
}

// A run stopped after its backup: the next start names the backup and offers the restore
// before anything else; Yes puts every database back, No leaves them for the run to go on.
TEST(StateDetection, AnUnfinishedRunIsNamedAndItsRestoreOfferedFirst) {
    // Both answers are tried, and each pass builds its own interface and installation.
    for (const bool restore : {true, false}) {
        SCOPED_TRACE(restore ? "restored" : "declined");
        testing_support::ScriptedUserInterface ui;
        testing_support::TestInstallation installation(run_testing::stampedSpec({8, 0, 1}));
        environment::Files712 = {};
        ASSERT_TRUE(environment::control_UpgradeFiles(installation.preFlightEnvironment()));
        // Makes the backup and the marker of a run. Base's build is then set to 2 after the
        // backup, so the restore shows itself: restoring brings it back to 1, and declining keeps
        // 2.
        const std::optional<run::RestorePoint> point = run::makeRestorePoint();
        ASSERT_TRUE(point.has_value());
        tools::runScript(installation.database("Base"), 12, "UPDATE kv_Setting SET Build = 2;");
        // The single scripted answer answers the restore question.
        ui.answers = {restore};

        environment::TProgramInfo info;
        engine::Session session;
        const run::DetectedState state = run::detectState(session, info);

        ASSERT_GE(state.lines.size(), 3u);
        EXPECT_EQ(state.lines[0], "Предыдущая установка обновлений не завершена");
        EXPECT_EQ(state.lines[1], "Резервная копия баз данных: " + point->folder);
        ASSERT_FALSE(ui.questions.empty());
        // The question put to the user must name the backup folder.
        EXPECT_NE(ui.questions[0].find(point->folder), std::string::npos);
        // The marker is left only when the restore is declined, so the run can go on.
        EXPECT_EQ(run::readMarker().has_value(), !restore);
        EXPECT_EQ(state.lines[2], restore ? "Базы данных восстановлены из резервной копии"
                                          : "Установка продолжится с места остановки, резервная копия сохраняется");
        EXPECT_EQ(std::get<2>(run_testing::stampOf(installation.database("Base"))), restore ? 1 : 2);
        // The lowest build is 1 either way, because the other databases are still at 8.0.1 even
        // when Base keeps build 2.
        EXPECT_EQ(state.minima.MinBuild, 1);
    }
}
