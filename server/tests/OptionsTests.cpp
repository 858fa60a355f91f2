// The server's command line.
#include <gtest/gtest.h>

#include "server/Options.h"

namespace Boltwick::Server::Tests {
namespace {

// Checks how ParseArguments turns a command line into options. It answers an optional: filled for
// a good line, and empty for a bad one with the reason in the error string. The first test gives
// one long line and also looks at defaults that the line leaves alone; the table below gives one
// bad line per case and the word its reason has to contain.
TEST(Options, ReadsEverySettingAndKeepsTheDefaultsOfTheRest) {
    std::string error;
    const auto o = ParseArguments({"boltwick-server", "--data", "/srv/data", "--port", "9000", "--catalogue", "c.json",
                                   "--threads", "8", "--log-requests"},
                                  error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->dataFolder, "/srv/data");
    EXPECT_EQ(o->port, 9000);
    EXPECT_EQ(o->cataloguePath, "c.json");
    EXPECT_EQ(o->threads, 8);
    EXPECT_TRUE(o->logRequests);
    EXPECT_EQ(o->host, "127.0.0.1") << "loopback unless asked";
    EXPECT_GE(o->passwordIterations, 100000);
}

struct BadLine {
    const char* name;
    // The first element is the program's name, as in argv, and is not read as a setting.
    std::vector<std::string> args;
    const char* mention;  // part of the error text
};

// 70000 is refused because a port ends at 65535, and 1000 iterations because that is too few for
// password hashing.
const BadLine BadLines[] = {
    {"NoDataFolder", {"boltwick-server", "--port", "9000"}, "--data"},
    {"PortNotANumber", {"boltwick-server", "--data", "d", "--port", "http"}, "--port"},
    {"PortOutOfRange", {"boltwick-server", "--data", "d", "--port", "70000"}, "--port"},
    {"MissingValue", {"boltwick-server", "--data"}, "--data"},
    {"TooFewIterations", {"boltwick-server", "--data", "d", "--password-iterations", "1000"}, "--password-iterations"},
    {"UnknownFlag", {"boltwick-server", "--data", "d", "--turbo", "1"}, "--turbo"},
    {"Help", {"boltwick-server", "--help"}, "usage:"},
};

class BadCommandLines : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadCommandLines, AreRefusedWithAReason) {
    std::string error;
    // Asking for help counts as refused too: no options come back, and the usage text arrives in
    // the error string.
    EXPECT_FALSE(ParseArguments(GetParam().args, error));
    EXPECT_NE(error.find(GetParam().mention), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Cases, BadCommandLines, ::testing::ValuesIn(BadLines),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Boltwick::Server::Tests
