// winHttpClient: the plug-in's HTTP client over libcurl.
#include "winHttpClient.h"

// Sends one GET or POST through libcurl and keeps the answer's status, headers, cookies and body.
// A request checks the URL and then makes up to three attempts under one shared deadline; an
// attempt that fails before any status line arrives may bring in the proxy of the environment for
// the next one. During an attempt libcurl calls back into the object: header lines are collected
// and parsed at each blank line, and body bytes go to memory or straight to a file. The callbacks
// can only refuse data, so they leave flags that the attempt turns into an error code and the
// request loop uses to stop retrying.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <curl/curl.h>
#include <pcre2.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "tlConv.h"
#include "tlTChar.h"

namespace {
// The memory buffer starts at this size and doubles as the body grows. It must not be zero, or the
// doubling would never end.
constexpr size_t FIRST_BUFFER = 10240;
constexpr size_t BODY_LIMIT = size_t(256) << 20;  // a larger body ends the request as a failed allocation
constexpr long TIMEOUT_SECONDS = 10;
// PATH_LIMIT covers the path and the query together, counted in bytes of the UTF-8 text.
constexpr size_t HOST_LIMIT = 260, PATH_LIMIT = 1300;

bool startsWithIgnoringCase(const std::string& text, const char* prefix)
{
    size_t n = std::strlen(prefix);
    return text.size() >= n && strncasecmp(text.c_str(), prefix, n) == 0;
}

std::u16string trimmed(const std::u16string& text)
{
    size_t first = text.find_first_not_of(u" \t\r\n");
    // Text of white space only has to leave here, since substr with npos as its start would throw.
    if (first == std::u16string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(u" \t\r\n") - first + 1);
}

// The network step's failure as the Windows error the callers know.
UInt32 windowsError(CURLcode code)
{
    static const struct
    {
        CURLcode code;
        UInt32 error;
    } TABLE[] = {
        {CURLE_COULDNT_RESOLVE_HOST, WINHTTP_ERROR_NAME_NOT_RESOLVED},
        {CURLE_COULDNT_RESOLVE_PROXY, WINHTTP_ERROR_NAME_NOT_RESOLVED},
        {CURLE_COULDNT_CONNECT, WINHTTP_ERROR_CANNOT_CONNECT},
        {CURLE_OPERATION_TIMEDOUT, WINHTTP_ERROR_TIMEOUT},
        {CURLE_PEER_FAILED_VERIFICATION, WINHTTP_ERROR_SECURE_FAILURE},
        {CURLE_SSL_CONNECT_ERROR, WINHTTP_ERROR_SECURE_FAILURE},
        {CURLE_SSL_CACERT_BADFILE, WINHTTP_ERROR_SECURE_FAILURE},
        {CURLE_SSL_CERTPROBLEM, WINHTTP_ERROR_SECURE_FAILURE},
        {CURLE_OUT_OF_MEMORY, WINHTTP_ERROR_OUTOFMEMORY},
        {CURLE_UNSUPPORTED_PROTOCOL, WINHTTP_ERROR_UNRECOGNIZED_SCHEME},
    };
    // Codes without a row become the general connection error. That includes a transfer stopped
    // through the cancel flag.
    for (const auto& row : TABLE)
        if (row.code == code)
            return row.error;
    return WINHTTP_ERROR_CONNECTION_ERROR;
}

// A libcurl list of header lines, freed with the list.
struct HeaderList
{
    curl_slist* list = nullptr;
    ~HeaderList() { curl_slist_free_all(list); }
    void add(const std::string& line) { list = curl_slist_append(list, line.c_str()); }
};

// The proxy of the user's environment for the scheme (the stand-in for the
// Internet options' fixed proxy); automatic-configuration scripts do not
// exist here.
std::string environmentValue(const char* lower, const char* upper)
{
    // A variable that is set but empty counts as missing, so the upper-case name is still tried.
    const char* value = std::getenv(lower);
    if (!value || !*value)
        value = std::getenv(upper);
    return value ? value : "";
}
}  // namespace

// libcurl must be set up before the first client is used. It counts these calls, so each one needs
// its own cleanup.
void winHttpClient_globalInit() { curl_global_init(CURL_GLOBAL_DEFAULT); }
// Call this after the last client is destroyed, because the destructor still uses libcurl.
void winHttpClient_globalCleanup() { curl_global_cleanup(); }

// ---- the capture function ----------------------------------------------------------

bool winHttpClient_regexCapture(const std::u16string& pattern, bool caseless, int groups, const std::u16string& text,
                                std::vector<std::u16string>& out, bool duplicates)
{
    if (pattern.empty() || text.empty() || groups < 1)
        return false;
    std::string translated;
    std::string source = tlConv_toUTF8(pattern);
    // The patterns mark groups with braces and use \b for a blank or tab. For example,
    // Set-Cookie:\b*{.+?} becomes Set-Cookie:[ \t]*(.+?). Braces therefore cannot serve as repeat
    // counts.
    for (size_t i = 0; i < source.size(); ++i) {
        if (source[i] == '{')
            translated += '(';
        else if (source[i] == '}')
            translated += ')';
        else if (source[i] == '\\' && i + 1 < source.size() && source[i + 1] == 'b') {
            translated += "[ \\t]";
            ++i;
        } else if (source[i] == '\\' && i + 1 < source.size()) {
            // Other escapes are copied as a pair, so an escaped brace stays a literal brace and
            // does not open a group.
            translated += source.substr(i, 2);
            ++i;
        } else
            translated += source[i];
    }
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(translated.c_str()), translated.size(),
                                     PCRE2_UTF | (caseless ? PCRE2_CASELESS : 0), &errorCode, &errorOffset, nullptr);
    if (!code)
        return false;
    pcre2_match_data* match = pcre2_match_data_create_from_pattern(code, nullptr);
    std::string subject = tlConv_toUTF8(text);
    std::vector<std::vector<std::u16string>> taken;
    PCRE2_SIZE offset = 0;
    while (offset <= subject.size()) {
        int count =
            pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(subject.c_str()), subject.size(), offset, 0, match, nullptr);
        // The count is one more than the highest group that matched. Negative values are "no
        // match" or an error, and both end the search.
        if (count < 1)
            break;
        PCRE2_SIZE* vector = pcre2_get_ovector_pointer(match);
        std::vector<std::u16string> set;
        for (int group = 1; group <= groups && group < count; ++group) {
            // The first group that is unset or empty ends the set, so later groups of this match
            // are not taken even when they hold text.
            if (vector[2 * group] == PCRE2_UNSET || vector[2 * group + 1] == vector[2 * group])
                break;
            set.push_back(
                tlConv_fromUTF8(subject.substr(vector[2 * group], vector[2 * group + 1] - vector[2 * group])));
        }
        // Whole sets are compared, not single groups: two matches that share only their first
        // group are both kept.
        bool repeated = false;
        for (const auto& earlier : taken)
            repeated = repeated || earlier == set;
        if (!set.empty() && (duplicates || !repeated)) {
            out.insert(out.end(), set.begin(), set.end());
            taken.push_back(set);
        }
        // An empty match moves on by one byte; otherwise the same place would match forever.
        offset = vector[1] > vector[0] ? vector[1] : vector[1] + 1;
    }
    pcre2_match_data_free(match);
    pcre2_code_free(code);
    return true;
}

// ---- the client -----------------------------------------------------------------------

WinHttpClient::WinHttpClient(const std::u16string& url, ProgressCallback progress) : url_(url), progress_(progress) {}

// The handle exists only after a request has got as far as creating it, hence the test.
WinHttpClient::~WinHttpClient()
{
    closeContentFile();
    if (curl_)
        curl_easy_cleanup(static_cast<CURL*>(curl_));
}

// Copies the bytes, so the caller's buffer may go afterwards. A size of 0 with a valid pointer
// still marks a body as set, while null changes nothing.
bool WinHttpClient::setRequestBody(const void* bytes, UInt32 size)
{
    if (!bytes)
        return false;
    const unsigned char* begin = static_cast<const unsigned char*>(bytes);
    body_.assign(begin, begin + size);
    bodySet_ = true;
    return true;
}

// The text holds whole header lines separated by CR LF. It replaces earlier headers and is split
// only when an attempt is made.
bool WinHttpClient::setExtraHeaders(const std::u16string& headers)
{
    extraHeaders_ = headers;
    return true;
}

void WinHttpClient::setProxyCredentials(const std::u16string& user, const std::u16string& password)
{
    proxyUser_ = user;
    proxyPassword_ = password;
}

// Has two effects: the charset named by the answer is ignored, and every answer is treated as text
// whatever its type.
void WinHttpClient::forceCharset(const std::u16string& charset)
{
    responseCharset_ = charset;
    charsetForced_ = true;
}

bool WinHttpClient::writeContentToFile(const std::u16string& path) const
{
    // There is nothing to write when the body was streamed to a content file, because the memory
    // buffer stays empty then.
    if (raw_.empty())
        return false;
    FILE* file = std::fopen(tlConv_toUTF8(path).c_str(), "wb");
    if (!file)
        return false;
    bool written = std::fwrite(raw_.data(), 1, raw_.size(), file) == raw_.size();
    // fclose stands first so that the file is closed even after a short write. It also flushes, so
    // its result can reveal a write that failed late.
    return std::fclose(file) == 0 && written;
}

bool WinHttpClient::splitUrl(std::string& scheme)
{
    CURLU* parts = curl_url();
    char *schemeText = nullptr, *hostText = nullptr, *pathText = nullptr, *queryText = nullptr;
    std::string url = tlConv_toUTF8(url_);
    // Schemes libcurl does not know are let through the parser, so that they get the unrecognized
    // scheme error below and not the one for an invalid URL.
    bool split = curl_url_set(parts, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK &&
                 curl_url_get(parts, CURLUPART_SCHEME, &schemeText, 0) == CURLUE_OK &&
                 curl_url_get(parts, CURLUPART_HOST, &hostText, 0) == CURLUE_OK;
    if (split) {
        scheme = schemeText;
        curl_url_get(parts, CURLUPART_PATH, &pathText, 0);
        curl_url_get(parts, CURLUPART_QUERY, &queryText, 0);
        // The extra 1 is the question mark, which libcurl leaves out of the query: "/a?b=1" counts
        // 2 + 3 + 1 = 6.
        size_t pathLength = (pathText ? std::strlen(pathText) : 0) + (queryText ? std::strlen(queryText) + 1 : 0);
        host_ = tlConv_fromUTF8(hostText);
        if (scheme != "http" && scheme != "https") {
            lastError_ = WINHTTP_ERROR_UNRECOGNIZED_SCHEME;
            split = false;
        } else if (std::strlen(hostText) > HOST_LIMIT || pathLength > PATH_LIMIT) {
            lastError_ = WINHTTP_ERROR_INVALID_URL;
            split = false;
        }
    } else {
        lastError_ = WINHTTP_ERROR_INVALID_URL;
    }
    // Reached on every path, with some texts still null when the split failed early. curl_free
    // accepts null.
    curl_free(schemeText);
    curl_free(hostText);
    curl_free(pathText);
    curl_free(queryText);
    curl_url_cleanup(parts);
    return split;
}

size_t WinHttpClient::onHeader(char* data, size_t size, size_t count, void* self)
{
    WinHttpClient* client = static_cast<WinHttpClient*>(self);
    // libcurl hands over one header line per call without a terminator, so the length has to be
    // given.
    std::string line(data, size * count);
    if (startsWithIgnoringCase(line, "HTTP/")) {
        // Only the last response's headers count (a proxy's CONNECT answer
        // or a followed redirect come first).
        client->rawHeaders_.clear();
        client->statusSeen_ = true;
    }
    client->rawHeaders_ += line;
    // A blank line ends a header block. An interim or redirect answer is parsed here too, and then
    // parsed over by the block that follows.
    if (line == "\r\n" || line == "\n")
        client->readHeaders();
    return size * count;
}

// Returning anything but n makes libcurl end the transfer with a write error. That code does not
// tell the cause, so a flag is set before each refusal.
size_t WinHttpClient::onBody(char* data, size_t size, size_t count, void* self)
{
    WinHttpClient* client = static_cast<WinHttpClient*>(self);
    size_t n = size * count;
    // Reports the bytes held before this chunk, so the last value from here is below 100; the
    // attempt reports the end itself. Without a Content-Length there is no percentage and no call.
    if (client->progress_ && client->contentLength_)
        client->progress_(static_cast<int>(client->used_ * 100 / client->contentLength_), client->contentLength_);
    if (client->contentStream_) {
        if (client->used_ + n > client->streamLimit_) {
            client->bodyTooLarge_ = true;
            return 0;
        }
        if (std::fwrite(data, 1, n, client->contentStream_) != n) {
            client->contentFileFailed_ = true;
            return 0;
        }
        client->used_ += n;
        return n;
    }
    size_t capacity = client->raw_.size();
    // Room for one byte more than the data is kept. With 10000 bytes held and 16384 arriving,
    // 26385 are needed and the buffer goes from 10240 over 20480 to 40960.
    while (capacity < client->used_ + n + 1)
        capacity *= 2;
    // The limit is tested against the doubled capacity, not the body's length. Starting from
    // 10240, the largest buffer that passes is 167772160 bytes, as the next doubling gives
    // 335544320.
    if (capacity > BODY_LIMIT) {
        client->allocationFailed_ = true;
        return 0;
    }
    try {
        if (capacity != client->raw_.size())
            client->raw_.resize(capacity);
    } catch (const std::bad_alloc&) {
        client->allocationFailed_ = true;
        return 0;
    }
    std::memcpy(client->raw_.data() + client->used_, data, n);
    client->used_ += n;
    return n;
}

int WinHttpClient::onProgress(void* self, long long, long long, long long, long long)
{
    // The flag belongs to the caller and may be absent. It is atomic, so another thread can set it
    // while the transfer runs; a result of 1 makes libcurl abort.
    const std::atomic<bool>* cancel = static_cast<WinHttpClient*>(self)->cancel_;
    return cancel && cancel->load(std::memory_order_acquire) ? 1 : 0;
}

void WinHttpClient::readHeaders()
{
    responseHeader_ = tlConv_fromUTF8(rawHeaders_);
    std::vector<std::u16string> found;
    if (!charsetForced_ &&
        winHttpClient_regexCapture(u"charset={[A-Za-z0-9\\-_]+}", true, 1, responseHeader_, found, false) &&
        !found.empty())
        responseCharset_ = found.front();
    found.clear();
    // Used for the progress percentage. It stays 0 when the answer does not state a length.
    if (winHttpClient_regexCapture(u"Content-Length: {[0-9]+}", true, 1, responseHeader_, found, false) &&
        !found.empty())
        contentLength_ = static_cast<UInt32>(std::strtoul(tlConv_toUTF8(found.front()).c_str(), nullptr, 10));
    found.clear();
    if (winHttpClient_regexCapture(u"Location: {[0-9]+}", true, 1, responseHeader_, found, false) && !found.empty())
        location_ = found.front();
    found.clear();
    responseCookies_.clear();
    // The lazy group runs up to the line feed and so takes in the carriage return, which the
    // trimming below removes. Identical cookie lines are taken once.
    winHttpClient_regexCapture(u"Set-Cookie:\\b*{.+?}\n", true, 1, responseHeader_, found, false);
    // The lines "a=1; Path=/" and "b=2" become "a=1; Path=/; b=2;". Attributes are kept as part of
    // the text.
    for (const std::u16string& cookie : found)
        responseCookies_ += (responseCookies_.empty() ? u"" : u"; ") + trimmed(cookie);
    responseCookies_ = trimmed(responseCookies_);
    if (!responseCookies_.empty() && responseCookies_.back() != u';')
        responseCookies_ += u';';
}

// Whether the answer is text: no Content-Type, a text, XML, JSON or HTML
// type, or a charset (given or forced). Anything else (a package, an image)
// is kept as its bytes only.
bool WinHttpClient::isTextAnswer() const
{
    std::vector<std::u16string> found;
    if (!winHttpClient_regexCapture(u"Content-Type:\\b*{[^;\r\n]+}", true, 1, responseHeader_, found, false) ||
        found.empty() || charsetForced_)
        return true;
    // The capture stops at a semicolon, so parameters are not part of the type. "application/zip"
    // alone is not text, but with "; charset=utf-8" behind it the search of the whole header below
    // makes it text.
    std::string type = tlConv_toUTF8(found.front());
    for (char& c : type)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return startsWithIgnoringCase(type, "text/") || type.find("xml") != std::string::npos ||
           type.find("json") != std::string::npos || type.find("html") != std::string::npos ||
           responseHeader_.find(u"charset=") != std::u16string::npos;
}

// Opening with "wb" empties the file, so a retry does not append to what a failed attempt left. A
// failure also stops the request loop, as a retry would meet the same path.
bool WinHttpClient::openContentFile()
{
    contentStream_ = std::fopen(tlConv_toUTF8(contentFile_).c_str(), "wb");
    contentFileFailed_ = contentStream_ == nullptr;
    return contentStream_ != nullptr;
}

// False when the file could not be completed.
bool WinHttpClient::closeContentFile()
{
    if (!contentStream_)
        return true;
    // Buffered bytes may reach the disk only at fclose, so a full disk can show up here for the
    // first time. The pointer is cleared in either case, which makes a second call harmless.
    bool closed = std::fclose(contentStream_) == 0;
    contentStream_ = nullptr;
    contentFileFailed_ = contentFileFailed_ || !closed;
    return closed;
}

void WinHttpClient::convertBody()
{
    // The length is given because the buffer is larger than the body at this point and filled up
    // with zeros.
    std::string bytes(reinterpret_cast<const char*>(raw_.data()), used_);
    // Any charset that does not begin with "utf-8", including none at all, is read as narrow text.
    // The conversion ends at the first zero byte, while raw_ keeps all the bytes.
    responseContent_ = startsWithIgnoringCase(tlConv_toUTF8(responseCharset_), "utf-8")
                           ? tlConv_fromUTF8(bytes.c_str())
                           : tlConv_fromNarrow(bytes.c_str());
}

void WinHttpClient::useEnvironmentProxy(bool https)
{
    // Only the lower-case name is read for http, as libcurl does itself, because a CGI server
    // fills HTTP_PROXY from a request header.
    std::string proxy = https ? environmentValue("https_proxy", "HTTPS_PROXY") : environmentValue("http_proxy", "");
    if (proxy.empty())
        proxy = environmentValue("all_proxy", "ALL_PROXY");
    if (proxy.empty())
        return;
    // Only stored here; the next attempt applies it, and only when no proxy was set on the client.
    fallbackProxy_ = proxy;
    fallbackNoProxy_ = environmentValue("no_proxy", "NO_PROXY");
}

// Makes one try and leaves its results in the members. sendFailed becomes true only when the
// transfer failed before any status line was seen; the other failures leave it as the caller set
// it.
bool WinHttpClient::attempt(const std::string& verb, bool disableRedirects, bool https, bool& sendFailed)
{
    CURL* h = static_cast<CURL*>(curl_);
    // Drops the options of the previous attempt, among them pointers to header lists that have
    // been freed since. Open connections survive the reset and can be used again.
    curl_easy_reset(h);
    curl_easy_setopt(h, CURLOPT_URL, tlConv_toUTF8(url_).c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    // A request begun over https may not be redirected to plain http.
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, disableRedirects ? 0L : 1L);
    // The attempts share one deadline: with a budget of 30 seconds and 12 used by the first
    // attempt, the second gets 18000 ms.
    long long remaining =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - std::chrono::steady_clock::now()).count();
    // Must return here, because libcurl takes a timeout of 0 as no limit at all.
    if (remaining <= 0) {
        lastError_ = WINHTTP_ERROR_TIMEOUT;
        return false;
    }
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(remaining));
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, TIMEOUT_SECONDS);
    // Ends a stalled transfer as a timeout when it stays below 1 byte per second for 10 seconds,
    // even if the deadline is still far off.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, TIMEOUT_SECONDS);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 demands that the certificate carries the host's name.
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (const char* bundle = std::getenv("DGNHOST_CA_BUNDLE"); bundle && *bundle)
        curl_easy_setopt(h, CURLOPT_CAINFO, bundle);
    std::string agent = tlConv_toUTF8(userAgent_);
    curl_easy_setopt(h, CURLOPT_USERAGENT, agent.c_str());

    HeaderList headers, proxyHeaders;
    std::string extra = tlConv_toUTF8(extraHeaders_);
    // Splits at CR LF; the last line needs no line end, and empty lines are skipped.
    for (size_t start = 0; start < extra.size();) {
        size_t end = extra.find("\r\n", start);
        std::string line = extra.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? extra.size() : end + 2;
        if (line.empty())
            continue;
        // The proxy's credentials go into their own list, so that they are not sent on to the
        // server. Without a proxy set on the client that list is not used.
        if (startsWithIgnoringCase(line, "Proxy-Authorization:"))
            proxyHeaders.add(line);
        else
            headers.add(line);
    }
    if (!requestCookies_.empty())
        headers.add("Cookie: " + tlConv_toUTF8(requestCookies_));
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.list);
    std::string proxy, user = tlConv_toUTF8(proxyUser_), password = tlConv_toUTF8(proxyPassword_);
    if (!proxy_.empty()) {
        // proxy_ holds no scheme, so one is put in front. The proxy from the environment is used
        // as it stands and gets no user or password from here.
        proxy = "http://" + tlConv_toUTF8(proxy_);
        curl_easy_setopt(h, CURLOPT_PROXYHEADER, proxyHeaders.list);
        curl_easy_setopt(h, CURLOPT_HEADEROPT, CURLHEADER_SEPARATE);
        if (!user.empty())
            curl_easy_setopt(h, CURLOPT_PROXYUSERNAME, user.c_str());
        if (!password.empty())
            curl_easy_setopt(h, CURLOPT_PROXYPASSWORD, password.c_str());
    } else if (!fallbackProxy_.empty()) {
        proxy = fallbackProxy_;
        curl_easy_setopt(h, CURLOPT_NOPROXY, fallbackNoProxy_.c_str());
    }
    // An empty proxy text means no proxy at all (the environment is only
    // consulted after a failed send, above).
    curl_easy_setopt(h, CURLOPT_PROXY, proxy.c_str());

    if (verb == "POST")
        curl_easy_setopt(h, CURLOPT_POST, 1L);
    else if (bodySet_)
        curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, "GET");
    if (verb == "POST" || bodySet_) {
        // The size is given because the body may contain zero bytes. libcurl does not copy the
        // fields, which is why they come from a member; an empty body passes "" since null would
        // make libcurl ask a read callback for data.
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE, static_cast<long>(body_.size()));
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, body_.empty() ? "" : reinterpret_cast<const char*>(body_.data()));
    }

    // A retry must not see anything of the attempt before it: leftover header text or a status
    // already seen would change how this one is judged.
    rawHeaders_.clear();
    responseHeader_.clear();
    statusSeen_ = false;
    contentLength_ = 0;
    used_ = 0;
    if (!contentFile_.empty()) {
        raw_.clear();
        // libcurl refuses an answer whose Content-Length is larger before
        // its body is read (CURLE_FILESIZE_EXCEEDED).
        curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(streamLimit_));
        if (!openContentFile()) {
            lastError_ = WINHTTP_ERROR_PATH_NOT_FOUND;
            return false;
        }
    } else {
        try {
            raw_.assign(FIRST_BUFFER, 0);
        } catch (const std::bad_alloc&) {
            allocationFailed_ = true;
            return false;
        }
    }
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &WinHttpClient::onHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &WinHttpClient::onBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, this);
    // Progress is off by default in libcurl, and the cancel flag would never be looked at without
    // this.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &WinHttpClient::onProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, this);

    CURLcode result = curl_easy_perform(h);
    // The file is closed before the result is judged, so a transfer that succeeded but could not
    // be stored completely counts as failed.
    if (!closeContentFile() && result == CURLE_OK)
        result = CURLE_WRITE_ERROR;
    if (result == CURLE_FILESIZE_EXCEEDED)
        bodyTooLarge_ = true;
    if (result != CURLE_OK) {
        // The flags come first, because a body refused by the callback reaches this point only as
        // a general write error.
        lastError_ = allocationFailed_ ? WINHTTP_ERROR_OUTOFMEMORY
                     : bodyTooLarge_   ? WINHTTP_ERROR_RESPONSE_TOO_LARGE
                                       : windowsError(result);
        sendFailed = !statusSeen_;
        raw_.clear();
        used_ = 0;
        return false;
    }
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    statusCode_ = tlConv_fromUTF8(std::to_string(status));
    // Reports the end of the transfer, which the body callback does not: 2048 of 2048 bytes give
    // 100.
    if (progress_ && contentLength_)
        progress_(static_cast<int>(used_ * 100 / contentLength_), contentLength_);
    responseContent_.clear();
    if (contentFile_.empty()) {
        if (isTextAnswer())
            convertBody();
        // Cuts the buffer from its capacity down to the bytes received, so that raw_.size() is the
        // body's length from here on.
        raw_.resize(used_);
    }
    // A page that opens <html> without closing it is taken as cut off. sendFailed stays false, so
    // the request tries again without looking for another proxy.
    if (verb == "GET" && !disableRedirects && responseContent_.find(u"<html>") != std::u16string::npos &&
        responseContent_.find(u"</html>") == std::u16string::npos) {
        lastError_ = WINHTTP_ERROR_INVALID_DATA;
        return false;
    }
    return true;
}

// True means that an answer came in, whatever its status: a 404 is also true, and the caller has
// to read the status code.
bool WinHttpClient::request(const std::u16string& verbText, bool disableRedirects)
{
    if (url_.empty()) {
        lastError_ = WINHTTP_ERROR_PATH_NOT_FOUND;
        return false;
    }
    std::string verb = tlConv_toUTF8(verbText);
    for (char& c : verb)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (verb != "GET" && verb != "POST") {
        lastError_ = WINHTTP_ERROR_INVALID_PARAMETER;
        return false;
    }
    // The handle is made once and kept for later requests of the same object, which lets libcurl
    // reuse connections.
    if (!curl_ && !(curl_ = curl_easy_init())) {
        lastError_ = WINHTTP_ERROR_OUTOFMEMORY;
        return false;
    }
    statusCode_.clear();
    std::string scheme;
    if (!splitUrl(scheme))
        return true;  // no request could be made: the caller sees the empty status
    bool complete = false;
    // Set once before the loop, so retries do not extend the time the caller waits.
    deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(budgetSeconds_);
    bodyTooLarge_ = false;
    // Any failure is tried again, up to three attempts, except those a retry would only repeat: no
    // memory, a content file that cannot be written, or a body that is too large.
    for (int attemptNumber = 0;
         attemptNumber < 3 && !complete && !allocationFailed_ && !contentFileFailed_ && !bodyTooLarge_;
         ++attemptNumber) {
        bool sendFailed = false;
        complete = attempt(verb, disableRedirects, scheme == "https", sendFailed);
        // The environment is read only while no fallback is known. A proxy found here stays for
        // the remaining attempts and for later requests of this object.
        if (!complete && sendFailed && fallbackProxy_.empty())
            useEnvironmentProxy(scheme == "https");
    }
    return complete && !allocationFailed_;
}
