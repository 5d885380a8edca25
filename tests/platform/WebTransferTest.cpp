#include "platform/WebTransfer.h"

#include "tests/support/LoopbackServer.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using qvtest::LoopbackServer;
using qvtest::ReadFileBytes;

// A self-signed certificate for 127.0.0.1 with its key, in one PEM file.
std::string MakeCertificate(const fs::path& folder) {
    const fs::path pem = folder / "server.pem";
    const std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                                "-addext subjectAltName=IP:127.0.0.1 -keyout '" + (folder / "key.pem").string() +
                                "' -out '" + (folder / "cert.pem").string() + "' >/dev/null 2>&1 && cat '" +
                                (folder / "cert.pem").string() + "' '" + (folder / "key.pem").string() + "' > '" +
                                pem.string() + "'";
    return std::system(command.c_str()) == 0 ? pem.string() : std::string();
}

class WebTransferTest : public ::testing::Test {
protected:
    void SetUp() override {
        WebTransfer = WebTransferState{};
        WebTransfer.serverAddress = "127.0.0.1";
        WebTransfer.responseFile = (dir / "response.bin").string();
        WebTransfer.timeoutSeconds = 20;
    }
    void TearDown() override { WebTransfer = WebTransferState{}; }
    void Post(const std::string& path, const std::string& body) {
        body_ = body;
        WebTransfer.objectPath = path;
        WebTransfer.body = reinterpret_cast<const unsigned char*>(body_.data());
        WebTransfer.bodyLength = static_cast<std::uint32_t>(body_.size());
    }
    fs::path dir = qvtest::MakeTempDir("web");
    fs::path served = qvtest::MakeTempDir("served");
    std::string body_;
};

TEST_F(WebTransferTest, FormPostStoresTheReplyAndNotifies) {
    LoopbackServer server("http", served);
    ASSERT_GT(server.Port(), 0);
    WebTransfer.httpPort = static_cast<std::uint16_t>(server.Port());
    std::string body(5120 + 37, '\0');
    body.replace(0, 15, "BINARYTRAILERS=");
    body.replace(4096 + 37, 23, "&submit1=Submit+Request");
    Post("/cgi-bin/OSTR_CGIC_DLL_ROUTER.exe", body);
    int notified = -5;
    EXPECT_EQ(SendWebTransfer([&](std::int32_t failures, int result) { notified = result + 10 * failures; }), 0);
    EXPECT_EQ(notified, 0);
    EXPECT_EQ(ReadFileBytes(dir / "response.bin"), "OK 5157");
    EXPECT_EQ(ReadFileBytes(served / "last-body"), body);
    const std::string headers = ReadFileBytes(served / "last-headers");
    EXPECT_NE(headers.find("Content-Type: application/x-www-form-urlencoded"), std::string::npos);

    WebTransfer.moduleLibrary = 1;
    EXPECT_EQ(SendWebTransfer(), 0);
    EXPECT_EQ(ReadFileBytes(served / "last-headers").find("Content-Type"), std::string::npos);

    // An anonymous post carries no log-in, though one is stored.
    WebTransfer.anonymous = 1;
    WebTransfer.userName = "forester";
    EXPECT_EQ(SendWebTransfer(), 0);
    EXPECT_EQ(ReadFileBytes(served / "last-headers").find("Authorization"), std::string::npos);
}

TEST_F(WebTransferTest, MultipartBodyIsParsedWithItsDeclaredBoundary) {
    LoopbackServer server("http", served);
    WebTransfer.httpPort = static_cast<std::uint16_t>(server.Port());
    WebTransfer.transferMethod = 1;
    WebTransfer.multipartBoundary = "b0undary-1234";
    const std::string b = "--b0undary-1234\r\n";
    Post("/multipart", b + "Content-Disposition: form-data; name=\"DllNamePath\"\r\n\r\nQV_InvProjMgtCGI.dll\r\n" + b +
                           "Content-Disposition: form-data; name=\"file\"; filename=\"x.qve\"\r\n"
                           "Content-Type: application/octet-stream\r\n\r\n" +
                           std::string(300, '\x01') + "\r\n--b0undary-1234--\r\n");
    ASSERT_EQ(SendWebTransfer(), 0);
    EXPECT_EQ(ReadFileBytes(dir / "response.bin"), "DllNamePath||20\nfile|x.qve|300");
}

TEST_F(WebTransferTest, LongRepliesFailuresAndPhpCapture) {
    LoopbackServer server("http", served);
    WebTransfer.httpPort = static_cast<std::uint16_t>(server.Port());
    Post("/long.php", "x=1");
    int notified = -5;
    EXPECT_EQ(SendWebTransfer([&](std::int32_t, int result) { notified = result; }), 0);
    EXPECT_EQ(notified, 0);  // judged by the outcome, also for ".php" objects
    const std::string reply = ReadFileBytes(dir / "response.bin");
    ASSERT_EQ(reply.size(), 100000u);
    EXPECT_EQ(static_cast<unsigned char>(reply[99999]), (99999 * 7) % 251);
    EXPECT_EQ(WebTransfer.replyBytes.size(), 100000u);

    fs::remove(dir / "response.bin");
    Post("/fail", "x=1");
    EXPECT_EQ(SendWebTransfer(), -1);
    EXPECT_EQ(WebTransfer.failureCount, 1);
    EXPECT_FALSE(fs::exists(dir / "response.bin"));

    WebTransfer.responseFile = (dir / "plain" / "below").string();
    qvtest::WriteFileBytes(dir / "plain", "x");
    Post("/ok", "x=1");
    EXPECT_EQ(SendWebTransfer(), -1);
    EXPECT_EQ(WebTransfer.failureCount, 2);

    // A response file planted as a link is refused; the file it names keeps its bytes.
    const fs::path other = qvtest::MakeTempDir("web-elsewhere") / "other.bin";
    qvtest::WriteFileBytes(other, "kept");
    WebTransfer.responseFile = (dir / "linked.bin").string();
    fs::create_symlink(other, WebTransfer.responseFile);
    EXPECT_EQ(SendWebTransfer(), -1);
    EXPECT_EQ(WebTransfer.responseWritten.status, UserFileStatus::Link);
    EXPECT_EQ(ReadFileBytes(other), "kept");
}

TEST_F(WebTransferTest, HttpsChecksTheCertificate) {
    const std::string cert = MakeCertificate(dir);
    ASSERT_FALSE(cert.empty());
    LoopbackServer server("https", served, cert);
    ASSERT_GT(server.Port(), 0);
    WebTransfer.serverAddress = "https://127.0.0.1";
    WebTransfer.httpPort = static_cast<std::uint16_t>(server.Port());
    Post("/ok", "a=b");
    EXPECT_EQ(SendWebTransfer(), -1);  // an untrusted certificate is refused
    WebTransfer.caFile = (dir / "cert.pem").string();
    EXPECT_EQ(SendWebTransfer(), 0);
    EXPECT_EQ(ReadFileBytes(dir / "response.bin"), "OK 3");
}

TEST_F(WebTransferTest, PlainFtpUploadsAnonymouslyInActiveModeWhenChosen) {
    qvtest::WriteFileBytes(dir / "local.qve", std::string(70000, 'q'));
    WebTransfer.transferMethod = 2;
    WebTransfer.plainFtp = 1;
    WebTransfer.anonymous = 1;
    WebTransfer.userName = "someone";  // anonymous wins over a stored log-in
    WebTransfer.ftpLocalPath = (dir / "local.qve").string();
    {
        LoopbackServer server("ftp", served);
        ASSERT_GT(server.Port(), 0);
        WebTransfer.ftpPort = static_cast<std::uint16_t>(server.Port());
        WebTransfer.ftpRemotePath = "/InvProjects/ABCDE/ABCDE_FGHIJ_KLM_1.qve";
        EXPECT_EQ(SendWebTransfer(), 0);
        const std::string stored = ReadFileBytes(served / "InvProjects" / "ABCDE" / "ABCDE_FGHIJ_KLM_1.qve");
        EXPECT_EQ(stored.size(), 70000u);
        EXPECT_EQ(stored.find_first_not_of('q'), std::string::npos);
        EXPECT_EQ(WebTransfer.failureCount, 0);
    }
    WebTransfer.ftpPort = 1;  // nothing listens there: a failed connect is a failure, not an exception
    EXPECT_EQ(SendWebTransfer(), -1);
    EXPECT_EQ(WebTransfer.failureCount, 1);
}

TEST_F(WebTransferTest, FtpGoesOverTlsWhenTheServerOffersIt) {
    const std::string cert = MakeCertificate(dir);
    ASSERT_FALSE(cert.empty());
    qvtest::WriteFileBytes(dir / "local.qvd", std::string(5000, 'd'));
    WebTransfer.transferMethod = 2;
    WebTransfer.anonymous = 1;
    WebTransfer.ftpLocalPath = (dir / "local.qvd").string();
    WebTransfer.ftpRemotePath = "/InvProjects/TLS/up.qvd";
    LoopbackServer server("ftps", served, cert);
    ASSERT_GT(server.Port(), 0);
    WebTransfer.ftpPort = static_cast<std::uint16_t>(server.Port());
    // The server's certificate is not trusted: no upload, and no plain retry either.
    EXPECT_EQ(SendWebTransfer(), -1);
    EXPECT_FALSE(fs::exists(served / "InvProjects" / "TLS" / "up.qvd"));
    // Trusted: the upload goes through a server that takes nothing but TLS.
    WebTransfer.caFile = (dir / "cert.pem").string();
    EXPECT_EQ(SendWebTransfer(), 0);
    EXPECT_EQ(ReadFileBytes(served / "InvProjects" / "TLS" / "up.qvd"), std::string(5000, 'd'));
}

TEST_F(WebTransferTest, AServerRefusingTlsNeverSeesTheLogIn) {
    qvtest::WriteFileBytes(dir / "local.qvd", "data");
    WebTransfer.transferMethod = 2;
    WebTransfer.userName = "forester";
    WebTransfer.password = "s3cret";
    WebTransfer.ftpLocalPath = (dir / "local.qvd").string();
    WebTransfer.ftpRemotePath = "/InvProjects/up.qvd";
    LoopbackServer server("ftp-refuses-tls", served);
    ASSERT_GT(server.Port(), 0);
    WebTransfer.ftpPort = static_cast<std::uint16_t>(server.Port());
    for (const std::string address : {"127.0.0.1", "ftp://127.0.0.1"}) {
        WebTransfer.serverAddress = address;
        WebTransfer.password = "s3cret";
        EXPECT_EQ(SendWebTransfer(), -1) << address;
    }
    const std::string commands = ReadFileBytes(served / "commands");
    EXPECT_NE(commands.find("AUTH"), std::string::npos) << commands;
    EXPECT_EQ(commands.find("USER"), std::string::npos) << commands;
    EXPECT_EQ(commands.find("PASS"), std::string::npos) << commands;
    EXPECT_EQ(commands.find("s3cret"), std::string::npos) << commands;

    // Only a server set up as plain gets the log-in without TLS.
    WebTransfer.plainFtp = 1;
    WebTransfer.password = "s3cret";
    SendWebTransfer();
    EXPECT_NE(ReadFileBytes(served / "commands").find("USER forester"), std::string::npos);
}

TEST_F(WebTransferTest, AnAddressWithoutSchemeSendsAPasswordOnlyOverHttps) {
    const std::string cert = MakeCertificate(dir);
    ASSERT_FALSE(cert.empty());
    WebTransfer.caFile = (dir / "cert.pem").string();
    WebTransfer.userName = "forester";
    WebTransfer.password = "s3cret";
    Post("/ok", "a=b");
    {
        // A clear-text server at the typed address gets nothing.
        LoopbackServer server("http", served);
        WebTransfer.httpPort = static_cast<std::uint16_t>(server.Port());
        EXPECT_EQ(SendWebTransfer(), -1);
        EXPECT_FALSE(fs::exists(served / "last-headers"));
        // A failed transfer forgets the password as a successful one does.
        EXPECT_EQ(WebTransfer.password, "");
    }
    LoopbackServer server("https", served, cert);
    WebTransfer.httpPort = static_cast<std::uint16_t>(server.Port());
    WebTransfer.password = "s3cret";
    EXPECT_EQ(SendWebTransfer(), 0);
    EXPECT_NE(ReadFileBytes(served / "last-headers").find("Authorization: Basic"), std::string::npos);
    EXPECT_EQ(WebTransfer.password, "");

    // Without a password an address without scheme stays http.
    WebTransfer.password.clear();
    WebTransfer.userName.clear();
    fs::remove(served / "last-headers");
    LoopbackServer plain("http", served);
    WebTransfer.httpPort = static_cast<std::uint16_t>(plain.Port());
    EXPECT_EQ(SendWebTransfer(), 0);
    EXPECT_TRUE(fs::exists(served / "last-headers"));
}

TEST_F(WebTransferTest, APasswordNeverGoesOverPlainHttp) {
    LoopbackServer server("http", served);
    ASSERT_GT(server.Port(), 0);
    WebTransfer.httpPort = static_cast<std::uint16_t>(server.Port());
    WebTransfer.userName = "forester";
    Post("/ok", "a=b");
    for (const std::string address : {"http://127.0.0.1", "HTTP://127.0.0.1/"}) {
        WebTransfer.serverAddress = address;
        WebTransfer.password = "s3cret";
        EXPECT_TRUE(HttpSendsPasswordInClear(address, "forester", "s3cret")) << address;
        EXPECT_EQ(SendWebTransfer(), -1) << address;
        EXPECT_FALSE(fs::exists(served / "last-headers")) << address;  // not even connected
        EXPECT_EQ(WebTransfer.password, "") << address;
    }
    EXPECT_EQ(WebTransfer.failureCount, 2);

    // The data service's log-in is held to the same rule.
    WebTransfer.serverAddress = "http://127.0.0.1:" + std::to_string(server.Port());
    WebTransfer.dataServiceUser = "forester";
    WebTransfer.dataServicePassword = "s3cret";
    WebTransfer.dataServiceRequest = "q=1";
    EXPECT_EQ(PostDataServiceRequest(), 0);
    EXPECT_EQ(WebTransfer.statusCode, 9999);
    EXPECT_FALSE(fs::exists(served / "last-headers"));

    // With no password there is nothing to give away: a user name alone goes.
    WebTransfer.serverAddress = "http://127.0.0.1";
    EXPECT_FALSE(HttpSendsPasswordInClear("http://127.0.0.1", "forester", ""));
    EXPECT_FALSE(HttpSendsPasswordInClear("https://127.0.0.1", "forester", "s3cret"));
    EXPECT_FALSE(HttpSendsPasswordInClear("127.0.0.1", "forester", "s3cret"));
    EXPECT_EQ(SendWebTransfer(), 0);
    EXPECT_TRUE(fs::exists(served / "last-headers"));
}

TEST(DataServiceStatusTest, StatusLinesParseAsAnswersOrErrors) {
    const struct {
        std::string line, status, message, value;
        int code;
    } cases[] = {
        {"OSTRQV0001:OK:>text>42\r\n", "OSTRQV0001:OK:>text>42", "text", "42", 1},
        {"OSTRQV0002:OK:>only message", "OSTRQV0002:OK:>only message", "only message", "0", 2},
        {"OSTRQV0003:OK:>>", "OSTRQV0003:OK:>>", "", "0", 3},
        {"OSTRQV1009:NM:>x>1", kStatusNoMatch, "", "0", 3},
        {"OSTRQV0001:O>", kStatusUnrecoverable, "", "0", 9999},
        {"OSTRQV0001:OK:>", kStatusUnrecoverable, "", "0", 9999},
        {"OSTRQVabcd:OK:>x>1", kStatusUnrecoverable, "", "0", 9999},
        {std::string(kStatusOffline) + "\r\n", kStatusUnrecoverable, "", "0", 9999},
        {"XXXXXX0001:OK:>x>1", kStatusUnrecoverable, "", "0", 9999},
    };
    for (const auto& c : cases) {
        WebTransfer.statusLine = c.line;
        ParseDataServiceStatusLine();
        EXPECT_EQ(WebTransfer.statusLine, c.status) << c.line;
        EXPECT_EQ(WebTransfer.messageField, c.message) << c.line;
        EXPECT_EQ(WebTransfer.valueField, c.value) << c.line;
        EXPECT_EQ(WebTransfer.statusCode, c.code) << c.line;
    }
    int code = 0;
    std::string kind, text;
    EXPECT_EQ(SplitStatusFields("1009:NM:No match:rest", code, kind, text), 1);
    EXPECT_EQ(code, 1009);
    EXPECT_EQ(kind, "NM");
    EXPECT_EQ(text, "No match");
    EXPECT_EQ(SplitStatusFields("1:two:", code, kind, text), 0);
    WebTransfer = WebTransferState{};
}

TEST(DataServiceStatusTest, AnUnreachableServiceLeavesTheUnrecoverableLine) {
    WebTransfer = WebTransferState{};
    WebTransfer.serverAddress = "127.0.0.1:1";
    WebTransfer.timeoutSeconds = 5;
    WebTransfer.replyBytes = {1, 2};
    EXPECT_EQ(PostDataServiceRequest(), 0);
    EXPECT_EQ(WebTransfer.statusLine, kStatusUnrecoverable);
    EXPECT_EQ(WebTransfer.statusCode, 9999);
    EXPECT_TRUE(WebTransfer.replyBytes.empty());
    EXPECT_EQ(WebTransfer.failureCount, 1);
    WebTransfer = WebTransferState{};
}

}  // namespace
