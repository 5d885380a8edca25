#pragma once
// Talking to a helper program's "window": the helper listens on a local
// socket named <prefix><pid> in UserRuntimeFolder(); a message is one frame
// {kind u64, length u32, bytes} (EncodeExchangeFrame) answered by an i64.
// A connection is used only when the peer's credentials (SO_PEERCRED) name
// the expected process and this user, so no other program can answer in the
// helper's place. Every wait is bounded.
#include <cstdint>
#include <string>
#include <vector>

// Message kinds, numbered like the window messages they stand for.
constexpr std::uint64_t kHelperCopyData = 0x004A;  // bytes: data word (u64 LE), then the data
constexpr std::uint64_t kHelperClose = 0x0010;     // no bytes

// The socket path of a helper window, and the helper windows now listening
// under a prefix (their process ids, from the names).
std::string HelperWindowPath(const std::string& prefix, int pid);
std::vector<int> ListHelperWindows(const std::string& prefix);

// Sends one message to the helper window of process pid and waits at most
// timeoutMs for its answer. False (nothing sent, or no answer) when the
// socket is missing, belongs to another process or user, or times out.
bool SendHelperMessage(const std::string& prefix, int pid, std::uint64_t kind, const std::string& bytes,
                       int timeoutMs, std::int64_t* answer);
