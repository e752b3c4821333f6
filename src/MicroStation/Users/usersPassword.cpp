// usersPassword: the password key check of the users file's last field and
// the remembered login key.
#include "usersPassword.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "tlTypes.h"

namespace {
// Makes and checks the text that stands for a password in the users file. A password is stretched
// with its salt into a key, and only the SHA-256 of that key goes into the text. Verification
// parses the text, gets the key again, either from the typed password or from a remembered Base64
// copy, and compares digests. All the public functions that read a text go through the same strict
// parser, so a malformed one never reaches a key comparison.
constexpr int SALT_BYTES = 16;
constexpr const char* PREFIX = "pbkdf2-sha256$";

typedef std::vector<unsigned char> Bytes;

// Base64 turns each 3 bytes begun into 4 characters: 16 bytes give 24, 32 bytes give 44. The extra
// character takes the terminator EVP_EncodeBlock writes, and the resize drops it again.
std::string base64(const Bytes& bytes)
{
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(), static_cast<int>(bytes.size()));
    out.resize(n);
    return out;
}

// Standard Base64 with padding of exactly the expected length; false otherwise.
bool unbase64(const std::string& text, size_t expected, Bytes& out)
{
    if (text.size() != 4 * ((expected + 2) / 3))
        return false;
    Bytes raw(text.size());
    int n =
        EVP_DecodeBlock(raw.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0)
        return false;
    // EVP_DecodeBlock counts padding as decoded bytes. For a 32-byte value 44 characters give 33,
    // and the one '=' is subtracted to reach 32.
    size_t padding = 0;
    for (size_t i = text.size(); i > 0 && text[i - 1] == '='; --i)
        ++padding;
    if (static_cast<size_t>(n) - padding != expected)
        return false;
    raw.resize(expected);
    out = raw;
    return base64(out) == text;  // refuses non-canonical texts
}

bool deriveKey(const char* password, const Bytes& salt, int iterations, Bytes& key)
{
    // The key needs its full size first, because the derivation writes straight into its storage.
    key.assign(USERSPASSWORD_KEY_BYTES, 0);
    return PKCS5_PBKDF2_HMAC(password, static_cast<int>(std::strlen(password)), salt.data(),
                             static_cast<int>(salt.size()), iterations, EVP_sha256(), USERSPASSWORD_KEY_BYTES,
                             key.data()) == 1;
}

Bytes sha256(const Bytes& bytes)
{
    Bytes digest(SHA256_DIGEST_LENGTH);
    SHA256(bytes.data(), bytes.size(), digest.data());
    return digest;
}

struct Check
{
    int iterations = 0;
    Bytes salt;
    Bytes digest;
};

bool parseCheck(const char* text, Check& check)
{
    if (!text || std::strncmp(text, PREFIX, std::strlen(PREFIX)) != 0)
        return false;
    std::string rest = text + std::strlen(PREFIX);
    size_t first = rest.find('$');
    size_t second = first == std::string::npos ? first : rest.find('$', first + 1);
    // At most 8 digits are let through, enough for the maximum of 10000000 and too few to overflow
    // atoi below.
    if (second == std::string::npos || first == 0 || first > 8)
        return false;
    std::string count = rest.substr(0, first);
    for (char c : count)
        if (c < '0' || c > '9')
            return false;
    check.iterations = std::atoi(count.c_str());
    if (check.iterations < USERSPASSWORD_MIN_ITERATIONS || check.iterations > USERSPASSWORD_MAX_ITERATIONS)
        return false;
    // The exact lengths are part of the format. The digest comparison relies on check.digest
    // having 32 bytes.
    return unbase64(rest.substr(first + 1, second - first - 1), SALT_BYTES, check.salt) &&
           unbase64(rest.substr(second + 1), SHA256_DIGEST_LENGTH, check.digest);
}

// CRYPTO_memcmp takes the same time wherever the first difference lies, so timing does not tell
// how much of a digest matched.
bool sameDigest(const Bytes& key, const Check& check)
{
    Bytes digest = sha256(key);
    return CRYPTO_memcmp(digest.data(), check.digest.data(), digest.size()) == 0;
}

// OPENSSL_cleanse is used because a plain memset of memory that is not read again may be removed
// by the compiler.
void wipe(Bytes& bytes) { OPENSSL_cleanse(bytes.data(), bytes.size()); }
}  // namespace

// On an error neither out nor key has been written.
int usersPassword_makeCheck(char* out, char* key, const char* password, int iterations)
{
    if (!out || !password || iterations < USERSPASSWORD_MIN_ITERATIONS || iterations > USERSPASSWORD_MAX_ITERATIONS)
        return TLLIB_ERROR;
    Bytes salt(SALT_BYTES);
    Bytes k;
    if (RAND_bytes(salt.data(), SALT_BYTES) != 1 || !deriveKey(password, salt, iterations, k))
        return TLLIB_ERROR;
    std::string text = PREFIX + std::to_string(iterations) + "$" + base64(salt) + "$" + base64(sha256(k));
    // That makes 92 characters and a terminator, within the 128 bytes out must have.
    std::strcpy(out, text.c_str());  // at most 14 + 8 + 1 + 24 + 1 + 44 characters
    if (key)
        std::strcpy(key, base64(k).c_str());
    wipe(k);
    return TLLIB_SUCCESS;
}

bool usersPassword_isValidCheck(const char* check)
{
    Check parsed;
    return parseCheck(check, parsed);
}

// Derives with the salt and iteration count stored in the text, so texts made with another count
// still verify. The key buffer is left untouched unless the password matches.
bool usersPassword_verifyPassword(const char* check, const char* password, char* key)
{
    Check parsed;
    Bytes k;
    if (!password || !parseCheck(check, parsed) || !deriveKey(password, parsed.salt, parsed.iterations, k))
        return false;
    bool match = sameDigest(k, parsed);
    if (match && key)
        std::strcpy(key, base64(k).c_str());
    wipe(k);
    return match;
}

// The remembered key is already stretched, so no derivation runs and the check costs one SHA-256.
// The iteration count is still validated by the parser.
bool usersPassword_verifyKey(const char* check, const char* key)
{
    Check parsed;
    Bytes k;
    if (!key || !parseCheck(check, parsed) || !unbase64(key, USERSPASSWORD_KEY_BYTES, k))
        return false;
    bool match = sameDigest(k, parsed);
    wipe(k);
    return match;
}
