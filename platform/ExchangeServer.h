#pragma once
// The local socket through which field and GIS programs send their requests,
// in place of WM_COPYDATA to the main window. Every frame is
// {kind u64, length u32, bytes}, little-endian; the server answers each with
// the handler's result as an i64, after any reply frames the handler wrote
// on the same connection. Only processes of the same user are served: any
// other peer is disconnected without an answer.
#include <QObject>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLocalServer;
class QLocalSocket;

// The socket names: every instance listens as "QUORVEL_WC-<pid>", the first
// instance also as "QUORVEL_WC".
inline constexpr const char* kExchangeSocketName = "QUORVEL_WC";

// Frames above this size are not read: the connection is closed.
inline constexpr std::uint32_t kMaxExchangeFrameBytes = 64 * 1024;

// One frame's bytes as they travel.
std::string EncodeExchangeFrame(std::uint64_t kind, const std::string& bytes);

// What the bytes received so far begin with: a whole frame (its kind and the
// length of its body, which follows the 12 header bytes), not yet a whole
// frame, or a frame above kMaxExchangeFrameBytes (the connection is closed).
enum class ExchangeFrameStatus { Whole, Incomplete, TooLarge };
inline constexpr std::size_t kExchangeFrameHeaderBytes = 12;
ExchangeFrameStatus PeekExchangeFrame(const char* data, std::size_t size, std::uint64_t* kind,
                                      std::uint32_t* length);

class CExchangeServer : public QObject {
public:
    // Writes one reply frame to the requester's connection.
    using ReplyFunction = std::function<void(std::uint64_t kind, const std::string& bytes)>;
    using Handler = std::function<std::int64_t(std::uint64_t kind, const std::string& bytes, const ReplyFunction& reply)>;

    explicit CExchangeServer(Handler handler, QObject* parent = nullptr);
    ~CExchangeServer() override;

    // Listens in UserRuntimeFolder() under the instance's names. False when
    // no name could be taken.
    bool Listen(bool firstInstance);
    // Listens at one full socket path (replacing a stale socket there).
    bool ListenAt(const std::string& path);
    void Close();
    // The full paths listened on.
    std::vector<std::string> SocketPaths() const;
    // The path of a socket name in the runtime folder.
    static std::string SocketPath(const std::string& name);

private:
    void OnNewConnection(QLocalServer* server);
    void OnReadyRead(QLocalSocket* socket);

    Handler m_handler;
    std::vector<std::unique_ptr<QLocalServer>> m_servers;
};
