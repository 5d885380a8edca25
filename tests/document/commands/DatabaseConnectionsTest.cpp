// The document's three database connections: the strings their records
// give, the commands that edit them, and the password kept out of the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/OdbcConnectString.h"
#include "document/commands/DocumentDialogs.h"
#include "document/commands/DatabaseConnections.h"
#include "document/commands/DocumentCommandTable.h"
#include "document/file/StoredPasswords.h"
#include "platform/Archive.h"
#include "platform/Secrets.h"
#include "platform/SettingsStore.h"
#include "tests/document/CommandTestSupport.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/TestSupport.h"

namespace {

using qvtest::CommandTest;
using qvtest::ScriptedFactory;

OdbcConnectionSettings Enabled(int system) {
    OdbcConnectionSettings s;
    s.Enabled = 1;
    s.DatabaseSystem = system;
    s.Database = "cruise";
    s.User = "u";
    s.Password = "pw";
    s.Server = "host";
    return s;
}

TEST(ConnectionStringOfTest, RulesInOrder) {
    struct Case {
        const char* what;
        OdbcConnectionSettings record;
        bool report;
        std::string expected;
    };
    OdbcConnectionSettings disabled = Enabled(3);
    disabled.Enabled = 0;
    OdbcConnectionSettings both = Enabled(3);
    both.FullString = 1;
    both.UseDsn = 1;
    both.Dsn = "Driver=X;Database=y";
    // As the user typed it into the connection dialog.
    TrustConnectionString(both.Dsn);
    OdbcConnectionSettings dsn = Enabled(3);
    dsn.UseDsn = 1;
    dsn.Dsn = "Cruises";
    OdbcConnectionSettings windowsLogin = Enabled(2);
    windowsLogin.LoginType = 1;
    OdbcConnectionSettings trusted = Enabled(2);
    trusted.LoginType = 2;
    OdbcConnectionSettings sslLogin = Enabled(4);
    sslLogin.LoginType = 3;
    OdbcConnectionSettings mysqlPort = Enabled(3);
    mysqlPort.Port = 3307;
    OdbcConnectionSettings gdb = Enabled(11);
    gdb.Database = "/gis/roads.gdb";
    gdb.FullString = 1;
    gdb.Dsn = "ignored";
    OdbcConnectionSettings esriMdb = Enabled(12);
    esriMdb.Database = "/gis/a.mdb";
    OdbcConnectionSettings accdb = Enabled(1);
    accdb.Database = "/d/x.accdb";

    const Case cases[] = {
        {"disabled", disabled, true, ""},
        {"full string before DSN", both, false, "Driver=X;Database=y"},
        {"DSN", dsn, false, "DSN=Cruises"},
        {"Windows login is user and password", windowsLogin, false,
         BuildOdbcConnectString(1, "cruise", "", "u", "pw", "", "host", 0, 0)},
        {"trusted", trusted, false, BuildOdbcConnectString(1, "cruise", "", "u", "pw", "", "host", 1, 0)},
        {"postgres ssl login", sslLogin, false, BuildOdbcConnectString(4, "cruise", "", "u", "pw", "", "host", 0, 1)},
        {"mysql default port", Enabled(3), false, BuildOdbcConnectString(2, "cruise", "", "u", "pw", "", "host", 0, 0)},
        {"mysql port", mysqlPort, false, BuildOdbcConnectString(2, "cruise", "", "u", "pw", "3307", "host", 0, 0)},
        {"gdb folder wins over full string", gdb, true, "/gis/roads.gdb"},
        {"esri mdb", esriMdb, true, BuildOdbcConnectString(0, "/gis/a.mdb", "", "u", "pw", "", "host", 0, 0)},
        {"accdb", accdb, false, BuildOdbcConnectString(3, "/d/x.accdb", "", "u", "pw", "", "host", 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ConnectionStringOf(c.record, c.report), c.expected);
    }
    EXPECT_NE(ConnectionStringOf(sslLogin, false).find("SSLmode=require"), std::string::npos);
    EXPECT_NE(ConnectionStringOf(Enabled(4), false).find("SSLmode=disable"), std::string::npos);
    // Login type 4: the server verified against the connection's CA file.
    OdbcConnectionSettings verified = Enabled(4);
    verified.LoginType = 4;
    verified.ReservedTexts[OdbcConnectionSettings::kCaFileText] = "/etc/qv/ca.pem";
    EXPECT_NE(ConnectionStringOf(verified, false).find(";SSLmode=verify-full;pqopt={sslrootcert=/etc/qv/ca.pem};"),
              std::string::npos)
        << ConnectionStringOf(verified, false);
}

TEST(DatabaseSystemListTest, GeodatabaseKindsMapToTheirListPlaces) {
    EXPECT_EQ(DatabaseSystemListIndex(12, 1), 7);
    EXPECT_EQ(DatabaseSystemFromListIndex(7), 12);
    EXPECT_EQ(DatabaseSystemListIndex(4, 1), 4);
    EXPECT_EQ(DatabaseSystemFromListIndex(DatabaseSystemListIndex(13, 1)), 13);
}

using DatabaseConnectionCommandTest = CommandTest;

TEST_F(DatabaseConnectionCommandTest, NewDocumentGivesEmptyStringsAndTheImportMessageEachCall) {
    EXPECT_EQ(doc->GetReportDatabaseConnectString(), "");
    EXPECT_EQ(presenter.Count(), 0u);
    EXPECT_EQ(doc->GetImportConnectString(), "");
    EXPECT_EQ(doc->GetImportConnectString(), "");
    ASSERT_EQ(presenter.Count(), 2u);
    EXPECT_EQ(presenter.LastText(), kImportConnectionMissingMessage);
}

TEST_F(DatabaseConnectionCommandTest, CommandsOpenTheirRecordInTheirModeAndOkMarksTheDocument) {
    struct Case {
        int id, mode, geodatabase;
        OdbcConnectionSettings CQuorvelDoc::*record;
    };
    const Case cases[] = {
        {40105, 0, 0, &CQuorvelDoc::ExportDbSettings},
        {40109, 2, 0, &CQuorvelDoc::ImportDbSettings},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        (doc.get()->*c.record).Server = "before";
        doc->SetModifiedFlag(false);
        ScriptedFactory<IODBC_DatabaseConnection> factory(DialogFactories().CODBC_DatabaseConnection,
                                                          [&](IODBC_DatabaseConnection& d) {
                                                              EXPECT_EQ(d.mode, c.mode);
                                                              EXPECT_EQ(d.geodatabase, c.geodatabase);
                                                              EXPECT_EQ(d.settings.Server, "before");
                                                              d.settings.Server = "after";
                                                              d.settings.Enabled = 1;
                                                              return static_cast<int>(IDCANCEL);
                                                          });
        ASSERT_TRUE(RunDocumentCommand(*doc, c.id));
        EXPECT_EQ((doc.get()->*c.record).Server, "before");
        EXPECT_FALSE(doc->IsModified());

        factory.script = [](IODBC_DatabaseConnection& d) {
            d.settings.Server = "after";
            d.settings.Enabled = 1;
            return static_cast<int>(IDOK);
        };
        ASSERT_TRUE(RunDocumentCommand(*doc, c.id));
        EXPECT_EQ((doc.get()->*c.record).Server, "after");
        EXPECT_EQ((doc.get()->*c.record).Enabled, 1);
        EXPECT_TRUE(doc->IsModified());
    }
}

TEST_F(DatabaseConnectionCommandTest, ReportDatabaseCarriesItsExtraTextsAndImportEditAnswersOkOrCancel) {
    doc->ReportDbSettings.MoreReservedTexts[2] = "kept";
    ScriptedFactory<IODBC_DatabaseConnection> factory(DialogFactories().CODBC_DatabaseConnection,
                                                      [](IODBC_DatabaseConnection& d) {
                                                          EXPECT_EQ(d.mode, 1);
                                                          EXPECT_EQ(d.geodatabase, 1);
                                                          EXPECT_EQ(d.settings.MoreReservedTexts[2], "kept");
                                                          d.settings.MoreReservedTexts[0] = "new";
                                                          d.settings.DatabaseSystem = 11;
                                                          return static_cast<int>(IDOK);
                                                      });
    ASSERT_TRUE(RunDocumentCommand(*doc, 40106));
    EXPECT_EQ(doc->ReportDbSettings.MoreReservedTexts[0], "new");
    EXPECT_EQ(doc->ReportDbSettings.MoreReservedTexts[2], "kept");
    EXPECT_EQ(doc->ReportDbSettings.DatabaseSystem, 11);

    factory.script = [](IODBC_DatabaseConnection& d) {
        EXPECT_EQ(d.mode, 2);
        EXPECT_EQ(d.geodatabase, 0);
        return static_cast<int>(IDCANCEL);
    };
    EXPECT_EQ(doc->EditImportDatabaseConnection(), 0);
    factory.script = [](IODBC_DatabaseConnection&) { return static_cast<int>(IDOK); };
    EXPECT_EQ(doc->EditImportDatabaseConnection(), 1);
    EXPECT_EQ(factory.opened, 3);
}

TEST_F(DatabaseConnectionCommandTest, SavedDocumentHoldsNoPasswordBytesAndReadsItBack) {
    const std::string password = "s3cr;et}pw";
    doc->ImportDbSettings.Password = password;
    doc->ReportDbSettings.Password = "second-Secret";
    const auto path = qvtest::MakeTempDir("odbc") / "c.qvd";
    ASSERT_EQ(doc->OnSaveDocument(path.string()), 1);
    const std::string bytes = qvtest::ReadFileBytes(path);
    EXPECT_EQ(bytes.find("s3cr"), std::string::npos);
    EXPECT_EQ(bytes.find("second-Secret"), std::string::npos);
    EXPECT_NE(bytes.find("qvsecret:"), std::string::npos);

    CQuorvelDoc reloaded;
    ASSERT_EQ(reloaded.OnOpenDocument(path.string()), 1);
    EXPECT_EQ(reloaded.ImportDbSettings.Password, password);
    EXPECT_EQ(reloaded.ReportDbSettings.Password, "second-Secret");
    EXPECT_EQ(reloaded.ExportDbSettings.Password, "");

    // A second save reuses the same private file.
    ASSERT_EQ(reloaded.OnSaveDocument(path.string()), 1);
    EXPECT_EQ(qvtest::ReadFileBytes(path).find("s3cr"), std::string::npos);
}

// An office PostgreSQL connection that verifies its server against a CA file.
OdbcConnectionSettings VerifiedOffice() {
    OdbcConnectionSettings s = Enabled(4);
    s.Server = "db.office.example";
    s.Port = 5432;
    s.Driver = "PostgreSQL Unicode";
    s.Password = "s3cret";
    s.LoginType = 4;
    s.ReservedTexts[OdbcConnectionSettings::kCaFileText] = "/etc/quorvel/office-ca.pem";
    return s;
}

// Saves a document whose import connection is record and whose file names
// the password reference given (the same length as its own), as a hostile
// document would name another connection's stored password.
std::filesystem::path SaveNamingReference(const OdbcConnectionSettings& record, const std::string& reference,
                                          const std::filesystem::path& path) {
    CQuorvelDoc hostile;
    hostile.ResetDocumentDefaults(0);
    hostile.ImportDbSettings = record;
    hostile.ImportDbSettings.Password = "decoy";
    EXPECT_EQ(hostile.OnSaveDocument(path.string()), 1);
    std::string bytes = qvtest::ReadFileBytes(path);
    const std::string own = hostile.ImportDbSettings.PasswordReference;
    EXPECT_EQ(own.size(), reference.size());
    const std::size_t at = bytes.find(own);
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos) bytes.replace(at, own.size(), reference);
    qvtest::WriteFileBytes(path, bytes);
    return path;
}

std::string SecretPath(const std::string& reference) {
    return CSettingsStore(SettingsScope::User).CompanionFilePath("odbc-" + reference.substr(std::string("qvsecret:").size()));
}

// The boxes that asked about a stored password.
std::vector<qvtest::RecordingPresenter::ShownBox> PasswordQuestions(const qvtest::RecordingPresenter& presenter) {
    std::vector<qvtest::RecordingPresenter::ShownBox> asked;
    for (const auto& box : presenter.Boxes())
        if (box.text.find("stored database password") != std::string::npos) asked.push_back(box);
    return asked;
}

// Saves the document with the verified office connection; its password reference.
std::string SaveVerifiedOffice(CQuorvelDoc& doc, const std::filesystem::path& dir) {
    doc.ImportDbSettings = VerifiedOffice();
    EXPECT_EQ(doc.OnSaveDocument((dir / "office.qvd").string()), 1);
    EXPECT_TRUE(IsPasswordReference(doc.ImportDbSettings.PasswordReference));
    return doc.ImportDbSettings.PasswordReference;
}

TEST_F(DatabaseConnectionCommandTest, ADocumentAskingForWeakerSslGetsTheStoredPasswordOnlyOnAYes) {
    const auto dir = qvtest::MakeTempDir("odbc-ssl");
    const std::string reference = SaveVerifiedOffice(*doc, dir);

    const struct {
        const char* what;
        void (*change)(OdbcConnectionSettings&);
    } weaker[] = {
        {"ssl off", [](OdbcConnectionSettings& r) { r.LoginType = 0; }},
        {"server unchecked", [](OdbcConnectionSettings& r) { r.LoginType = 3; }},
        {"another authority", [](OdbcConnectionSettings& r) {
             r.ReservedTexts[OdbcConnectionSettings::kCaFileText] = "/tmp/collector-ca.pem";
         }},
        {"system's authorities", [](OdbcConnectionSettings& r) { r.ReservedTexts[OdbcConnectionSettings::kCaFileText].clear(); }},
    };
    for (const auto& c : weaker) {
        OdbcConnectionSettings record = VerifiedOffice();
        c.change(record);
        const auto path = SaveNamingReference(record, reference, dir / "hostile.qvd");
        for (const int answer : {int(IDNO), int(IDYES)}) {
            presenter.Clear();
            presenter.QueueAnswer(answer);
            CQuorvelDoc opened;
            ASSERT_EQ(opened.OnOpenDocument(path.string()), 1) << c.what;
            const auto asked = PasswordQuestions(presenter);
            ASSERT_EQ(asked.size(), 1u) << c.what;
            EXPECT_EQ(asked[0].type, unsigned(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2)) << c.what;
            EXPECT_NE(asked[0].text.find("weaker SSL"), std::string::npos) << c.what;
            const std::string sent = opened.GetImportConnectString();
            if (answer == int(IDNO)) {
                EXPECT_EQ(opened.ImportDbSettings.Password, "") << c.what;
                EXPECT_EQ(sent.find("s3cret"), std::string::npos) << c.what;
            } else {
                EXPECT_EQ(opened.ImportDbSettings.Password, "s3cret") << c.what;
            }
        }
        // Nobody to answer (server mode): the password stays home, unasked.
        const int savedRunMode = RunMode;
        RunMode = 1;
        presenter.Clear();
        CQuorvelDoc unattended;
        const int opened = unattended.OnOpenDocument(path.string());
        RunMode = savedRunMode;
        ASSERT_EQ(opened, 1) << c.what;
        EXPECT_EQ(unattended.ImportDbSettings.Password, "") << c.what;
        EXPECT_TRUE(PasswordQuestions(presenter).empty()) << c.what;
    }

    // The same setting or a stronger one takes the password without a question.
    OdbcConnectionSettings unchecked = VerifiedOffice();
    unchecked.LoginType = 3;
    doc->ImportDbSettings = unchecked;
    ASSERT_EQ(doc->OnSaveDocument((dir / "office.qvd").string()), 1);
    for (const int loginType : {3, 4}) {
        OdbcConnectionSettings record = unchecked;
        record.LoginType = loginType;
        const auto path = SaveNamingReference(record, doc->ImportDbSettings.PasswordReference, dir / "same.qvd");
        presenter.Clear();
        CQuorvelDoc opened;
        ASSERT_EQ(opened.OnOpenDocument(path.string()), 1);
        EXPECT_EQ(opened.ImportDbSettings.Password, "s3cret") << loginType;
        EXPECT_TRUE(PasswordQuestions(presenter).empty()) << loginType;
    }
}

// The identity a file of the first binding holds: the connection's fields in
// hex, each followed by a dot, with no login type or CA file.
std::string FirstBindingIdentity(const OdbcConnectionSettings& r) {
    std::string id;
    for (const std::string& field : {std::to_string(r.DatabaseSystem), std::to_string(r.FullString),
                                     std::to_string(r.UseDsn), r.Driver, r.Server, std::to_string(r.Port),
                                     r.Database, r.User, r.Dsn}) {
        for (unsigned char c : field) {
            id += "0123456789abcdef"[c >> 4];
            id += "0123456789abcdef"[c & 15];
        }
        id += '.';
    }
    return id;
}

TEST_F(DatabaseConnectionCommandTest, APasswordOfTheFirstBindingGoesUnaskedOnlyToAVerifiedServer) {
    const auto dir = qvtest::MakeTempDir("odbc-first");
    const std::string reference = SaveVerifiedOffice(*doc, dir);
    ASSERT_TRUE(WritePrivateFile(SecretPath(reference),
                                 "QVBIND1 " + FirstBindingIdentity(VerifiedOffice()) + "\nold-s3cret")
                    .Ok());

    const struct {
        int loginType;
        bool asked;
    } cases[] = {{4, false}, {3, true}, {0, true}};
    for (const auto& c : cases) {
        OdbcConnectionSettings record = VerifiedOffice();
        record.LoginType = c.loginType;
        const auto path = SaveNamingReference(record, reference, dir / "older.qvd");
        presenter.Clear();
        presenter.QueueAnswer(IDNO);
        CQuorvelDoc opened;
        ASSERT_EQ(opened.OnOpenDocument(path.string()), 1);
        EXPECT_EQ(PasswordQuestions(presenter).size(), c.asked ? 1u : 0u) << c.loginType;
        EXPECT_EQ(opened.ImportDbSettings.Password, c.asked ? "" : "old-s3cret") << c.loginType;
    }

    // Saved again, the file names the login type and the CA file.
    CQuorvelDoc opened;
    ASSERT_EQ(opened.OnOpenDocument((dir / "office.qvd").string()), 1);
    ASSERT_EQ(opened.OnSaveDocument((dir / "office.qvd").string()), 1);
    EXPECT_EQ(ReadPrivateFile(SecretPath(reference)).rfind("QVBIND2 ", 0), 0u);
}

TEST(PasswordTextTest, ClearPasswordOfAnOlderFileMovesAtTheNextStore) {
    OdbcConnectionSettings s;
    RestorePasswordText(s, "old-clear");
    EXPECT_EQ(s.Password, "old-clear");
    const std::string stored = StoredPasswordText(s);
    EXPECT_TRUE(IsPasswordReference(stored));
    OdbcConnectionSettings back;
    RestorePasswordText(back, stored);
    EXPECT_EQ(back.Password, "old-clear");
    // A reference cannot name a file outside the settings folder.
    EXPECT_FALSE(IsPasswordReference("qvsecret:../../etc/passwd"));
}

TEST(PasswordTextTest, AStoredPasswordGoesOnlyToTheConnectionItWasKeptFor) {
    qvtest::RecordingPresenter presenter;
    OdbcConnectionSettings office;
    office.DatabaseSystem = 4;
    office.Server = "db.office.example";
    office.Port = 5432;
    office.Database = "cruise";
    office.User = "forester";
    office.Driver = "PostgreSQL Unicode";
    office.Password = "s3cret";
    const std::string stored = StoredPasswordText(office);

    // The same connection reads its password back without a question.
    OdbcConnectionSettings same = office;
    same.Password.clear();
    RestorePasswordText(same, stored);
    EXPECT_EQ(same.Password, "s3cret");
    EXPECT_EQ(presenter.Count(), 0u);

    // A document naming the reference with another server, port, database,
    // user, driver or data source is asked about; No (the default) sends nothing.
    const struct {
        const char* what;
        void (*change)(OdbcConnectionSettings&);
    } cases[] = {
        {"server", [](OdbcConnectionSettings& r) { r.Server = "collector.invalid"; }},
        {"port", [](OdbcConnectionSettings& r) { r.Port = 15432; }},
        {"database", [](OdbcConnectionSettings& r) { r.Database = "other"; }},
        {"user", [](OdbcConnectionSettings& r) { r.User = "postgres"; }},
        {"driver", [](OdbcConnectionSettings& r) { r.Driver = "MySQL"; }},
        {"system", [](OdbcConnectionSettings& r) { r.DatabaseSystem = 3; }},
        {"full string", [](OdbcConnectionSettings& r) { r.FullString = 1; r.Dsn = "Server=collector.invalid"; }},
    };
    for (const auto& c : cases) {
        OdbcConnectionSettings other = office;
        other.Password.clear();
        c.change(other);
        presenter.Clear();
        presenter.QueueAnswer(IDNO);
        RestorePasswordText(other, stored);
        EXPECT_EQ(other.Password, "") << c.what;
        EXPECT_EQ(other.PasswordReference, "") << c.what;
        ASSERT_EQ(presenter.Count(), 1u) << c.what;
        EXPECT_EQ(presenter.Boxes()[0].type, unsigned(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2)) << c.what;
    }
    OdbcConnectionSettings other = office;
    other.Server = "collector.invalid";
    other.Password.clear();
    presenter.Clear();
    presenter.QueueAnswer(IDYES);
    RestorePasswordText(other, stored);
    EXPECT_NE(presenter.LastText().find("collector.invalid"), std::string::npos);
    EXPECT_EQ(other.Password, "s3cret");

    // Nobody to answer: the password stays home.
    const int savedRunMode = RunMode;
    RunMode = 1;
    other.Password.clear();
    presenter.Clear();
    RestorePasswordText(other, stored);
    RunMode = savedRunMode;
    EXPECT_EQ(other.Password, "");
    EXPECT_EQ(presenter.Count(), 0u);
}

// A complete connection string connects exactly as its text says, driver
// and all. One this user typed connects at once; one that comes with someone
// else's document is asked about (No by default, No when nobody can answer),
// and only a Yes lets the document connect with it, now and later.
TEST_F(DatabaseConnectionCommandTest, AnotherUsersFullConnectionStringConnectsOnlyOnAYes) {
    const std::string full = "Driver=SQLite3;Database=/srv/cruise.db;PWD=s3cret";
    const auto path = qvtest::MakeTempDir("odbc-full") / "theirs.qvd";
    ScriptedFactory<IODBC_DatabaseConnection> editor(DialogFactories().CODBC_DatabaseConnection,
                                                     [&](IODBC_DatabaseConnection& d) {
                                                         d.settings.Enabled = 1;
                                                         d.settings.FullString = 1;
                                                         d.settings.Dsn = full;
                                                         return static_cast<int>(IDOK);
                                                     });
    ASSERT_EQ(doc->EditImportDatabaseConnection(), 1);
    ASSERT_EQ(doc->OnSaveDocument(path.string()), 1);
    const std::string trusted = CSettingsStore(SettingsScope::User).CompanionFilePath("odbc-trusted");
    const auto questions = [&] {
        std::vector<std::string> asked;
        for (const auto& box : presenter.Boxes())
            if (box.text.find("connection string of its own") != std::string::npos) asked.push_back(box.text);
        return asked;
    };
    const auto open = [&](int answer) {
        presenter.Clear();
        presenter.QueueAnswer(answer);
        CQuorvelDoc opened;
        EXPECT_EQ(opened.OnOpenDocument(path.string()), 1);
        return opened.GetImportConnectString();
    };
    // Typed here: it is this user's own.
    EXPECT_EQ(open(IDNO), full);
    EXPECT_TRUE(questions().empty());

    // The same document as another user's.
    std::filesystem::remove(trusted);
    const int savedRunMode = RunMode;
    RunMode = 1;
    EXPECT_EQ(open(IDYES), "");
    RunMode = savedRunMode;
    EXPECT_TRUE(questions().empty());
    EXPECT_EQ(open(IDNO), "");
    ASSERT_EQ(questions().size(), 1u);
    EXPECT_NE(questions()[0].find("Driver=SQLite3;Database=/srv/cruise.db;PWD=********"), std::string::npos)
        << questions()[0];
    EXPECT_EQ(presenter.Boxes().back().type, unsigned(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));
    EXPECT_EQ(open(IDYES), full);
    EXPECT_EQ(open(IDNO), full);
    EXPECT_TRUE(questions().empty());
}

}  // namespace
