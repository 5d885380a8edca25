#pragma once
// Secrets the settings must not keep in the clear: a salted password digest
// for passwords that are only ever compared, and private files (mode 0600)
// for passwords that have to be sent on as they are.
#include <string>

// A new digest of the password: "pbkdf2-sha256$<iterations>$<salt hex>$<key hex>",
// with a fresh random salt on every call.
std::string HashPassword(const std::string& password);
// True when the text has the form HashPassword writes.
bool IsPasswordHash(const std::string& text);
// True when the password gives the digest; false for any text that is not a digest.
bool VerifyPasswordHash(const std::string& digest, const std::string& password);

// Replaces the file with the bytes, readable and writable by the owner only.
// The bytes go to a temporary file of mode 0600 that is renamed over the
// target, so the secret is never readable by others, not even for a moment.
bool WritePrivateFile(const std::string& path, const std::string& bytes);
// The file's bytes; empty when it is missing or unreadable.
std::string ReadPrivateFile(const std::string& path);

// Overwrites the secret's bytes and empties it, so the text does not linger
// in memory once its work is done.
void ForgetSecret(std::string& secret);
