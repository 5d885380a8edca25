#include "io/devices/WebUpload.h"

#include "document/model/MainFrameLink.h"
#include "document/model/QuorvelDoc.h"
#include "tests/io/devices/DeviceTestSupport.h"
#include "platform/WebTransfer.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/RecordingPresenter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using qvtest::ReadFileBytes;
using qvtest::WriteFileBytes;

TEST(UploadNamesTest, ProjectNamesGetTheCompletedFlag) {
    const struct {
        const char* path;
        const char* flag;
        const char* name;
        bool formatted;
    } cases[] = {
        {"/d/ABCDE_FGHIJ_KLM.QVD", "1", "ABCDE_FGHIJ_KLM_1.qvd", true},
        {"/d/ABCDE_FGHIJ_KLM_0.qve", "0", "ABCDE_FGHIJ_KLM_0.qve", true},
        {"/d/ABCDE_FGHIJ_KLM_0.qve", "1", "ABCDE_FGHIJ_KLM_1.qve", true},
        {"/d/report.qvd", "1", "report.qvd", false},
        {"/d/ABCD_FGHIJ_KLM.qvd", "1", "ABCD_FGHIJ_KLM.qvd", false},
        {"/d/ABCDE_FGHIJ_KLM_2.qvd", "1", "ABCDE_FGHIJ_KLM_2.qvd", false},
    };
    for (const auto& c : cases) {
        bool formatted = !c.formatted;
        EXPECT_EQ(UploadNameFor(c.path, c.flag, &formatted), c.name) << c.path;
        EXPECT_EQ(formatted, c.formatted) << c.path;
    }
}

TEST(UploadNamesTest, PortsAndServerObjects) {
    EXPECT_EQ(UploadPortFromSetting("80"), 80);
    EXPECT_EQ(UploadPortFromSetting(" 65535 "), 65535);
    EXPECT_EQ(UploadPortFromSetting("65536"), 0);
    EXPECT_EQ(UploadPortFromSetting("0"), 0);
    EXPECT_EQ(UploadPortFromSetting("-21"), 0);
    const UploadObject exe = UploadObjectFor("cgi-bin", "OSTR_CGIC_DLL_ROUTER.exe", 0);
    EXPECT_EQ(exe.path, "/cgi-bin/OSTR_CGIC_DLL_ROUTER.exe");
    EXPECT_EQ(exe.query, "");
    EXPECT_FALSE(exe.moduleLibrary);
    const UploadObject dll = UploadObjectFor("cgi-bin", "QV_InvProjMgtCGI.DLL", 0);
    EXPECT_EQ(dll.path + dll.query, "/cgi-bin/QV_InvProjMgtCGI.DLL?QuorvelDataFileUpload");
    EXPECT_TRUE(dll.moduleLibrary);
    EXPECT_EQ(UploadObjectFor("cgi-bin", "m.dll", 1).query, "?QuorvelDataFileUploadMPF");
}

TEST(UploadBodiesTest, BinaryTrailerLayout) {
    const std::string file = std::string("file\0bytes", 10);
    const std::string body = BuildBinaryTrailerBody("ABCDE_FGHIJ_KLM_1.qve", "m.exe", "C:\\Root", file, 0);
    ASSERT_EQ(body.size(), 5120u + file.size());
    const auto text = [&](std::size_t at) { return std::string(body.c_str() + at); };
    EXPECT_EQ(text(0), "BINARYTRAILERS=");
    EXPECT_EQ(text(64), "QV_InvProjMgtCGI.dll");
    EXPECT_EQ(text(324), "QuorvelDataFileUpload");
    EXPECT_EQ(text(584), "QV_FILE_UPLOAD");
    EXPECT_EQ(text(844) + text(860) + text(876) + text(892), "2048409620481" "0");
    EXPECT_EQ(text(2048), "ABCDE_FGHIJ_KLM_1.qve");
    EXPECT_EQ(text(2308), "m.exe");
    EXPECT_EQ(text(2568), "C:\\Root");
    EXPECT_EQ(body.substr(4096, file.size()), file);
    EXPECT_EQ(text(4096 + file.size()), "&submit1=Submit+Request");
    EXPECT_EQ(BuildBinaryTrailerBody("n", "m", "r", "", 2).size(), 5120u);
    EXPECT_EQ(BuildBinaryTrailerBody("n", "m", "r", "", 2).find("submit"), std::string::npos);
    EXPECT_TRUE(BuildBinaryTrailerBody(std::string(260, 'n'), "m", "r", file, 0).empty());
}

TEST(UploadBodiesTest, MultipartIsReadByPythonsEmailPackage) {
    const fs::path dir = qvtest::MakeTempDir("multipart");
    WriteFileBytes(dir / "body", BuildMultipartBody("B-123", "ABCDE_FGHIJ_KLM_1.qve", std::string(500, '\0')));
    const std::string script =
        "import email.parser,email.policy,sys\n"
        "raw=b'Content-Type: multipart/form-data; boundary=B-123\\r\\n\\r\\n'+open(sys.argv[1],'rb').read()\n"
        "m=email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(raw)\n"
        "got=[(p.get_param('name',header='content-disposition'),p.get_filename(),p.get_payload(decode=True))"
        " for p in m.iter_parts()]\n"
        "want=[('DllNamePath',None,b'QV_InvProjMgtCGI.dll'),('DllFunction',None,b'QuorvelDataFileUploadMPF'),"
        "('DllProcedure',None,b'FILEUPLOAD'),('ServerQV_InvProjMgtPath',None,b'C:\\\\QuorvelInfo\\\\InvProjMgt'),"
        "('UploadFileName',None,b'ABCDE_FGHIJ_KLM_1.qve'),('file','ABCDE_FGHIJ_KLM_1.qve',bytes(500)),"
        "('btnUpload',None,b'StoreFile')]\n"
        "assert got==want, got\n";
    WriteFileBytes(dir / "check.py", script);
    EXPECT_EQ(std::system(("/usr/bin/python3 '" + (dir / "check.py").string() + "' '" + (dir / "body").string() + "'")
                              .c_str()),
              0);
}

class UploadCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = MainFrameSettings;
        MainFrameSettings = &settings;
        WebTransfer = WebTransferState{};
        doc.SetPathName((dir / "open.qvd").string());
        doc.SetModifiedFlag(false);
    }
    void TearDown() override {
        MainFrameSettings = saved;
        WebTransfer = WebTransferState{};
    }
    // Uploads file, passing the notice and answering Yes to the completed question.
    void UploadAnsweringYes(const fs::path& file) {
        chooser.answers = {file.string()};
        presenter.Clear();
        presenter.QueueAnswer(IDOK);
        presenter.QueueAnswer(IDYES);
        UploadProjectFile(doc, 0);
    }
    MainFrameDocumentSettings settings;
    MainFrameDocumentSettings* saved = nullptr;
    CQuorvelDoc doc;
    qvtest::QueuedChooser chooser;
    qvtest::RecordingPresenter presenter;
    fs::path dir = qvtest::MakeTempDir("upload");
    fs::path served = qvtest::MakeTempDir("served");
};

TEST_F(UploadCommandTest, FormAndMultipartUploadsReachTheServer) {
    qvtest::LoopbackServer server("http", served);
    ASSERT_GT(server.Port(), 0);
    settings.UploadServerSettings[MainFrameDocumentSettings::UploadServerUrl] = "127.0.0.1";
    settings.UploadServerSettings[MainFrameDocumentSettings::UploadHttpPort] = std::to_string(server.Port());
    const fs::path file = dir / "ABCDE_FGHIJ_KLM.qve";
    WriteFileBytes(file, std::string(1000, 'v'));

    chooser.answers = {file.string()};
    presenter.QueueAnswer(IDOK);
    presenter.QueueAnswer(IDYES);
    UploadProjectFile(doc, 0);
    ASSERT_EQ(presenter.Count(), 4u);
    EXPECT_EQ(presenter.Boxes()[0].text, kUploadNotice);
    EXPECT_EQ(presenter.Boxes()[2].text, "Go to FTP");
    EXPECT_EQ(presenter.LastText(), kUploadDoneMessage);
    const std::string body = ReadFileBytes(served / "last-body");
    ASSERT_EQ(body.size(), 6120u);
    EXPECT_EQ(std::string(body.c_str() + 2048), "ABCDE_FGHIJ_KLM_1.qve");
    EXPECT_TRUE(fs::is_empty(fs::path(WebTransfer.responseFile).parent_path()));

    settings.UploadServerSettings[MainFrameDocumentSettings::UploadMethod] = "1";
    settings.UploadServerSettings[MainFrameDocumentSettings::UploadCgiModule] = "multipart.php";
    chooser.answers = {file.string()};
    presenter.Clear();
    presenter.QueueAnswer(IDOK);
    presenter.QueueAnswer(IDNO);
    UploadProjectFile(doc, 1);
    EXPECT_EQ(presenter.LastText(), kUploadDoneMessage);  // a ".php" module is judged by the outcome too
    EXPECT_NE(ReadFileBytes(served / "last-headers").find("boundary=" + WebTransfer.multipartBoundary),
              std::string::npos);
    EXPECT_NE(std::string(WebTransfer.replyBytes.begin(), WebTransfer.replyBytes.end())
                  .find("file|ABCDE_FGHIJ_KLM_0.qve|1000"),
              std::string::npos);

    settings.UploadServerSettings[MainFrameDocumentSettings::UploadCgiModule] = "fail.exe";
    chooser.answers = {file.string()};
    presenter.Clear();
    UploadProjectFile(doc, 1);
    EXPECT_EQ(presenter.LastText(), kUploadFailedMessage);
}

TEST_F(UploadCommandTest, AnHttpServerNeverGetsThePassword) {
    qvtest::LoopbackServer server("http", served);
    ASSERT_GT(server.Port(), 0);
    using F = MainFrameDocumentSettings;
    settings.UploadServerSettings[F::UploadServerUrl] = "http://127.0.0.1";
    settings.UploadServerSettings[F::UploadHttpPort] = std::to_string(server.Port());
    settings.UploadServerSettings[F::UploadUserName] = "forester";
    settings.UploadServerSettings[F::UploadPassword] = "s3cret";
    const fs::path file = dir / "ABCDE_FGHIJ_KLM.qve";
    WriteFileBytes(file, std::string(1000, 'v'));

    for (const char* method : {"0", "1"}) {
        settings.UploadServerSettings[F::UploadMethod] = method;
        UploadAnsweringYes(file);
        EXPECT_EQ(presenter.LastText(), kUploadClearPasswordMessage) << method;
        EXPECT_FALSE(fs::exists(served / "last-headers")) << method;
        EXPECT_EQ(WebTransfer.password, "") << method;
    }

    // Without a scheme the password asks for https: the clear server's
    // handshake fails, nothing readable reaches it, and the password is
    // forgotten with the failed transfer.
    settings.UploadServerSettings[F::UploadServerUrl] = "127.0.0.1";
    settings.UploadServerSettings[F::UploadMethod] = "0";
    UploadAnsweringYes(file);
    EXPECT_EQ(presenter.LastText(), kUploadFailedMessage);
    EXPECT_FALSE(fs::exists(served / "last-headers"));
    EXPECT_EQ(WebTransfer.password, "");
}

TEST_F(UploadCommandTest, QuestionsAndEmptyFilesEndTheCommand) {
    const fs::path other = dir / "report.qvd";
    WriteFileBytes(other, "x");
    chooser.answers = {other.string()};
    presenter.QueueAnswer(IDOK);
    presenter.QueueAnswer(IDNO);
    UploadProjectFile(doc, 0);
    EXPECT_EQ(presenter.Count(), 2u);  // the notice and the Unknowns question

    const fs::path empty = dir / "ABCDE_FGHIJ_KLM.qvd";
    WriteFileBytes(empty, "");
    chooser.answers = {empty.string()};
    presenter.Clear();
    UploadProjectFile(doc, 0);
    EXPECT_EQ(presenter.Count(), 2u);  // the notice and the completed question: no transfer

    CQuorvelDoc unnamed;
    presenter.Clear();
    UploadProjectFile(unnamed, 0);
    EXPECT_EQ(presenter.Count(), 1u);
    EXPECT_EQ(chooser.seen.size(), 2u);

    int downloads = 0;
    SetUploadCommandHooks({[&] { ++downloads; }});
    UploadProjectFile(doc, 2);
    EXPECT_EQ(downloads, 1);
    SetUploadCommandHooks({});
}

}  // namespace
