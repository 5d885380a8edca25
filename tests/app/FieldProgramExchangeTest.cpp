#include "tests/app/AppTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalSocket>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>

#include "app/FieldProgramExchange.h"
#include "app/QuorvelApp.h"
#include "core/PlotEntryFlags.h"
#include "core/RunFiles.h"
#include "document/model/QuorvelDoc.h"
#include "io/imports/BatchImport.h"
#include "platform/ExchangeServer.h"

namespace {

void Pump(int ms = 50) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

using qvapptest::PumpUntil;

// The client's waits end as soon as the server answers; the limit only ends
// a wait for a server that never does.
constexpr int kClientWaitMs = 60000;

std::string Le(std::uint64_t v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return s;
}
std::uint64_t ReadLe(const std::string& s, std::size_t at, int n) {
    std::uint64_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
    return v;
}

// What the client read back: reply frames and the answer of each request.
struct ClientResult {
    std::vector<std::pair<std::uint64_t, std::string>> replies;
    std::vector<std::int64_t> answers;
    bool ok = false;
};

// Sends the frames through a real local socket from another thread while
// this thread runs the server's event loop.
ClientResult SendFrames(const std::string& path, const std::vector<std::pair<std::uint64_t, std::string>>& frames,
                        bool expectReplyFrame = false, int waitMs = kClientWaitMs) {
    ClientResult result;
    std::atomic<bool> done{false};
    std::thread client([&] {
        QLocalSocket socket;
        socket.connectToServer(QString::fromLocal8Bit(path.c_str()));
        if (!socket.waitForConnected(kClientWaitMs)) {
            done = true;
            return;
        }
        std::string all;
        for (const auto& [kind, bytes] : frames) all += EncodeExchangeFrame(kind, bytes);
        socket.write(all.data(), static_cast<qint64>(all.size()));
        socket.waitForBytesWritten(kClientWaitMs);
        std::string in;
        auto need = [&](std::size_t n) {
            while (in.size() < n) {
                if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(waitMs)) return false;
                const QByteArray b = socket.readAll();
                in.append(b.constData(), static_cast<std::size_t>(b.size()));
            }
            return true;
        };
        std::size_t at = 0;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            if (expectReplyFrame) {
                if (!need(at + 12)) break;
                const std::uint64_t kind = ReadLe(in, at, 8);
                const std::size_t len = ReadLe(in, at + 8, 4);
                if (!need(at + 12 + len)) break;
                result.replies.emplace_back(kind, in.substr(at + 12, len));
                at += 12 + len;
            }
            if (!need(at + 8)) break;
            result.answers.push_back(static_cast<std::int64_t>(ReadLe(in, at, 8)));
            at += 8;
        }
        result.ok = result.answers.size() == frames.size();
        done = true;
    });
    while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    client.join();
    return result;
}

class FieldExchangeTest : public qvapptest::StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        ASSERT_TRUE(qvapptest::App().SettleFoldersAndInstance());
        doc_ = std::make_unique<CQuorvelDoc>();
        doc_->Cruisers = "Tract Cruiser";
        FieldExchangeHooks hooks;
        hooks.IsPlotEntryLoopActive = [this] { return loopActive_; };
        hooks.SetPlotEntryLoopActive = [this](bool on) { loopActive_ = on; };
        hooks.FindPlotsById = [this](const std::string& id) {
            std::vector<int> found;
            for (std::size_t i = 0; i < plots_.size(); ++i)
                if (plots_[i] == id) found.push_back(static_cast<int>(i));
            return found;
        };
        hooks.AddNewPlots = [this] { added_.push_back(doc_->PlotId); };
        hooks.EditExistingPlot = [this](int plot) { edited_.push_back(plot); };
        hooks.RaiseMainWindow = [this] { ++raised_; };
        hooks.WriteCruiseXmlFile = [](CQuorvelDoc& doc) {
            return std::fputs("<cruise/>", doc.TextFile) >= 0 ? 1 : 0;
        };
        hooks.RunBatchJob = [this](CQuorvelDoc&, long job, const std::string& a, const std::string& b) {
            batch_.push_back(std::to_string(job) + "|" + a + "|" + b);
            return 7;
        };
        exchange_ = std::make_unique<CFieldProgramExchange>(std::move(hooks));
        exchange_->SetDocument(doc_.get());
    }
    void TearDown() override {
        exchange_.reset();
        doc_.reset();
        StartupTest::TearDown();
    }
    std::string Listen() {
        server_ = std::make_unique<CExchangeServer>(
            [this](std::uint64_t kind, const std::string& bytes, const CExchangeServer::ReplyFunction& reply) {
                return exchange_->OnCopyData(kind, bytes, reply);
            });
        EXPECT_TRUE(server_->Listen(true));
        return CExchangeServer::SocketPath(kExchangeSocketName);
    }

    std::unique_ptr<CQuorvelDoc> doc_;
    std::unique_ptr<CFieldProgramExchange> exchange_;
    std::unique_ptr<CExchangeServer> server_;
    bool loopActive_ = false;
    std::vector<std::string> plots_, added_, batch_;
    std::vector<int> edited_;
    int raised_ = 0;
};

struct GrammarCase {
    const char* name;
    const char* request;
    int answer;
    const char* plotId;
    const char* stratumId;
    const char* cruiserId;
    const char* customData;
    int visitCode;  // -1: not checked
};

TEST_F(FieldExchangeTest, RequestsAnswerAndSetThePlotIdentity) {
    const GrammarCase cases[] = {
        {"command 3", "T,1,S1,~03~,0,0,0,0", 1003, nullptr, nullptr, nullptr, nullptr, -1},
        {"no closing tilde is a plot", "T,1,S1,~03,0,0,0,0", 1, "03", "S1", "TractCruiser", "", 10},
        {"command number 0 is a plot", "T,1,S1,~00~,0,0,0,0", 1, "00", "S1", "TractCruiser", "", 10},
        {"suffix with visit 1", "T,1,S1,12@****@North;Smith;Note text:1,-80.5,35.25,0,0", 1, "12", "North", "Smith",
         "Notetext", 5},
        {"visit 3", "T,1,S1,12@****@North;Smith;Note:3,0,0,0,0", 1, "12", "North", "Smith", "Note", 4},
        {"marker first", "T,1,,@****@North,0,0,0,0", 1, "Unknown", "North", "TractCruiser", "", 10},
        {"semicolons kept in the plot", "T,1,S1,A;B,0,0,0,0", 1, "A;B", "S1", "TractCruiser", "", 10},
        {"long layout, empty cruiser", "T,9,S1,P7,0,0,0,,AUX,0,0", 1, "P7", "S1", "TractCruiser", "", 10},
        {"long layout cruiser", "T,9,S1,P7,0,0,0,Jones,AUX,0,0", 1, "P7", "S1", "Jones", "", 10},
        {"suffix cruiser wins", "T,9,S1,P7@****@;Smith,0,0,0,Jones,,0,0", 1, "P7", "S1", "Smith", "", 10},
        {"fields missing", "T,9,S1,P7", 1, "P7", "S1", "TractCruiser", "", 10},
        {"command above 9", "T,1,S1,~12~,0,0,0,0", 1, nullptr, nullptr, nullptr, nullptr, -1},
    };
    for (const GrammarCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(exchange_->ExchangeWithFieldProgram(c.request, 1), c.answer);
        if (c.plotId == nullptr) continue;
        EXPECT_EQ(doc_->PlotId, c.plotId);
        EXPECT_EQ(doc_->StratumId, c.stratumId);
        EXPECT_EQ(doc_->CruiserId, c.cruiserId);
        EXPECT_EQ(doc_->CustomDataString, c.customData);
        EXPECT_EQ(doc_->GpsVisitType, c.visitCode);
        EXPECT_EQ(doc_->NewPlotClearsIdentity, 1);
        EXPECT_EQ(PlotInfoPrefillEnabled, 1);
    }
    EXPECT_TRUE(added_.empty()) << "check mode opens no entry form";
    exchange_->ExchangeWithFieldProgram("T,1,S1,12@****@X,-80.5,35.25,0,0", 1);
    EXPECT_DOUBLE_EQ(doc_->Latitude, 35.25);
    EXPECT_DOUBLE_EQ(doc_->Longitude, -80.5);
    // The long layout's field 9 is the plot's auxiliary ID; without it the ID is unknown.
    exchange_->ExchangeWithFieldProgram("T,9,S1,P7,0,0,0,,aux 1,0,0", 1);
    EXPECT_EQ(doc_->AuxiliaryId, "aux1");
    exchange_->ExchangeWithFieldProgram("T,9,S1,P7,0,0,0,,,0,0", 1);
    EXPECT_EQ(doc_->AuxiliaryId, "Unknown");
    exchange_->ExchangeWithFieldProgram("T,9,S1,P7,0,0,0,,AUX2,0,0", 1);
    exchange_->ExchangeWithFieldProgram("T,1,S1,P7,0,0,0,0", 1);
    EXPECT_EQ(doc_->AuxiliaryId, "Unknown");
}

TEST_F(FieldExchangeTest, PlotReferencesOpenOneMatchAndOtherwiseAddAPlot) {
    plots_ = {"P1", "P2", "P2"};
    EXPECT_EQ(exchange_->ExchangeWithFieldProgram("T,1,S1,P1,0,0,0,0", 0), 2);
    EXPECT_EQ(edited_, std::vector<int>{1});
    EXPECT_EQ(exchange_->ExchangeWithFieldProgram("T,1,S1,P2,0,0,0,0", 0), 1) << "two matches make a new plot";
    EXPECT_EQ(added_, std::vector<std::string>{"P2"});
    EXPECT_EQ(PlotInfoCarryPlotId, 0);
    EXPECT_EQ(PlotInfoCarryStratumId, 0);
    // Plot entry under way: the open form is told, in both modes the answer is 3.
    loopActive_ = true;
    EXPECT_EQ(exchange_->ExchangeWithFieldProgram("T,1,S1,P1,0,0,0,0", 1), 3);
    EXPECT_EQ(edited_.size(), 1u);
}

TEST_F(FieldExchangeTest, CommandsActByDocumentState) {
    const auto xml = qvtest::MakeTempDir("xml") / "out.xml";
    const std::string writeXml = "T,1,S1,~06" + xml.string() + "~,0,0,0,0";
    EXPECT_EQ(exchange_->ExchangeWithFieldProgram(writeXml, 1), 1);
    EXPECT_FALSE(std::filesystem::exists(xml)) << "check mode writes nothing";
    EXPECT_EQ(exchange_->ExchangeWithFieldProgram(writeXml, 0), 1);
    EXPECT_EQ(qvtest::ReadFileBytes(xml), "<cruise/>");
    std::filesystem::remove(xml);
    loopActive_ = true;
    EXPECT_EQ(exchange_->ExchangeWithFieldProgram(writeXml, 0), 5);
    EXPECT_FALSE(std::filesystem::exists(xml));
    loopActive_ = false;
    EXPECT_EQ(exchange_->ExchangeWithFieldProgram("T,1,S1,~06/dev/null/x~,0,0,0,0", 0), 0);

    EXPECT_EQ(exchange_->ExchangeWithFieldProgram("T,1,S1,~03~,0,0,0,0", 0), 1003);
    EXPECT_EQ(raised_, 1);

    // Command 5 leaves the document's path in the user's private exchange file.
    doc_->SetPathName("/data/tract 7.qvd");
    EXPECT_EQ(exchange_->ExchangeWithFieldProgram("T,1,S1,~05~,0,0,0,0", 0), 2);
    EXPECT_EQ(qvtest::ReadFileBytes(ExchangeFilePath()), "/data/tract 7.qvd");
    struct stat st {};
    ASSERT_EQ(::stat(ExchangeFilePath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(std::filesystem::exists(ExchangeFilePath() + ".part"));

    // A named document refuses to be replaced by command 7.
    EXPECT_EQ(exchange_->ExchangeWithFieldProgram("T,1,S1,~07/none.qvd~,0,0,0,0", 0), 2);
}

TEST_F(FieldExchangeTest, PlotRequestTimerShowsTheResubmitMessageOnlyForMinusOne) {
    exchange_->PlotRequestIntervalMs = 20;
    exchange_->OnPlotRequestMessage(5);
    Pump(80);
    EXPECT_TRUE(presenter_.Boxes().empty());
    exchange_->OnPlotRequestMessage(-1);
    ASSERT_TRUE(PumpUntil([&] { return !presenter_.Boxes().empty(); }));
    Pump(80);
    ASSERT_EQ(presenter_.Boxes().size(), 1u);
    EXPECT_EQ(presenter_.Boxes()[0].text, kMsgResubmitPlot);
}

TEST_F(FieldExchangeTest, SocketAnswersEachKind) {
    const std::string path = Listen();
    const ClientResult r = SendFrames(path, {{0, std::string(1024, 'x')},
                                            {0, "T,1,S1,~03~,0,0,0,0"},
                                            {2, std::string(515, '\0')},
                                            {2, Le(4, 4) + std::string(256, 'a') + std::string(256, '\0')},
                                            {2, Le(4, 4) + "file.txt" + std::string(248, '\0') + "SECOND" +
                                                    std::string(250, '\0')},
                                            {1, std::string(31, '\0')},
                                            {9, "x"}});
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.answers, (std::vector<std::int64_t>{-2, 1003, -1, -1, 7, 0, 0}));
    EXPECT_EQ(batch_, std::vector<std::string>{"4|file.txt|SECOND"});
}

TEST(PeekExchangeFrame, HeaderLengthAndLimit) {
    const std::string five = EncodeExchangeFrame(0x0102030405060708ULL, "abcde");
    // The largest frame the server reads, and one byte over it.
    const std::string limit = Le(7, 8) + Le(kMaxExchangeFrameBytes, 4);
    const std::string over = Le(7, 8) + Le(kMaxExchangeFrameBytes + 1ULL, 4);
    const std::string huge = Le(7, 8) + Le(0xFFFFFFFFULL, 4);
    struct Case { std::string bytes; ExchangeFrameStatus status; std::uint32_t length; };
    const Case cases[] = {
        {"", ExchangeFrameStatus::Incomplete, 0},
        {five.substr(0, 11), ExchangeFrameStatus::Incomplete, 0},
        {five.substr(0, 16), ExchangeFrameStatus::Incomplete, 5},
        {five, ExchangeFrameStatus::Whole, 5},
        {five + "next", ExchangeFrameStatus::Whole, 5},
        {limit, ExchangeFrameStatus::Incomplete, kMaxExchangeFrameBytes},
        {limit + std::string(kMaxExchangeFrameBytes, 'x'), ExchangeFrameStatus::Whole, kMaxExchangeFrameBytes},
        {over, ExchangeFrameStatus::TooLarge, kMaxExchangeFrameBytes + 1},
        {huge, ExchangeFrameStatus::TooLarge, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        std::uint64_t kind = 0;
        std::uint32_t length = 0;
        EXPECT_EQ(PeekExchangeFrame(c.bytes.data(), c.bytes.size(), &kind, &length), c.status) << c.bytes.size();
        if (c.bytes.size() >= kExchangeFrameHeaderBytes) {
            EXPECT_EQ(length, c.length) << c.bytes.size();
        }
    }
    std::uint64_t kind = 0;
    std::uint32_t length = 0;
    PeekExchangeFrame(five.data(), five.size(), &kind, &length);
    EXPECT_EQ(kind, 0x0102030405060708ULL);
}

TEST_F(FieldExchangeTest, MenuRequestIsAnsweredOnTheSameConnection) {
    const std::string menu = std::string("\x02\x10\x00\x00\x00\x05&File\x00\x03", 13);
    exchange_->Hooks().SerializeMenu = [&] { return menu; };
    const std::string path = Listen();
    std::string request(32, '\0');
    request.replace(8, 8, Le(0x1122, 8));
    request.replace(16, 8, Le(77, 8));
    request.replace(24, 4, Le(5, 4));
    const ClientResult r = SendFrames(path, {{1, request}}, true);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.answers, std::vector<std::int64_t>{1});
    ASSERT_EQ(r.replies.size(), 1u);
    EXPECT_EQ(r.replies[0].first, 1u);
    const std::string& rec = r.replies[0].second;
    ASSERT_EQ(rec.size(), kMenuReplyBytes);
    EXPECT_EQ(ReadLe(rec, 0, 4), 128u);
    EXPECT_EQ(ReadLe(rec, 8, 8), static_cast<std::uint64_t>(::getpid()));
    EXPECT_EQ(std::string(rec.c_str() + 20), doc_->WorkFilePath(run_files::kErrors));
    EXPECT_EQ(std::string(rec.c_str() + 1044), doc_->WorkFilePath(run_files::kReport));
    EXPECT_EQ(ReadLe(rec, 2068, 4), menu.size());
    EXPECT_EQ(rec.substr(2072, menu.size()), menu);
    EXPECT_EQ(rec.find_first_not_of('\0', 2072 + menu.size()), std::string::npos);
    EXPECT_EQ(exchange_->RequesterWindow, 0x1122u);
    EXPECT_EQ(exchange_->RequesterWord, 77u);
    EXPECT_EQ(exchange_->RequesterWord2, 5u);

    exchange_->Hooks().SerializeMenu = [] { return std::string(kMaxMenuDataBytes + 1, 'm'); };
    EXPECT_EQ(SendFrames(path, {{1, request}}).answers, std::vector<std::int64_t>{0});
}

TEST_F(FieldExchangeTest, TwoQuickRequestsEachRunTheirOwnText) {
    const std::string path = Listen();
    const ClientResult r = SendFrames(path, {{0, "T,1,S1,P1,0,0,0,0"}, {0, "T,1,S1,P2,0,0,0,0"}});
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.answers, (std::vector<std::int64_t>{1, 1}));
    EXPECT_TRUE(PumpUntil([&] { return added_.size() >= 2; }));
    EXPECT_EQ(added_, (std::vector<std::string>{"P1", "P2"}));
}

// As root, a child that becomes "nobody" (keeping only the right to pass the
// folder's permissions) is disconnected without an answer.
TEST_F(FieldExchangeTest, AnotherUsersPeerIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to switch a child to another user";
    const std::string path = Listen();
    const std::string frame = EncodeExchangeFrame(0, "T,1,S1,~03~,0,0,0,0");
    const pid_t child = ::fork();
    if (child == 0) {
        ::prctl(PR_SET_KEEPCAPS, 1);
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2]{};
        data[0].effective = data[0].permitted = 1u << CAP_DAC_OVERRIDE;
        if (::syscall(SYS_capset, &header, data) != 0) ::_exit(4);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) ::_exit(5);
        // The server may have dropped the connection already: no SIGPIPE then.
        (void)::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL);
        char answer[8];
        const ssize_t n = ::read(fd, answer, sizeof answer);
        ::_exit(n > 0 ? 1 : 0);
    }
    int status = 0;
    EXPECT_TRUE(PumpUntil([&] { return ::waitpid(child, &status, WNOHANG) != 0; }));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: answered; 3-5: the child could not connect";
    Pump(50);
    EXPECT_EQ(raised_, 0);
}

// The running program (a hidden server waiting for jobs) takes a batch job
// over its socket and answers how the batch ended: 2 when it was worked
// through with errors (its record then lies beside the batch file), 1 when
// it ran clean, 0 when it was refused.
class SocketBatch : public qvapptest::StartupTest {};

TEST_F(SocketBatch, TheAnswerTellsACleanBatchFromOneWithErrors) {
    ASSERT_TRUE(Start({"/SERVER", "1", "", "START_QV_ONLY"}));
    CQuorvelApp::RunBatchJob = ProcessBatchImportFile;
    const std::filesystem::path dir = qvtest::MakeTempDir("socket-batch");
    const std::string sample = std::string(QV_SOURCE_DIR) + "/resources/samples/small_cruise.qvr";
    const std::string qvd = (dir / "stand.qvd").string();
    const auto line = [](const std::string& in, const std::string& out, const std::string& input,
                         const std::string& output) {
        return in + "," + out + ",REPLACE,NONE," + input + ",," + output + ",,,0,0,,,,\r\n";
    };
    // The cruise text names no template: a warning makes it a run with errors.
    qvtest::WriteFileBytes(dir / "make.qvb", line("QVR", "QVD", sample, qvd));
    qvtest::WriteFileBytes(dir / "clean.qvb", line("QVD", "QVR", qvd, (dir / "again.qvr").string()));
    const auto job = [](const std::filesystem::path& batch) {
        std::string text = batch.string();
        text.resize(256, '\0');
        return Le(1, 4) + text + std::string(256, '\0');
    };
    const ClientResult r = SendFrames(CExchangeServer::SocketPath(kExchangeSocketName),
                                      {{2, job(dir / "make.qvb")}, {2, job(dir / "clean.qvb")},
                                       {2, job(dir / "missing.qvb")}},
                                      false, 120000);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.answers, (std::vector<std::int64_t>{2, 1, 0}));
    EXPECT_TRUE(std::filesystem::exists(qvd));
    EXPECT_TRUE(std::filesystem::exists(dir / "again.qvr"));
    EXPECT_TRUE(std::filesystem::exists(dir / "make_ERRORS.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir / "clean_ERRORS.txt"));
}

}  // namespace
