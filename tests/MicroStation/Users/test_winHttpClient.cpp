// The plug-in's HTTP client against the loopback server: verbs, retries,
// headers, cookies, progress, charsets and certificate checks.
#include <gtest/gtest.h>

#include <filesystem>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "testHttpServer.h"
#include "winHttpClient.h"

using testSupport::HttpResponse;
using testSupport::HttpServer;
using testSupport::wide;

namespace {
// A loopback port with nobody listening (bound, read back, closed).
int closedPort()
{
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves the port at 0, which asks the system to choose a free one.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    // The length goes in as the buffer's size and comes back as the size of the address written.
    socklen_t length = sizeof address;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(s);
    // The socket address holds the port in network byte order, while the URL needs it as a host
    // number.
    return ntohs(address.sin_port);
}

// Builds the answer a test registers with the server. Tests that need a slow body or one without a
// Content-Length change those fields on the result before registering it.
HttpResponse answer(const std::string& body, std::vector<std::string> headers = {})
{
    HttpResponse response;
    response.body = body;
    response.headers = std::move(headers);
    return response;
}

// The progress callback takes no context argument, so its calls are collected in this one static
// list. It outlives a single test, and a test has to clear it before the request it measures.
std::vector<std::pair<int, UInt32>>& progressCalls()
{
    static std::vector<std::pair<int, UInt32>> calls;
    return calls;
}
void recordProgress(int percent, UInt32 total) { progressCalls().emplace_back(percent, total); }
}  // namespace

TEST(WinHttpClient, VerbsAreUpperCasedAndOnlyGetAndPostAreSent)
{
    HttpServer server;
    server.respond("/list", answer("ok"));
    WinHttpClient get(wide(server.url("/list")));
    // The verb is given in lower case and must arrive at the server as "GET", which the recorded
    // request shows below.
    ASSERT_TRUE(get.request(u"get", false));
    EXPECT_EQ(get.statusCode(), u"200");
    EXPECT_EQ(get.responseContent(), u"ok");

    WinHttpClient put(wide(server.url("/list")));
    // Refused by the client itself: the request count further down stays at one although the
    // server would have answered this path.
    EXPECT_FALSE(put.request(u"PUT", false));
    EXPECT_EQ(put.lastError(), 87u);
    ASSERT_TRUE(server.waitForRequests(1));
    std::vector<testSupport::HttpRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);  // the PUT made no connection
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/list");
    EXPECT_EQ(requests[0].header("User-Agent"), "WinHttpClient");
}

TEST(WinHttpClient, AUrlThatCannotBeSplitIsTrueWithAnEmptyStatus)
{
    // The address has no scheme, so it cannot be split into its parts. The call still returns
    // true, which means that callers must look at the status code as well: an empty one says that
    // no answer came.
    WinHttpClient client(u"standards.example/available.xml");
    EXPECT_TRUE(client.request(u"GET", false));
    EXPECT_EQ(client.statusCode(), u"");
    EXPECT_EQ(client.lastError(), WINHTTP_ERROR_INVALID_URL);
    // Other protocols are never spoken.
    WinHttpClient file(u"file:///etc/passwd");
    EXPECT_TRUE(file.request(u"GET", false));
    EXPECT_EQ(file.statusCode(), u"");
    EXPECT_TRUE(file.rawContent().empty());
}

TEST(WinHttpClient, NobodyListeningFailsEverySend)
{
    WinHttpClient client(wide("http://127.0.0.1:" + std::to_string(closedPort()) + "/x"));
    // Unlike a URL that cannot be split, a refused connection makes the call return false, with
    // the reason in lastError.
    EXPECT_FALSE(client.request(u"GET", false));
    EXPECT_EQ(client.lastError(), WINHTTP_ERROR_CANNOT_CONNECT);
    EXPECT_EQ(client.statusCode(), u"");
}

TEST(WinHttpClient, ResponseHeadersGiveCookiesLengthLocationAndProgress)
{
    HttpServer server;
    // The second cookie has two spaces after its colon, to show that leading blanks are dropped
    // from the value.
    server.respond("/cookies", answer("body", {"Set-Cookie: a=1", "Set-Cookie:  b=2", "Location: 42",
                                               "Content-Type: text/plain; charset=ISO-8859-1"}));
    progressCalls().clear();
    WinHttpClient client(wide(server.url("/cookies")), recordProgress);
    ASSERT_TRUE(client.request(u"GET", true));
    // The two Set-Cookie headers become one string in the order they came, each value closed by a
    // semicolon: "a=1" and "b=2" give "a=1; b=2;".
    EXPECT_EQ(client.responseCookies(), u"a=1; b=2;");
    EXPECT_EQ(client.location(), u"42");
    // The body "body" has four bytes, and the same 4 reaches the callback as its total.
    EXPECT_EQ(client.contentLength(), 4u);
    EXPECT_EQ(client.responseCharset(), u"ISO-8859-1");
    EXPECT_NE(client.responseHeader().find(u"HTTP/1.1 200 OK\r\n"), std::u16string::npos);
    ASSERT_FALSE(progressCalls().empty());
    // Just the two ends are fixed, 0 and 100 percent; how many calls come between them is left
    // open.
    EXPECT_EQ(progressCalls().front(), std::make_pair(0, 4u));
    EXPECT_EQ(progressCalls().back(), std::make_pair(100, 4u));

    // Without a Content-Length the callback is never called.
    HttpResponse noLength = answer("body");
    // Without a known total no percentage can be worked out, yet the body must still be read to
    // its end.
    noLength.contentLength = false;
    server.respond("/nolength", noLength);
    progressCalls().clear();
    WinHttpClient unknown(wide(server.url("/nolength")), recordProgress);
    ASSERT_TRUE(unknown.request(u"GET", true));
    EXPECT_EQ(unknown.responseContent(), u"body");
    EXPECT_TRUE(progressCalls().empty());
}

TEST(WinHttpClient, AnIncompleteHtmlBodyIsTriedThreeTimes)
{
    HttpServer server;
    // The page opens its html element and never closes it, which the client takes for a body cut
    // short.
    server.respond("/page", answer("<html><body>cut"));
    WinHttpClient client(wide(server.url("/page")));
    EXPECT_FALSE(client.request(u"GET", false));
    EXPECT_EQ(client.lastError(), 13u);
    ASSERT_TRUE(server.waitForRequests(3));
    // Three counts the first attempt, so there are two repeats before the request fails with 13.
    EXPECT_EQ(server.requests().size(), 3u);
    // With redirects switched off the same body is complete.
    WinHttpClient direct(wide(server.url("/page")));
    EXPECT_TRUE(direct.request(u"GET", true));
}

TEST(WinHttpClient, TheCharsetDecidesTheDecoding)
{
    HttpServer server;
    // The letter ß is the two bytes C3 9F in UTF-8. The literal is split because the "e" after it
    // would otherwise be read as another hex digit of the escape.
    const std::string text = "Stra\xc3\x9f"
                             "e";
    // The mixed case of the charset name must not matter to the decoding.
    server.respond("/utf8", answer(text, {"Content-Type: text/plain; charset=UtF-8"}));
    server.respond("/latin", answer("Stra\xdf"
                                    "e",
                                    {"Content-Type: text/plain; charset=iso-8859-1"}));
    WinHttpClient utf8(wide(server.url("/utf8")));
    ASSERT_TRUE(utf8.request(u"GET", true));
    EXPECT_EQ(utf8.responseContent(), u"Stra\u00dfe");
    // The raw size counts bytes, not letters: 7 bytes for the 6 letters of the word.
    EXPECT_EQ(utf8.rawSize(), text.size());
}

// A server that sends a byte every half second would hold the request for
// eight seconds: the time budget of one second ends it as a time-out.
TEST(WinHttpClient, TheTimeBudgetEndsATricklingAnswer)
{
    HttpServer server;
    HttpResponse slow = answer(std::string(16, 'x'));
    slow.trickleMilliseconds = 500;
    server.respond("/slow", slow);
    WinHttpClient client(wide(server.url("/slow")));
    client.setTimeBudget(1);
    EXPECT_FALSE(client.request(u"GET", true));
    EXPECT_EQ(client.lastError(), WINHTTP_ERROR_TIMEOUT);
    // Bytes that came before the time ran out are not left behind as content.
    EXPECT_EQ(client.rawSize(), 0u);
}

// Only text answers become text: a package's bytes are kept as they came,
// or, with a content file, go to that file and nowhere else.
TEST(WinHttpClient, BinaryAnswersAreKeptAsBytesOrStreamedToTheirFile)
{
    HttpServer server;
    // The length is given because the zero bytes inside would end the string early: 2 letters, 2
    // control bytes, 2 zeros, "zip", one FF byte and " body" make 15.
    const std::string package("PK\x03\x04\0\0zip\xff body", 15);
    server.respond("/package.zip", answer(package, {"Content-Type: application/zip"}));
    WinHttpClient kept(wide(server.url("/package.zip")));
    ASSERT_TRUE(kept.request(u"GET", true));
    // A zip file has no text form here, so the decoded content stays empty and the caller must use
    // the raw bytes.
    EXPECT_EQ(kept.responseContent(), u"");
    EXPECT_EQ(std::string(kept.rawContent().begin(), kept.rawContent().end()), package);

    testSupport::TempDir dir("download");
    std::filesystem::path file = dir.path() / "package.zip";
    WinHttpClient streamed(wide(server.url("/package.zip")));
    streamed.setContentFile(file.u16string());
    ASSERT_TRUE(streamed.request(u"GET", true));
    EXPECT_EQ(testSupport::readFile(file), package);
    // The raw size still reports the bytes received, although with a content file none of them are
    // held in memory.
    EXPECT_EQ(streamed.rawSize(), package.size());
    EXPECT_TRUE(streamed.rawContent().empty());
    EXPECT_EQ(streamed.responseContent(), u"");

    // A content file that cannot be made ends the request.
    WinHttpClient nowhere(wide(server.url("/package.zip")));
    // The parent folder does not exist and the client is not expected to make it. The separate
    // flag lets a caller tell this from a network failure.
    nowhere.setContentFile((dir.path() / "no such folder" / "package.zip").u16string());
    EXPECT_FALSE(nowhere.request(u"GET", true));
    EXPECT_TRUE(nowhere.contentFileFailed());
}

// A streamed answer larger than the client's limit is refused and not asked
// for again: before its body is read when its Content-Length says so (the
// body then comes a byte at a time, so that a late refusal would leave
// some of it in the file), as it passes the limit otherwise. An answer of
// the limit's size is taken whole.
TEST(WinHttpClient, AStreamedAnswerLargerThanItsLimitIsRefused)
{
    HttpServer server;
    // Eleven bytes are one more than the limit of 10 set below, the smallest answer that must be
    // refused.
    HttpResponse announced = answer(std::string(11, 'x'));
    announced.trickleMilliseconds = 2;
    server.respond("/announced", announced);
    HttpResponse growing = answer(std::string(11, 'x'));
    growing.contentLength = false;  // the body ends with the connection
    server.respond("/growing", growing);
    server.respond("/fits", answer(std::string(10, 'x')));
    testSupport::TempDir dir("download");
    const std::filesystem::path file = dir.path() / "package.zip";
    // For a refused answer, mostWritten bounds what may already be in the file: nothing when the
    // length was announced, and up to the limit when the size shows while reading.
    struct Case
    {
        const char* path;
        bool taken;
        size_t mostWritten;
    } cases[] = {{"/announced", false, 0}, {"/growing", false, 10}, {"/fits", true, 10}};
    size_t requests = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        WinHttpClient client(wide(server.url(c.path)));
        client.setContentFile(file.u16string());
        client.setStreamLimit(10);
        EXPECT_EQ(client.request(u"GET", true), c.taken);
        EXPECT_EQ(client.bodyTooLarge(), !c.taken);
        EXPECT_EQ(client.lastError(), c.taken ? 0u : WINHTTP_ERROR_RESPONSE_TOO_LARGE);
        std::string written = testSupport::readFile(file);
        // An accepted answer must match exactly. For a refused one this checks just that what was
        // written came from the body, and the next line bounds how much.
        EXPECT_EQ(written, c.taken ? std::string(10, 'x') : std::string(written.size(), 'x'));
        EXPECT_LE(written.size(), c.mostWritten);
        ASSERT_TRUE(server.waitForRequests(requests + 1));
        // One more request per case proves that a refusal is not retried, unlike the incomplete
        // page above, which is sent for three times.
        EXPECT_EQ(server.requests().size(), ++requests);
    }
}

TEST(WinHttpClient, AGetCarriesItsBodyAndTheCallersHeaders)
{
    HttpServer server;
    server.respond("/available.xml", answer("<ECSchema/>"));
    WinHttpClient client(wide(server.url("/available.xml")));
    const char body[] = "applicationname=trelvamond";
    // The size leaves out the terminating zero: "applicationname=trelvamond" is 15 + 1 + 10 = 26
    // bytes, the same as the Content-Length given in the headers below.
    ASSERT_TRUE(client.setRequestBody(body, sizeof body - 1));
    // The extra headers are one string in which every line ends with a carriage return and line
    // feed, the last one too.
    client.setExtraHeaders(u"Content-Length: 26\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                           u"Proxy-Authorization: Basic dTpw\r\n");
    client.setRequestCookies(u"session=1");
    ASSERT_TRUE(client.request(u"GET", true));
    ASSERT_TRUE(server.waitForRequests(1));
    testSupport::HttpRequest request = server.requests().at(0);
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.body, "applicationname=trelvamond");
    EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(request.header("Cookie"), "session=1");
    // Without a proxy the proxy's credential goes nowhere.
    EXPECT_FALSE(request.hasHeader("Proxy-Authorization"));
    testSupport::TempDir dir("http");
    std::u16string file = (dir.path() / "out.xml").u16string();
    // Writes the answer already held by the client, so it has to come after the request.
    EXPECT_TRUE(client.writeContentToFile(file));
    EXPECT_EQ(testSupport::readFile(dir.path() / "out.xml"), "<ECSchema/>");
}

TEST(WinHttpClient, ANamedProxyGetsTheRequestAndOnlyItGetsItsCredential)
{
    HttpServer proxy;
    proxy.respond("/list", answer("via proxy"));
    // Names under "invalid" are reserved and never resolve, so an answer can only have come
    // through the proxy.
    WinHttpClient client(u"http://standards.invalid/list");
    client.setProxy(wide("127.0.0.1:" + std::to_string(proxy.port())));
    client.setExtraHeaders(u"Proxy-Authorization: Basic dTpw\r\n");
    ASSERT_TRUE(client.request(u"GET", true));
    EXPECT_EQ(client.responseContent(), u"via proxy");
    ASSERT_TRUE(proxy.waitForRequests(1));
    testSupport::HttpRequest request = proxy.requests().at(0);
    // A proxy for plain HTTP is sent the whole URL as the target, where a direct request sends the
    // path alone.
    EXPECT_EQ(request.target, "http://standards.invalid/list");
    EXPECT_EQ(request.header("Proxy-Authorization"), "Basic dTpw");
}

// Through a tunnel the proxy's credential goes to the proxy only: the
// request inside the tunnel never carries it.
TEST(WinHttpClient, ATunnelsFarEndNeverSeesTheProxysCredential)
{
    HttpServer proxy(HttpServer::Tls::ProxyTunnel);
    proxy.respond("/list", answer("through the tunnel"));
    // One server plays both parts: it is the proxy and also the far end that the https address
    // names.
    WinHttpClient client(wide(proxy.url("/list")));
    client.setProxy(wide("127.0.0.1:" + std::to_string(proxy.port())));
    client.setExtraHeaders(u"Proxy-Authorization: Basic dTpw\r\nX-Extra: 1\r\n");
    ASSERT_TRUE(client.request(u"GET", true));
    EXPECT_EQ(client.responseContent(), u"through the tunnel");
    // Two requests are expected for one call: the CONNECT that opens the tunnel, then the GET
    // inside it.
    ASSERT_TRUE(proxy.waitForRequests(2));
    std::vector<testSupport::HttpRequest> requests = proxy.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "CONNECT");
    EXPECT_EQ(requests[0].header("Proxy-Authorization"), "Basic dTpw");
    // The caller's other headers are for the far end, so they must not appear in the CONNECT that
    // the proxy reads.
    EXPECT_FALSE(requests[0].hasHeader("X-Extra"));
    EXPECT_EQ(requests[1].target, "/list");
    EXPECT_FALSE(requests[1].hasHeader("Proxy-Authorization"));
    EXPECT_EQ(requests[1].header("X-Extra"), "1");
}

// Certificates are always checked: the test CA's certificate for
// 127.0.0.1 passes, a self-signed one and one for another name fail.
TEST(WinHttpClient, HttpsChecksTheCertificateAndItsName)
{
    struct Case
    {
        HttpServer::Tls tls;
        bool accepted;
    } cases[] = {
        {HttpServer::Tls::TestCa, true}, {HttpServer::Tls::SelfSigned, false}, {HttpServer::Tls::OtherName, false}};
    for (const Case& c : cases) {
        HttpServer server(c.tls);
        server.respond("/secure", answer("secret"));
        WinHttpClient client(wide(server.url("/secure")));
        EXPECT_EQ(client.request(u"GET", true), c.accepted) << static_cast<int>(c.tls);
        // The certificate is judged before any HTTP is exchanged, so a refused server leaves no
        // status.
        EXPECT_EQ(client.statusCode(), c.accepted ? u"200" : u"");
        if (!c.accepted)
            EXPECT_EQ(client.lastError(), WINHTTP_ERROR_SECURE_FAILURE);
        else
            EXPECT_EQ(client.responseContent(), u"secret");
    }
}

TEST(WinHttpClient, TheCaptureFunctionReadsGroupsInItsDialect)
{
    std::vector<std::u16string> out;
    // An empty pattern and a group whose brace is never closed are both reported as false instead
    // of matching nothing.
    EXPECT_FALSE(winHttpClient_regexCapture(u"", true, 1, u"x", out, false));
    EXPECT_FALSE(winHttpClient_regexCapture(u"{x", true, 1, u"x", out, false));
    // Braces mark the group to capture, and \b stands for a blank, here a space or a tab. "K:"
    // also matches "k:" in this call. The three lines give ab, ab and cd, and with the last
    // argument false the repeated ab is dropped.
    EXPECT_TRUE(winHttpClient_regexCapture(u"K:\\b*{[a-z]+}", true, 1, u"k: ab\nK:\tab\nK: cd", out, false));
    EXPECT_EQ(out, (std::vector<std::u16string>{u"ab", u"cd"}));
    out.clear();
    // With the last argument true repeats are kept, so the two lines give ab twice.
    EXPECT_TRUE(winHttpClient_regexCapture(u"K:\\b*{[a-z]+}", true, 1, u"k: ab\nK:\tab", out, true));
    EXPECT_EQ(out, (std::vector<std::u16string>{u"ab", u"ab"}));
}
