/*
 * Gives tests real endpoints on the loopback interface and takes recorded requests apart.
 * Certificate and key travel as PEM text from MakeForLocalhost to a LoopbackServer, which serves
 * from its own thread between Start and destruction. RawServer starts its thread in the
 * constructor; Run there shares the canned response and the recorded requests with the test thread
 * under one mutex, and its flags as atomics. The recorded strings can then be passed to
 * HeaderNames, BodyOf and RequestLine.
 */
#include "NetTestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace Engine::NetTest {
namespace {

// Port 0 makes the kernel pick a free port, which getsockname reads back into `port`. The socket
// is bound but not listening, and the caller must close it.
int BoundSocket(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("socket failed");
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
        throw std::runtime_error("bind failed");
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The BIO still owns the bytes, so they are copied out before the caller frees it.
std::string BioText(BIO* bio) {
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio, &data);
    return std::string(data, static_cast<std::size_t>(n));
}

}  // namespace

bool StepUntilDone(Testing::SteppedLoop& loop, const WebRequest& request, double wallSeconds) {
    return loop.StepUntil([&] { return request.IsDone(); }, wallSeconds);
}

// The socket is closed without ever listening, so the port number is a real one with no server
// behind it.
int ClosedPort() {
    int port = 0;
    const int fd = BoundSocket(port);
    ::close(fd);
    return port;
}

TestCertificate TestCertificate::MakeForLocalhost() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    // The version field counts from zero: 2 means X.509 v3, which extensions require.
    X509_set_version(cert, 2);
    // The mask keeps 31 bits, so the serial is never negative and fits a long.
    ASN1_INTEGER_set(
        X509_get_serialNumber(cert),
        static_cast<long>(std::chrono::system_clock::now().time_since_epoch().count() & 0x7fffffff));
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"),
                               -1, -1, 0);
    // Subject and issuer are the same name, and the key below signs its own certificate, so a
    // client has to be given this certificate as a trust root.
    X509_set_issuer_name(cert, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    for (auto [nid, value] : {std::pair{NID_subject_alt_name, "DNS:localhost"},
                              std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
        // X509_add_ext stores a copy, so the extension is freed on each pass.
        X509_add_ext(cert, ext, -1);
        X509_EXTENSION_free(ext);
    }
    // The signature covers every field set above, so signing comes last.
    X509_sign(cert, key, EVP_sha256());

    TestCertificate out;
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert);
    out.CertificatePem = BioText(bio);
    BIO_free(bio);
    bio = BIO_new(BIO_s_mem());
    // With no cipher the key is written unencrypted and can be read back without a passphrase.
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    out.PrivateKeyPem = BioText(bio);
    BIO_free(bio);
    X509_free(cert);
    EVP_PKEY_free(key);
    return out;
}

LoopbackServer::LoopbackServer() : server_(std::make_unique<httplib::Server>()) {}

LoopbackServer::LoopbackServer(const TestCertificate& certificate) : tls_(true) {
    BIO* bio = BIO_new_mem_buf(certificate.CertificatePem.data(),
                               static_cast<int>(certificate.CertificatePem.size()));
    X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    bio =
        BIO_new_mem_buf(certificate.PrivateKeyPem.data(), static_cast<int>(certificate.PrivateKeyPem.size()));
    EVP_PKEY* key = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    // The TLS context takes its own references to both objects, so the local ones are released
    // right after.
    server_ = std::make_unique<httplib::SSLServer>(cert, key);
    X509_free(cert);
    EVP_PKEY_free(key);
}

LoopbackServer::~LoopbackServer() {
    // stop makes listen_after_bind return, without which the join would wait forever. A server
    // that was never started has no thread to join.
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

void LoopbackServer::Start() {
    server_->set_tcp_nodelay(true);
    server_->set_keep_alive_timeout(1);
    // Binding on the calling thread means port_ is known before the thread starts. The wait below
    // then ensures that stop finds a running server.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("the loopback server could not bind");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::string LoopbackServer::Url(const std::string& path) const {
    // The certificate names only "localhost", so a TLS URL with the numeric address would fail
    // host name checks.
    return (tls_ ? "https://localhost:" : "http://127.0.0.1:") + std::to_string(port_) + path;
}

RawServer::RawServer() {
    listenFd_ = BoundSocket(port_);
    ::listen(listenFd_, 8);
    // Set before the thread exists, so no lock is needed here.
    response_ = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    thread_ = std::thread([this] { Run(); });
}

RawServer::~RawServer() {
    // Run notices the flag within one 20 ms poll. The listening socket is closed only after the
    // join, so Run never polls a closed descriptor.
    stop_ = true;
    thread_.join();
    ::close(listenFd_);
}

void RawServer::SetResponse(std::string response) {
    std::lock_guard lock(mutex_);
    response_ = std::move(response);
}

std::string RawServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> RawServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

bool RawServer::SawRequest() const {
    std::lock_guard lock(mutex_);
    return !requests_.empty();
}

void RawServer::Run() {
    // Waits in 20 ms slices and returns false only once stop_ is set.
    const auto readable = [this](int fd) {
        pollfd p{fd, POLLIN, 0};
        while (!stop_) {
            if (::poll(&p, 1, 20) > 0) return true;
        }
        return false;
    };
    while (readable(listenFd_)) {
        const int fd = ::accept(listenFd_, nullptr, nullptr);
        if (fd < 0) continue;
        std::string data;
        // npos means the length is still unknown, so reading goes on until the blank line is
        // found.
        std::size_t expected = std::string::npos;
        char buffer[4096];
        while (data.size() < expected && readable(fd)) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            data.append(buffer, static_cast<std::size_t>(n));
            const std::size_t headEnd = data.find("\r\n\r\n");
            if (headEnd != std::string::npos && expected == std::string::npos) {
                std::size_t length = 0;
                const std::string head = Lower(data.substr(0, headEnd));
                // The leading line break stops a match inside a longer name such as
                // x-content-length. The pattern is 17 characters long, hence at + 17 below.
                const std::size_t at = head.find("\r\ncontent-length:");
                if (at != std::string::npos) length = std::stoul(head.substr(at + 17));
                // A head of 60 bytes with a Content-Length of 5 gives 60 + 4 + 5 = 69 bytes, the 4
                // being the blank line.
                expected = headEnd + 4 + length;
            }
        }
        {
            std::lock_guard lock(mutex_);
            // Recorded before the answer goes out, so a client that has its response can already
            // be found in Requests. A connection that ended early is kept with what it sent.
            requests_.push_back(data);
        }
        if (hold_) {
            while (readable(fd)) {
                if (::recv(fd, buffer, sizeof buffer, 0) <= 0) {
                    clientClosed_ = true;
                    break;
                }
            }
        } else {
            std::string response;
            {
                std::lock_guard lock(mutex_);
                // Copied under the lock and sent outside it, so a slow client cannot block
                // SetResponse or Requests.
                response = response_;
            }
            ::send(fd, response.data(), response.size(), MSG_NOSIGNAL);
            ::shutdown(fd, SHUT_WR);
        }
        ::close(fd);
    }
}

std::vector<std::string> HeaderNames(const std::string& rawRequest) {
    std::vector<std::string> names;
    const std::size_t headEnd = rawRequest.find("\r\n\r\n");
    std::size_t pos = rawRequest.find("\r\n");
    // The last header's line break is the start of the blank line, at headEnd, which ends the
    // loop. Without a blank line headEnd is npos and the lines are read to the end of the text.
    while (pos != std::string::npos && pos < headEnd) {
        pos += 2;
        const std::size_t end = rawRequest.find("\r\n", pos);
        const std::string line = rawRequest.substr(pos, end - pos);
        names.push_back(line.substr(0, line.find(':')));
        pos = end;
    }
    return names;
}

std::string BodyOf(const std::string& rawRequest) {
    const std::size_t headEnd = rawRequest.find("\r\n\r\n");
    // A request without a complete head gives the same empty string as one with an empty body.
    return headEnd == std::string::npos ? std::string() : rawRequest.substr(headEnd + 4);
}

std::string RequestLine(const std::string& rawRequest) {
    return rawRequest.substr(0, rawRequest.find("\r\n"));
}

}  // namespace Engine::NetTest
