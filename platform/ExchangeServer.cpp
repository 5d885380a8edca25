#include "platform/ExchangeServer.h"

#include <QByteArray>
#include <QLocalServer>
#include <QLocalSocket>
#include <QString>

#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include "platform/Folders.h"

namespace {

constexpr qint64 kHeaderBytes = kExchangeFrameHeaderBytes;

void PutLittleEndian(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::uint64_t GetLittleEndian(const char* data, int bytes) {
    std::uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(data[i]);
    return value;
}

// The peer's user, as the kernel recorded it when the peer connected.
bool PeerIsSameUser(QLocalSocket* socket) {
    const qintptr fd = socket->socketDescriptor();
    if (fd < 0) return false;
    ucred cred{};
    socklen_t size = sizeof cred;
    if (::getsockopt(static_cast<int>(fd), SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0) return false;
    return cred.uid == ::geteuid();
}

}  // namespace

std::string EncodeExchangeFrame(std::uint64_t kind, const std::string& bytes) {
    std::string out;
    PutLittleEndian(out, kind, 8);
    PutLittleEndian(out, static_cast<std::uint32_t>(bytes.size()), 4);
    return out + bytes;
}

ExchangeFrameStatus PeekExchangeFrame(const char* data, std::size_t size, std::uint64_t* kind,
                                      std::uint32_t* length) {
    if (size < kExchangeFrameHeaderBytes) return ExchangeFrameStatus::Incomplete;
    *kind = GetLittleEndian(data, 8);
    *length = static_cast<std::uint32_t>(GetLittleEndian(data + 8, 4));
    if (*length > kMaxExchangeFrameBytes) return ExchangeFrameStatus::TooLarge;
    return size - kExchangeFrameHeaderBytes < *length ? ExchangeFrameStatus::Incomplete : ExchangeFrameStatus::Whole;
}

CExchangeServer::CExchangeServer(Handler handler, QObject* parent) : QObject(parent), m_handler(std::move(handler)) {}

CExchangeServer::~CExchangeServer() { Close(); }

std::string CExchangeServer::SocketPath(const std::string& name) { return UserRuntimeFolder() + "/" + name; }

bool CExchangeServer::Listen(bool firstInstance) {
    bool any = ListenAt(SocketPath(std::string(kExchangeSocketName) + "-" + std::to_string(::getpid())));
    // Only the first instance may take the common name; a socket left by an
    // instance that died is replaced then.
    if (firstInstance) any = ListenAt(SocketPath(kExchangeSocketName)) || any;
    return any;
}

bool CExchangeServer::ListenAt(const std::string& path) {
    const QString name = QString::fromLocal8Bit(path.c_str());
    QLocalServer::removeServer(name);
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(name)) return false;
    QLocalServer* raw = server.get();
    connect(raw, &QLocalServer::newConnection, this, [this, raw] { OnNewConnection(raw); });
    m_servers.push_back(std::move(server));
    return true;
}

void CExchangeServer::Close() {
    for (auto& server : m_servers) server->close();
    m_servers.clear();
}

std::vector<std::string> CExchangeServer::SocketPaths() const {
    std::vector<std::string> paths;
    for (const auto& server : m_servers) paths.push_back(server->fullServerName().toLocal8Bit().toStdString());
    return paths;
}

void CExchangeServer::OnNewConnection(QLocalServer* server) {
    while (QLocalSocket* socket = server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!PeerIsSameUser(socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
        if (socket->bytesAvailable() > 0) OnReadyRead(socket);
    }
}

void CExchangeServer::OnReadyRead(QLocalSocket* socket) {
    while (socket->bytesAvailable() >= kHeaderBytes) {
        const QByteArray header = socket->peek(kHeaderBytes);
        std::uint64_t kind = 0;
        std::uint32_t length = 0;
        // The header alone says whether the frame is too large; the body's
        // presence is told by the bytes available.
        if (PeekExchangeFrame(header.constData(), kExchangeFrameHeaderBytes, &kind, &length) ==
            ExchangeFrameStatus::TooLarge) {
            socket->abort();
            return;
        }
        if (socket->bytesAvailable() < kHeaderBytes + length) return;
        socket->read(kHeaderBytes);
        const QByteArray body = socket->read(length);
        const std::string bytes(body.constData(), static_cast<std::size_t>(body.size()));
        const ReplyFunction reply = [socket](std::uint64_t replyKind, const std::string& replyBytes) {
            const std::string frame = EncodeExchangeFrame(replyKind, replyBytes);
            socket->write(frame.data(), static_cast<qint64>(frame.size()));
        };
        const std::int64_t answer = m_handler ? m_handler(kind, bytes, reply) : 0;
        std::string out;
        PutLittleEndian(out, static_cast<std::uint64_t>(answer), 8);
        socket->write(out.data(), static_cast<qint64>(out.size()));
        socket->flush();
    }
}
