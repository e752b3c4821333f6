// HTTP responses as the update client reads them (status line, headers,
// charset, cookies, body and its conversion, writing the body to a file):
// a server on 127.0.0.1 of this process answers every connection with the
// input's bytes as they stand and closes it. Nothing leaves the machine:
// the proxy variables are cleared and redirects are not followed.
#include "fuzzSupport.h"

#include <arpa/inet.h>
#include <atomic>
#include <cstdlib>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "mdlFile.h"
#include "winHttpClient.h"

namespace {

int g_listener = -1;
int g_port = 0;

// Reads the request up to the end of its headers (or what the client sends
// within a short while), so that the client is not cut off while sending.
void readRequest(int socket)
{
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        pollfd p{socket, POLLIN, 0};
        if (poll(&p, 1, 500) <= 0)
            return;
        ssize_t n = recv(socket, buffer, sizeof buffer, 0);
        if (n <= 0)
            return;
        request.append(buffer, static_cast<size_t>(n));
    }
}

// Answers every connection with the response until told to stop.
void serve(std::string_view response, const std::atomic<bool>& stop)
{
    while (!stop.load()) {
        pollfd p{g_listener, POLLIN, 0};
        if (poll(&p, 1, 5) <= 0)
            continue;
        int socket = accept(g_listener, nullptr, nullptr);
        if (socket < 0)
            continue;
        readRequest(socket);
        size_t sent = 0;
        while (sent < response.size()) {
            ssize_t n = send(socket, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                break;
            sent += static_cast<size_t>(n);
        }
        shutdown(socket, SHUT_WR);
        close(socket);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::initProcess();
    for (const char* name :
         {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"})
        unsetenv(name);
    g_listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (g_listener < 0 || bind(g_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(g_listener, 16) != 0 || getsockname(g_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        std::abort();
    g_port = ntohs(address.sin_port);
    winHttpClient_globalInit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view response(reinterpret_cast<const char*>(data), size);
    std::atomic<bool> stop{false};
    std::thread server(serve, response, std::cref(stop));
    {
        std::string url = "http://127.0.0.1:" + std::to_string(g_port) + "/available.xml";
        WinHttpClient client(std::u16string(url.begin(), url.end()));
        client.request(u"GET", true);
        if (client.rawSize() > 0)
            client.writeContentToFile(mdlFile_fromSystemPath((fuzz::scratch() + "Body.bin").c_str()).c_str());
    }
    stop = true;
    server.join();
    fuzz::clearHostMessages();
    return 0;
}
