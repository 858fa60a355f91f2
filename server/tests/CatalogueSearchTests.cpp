// Where the server finds its catalogue when none is named: from the program's own folder up, then
// the source tree, then the working folder; and a server started from a folder outside the
// repository still finds the repository's catalogue.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "server/BackendServer.h"
#include "server/Catalogue.h"
#include "server/Crypto.h"
#include "server/testing/InProcessServer.h"
#include "testing/LogCapture.h"

namespace Boltwick::Server::Tests {
namespace {

namespace fs = std::filesystem;

class CatalogueLookup : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "boltwick-lookup-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        for (const char* tree : {"a", "b"}) {
            fs::create_directories(root_ / tree / "content");
            std::ofstream(root_ / tree / "content" / "catalogue.json") << "{}";
        }
        fs::create_directories(root_ / "outside" / "bin");
        working_ = fs::current_path();
    }
    void TearDown() override {
        fs::current_path(working_);
        fs::remove_all(root_);
    }

    // A path under the temporary root, or "" for "".
    std::string At(const std::string& relative) const {
        return relative.empty() ? std::string() : (root_ / relative).string();
    }

    fs::path root_;
    fs::path working_;
};

struct Lookup {
    const char* name;
    const char* executable;
    const char* sourceDir;
    const char* workingDir;
    const char* found;  // the tree whose catalogue is found, "" for none
};

const Lookup Lookups[] = {
    // A build tree inside a repository: the program's own tree wins over the source tree.
    {"ExecutableDeepInATree", "a/build/dev/server/boltwick-server", "b", "outside", "a"},
    // An install that keeps content/ beside the program.
    {"ExecutableBesideContent", "b/boltwick-server", "", "a", "b"},
    // A program outside any tree (a build folder elsewhere) falls back on its source tree.
    {"SourceTreeNext", "outside/bin/boltwick-server", "b", "a", "b"},
    // A source tree that has no catalogue is passed over for the working folder.
    {"WorkingFolderLast", "outside/bin/boltwick-server", "outside", "a", "a"},
    // Unknown places are skipped.
    {"NoExecutableKnown", "", "", "b", "b"},
    {"NowhereFindsNothing", "outside/bin/boltwick-server", "", "outside", ""},
};

TEST_F(CatalogueLookup, LooksFromTheProgramUpThenInTheSourceTreeThenInTheWorkingFolder) {
    for (const auto& row : Lookups) {
        const CatalogueSearch search{At(row.executable), At(row.sourceDir), At(row.workingDir)};
        const std::string expected = std::string(row.found).empty()
                                         ? std::string()
                                         : At(std::string(row.found) + "/content/catalogue.json");
        EXPECT_EQ(search.Find(), expected) << row.name;
    }
}

TEST_F(CatalogueLookup, AServerStartedOutsideTheRepositoryFindsItsCatalogueAndAGivenPathWins) {
    Engine::Testing::LogCapture quiet;
    fs::current_path(root_ / "outside");
    ServerOptions options;
    options.dataFolder = (root_ / "data").string();
    options.port = 0;
    options.passwordIterations = Crypto::MinPasswordIterations;

    std::optional<BackendServer> server;
    ASSERT_NO_THROW(server.emplace(options));
    std::ifstream found(server->Options().cataloguePath);
    std::ifstream repository(Testing::InProcessServer::CataloguePath());
    ASSERT_TRUE(found.good()) << server->Options().cataloguePath;
    EXPECT_EQ(nlohmann::json::parse(found), nlohmann::json::parse(repository));
    server.reset();

    // Named, it is taken as it is: relative to this folder, where there is no catalogue.
    options.cataloguePath = "content/catalogue.json";
    try {
        BackendServer named(options);
        FAIL() << "a named catalogue was looked for elsewhere";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("content/catalogue.json"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace Boltwick::Server::Tests
