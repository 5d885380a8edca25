#include "tests/app/AppTestSupport.h"

#include <cstdint>

#include "document/model/QuorvelDoc.h"
#include "platform/Archive.h"

namespace {

namespace fs = std::filesystem;
using qvapptest::App;

std::string HeaderBytes(std::uint32_t kind, std::uint32_t version, std::uint32_t variant, const std::string& signature) {
    std::string bytes;
    CArchive ar(&bytes);
    ar << kind << version << variant << signature;
    ar.Close();
    return bytes;
}

// A template exchange document: its kind as a 16-bit length and the text,
// padded to the given size.
std::string ExchangeBytes(const std::string& kind, std::size_t size) {
    std::string bytes;
    bytes.push_back(static_cast<char>(kind.size() & 0xFF));
    bytes.push_back(static_cast<char>(kind.size() >> 8));
    bytes += kind;
    if (bytes.size() < size) bytes.append(size - bytes.size(), '\0');
    return bytes;
}

constexpr const char* kSignature = "OHA Havrel Quorvel Document Version 1.00";
constexpr const char* kAcceptedKind = "{D88E973C-AB55-4dbc-89E8-607308EF5BEB}";

struct CheckCase {
    const char* name;
    std::string bytes;
    bool kindCheck;  // false: header check
    int expected;
    const char* message;  // "" when none
};

class DocumentChecks : public qvapptest::StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        ASSERT_TRUE(Start({"/SERVER", "1", "", "START_QV_ONLY"}));
        // Messages are shown only interactively.
        RunMode = 0;
    }
};

TEST_F(DocumentChecks, HeadersAndKindsOfSmallFiles) {
    const std::uint32_t ezqv = MakeDocumentTag("EZQV"), qv01 = MakeDocumentTag("QV01"), ohaa = MakeDocumentTag("OHAa");
    const std::string header = HeaderBytes(ezqv, qv01, ohaa, kSignature);
    const std::vector<CheckCase> cases = {
        {"oldest version", header, false, 1, ""},
        {"current version", HeaderBytes(MakeDocumentTag("CVEN"), kTagQV08, MakeDocumentTag("OHAy"), kSignature), false,
         1, ""},
        {"unlisted version", HeaderBytes(ezqv, MakeDocumentTag("QV09"), ohaa, kSignature), false, 0,
         kMsgWrongDocumentType},
        {"unlisted kind", HeaderBytes(MakeDocumentTag("ezqv"), qv01, ohaa, kSignature), false, 0,
         kMsgWrongDocumentType},
        {"other signature", HeaderBytes(ezqv, qv01, ohaa, "OHA Havrel Quorvel Document Version 1.01"), false, 0,
         kMsgWrongDocumentType},
        {"shorter than the header", header.substr(0, 10), false, 0, kMsgArchiveError},
        {"empty file", "", false, 0, kMsgArchiveError},
        {"149 bytes", ExchangeBytes(kAcceptedKind, 149), true, 0, ""},
        {"150 bytes, accepted kind", ExchangeBytes(kAcceptedKind, 150), true, 1, ""},
        {"150 bytes, unlisted kind", ExchangeBytes("{00000000-0000-0000-0000-000000000000}", 150), true, 0,
         kMsgDocumentCorrupted},
        {"kind differing only in case", ExchangeBytes("{d88e973c-ab55-4dbc-89e8-607308ef5beb}", 400), true, 0,
         kMsgDocumentCorrupted},
        {"kind longer than the file", ExchangeBytes("", 150).replace(0, 2, "\xFF\x7F"), true, 0, kMsgArchiveError},
    };
    const fs::path folder = qvtest::MakeTempDir("checks");
    for (const CheckCase& c : cases) {
        const fs::path path = folder / (std::string(c.name) + ".qvd");
        qvtest::WriteFileBytes(path, c.bytes);
        for (int report : {1, 0}) {
            presenter_.Clear();
            const int result = c.kindCheck ? CQuorvelApp::CheckDocumentKind(path.string(), report)
                                           : CQuorvelApp::CheckDocumentHeader(path.string(), report);
            EXPECT_EQ(result, c.expected) << c.name;
            const std::string expected = report == 1 ? c.message : "";
            EXPECT_EQ(presenter_.LastText(), expected) << c.name << ", report " << report;
            EXPECT_LE(presenter_.Count(), 1u) << c.name;
        }
    }
    presenter_.Clear();
    EXPECT_EQ(CQuorvelApp::CheckDocumentHeader((folder / "missing.qvd").string(), 1), 0);
    EXPECT_EQ(presenter_.LastText(), kMsgUnableToOpenFile);
}

TEST_F(DocumentChecks, ASavedDocumentPassesTheHeaderCheck) {
    const fs::path path = qvtest::MakeTempDir("saved") / "tract.qvd";
    ASSERT_EQ(App().Document()->OnSaveDocument(path.string()), 1);
    EXPECT_EQ(CQuorvelApp::CheckDocumentHeader(path.string(), 1), 1);
    EXPECT_EQ(CQuorvelApp::CheckDocumentKind(path.string(), 0), 0);
}

}  // namespace
