// winHttpClient: the plug-in's small HTTP client (one GET or POST per
// object) over libcurl.
//
// Ownership: the object owns its libcurl easy handle (made on the first
// request, freed with the object), the raw body, the request body and,
// while a request streams its body, the content file's stream. One
// object is used by one thread only. curl_global_init runs once when the
// plug-in loads (winHttpClient_globalInit) and curl_global_cleanup at unload
// after every worker was joined (winHttpClient_globalCleanup).
//
// Only HTTP and HTTPS are spoken (also for redirects, which never leave
// https); certificates and host names are always verified against the
// system's trust store or the file DGNHOST_CA_BUNDLE names. Errors are the
// Windows error numbers the callers know (87 bad verb, 13 incomplete HTML,
// 12xxx for network steps).
#pragma once
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "tlTypes.h"

void winHttpClient_globalInit();
void winHttpClient_globalCleanup();

// Windows error numbers stored in lastError().
constexpr UInt32 WINHTTP_ERROR_INVALID_DATA = 13;
constexpr UInt32 WINHTTP_ERROR_INVALID_PARAMETER = 87;
constexpr UInt32 WINHTTP_ERROR_PATH_NOT_FOUND = 3;
constexpr UInt32 WINHTTP_ERROR_OUTOFMEMORY = 14;
constexpr UInt32 WINHTTP_ERROR_TIMEOUT = 12002;
constexpr UInt32 WINHTTP_ERROR_INVALID_URL = 12005;
constexpr UInt32 WINHTTP_ERROR_UNRECOGNIZED_SCHEME = 12006;
constexpr UInt32 WINHTTP_ERROR_NAME_NOT_RESOLVED = 12007;
constexpr UInt32 WINHTTP_ERROR_CANNOT_CONNECT = 12029;
constexpr UInt32 WINHTTP_ERROR_CONNECTION_ERROR = 12030;
constexpr UInt32 WINHTTP_ERROR_SECURE_FAILURE = 12175;
// An answer larger than the client takes (the response drain overflow).
constexpr UInt32 WINHTTP_ERROR_RESPONSE_TOO_LARGE = 12184;

// The longest one request() may take, all its attempts together, unless the
// caller sets another budget: ten minutes, room for the largest package on
// a slow line, while a server that trickles cannot hold the client for
// hours.
constexpr long WINHTTP_REQUEST_BUDGET_SECONDS = 600;

// The largest body streamed to a content file unless the caller sets
// another limit: 1 GiB, the most a discipline package may unpack to, so
// that a larger one could never be installed.
constexpr UInt64 WINHTTP_STREAM_LIMIT_BYTES = UInt64(1) << 30;

class WinHttpClient
{
public:
    // Called while the body is read: (bytes so far * 100 / length, length);
    // only when the length is known.
    typedef void (*ProgressCallback)(int percent, UInt32 total);

    explicit WinHttpClient(const std::u16string& url, ProgressCallback progress = nullptr);
    ~WinHttpClient();
    WinHttpClient(const WinHttpClient&) = delete;
    WinHttpClient& operator=(const WinHttpClient&) = delete;

    // One request ("GET" or "POST", any case). True when a complete response
    // was received; also true with an empty status code when the URL could
    // not be split (the caller checks the status).
    bool request(const std::u16string& verb, bool disableRedirects);
    // Copies the request body (sent also with GET); false for null bytes.
    bool setRequestBody(const void* bytes, UInt32 size);
    // CR LF separated header lines added to the request. A
    // "Proxy-Authorization" line goes to the proxy only.
    bool setExtraHeaders(const std::u16string& headers);
    // "host:port" of a named proxy; empty: none.
    void setProxy(const std::u16string& proxy) { proxy_ = proxy; }
    void setProxyCredentials(const std::u16string& user, const std::u16string& password);
    void setRequestCookies(const std::u16string& cookies) { requestCookies_ = cookies; }
    // The charset is then not taken from the headers.
    void forceCharset(const std::u16string& charset);
    // A flag that, once set, ends the transfer at its next progress check.
    void setCancelFlag(const std::atomic<bool>* cancel) { cancel_ = cancel; }
    // The time budget of request() in seconds (WINHTTP_REQUEST_BUDGET_SECONDS
    // unless set): when it runs out the transfer ends and request() fails
    // with WINHTTP_ERROR_TIMEOUT.
    void setTimeBudget(long seconds) { budgetSeconds_ = seconds; }
    // Streams the body to this file as it arrives ("wb", made afresh by each
    // attempt): it is neither kept in memory nor converted, so rawContent()
    // and responseContent() stay empty and rawSize() counts the bytes
    // written. A file that cannot be made or written ends the request
    // (contentFileFailed()).
    void setContentFile(const std::u16string& path) { contentFile_ = path; }
    bool contentFileFailed() const { return contentFileFailed_; }
    // The most bytes streamed to the content file (WINHTTP_STREAM_LIMIT_BYTES
    // unless set). An answer whose Content-Length says it is larger is
    // refused before its body is read; one that grows larger ends as it
    // passes the limit. request() then fails with
    // WINHTTP_ERROR_RESPONSE_TOO_LARGE and is not tried again.
    void setStreamLimit(UInt64 bytes) { streamLimit_ = bytes; }
    bool bodyTooLarge() const { return bodyTooLarge_; }
    // Writes the raw body kept in memory ("wb"); false without content or
    // when the file cannot be opened.
    bool writeContentToFile(const std::u16string& path) const;

    std::u16string statusCode() const { return statusCode_; }
    const std::u16string& responseHeader() const { return responseHeader_; }
    const std::u16string& responseContent() const { return responseContent_; }
    const std::u16string& responseCharset() const { return responseCharset_; }
    const std::u16string& responseCookies() const { return responseCookies_; }
    const std::u16string& location() const { return location_; }
    const std::u16string& host() const { return host_; }
    UInt32 contentLength() const { return contentLength_; }
    UInt32 rawSize() const { return static_cast<UInt32>(used_); }
    const std::vector<unsigned char>& rawContent() const { return raw_; }
    UInt32 lastError() const { return lastError_; }

private:
    static size_t onHeader(char* data, size_t size, size_t count, void* self);
    static size_t onBody(char* data, size_t size, size_t count, void* self);
    static int onProgress(void* self, long long, long long, long long, long long);
    bool splitUrl(std::string& scheme);
    bool attempt(const std::string& verb, bool disableRedirects, bool https, bool& sendFailed);
    void readHeaders();
    void convertBody();
    bool isTextAnswer() const;
    bool openContentFile();
    bool closeContentFile();
    void useEnvironmentProxy(bool https);

    void* curl_ = nullptr;
    std::u16string url_, host_;
    ProgressCallback progress_ = nullptr;
    std::u16string responseHeader_, responseContent_, responseCharset_, responseCookies_;
    std::u16string requestCookies_, extraHeaders_, proxy_, proxyUser_, proxyPassword_;
    std::u16string statusCode_, location_, userAgent_ = u"WinHttpClient";
    std::string fallbackProxy_, fallbackNoProxy_;
    std::vector<unsigned char> raw_, body_;
    size_t used_ = 0;
    bool bodySet_ = false, charsetForced_ = false, allocationFailed_ = false, statusSeen_ = false;
    UInt32 contentLength_ = 0, lastError_ = 0;
    const std::atomic<bool>* cancel_ = nullptr;
    std::string rawHeaders_;
    long budgetSeconds_ = WINHTTP_REQUEST_BUDGET_SECONDS;
    std::chrono::steady_clock::time_point deadline_;
    std::u16string contentFile_;
    std::FILE* contentStream_ = nullptr;
    bool contentFileFailed_ = false;
    UInt64 streamLimit_ = WINHTTP_STREAM_LIMIT_BYTES;
    bool bodyTooLarge_ = false;
};

// The capture function: pattern in the dialect where "{" and "}" delimit a
// group and "\b" matches a blank or tab, matched repeatedly from the start
// (each match where the previous ended). Up to `groups` groups of each match
// are appended (stopping at the first empty one); without duplicates a match
// equal to one taken is skipped. False for an empty pattern or text, groups
// below 1 or a pattern that does not compile.
bool winHttpClient_regexCapture(const std::u16string& pattern, bool caseless, int groups, const std::u16string& text,
                                std::vector<std::u16string>& out, bool duplicates);
