// A small HTTP and HTTPS server on loopback for the tests of the plug-in's
// HTTP client: it answers scripted responses, records every request and
// stops by itself after a bounded number of requests and seconds.
//
// It binds 127.0.0.1 on a free port on a thread of the test process. With
// TLS it makes, in its own temporary folder, a throw-away CA and a server
// certificate (subjectAltName IP:127.0.0.1) signed by it; the failure kinds
// give a self-signed certificate or one for another name instead. While the
// server lives DGNHOST_CA_BUNDLE names the CA file and every proxy variable
// of the environment is cleared (restored afterwards), so nothing reaches a
// proxy of the machine. A request with an absolute target ("GET http://...")
// is a request to a proxy: it is recorded and answered like any other.
#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "testSupport.h"

namespace testSupport {
struct HttpResponse
{
    int status = 200;
    std::string reason = "OK";
    std::vector<std::string> headers;  // "Name: value" lines
    std::string body;
    int delayMilliseconds = 0;    // before the answer is written
    int trickleMilliseconds = 0;  // the body then goes one byte at a time, this long apart
    bool contentLength = true;    // send a Content-Length header
};

struct HttpRequest
{
    std::string method, target;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // The first header of that name (ignoring case); empty when missing.
    std::string header(const std::string& name) const;
    bool hasHeader(const std::string& name) const;
};

class HttpServer
{
public:
    enum class Tls
    {
        None,
        TestCa,       // signed by the CA that DGNHOST_CA_BUNDLE names
        SelfSigned,   // a certificate of its own, unknown to the CA file
        OtherName,    // signed by the CA, but for the host name "other.example"
        ProxyTunnel,  // a plain proxy ending its CONNECT tunnels with the test CA's certificate
    };
    explicit HttpServer(Tls tls = Tls::None);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>" (https with TLS) followed by the path.
    std::string url(const std::string& path) const;
    // The answer for a target (its path, with or without the query); "*" is
    // the answer for any other target. Without one: 404.
    void respond(const std::string& target, const HttpResponse& response);
    std::vector<HttpRequest> requests() const;
    // Waits until the server has answered (or dropped) this many requests.
    bool waitForRequests(size_t count, int milliseconds = 5000) const;
    std::string caFile() const;
    // Stops serving and joins the thread (also done by the destructor).
    void stop();

private:
    void serve();
    void handle(int socket);
    bool stopping() const { return stop_.load(); }

    Tls tls_;
    TempDir dir_;
    int listener_ = -1, port_ = 0;
    void* context_ = nullptr;  // SSL_CTX
    std::atomic<bool> stop_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    mutable std::condition_variable answered_;
    std::map<std::string, HttpResponse> responses_;
    std::vector<HttpRequest> requests_;
    std::vector<std::pair<std::string, std::string>> savedEnvironment_;
};
}  // namespace testSupport
