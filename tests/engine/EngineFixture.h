#pragma once

#include "engine/DataModule.h"
#include "engine/PackFrame.h"
#include "engine/ReadingWrappers.h"
#include "engine/RunContext.h"
#include "environment/KvSetting.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestInstallation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

// A fresh installation for each test, read as the program reads it, with a
// data module on top in a run context of its own.
class EngineTest : public ::testing::Test {
protected:
    explicit EngineTest(tools::InstallationSpec spec = {}) : installation(std::move(spec)) {
        environment::kvSetting.KVFile.FileOrdersServer = installation.database("OrdersServer");
        context = std::make_unique<engine::RunContext>(session);
        module = std::make_unique<engine::TDM1>(*context);
    }
    ~EngineTest() override {
        engine::fb::setStatementTrace(nullptr);
        module.reset();
    }

    // A new run context with the paths the settings name now, and a module in it.
    void freshContext() {
        module.reset();
        context = std::make_unique<engine::RunContext>(session);
        module = std::make_unique<engine::TDM1>(*context);
    }
    // Every statement sent from now on is kept in `sent`.
    void recordStatements() {
        sent.clear();
        engine::fb::setStatementTrace([this](const std::string& text) { sent.push_back(text); });
    }
    // The first value of the first row, as text; "<none>" when there is no row.
    std::string read(const std::string& select) {
        auto& query = module->IBQueryRead;
        query.SQL = {select};
        query.Params.clear();
        query.open();
        const std::string value = query.eof() ? "<none>" : query.fieldAsString(0);
        query.close();
        module->IBTrRead.commit();
        return value;
    }
    void write(const std::string& statement) {
        auto& query = module->IBQueryWrite;
        query.SQL = {statement};
        query.Params.clear();
        query.execute();
        query.close();
        module->IBTrWrite.commit();
    }

    // Runs SQL on a database of the installation as its owner.
    void sql(const std::string& name, const std::string& script) {
        module->CloseDataBase();
        tools::runScript(installation.database(name), 12, script);
    }
    bool open(const std::string& name) { return module->OpenDataBase(installation.database(name)); }

    testing_support::ScriptedUserInterface ui;
    testing_support::TestInstallation installation;
    engine::Session session;
    std::unique_ptr<engine::RunContext> context;
    std::unique_ptr<engine::TDM1> module;
    std::vector<std::string> sent;
    // The steps that the operations a test calls answered, added up as a pack's frame adds them.
    int KolvoStep = 0;
};

// A pack table of the databases given, every other database of the set passed over.
inline engine::PackTable packOf(int number, std::optional<engine::RequiredStamp> required,
                                std::vector<engine::PackDatabase> databases) {
    engine::PackTable pack{.number = number, .required = required, .databases = std::move(databases)};
    for (const engine::Slot slot : engine::kJournalOrder) {
        if (std::none_of(pack.databases.begin(), pack.databases.end(),
                         [slot](const engine::PackDatabase& database) { return database.slot == slot; })) {
            pack.passedOver.push_back(slot);
        }
    }
    return pack;
}
