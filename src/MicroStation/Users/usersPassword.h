// usersPassword: the password key check of the users file's last field and
// the remembered login key.
//
// A password's key K is PBKDF2-HMAC-SHA256 of its UTF-8 bytes with a salt of
// 16 random bytes (32 bytes out); the users file keeps only
// "pbkdf2-sha256$<iterations>$<salt>$<check>" with check = SHA-256 of K, salt
// and check in standard Base64 with padding. The settings file may keep K
// itself (Base64) as the login key of the automatic login. Nothing here logs
// or stores a password.
#pragma once
#include <string>

constexpr int USERSPASSWORD_ITERATIONS = 600000;
constexpr int USERSPASSWORD_MIN_ITERATIONS = 1000;
constexpr int USERSPASSWORD_MAX_ITERATIONS = 10000000;
constexpr int USERSPASSWORD_KEY_BYTES = 32;

// The key check of a password with a fresh salt into out (128 bytes) and,
// when key is not null, K in Base64 (64 bytes). 0, or 0x8000 for an
// iteration count outside the range or a failed random source.
int usersPassword_makeCheck(char* out, char* key, const char* password, int iterations = USERSPASSWORD_ITERATIONS);
// True when the check text has the form above with an iteration count in
// range, a salt of 16 bytes and a check of 32.
bool usersPassword_isValidCheck(const char* check);
// True when the typed password matches the check; K in Base64 into key
// (64 bytes, may be null) on a match.
bool usersPassword_verifyPassword(const char* check, const char* password, char* key);
// True when the remembered login key (K in Base64) matches the check.
bool usersPassword_verifyKey(const char* check, const char* key);
