#pragma once
// Secrets the settings must not keep in the clear: a salted password digest
// for passwords that are only ever compared, and private files (mode 0600)
// for passwords that have to be sent on as they are.
#include <string>

#include "platform/UserFile.h"

// A new digest of the password: "pbkdf2-sha256$<iterations>$<salt hex>$<key hex>",
// with a fresh random salt on every call.
std::string HashPassword(const std::string& password);
// The iteration counts a digest may name. The count comes from the settings
// file: one below the range would make the digest cheap to guess, one above
// it would keep a check running for hours, so either is refused uncomputed.
inline constexpr int kMinPasswordHashIterations = 100000;
inline constexpr int kMaxPasswordHashIterations = 10000000;
// True when the text has the form HashPassword writes (whatever its count).
bool IsPasswordHash(const std::string& text);
// True when the password gives the digest; false for any text that is not a
// digest and for a digest whose count is outside the range.
bool VerifyPasswordHash(const std::string& digest, const std::string& password);
// False for a digest of fewer iterations than HashPassword uses now: after a
// successful check the caller hashes the password again.
bool PasswordHashIsCurrent(const std::string& digest);
// True when the two texts are equal, in a time that does not depend on where
// they first differ (only on their lengths).
bool SecretsEqual(const std::string& a, const std::string& b);
// True when the typed password matches what the settings keep of it: nothing
// (no password: only an empty one matches), a digest, or the clear text an
// older version kept (compared with SecretsEqual).
bool MatchesKeptPassword(const std::string& kept, const std::string& typed);

// The SHA-256 digest of the bytes in lower-case hex.
std::string Sha256Hex(const std::string& bytes);

// Replaces the file with the bytes, readable and writable by the owner only,
// through the one writer: the new file is 0600 from the moment it is made,
// so the secret is never readable by others, not even for a moment; a link
// or a read-only file is refused and left as it was.
UserFileResult WritePrivateFile(const std::string& path, const std::string& bytes);
// The file's bytes; empty when it is missing or unreadable.
std::string ReadPrivateFile(const std::string& path);

// Overwrites the secret's bytes and empties it, so the text does not linger
// in memory once its work is done.
void ForgetSecret(std::string& secret);
