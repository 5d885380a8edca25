#include "platform/Secrets.h"

#include <QByteArray>
#include <QList>
#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

#include <algorithm>
#include <cctype>
#include <string.h>
#include <fstream>
#include <iterator>

namespace {

constexpr const char* kScheme = "pbkdf2-sha256";
// The count new digests get; it lies in the accepted range.
constexpr int kIterations = kMinPasswordHashIterations;
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;

QByteArray Bytes(const std::string& s) { return QByteArray(s.data(), static_cast<qsizetype>(s.size())); }
std::string Text(const QByteArray& b) { return std::string(b.constData(), static_cast<std::size_t>(b.size())); }

QByteArray DeriveKey(const QByteArray& password, const QByteArray& salt, int iterations) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password, salt, iterations, kKeyBytes);
}

struct DigestParts {
    int iterations = 0;
    QByteArray salt;
    QByteArray key;
};

bool ParseDigest(const std::string& text, DigestParts& parts) {
    const QList<QByteArray> fields = Bytes(text).split('$');
    if (fields.size() != 4 || fields[0] != kScheme) return false;
    bool ok = false;
    parts.iterations = fields[1].toInt(&ok);
    if (!ok || parts.iterations < 1) return false;
    for (int i : {2, 3})
        for (char c : fields[i])
            if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    parts.salt = QByteArray::fromHex(fields[2]);
    parts.key = QByteArray::fromHex(fields[3]);
    return !parts.salt.isEmpty() && parts.key.size() == kKeyBytes;
}

}  // namespace

std::string HashPassword(const std::string& password) {
    QByteArray salt(kSaltBytes, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), kSaltBytes / 4);
    const QByteArray key = DeriveKey(Bytes(password), salt, kIterations);
    return std::string(kScheme) + "$" + std::to_string(kIterations) + "$" + Text(salt.toHex()) + "$" +
           Text(key.toHex());
}

bool IsPasswordHash(const std::string& text) {
    DigestParts parts;
    return ParseDigest(text, parts);
}

bool VerifyPasswordHash(const std::string& digest, const std::string& password) {
    DigestParts parts;
    if (!ParseDigest(digest, parts)) return false;
    if (parts.iterations < kMinPasswordHashIterations || parts.iterations > kMaxPasswordHashIterations) return false;
    const QByteArray key = DeriveKey(Bytes(password), parts.salt, parts.iterations);
    // Compare every byte, so the time taken does not tell how much matched.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < key.size(); ++i)
        diff |= static_cast<unsigned char>(key[i] ^ parts.key[i]);
    return key.size() == parts.key.size() && diff == 0;
}

bool PasswordHashIsCurrent(const std::string& digest) {
    DigestParts parts;
    return ParseDigest(digest, parts) && parts.iterations >= kIterations;
}

bool SecretsEqual(const std::string& a, const std::string& b) {
    unsigned char diff = a.size() == b.size() ? 0 : 1;
    const std::size_t length = std::max(a.size(), b.size());
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
        const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
        diff |= static_cast<unsigned char>(x ^ y);
    }
    return diff == 0;
}

std::string Sha256Hex(const std::string& bytes) {
    return Text(QCryptographicHash::hash(Bytes(bytes), QCryptographicHash::Sha256).toHex());
}

bool MatchesKeptPassword(const std::string& kept, const std::string& typed) {
    if (kept.empty()) return typed.empty();
    return IsPasswordHash(kept) ? VerifyPasswordHash(kept, typed) : SecretsEqual(typed, kept);
}

UserFileResult WritePrivateFile(const std::string& path, const std::string& bytes) {
    return WriteUserFileBytes(UserFileWriter::Secret, path, bytes, UserFile::kSecret);
}

std::string ReadPrivateFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void ForgetSecret(std::string& secret) {
    // explicit_bzero is not dropped as a dead store, as a plain fill may be.
    explicit_bzero(secret.data(), secret.size());
    secret.clear();
}
