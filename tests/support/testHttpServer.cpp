// testHttpServer: the loopback HTTP and HTTPS server of the HTTP client tests.
#include "testHttpServer.h"

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace testSupport {
namespace {
// Runs a scripted server on one background thread, beside the test that drives it. The constructor
// redirects the environment, makes the certificates, binds a loopback port and then starts the
// thread, which accepts one connection at a time, parses its request, picks a scripted answer and
// records the request. Answers and recorded requests are shared between the test and the thread
// under one mutex, with a condition variable to wait for progress. Stopping sets an atomic flag
// that the thread polls, joins it and only then closes the listener.
constexpr size_t REQUEST_LIMIT = 500;                 // the server stops after this many requests
constexpr auto LIFETIME = std::chrono::seconds(120);  // or after this long
constexpr const char* PROXY_VARIABLES[] = {"http_proxy", "https_proxy", "all_proxy", "no_proxy",
                                           "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY", "NO_PROXY"};

// ---- throw-away certificates -------------------------------------------------------

EVP_PKEY* newKey() { return EVP_EC_gen("P-256"); }

// The context names the certificate because the value "hash" is computed from its public key, so
// the key must be set before this is called. X509_add_ext stores a copy, which is why the
// extension is freed here.
void addExtension(X509* cert, X509* issuer, int nid, const char* value)
{
    X509V3_CTX context;
    X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    X509_add_ext(cert, extension, -1);
    X509_EXTENSION_free(extension);
}

// A null issuer makes the certificate its own issuer, and a null issuerKey signs with its own key.
// altName is read only when ca is false. The caller owns the returned certificate.
X509* newCertificate(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey, bool ca,
                     const char* altName)
{
    static long serial = 1;
    X509* cert = X509_new();
    // X.509 counts versions from zero, so 2 means version 3, the one that allows extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial++);
    // Valid from one hour ago, which tolerates small clock differences, until 86400 seconds (24
    // hours) from now.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    X509_set_issuer_name(cert, issuer ? X509_get_subject_name(issuer) : name);
    X509* signer = issuer ? issuer : cert;
    if (ca) {
        addExtension(cert, signer, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(cert, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        addExtension(cert, signer, NID_basic_constraints, "CA:FALSE");
        addExtension(cert, signer, NID_subject_alt_name, altName);
    }
    addExtension(cert, signer, NID_subject_key_identifier, "hash");
    // Signing comes last because the signature covers the fields and extensions set above; a later
    // change would invalidate it.
    X509_sign(cert, issuerKey ? issuerKey : key, EVP_sha256());
    return cert;
}

void writePem(const std::filesystem::path& file, X509* cert)
{
    FILE* out = std::fopen(file.c_str(), "w");
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
    PEM_write_X509(out, cert);
    std::fclose(out);
}

// ---- reading a request -----------------------------------------------------------

struct Connection
{
    int socket = -1;
    SSL* ssl = nullptr;
    // The TLS shutdown writes to the socket, so it must come before the close. SSL_set_fd does not
    // hand over the descriptor, so it is closed here with or without TLS.
    ~Connection()
    {
        if (ssl) {
            SSL_shutdown(ssl);
            SSL_free(ssl);
        }
        if (socket >= 0)
            ::close(socket);
    }
    int read(char* buffer, int size) { return ssl ? SSL_read(ssl, buffer, size) : ::recv(socket, buffer, size, 0); }
    // False when the peer is gone.
    bool write(const std::string& text)
    {
        size_t done = 0;
        // One send or SSL_write may take only part of the text, so the loop goes on from the first
        // unsent byte.
        while (done < text.size()) {
            int n = ssl ? SSL_write(ssl, text.data() + done, static_cast<int>(text.size() - done))
                        : static_cast<int>(::send(socket, text.data() + done, text.size() - done, MSG_NOSIGNAL));
            if (n <= 0)
                return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }
};

std::string trim(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Returns false if the peer closes, fails or times out before the blank line that ends the
// headers. A body cut short is still accepted with the bytes that arrived.
bool readRequest(Connection& connection, HttpRequest& request)
{
    std::string data;
    char buffer[4096];
    size_t end = std::string::npos;
    while ((end = data.find("\r\n\r\n")) == std::string::npos) {
        int n = connection.read(buffer, sizeof buffer);
        if (n <= 0)
            return false;
        data.append(buffer, static_cast<size_t>(n));
    }
    std::string head = data.substr(0, end);
    // The last read may have gone past the headers, so the surplus is already the start of the
    // body.
    std::string rest = data.substr(end + 4);
    size_t lineEnd = head.find("\r\n");
    std::string first = head.substr(0, lineEnd);
    size_t space = first.find(' ');
    request.method = first.substr(0, space);
    // The target lies between the first and the last space. For "GET /a?b=1 HTTP/1.1" these are at
    // 3 and 10, so 10 - 3 - 1 = 6 characters are taken: "/a?b=1".
    request.target = first.substr(space + 1, first.rfind(' ') - space - 1);
    // Without header lines lineEnd is npos, and starting at head.size() skips the loop. A line
    // without a colon is ignored.
    for (size_t start = lineEnd == std::string::npos ? head.size() : lineEnd + 2; start < head.size();) {
        size_t next = head.find("\r\n", start);
        std::string line = head.substr(start, next == std::string::npos ? std::string::npos : next - start);
        start = next == std::string::npos ? head.size() : next + 2;
        size_t colon = line.find(':');
        if (colon != std::string::npos)
            request.headers.emplace_back(line.substr(0, colon), trim(line.substr(colon + 1)));
    }
    // A missing Content-Length reads as an empty string, which converts to 0, so the request then
    // gets an empty body.
    size_t length = std::strtoul(request.header("Content-Length").c_str(), nullptr, 10);
    while (rest.size() < length) {
        int n = connection.read(buffer, sizeof buffer);
        if (n <= 0)
            break;
        rest.append(buffer, static_cast<size_t>(n));
    }
    request.body = rest.substr(0, length);
    return true;
}

// The status line and headers of an answer.
std::string answerHead(const HttpResponse& response)
{
    std::string text = "HTTP/1.1 " + std::to_string(response.status) + " " + response.reason + "\r\n";
    for (const std::string& header : response.headers)
        text += header + "\r\n";
    // Without a length or other framing, the client can tell the end of the body only by the
    // connection closing.
    if (response.contentLength)
        text += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    return text + "Connection: close\r\n\r\n";
}
}  // namespace

std::string HttpRequest::header(const std::string& name) const
{
    for (const auto& [key, value] : headers)
        if (strcasecmp(key.c_str(), name.c_str()) == 0)
            return value;
    return {};
}

bool HttpRequest::hasHeader(const std::string& name) const
{
    for (const auto& header : headers)
        if (strcasecmp(header.first.c_str(), name.c_str()) == 0)
            return true;
    return false;
}

HttpServer::HttpServer(Tls tls) : tls_(tls), dir_("http")
{
    // A client that refuses the certificate closes the connection under
    // the server's TLS shutdown.
    std::signal(SIGPIPE, SIG_IGN);
    // Each value is saved before it is unset. A variable that was not set gets no entry, and so
    // stays unset after the destructor.
    for (const char* name : PROXY_VARIABLES) {
        if (const char* value = std::getenv(name))
            savedEnvironment_.emplace_back(name, value);
        ::unsetenv(name);
    }
    if (const char* bundle = std::getenv("DGNHOST_CA_BUNDLE"))
        savedEnvironment_.emplace_back("DGNHOST_CA_BUNDLE", bundle);
    EVP_PKEY* caKey = newKey();
    X509* ca = newCertificate(caKey, "Trelvamond test CA", nullptr, nullptr, true, nullptr);
    writePem(dir_ / "ca.pem", ca);
    ::setenv("DGNHOST_CA_BUNDLE", (dir_ / "ca.pem").c_str(), 1);
    if (tls != Tls::None) {
        EVP_PKEY* key = newKey();
        // The self-signed kind passes no issuer, so its chain does not lead to the CA in the
        // bundle file. The other kinds are signed with caKey and differ only in the name they are
        // valid for.
        X509* cert = tls == Tls::SelfSigned
                         ? newCertificate(key, "127.0.0.1", nullptr, nullptr, false, "IP:127.0.0.1")
                         : newCertificate(key, "127.0.0.1", ca, caKey, false,
                                          tls == Tls::OtherName ? "DNS:other.example" : "IP:127.0.0.1");
        SSL_CTX* context = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate(context, cert);
        SSL_CTX_use_PrivateKey(context, key);
        // The context holds its own references to the certificate and key, so the local ones can
        // be released below.
        context_ = context;
        X509_free(cert);
        EVP_PKEY_free(key);
    }
    X509_free(ca);
    EVP_PKEY_free(caKey);

    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port; getsockname then tells which one, for url() and
    // port().
    address.sin_port = 0;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0)
        throw std::runtime_error("the test server cannot listen on loopback");
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Started last, because the thread reads the listener and the TLS context without a lock.
    thread_ = std::thread([this] { serve(); });
}

HttpServer::~HttpServer()
{
    // The thread must have ended before the context it uses is freed.
    stop();
    if (context_)
        SSL_CTX_free(static_cast<SSL_CTX*>(context_));
    // Clearing first also drops values that a test set during the server's life; the saved ones
    // are then put back.
    for (const char* name : PROXY_VARIABLES)
        ::unsetenv(name);
    ::unsetenv("DGNHOST_CA_BUNDLE");
    for (const auto& [name, value] : savedEnvironment_)
        ::setenv(name.c_str(), value.c_str(), 1);
}

// Can be called again after it has finished, since the joined thread and the closed listener are
// skipped. The join may have to wait for a read in progress to time out.
void HttpServer::stop()
{
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    if (listener_ >= 0) {
        ::close(listener_);
        listener_ = -1;
    }
}

std::string HttpServer::url(const std::string& path) const
{
    return std::string(tls_ == Tls::None ? "http" : "https") + "://127.0.0.1:" + std::to_string(port_) + path;
}

void HttpServer::respond(const std::string& target, const HttpResponse& response)
{
    std::lock_guard<std::mutex> lock(mutex_);
    responses_[target] = response;
}

std::vector<HttpRequest> HttpServer::requests() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

// Returns at once if the count is already reached, and false if the time runs out first. A CONNECT
// counts as a request of its own, so a tunnel carrying one answered request adds 2.
bool HttpServer::waitForRequests(size_t count, int milliseconds) const
{
    std::unique_lock<std::mutex> lock(mutex_);
    return answered_.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] { return requests_.size() >= count; });
}

std::string HttpServer::caFile() const { return (dir_ / "ca.pem").string(); }

void HttpServer::serve()
{
    auto deadline = std::chrono::steady_clock::now() + LIFETIME;
    size_t served = 0;
    while (!stopping() && served < REQUEST_LIMIT && std::chrono::steady_clock::now() < deadline) {
        // Waiting at most 50 ms at a time lets the loop notice the stop flag and the deadline even
        // when no client connects.
        pollfd waiting{listener_, POLLIN, 0};
        if (::poll(&waiting, 1, 50) <= 0)
            continue;
        int socket = ::accept(listener_, nullptr, nullptr);
        if (socket < 0)
            continue;
        // Connections count towards the limit even when handle() drops them without recording a
        // request.
        ++served;
        handle(socket);
    }
}

void HttpServer::handle(int socket)
{
    Connection connection;
    connection.socket = socket;
    // Each receive waits at most 5 seconds, so a silent client cannot hold up the only serving
    // thread for good.
    timeval timeout{5, 0};
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    // With ProxyTunnel the CONNECT itself arrives in plain text, so TLS starts only after the
    // tunnel is confirmed.
    if (context_ && tls_ != Tls::ProxyTunnel) {
        connection.ssl = SSL_new(static_cast<SSL_CTX*>(context_));
        SSL_set_fd(connection.ssl, socket);
        if (SSL_accept(connection.ssl) != 1)
            return;  // the client refused the certificate
    }
    HttpRequest request;
    if (!readRequest(connection, request))
        return;
    if (request.method == "CONNECT") {
        // A proxy's tunnel: the server itself plays the far end, over TLS
        // when it has a certificate.
        connection.write("HTTP/1.1 200 Connection established\r\n\r\n");
        {
            // Recorded now, because the request inside the tunnel replaces this one below.
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back(request);
        }
        if (context_) {
            connection.ssl = SSL_new(static_cast<SSL_CTX*>(context_));
            SSL_set_fd(connection.ssl, socket);
            if (SSL_accept(connection.ssl) != 1)
                return;
        }
        request = HttpRequest();
        if (!readRequest(connection, request))
            return;
    }
    HttpResponse response;
    response.status = 404;
    response.reason = "Not Found";
    {
        std::lock_guard<std::mutex> lock(mutex_);
        std::string path = request.target;
        if (size_t scheme = path.find("://"); scheme != std::string::npos)  // a proxy's absolute target
            path = path.find('/', scheme + 3) == std::string::npos ? "/" : path.substr(path.find('/', scheme + 3));
        std::string withoutQuery = path.substr(0, path.find('?'));
        // The full target wins over the one without its query, and "*" comes last. The answer is
        // copied, so the lock is not held during the delays below.
        if (responses_.count(path))
            response = responses_[path];
        else if (responses_.count(withoutQuery))
            response = responses_[withoutQuery];
        else if (responses_.count("*"))
            response = responses_["*"];
    }
    // Sleeping in steps of 10 ms keeps a long delay from holding up stop().
    for (int waited = 0; waited < response.delayMilliseconds && !stopping(); waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!stopping() && response.trickleMilliseconds <= 0)
        connection.write(answerHead(response) + response.body);
    else if (!stopping()) {
        connection.write(answerHead(response));
        for (size_t i = 0; i < response.body.size() && !stopping(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(response.trickleMilliseconds));
            if (!connection.write(response.body.substr(i, 1)))
                break;
        }
    }
    {
        // The request is recorded after the answer is written, so a client can have its answer
        // before requests() shows the call; waitForRequests() bridges that gap.
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(request);
    }
    answered_.notify_all();
}
}  // namespace testSupport
