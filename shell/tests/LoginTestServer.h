#pragma once
// The real backend started in this test process, behind a face of its own: cpp-httplib's
// headers bring OpenSSL's global UI type, which the game's screen ids (namespace UI) cannot share a
// file with, so only LoginTestServer.cpp sees them.
#include <memory>
#include <string>

namespace Boltwick::Server::Testing {
class InProcessServer;
}

namespace LoginTesting {

class TestBackend {
public:
    TestBackend();
    ~TestBackend();
    TestBackend(const TestBackend&) = delete;
    TestBackend& operator=(const TestBackend&) = delete;

    // "http://127.0.0.1:<port>/".
    std::string BaseUrl() const;
    // An account made by a plain client, as another device made it; its token, or "".
    std::string RegisterElsewhere(const std::string& email, const std::string& password) const;
    // Signs in to the account from another device: every token given for it before is refused
    // from then on. The new token, or "".
    std::string LoginElsewhere(const std::string& email, const std::string& password) const;
    // The e-mail of the account the token signs in to; "" when the backend refuses the token.
    std::string EmailOf(const std::string& token) const;

private:
    std::unique_ptr<Boltwick::Server::Testing::InProcessServer> server_;
};

}  // namespace LoginTesting
