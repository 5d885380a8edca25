// Feeds arbitrary bytes to the local socket's side of the exchange, as one
// connection's stream: frames are taken off as the server takes them and
// each whole frame goes to the field-program exchange's request handler (the
// text requests are checked, never carried out: carrying out writes files the
// request names). A stream must end in whole frames, an incomplete tail or a
// refused length, never crash or read out of bounds.
#include <QCoreApplication>

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/FieldProgramExchange.h"
#include "core/ProgramGlobals.h"
#include "document/model/QuorvelDoc.h"
#include "fuzz/FuzzDocument.h"
#include "platform/ExchangeServer.h"

namespace {

struct Exchange {
    int argc = 1;
    char name[16] = "qv_fuzz";
    char* argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
    CFieldProgramExchange exchange{FieldExchangeHooks{}};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CQuorvelDoc& doc = FuzzDocument("Z_wcfuzz_");
    RunMode = 1;  // no message box waits for an answer
    doc.SuppressMessages = 1;
    static Exchange* const e = new Exchange;  // lives to the end, like the program's
    // The menu hook stands for a frame with a menu: the reply record is built.
    static const bool hooked = [] {
        e->exchange.Hooks().SerializeMenu = [] { return std::string("\x02\x10\x00\x00\x00\x05&File\x00\x03", 13); };
        e->exchange.SetDocument(&FuzzDocument("Z_wcfuzz_"));
        return true;
    }();
    (void)hooked;
    const char* at = reinterpret_cast<const char*>(data);
    std::size_t left = size;
    std::size_t replies = 0;
    const auto reply = [&replies](std::uint64_t, const std::string& bytes) { replies += bytes.size(); };
    for (;;) {
        std::uint64_t kind = 0;
        std::uint32_t length = 0;
        if (PeekExchangeFrame(at, left, &kind, &length) != ExchangeFrameStatus::Whole) break;
        const std::string body(at + kExchangeFrameHeaderBytes, length);
        e->exchange.OnCopyData(kind, body, reply);
        at += kExchangeFrameHeaderBytes + length;
        left -= kExchangeFrameHeaderBytes + length;
    }
    // The carrying out that the checks queued is dropped.
    QCoreApplication::removePostedEvents(&e->exchange);
    return 0;
}
