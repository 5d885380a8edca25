// The main window's settings: the values of an empty profile, the rules the
// first activation applies, what a save and the window's destruction write,
// the document folders, the tree/log average texts, the column reset and
// the two passwords that are not kept in the clear.
#include "document/settings/MainFrameSettings.h"

#include "core/ProgramGlobals.h"
#include "document/file/DocumentFile.h"
#include "document/settings/LogAverageOptions.h"
#include "document/model/QuorvelDoc.h"
#include "platform/Secrets.h"
#include "tests/document/ScratchTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kWindow = CMainFrameSettings::kWindowSection;
constexpr const char* kOptions = CMainFrameSettings::kOptionsSection;

class MainFrameSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (SettingsScope scope : {SettingsScope::User, SettingsScope::Machine}) {
            CSettingsStore s(scope);
            fs::remove(s.FilePath());
            fs::remove(s.CompanionFilePath(CMainFrameSettings::kUploadPasswordFile));
        }
    }
    void TearDown() override {
        RunMode = 0;
        MeasurementSystem = 0;
        ::SuppressEnglishVUs = 0;
        DisplayStore = 0;
        DocumentRoot.clear();
        InforceSubDirs = 0;
        SettingsLocked = 0;
        InstallMainFrameSettings(nullptr);
        ActiveDocument = nullptr;
    }

    // A window's settings after its first activation on the current profile.
    static std::unique_ptr<CMainFrameSettings> Activated(FramePlacement* placement = nullptr) {
        auto m = std::make_unique<CMainFrameSettings>(store);
        m->DefaultWindowRect = {0, 0, 1252, 772};
        m->LoadAtFirstActivation(placement);
        return m;
    }

    static std::set<std::string> Names(const char* section) {
        const auto v = store.ValueNames(section);
        return {v.begin(), v.end()};
    }

    static inline CSettingsStore store{SettingsScope::User};
};

TEST_F(MainFrameSettingsTest, EmptyProfileGivesTheDefaultsAndWritesFourValuesBack) {
    FramePlacement placement;
    auto m = Activated(&placement);

    MainFrameDocumentSettings expected;
    expected.Rect = {0, 0, 1252, 772};
    expected.DefaultWindowRect = expected.Rect;
    expected.RegVer = 1;
    expected.BarResetOption = 0;
    expected.FirstActivation = 0;
    expected.PlacementReapplyPending = 0;
    // The stored default text replaces the construction values of the options.
    expected.LogAverageOptions = ParseLogAverageOptions(DefaultLogAverageOptionsText(false), false);
    EXPECT_NE(expected.LogAverageOptions, MainFrameDocumentSettings().LogAverageOptions);
    EXPECT_TRUE(static_cast<const MainFrameDocumentSettings&>(*m) == expected);
    EXPECT_EQ(m->LaunchSlots[MainFrameDocumentSettings::AuditSlot].LaunchNAME, "AuditLaunchProg");
    EXPECT_EQ(m->ProfileDll, "QV_FIA_SE_ProfileNoWt_x64.dll");
    EXPECT_EQ(m->CustomProcDll, m->ProfileDll);
    EXPECT_EQ(DisplayStore, 1u);
    EXPECT_EQ(SettingsLocked, 0);
    EXPECT_EQ(placement, (FramePlacement{ShowNormal, 0, {0, 0, 1252, 772}}));

    EXPECT_EQ(Names(kOptions), (std::set<std::string>{"BarResetOption", "RegVer", "QVColumns", "QVSCColumns"}));
    EXPECT_TRUE(Names(kWindow).empty());
    EXPECT_EQ(store.GetInt(kOptions, "BarResetOption", -1), 0);
    EXPECT_EQ(store.GetInt(kOptions, "RegVer", -1), 1);
    EXPECT_EQ(store.GetInt(kOptions, "QVColumns", -1), 65535);
    EXPECT_EQ(store.GetInt(kOptions, "QVSCColumns", -1), 4071);

    // Only the first activation loads.
    store.WriteInt(kWindow, "DispCharPerInch", 12);
    EXPECT_FALSE(m->LoadAtFirstActivation(nullptr));
    EXPECT_EQ(m->DispCharPerInch, 10);
}

TEST_F(MainFrameSettingsTest, BarAndInterfaceChoicesFollowTheirLoadRules) {
    struct Case {
        int reset, menu, selection, dialogbar, toolbars;
        int wantMenu, wantSelection, wantDialogbar, wantToolbars;
    };
    const Case cases[] = {
        {0, 5, 2, 2, 1, 2, 2, 0, 1},  // a dialog bar other than 0 and 4 becomes 0
        {0, 0, 1, 4, 0, 1, 1, 4, 0},
        {0, 0, 0, 1, 2, 0, 0, 0, 2},
        {1, 5, 2, 4, 1, 0, 0, 0, 3},  // the reset option ignores what is stored
    };
    for (const Case& c : cases) {
        SetUp();
        store.WriteInt(kWindow, "UserInterface", 0);
        store.WriteInt(kOptions, "BarResetOption", c.reset);
        store.WriteInt(kOptions, "Menu", c.menu);
        store.WriteInt(kOptions, "MenuSelection", c.selection);
        store.WriteInt(kOptions, "DialogbarSelected", c.dialogbar);
        store.WriteInt(kOptions, "ToolbarsSelected", c.toolbars);
        auto m = Activated();
        SCOPED_TRACE(c.reset * 1000 + c.dialogbar);
        EXPECT_EQ(m->UserInterface, 1);
        EXPECT_EQ(m->Menu, c.wantMenu);
        EXPECT_EQ(m->MenuSelection, c.wantSelection);
        EXPECT_EQ(m->DialogbarSelected, c.wantDialogbar);
        EXPECT_EQ(m->ToolbarsSelected, c.wantToolbars);
        EXPECT_EQ(m->BarResetOption, 0);
        EXPECT_EQ(store.GetInt(kOptions, "BarResetOption", -1), 0);
    }
}

TEST_F(MainFrameSettingsTest, PartialUploadServerTextKeepsDefaultsAndSavesAllTenFields) {
    store.WriteString(kWindow, "IPAddress", " upload.example.org ;; forester ");
    auto m = Activated();
    const std::array<std::string, 10> expected = {
        "upload.example.org", "80", "forester", "", "No", "C:\\QuorvelInfo\\InvProjects",
        "cgi-bin", "OSTR_CGIC_DLL_ROUTER.exe", "21", "0"};
    EXPECT_EQ(m->UploadServerSettings, expected);

    const std::string joined =
        "upload.example.org;80;forester;;No;C:\\QuorvelInfo\\InvProjects;cgi-bin;OSTR_CGIC_DLL_ROUTER.exe;21;0;";
    m->SaveSettings();
    EXPECT_EQ(store.GetString(kWindow, "IPAddress"), joined);
    m->SaveSettings();
    EXPECT_EQ(store.GetString(kWindow, "IPAddress"), joined);
    EXPECT_FALSE(fs::exists(m->UploadPasswordFilePath()));
}

TEST_F(MainFrameSettingsTest, UploadPasswordMovesOutOfTheSettingsIntoAnOwnerOnlyFile) {
    store.WriteString(kWindow, "IPAddress", "srv;8080;bob;s3cret;Yes;/root;cgi;mod.exe;2121;2");
    auto m = Activated();
    EXPECT_EQ(m->UploadServerSettings[MainFrameDocumentSettings::UploadPassword], "s3cret");
    EXPECT_EQ(store.GetString(kWindow, "IPAddress"), "srv;8080;bob;;Yes;/root;cgi;mod.exe;2121;2;");
    const std::string file = m->UploadPasswordFilePath();
    EXPECT_EQ(ReadPrivateFile(file), "s3cret");
    struct stat st{};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // The next start reads it from the file; clearing it removes the file.
    auto again = Activated();
    EXPECT_EQ(again->UploadServerSettings, m->UploadServerSettings);
    again->UploadServerSettings[MainFrameDocumentSettings::UploadPassword].clear();
    again->SaveSettings();
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(store.GetString(kWindow, "IPAddress"), "srv;8080;bob;;Yes;/root;cgi;mod.exe;2121;2;");
}

TEST_F(MainFrameSettingsTest, ShortStandardOrderExtendsAllFourOrders) {
    const std::string identity = IdentityColumnOrder();
    std::string old = identity.substr(0, 43);
    std::reverse(old.begin(), old.begin() + 5);
    store.WriteString(kOptions, "QVColumnOrder", old);
    store.WriteString(kOptions, "QVColumnOrderSMPCYL", "210");
    auto m = Activated();
    const std::string extension = ColumnOrderExtension();
    EXPECT_EQ(extension.size(), 36u);
    EXPECT_EQ(m->QVColumnOrder, old + extension);
    EXPECT_EQ(m->QVColumnOrder.size(), 79u);
    EXPECT_EQ(m->QVColumnOrderSMPCYL, "210" + extension);
    // Already complete orders still get the extension.
    EXPECT_EQ(m->QVSCColumnOrder, identity + extension);
    EXPECT_EQ(m->QVColumnOrderDBLCYL, identity + extension);

    // A complete standard order leaves the others as stored.
    SetUp();
    store.WriteString(kOptions, "QVColumnOrderSMPCYL", "210");
    EXPECT_EQ(Activated()->QVColumnOrderSMPCYL, "210");
}

TEST_F(MainFrameSettingsTest, ColumnMasksMigrateOnlyFromVersionZero) {
    struct Case { int regVer; std::uint32_t storedSC, storedRC, wantSC, wantRC; };
    const Case cases[] = {{0, 0xFFFF, 0x1FFFF, 0xFE7, 0xFFFF}, {1, 0xFFFF, 0x1FFFF, 0xFFFF, 0x1FFFF}};
    for (const Case& c : cases) {
        SetUp();
        store.WriteInt(kOptions, "RegVer", c.regVer);
        store.WriteInt(kOptions, "QVSCColumns", static_cast<int>(c.storedSC));
        store.WriteInt(kOptions, "QVColumns", static_cast<int>(c.storedRC));
        auto m = Activated();
        SCOPED_TRACE(c.regVer);
        EXPECT_EQ(m->RegVer, 1);
        EXPECT_EQ(m->QVSCColumns, c.wantSC);
        EXPECT_EQ(m->QVColumns, c.wantRC);
        EXPECT_EQ(static_cast<std::uint32_t>(store.GetInt(kOptions, "QVSCColumns", 0)), c.wantSC);
        EXPECT_EQ(static_cast<std::uint32_t>(store.GetInt(kOptions, "QVColumns", 0)), c.wantRC);
        EXPECT_EQ(store.GetInt(kOptions, "RegVer", -1), 1);
    }
}

TEST_F(MainFrameSettingsTest, RectReadsBlankSeparatedNumbersSoWideCoordinatesSurvive) {
    struct Case { std::string text; FrameRect rect; };
    const Case cases[] = {
        {"0010 0020 0800 0600", {10, 20, 800, 600}},
        {"10000 -1200 12000 0900", {10000, -1200, 12000, 900}},
        {"-001 0002", {-1, 2, 0, 0}},
        {"x 0020 abc 0600", {0, 20, 0, 600}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseRectText(c.text), c.rect) << c.text;

    auto m = Activated();
    FrameCloseState closed;
    closed.normalRect = {10000, -1200, 12000, 900};
    m->SaveAtDestroy(closed);
    EXPECT_EQ(store.GetString(kWindow, "Rect"), "10000 -1200 12000 0900");
    EXPECT_EQ(Activated()->Rect, closed.normalRect);
}

TEST_F(MainFrameSettingsTest, DestroyWritesPlacementAndBarsExceptInHiddenServerMode) {
    auto m = Activated();
    FrameCloseState closed;
    closed.shown = FrameCloseState::Minimized;
    closed.restoreToMaximized = true;
    closed.normalRect = {10, 20, 800, 600};
    closed.toolbarVisible = 0;
    closed.statusBarVisible = 1;
    m->SaveAtDestroy(closed);
    EXPECT_EQ(store.GetString(kWindow, "Rect"), "0010 0020 0800 0600");
    EXPECT_EQ(store.GetInt(kWindow, "icon", -1), 1);
    EXPECT_EQ(store.GetInt(kWindow, "max", -1), 1);
    EXPECT_EQ(store.GetInt(kWindow, "tool", -1), 0);
    EXPECT_EQ(store.GetInt(kWindow, "status", -1), 1);
    EXPECT_EQ(store.GetString(kOptions, "ExportDll"), "QuorvelExport_x64.dll");

    FramePlacement placement;
    auto next = Activated(&placement);
    EXPECT_EQ(placement, (FramePlacement{ShowMinimizedNoActivate, kRestoreToMaximized, {10, 20, 800, 600}}));
    EXPECT_EQ(next->tool, 0);

    SetUp();
    RunMode = 1;
    CMainFrameSettings hidden(CSettingsStore::ForRunMode(1));
    hidden.LoadAtFirstActivation(nullptr);
    hidden.SaveAtDestroy(closed);
    EXPECT_TRUE(hidden.Store().ValueNames(kWindow).empty());
    EXPECT_EQ(hidden.Store().GetString(kOptions, "ExportDll", "none"), "none");
}

// Every setting changed from its default, so a name missing from the load or
// the save shows as a difference.
void ChangeEverySetting(CMainFrameSettings& m) {
    m.Rect = {-5, 6, 10007, 808};
    m.icon = 0;
    m.max = 1;
    m.tool = 0;
    m.status = 0;
    m.DispCharPerInch = 13;
    m.MenuSelection = m.Menu = 2;
    m.DialogbarSelected = 4;
    m.ToolbarsSelected = 1;
    m.BarResetOption = 0;
    m.ReBarBands = 0x1A;
    m.ShowSTDlg = 0;
    DisplayStore = 0;
    int n = 0;
    for (std::int32_t* v : {&m.ErrorSuppression, &m.SampErrorSuppression, &m.EmptyDbhClsSuppression,
                            &m.MerSpecSuppression, &m.SampSizeSuppression, &m.RawStatsSuppression,
                            &m.ExecSumSuppression, &m.OnePageExecSum, &m.PlotInfoPrompt, &m.LastStrataFill,
                            &m.LastPlotIDFill, &m.AtPlotSaveBackup, &m.TimedBackup, &m.TimedBackupInterval,
                            &m.AutoCIDlgs, &m.ShowPrdDL, &m.LastImportOptions, &m.PaperTallyOnEdit,
                            &m.PaperTallyOnNew, &m.PaperTallyClassWidth, &m.LockLevel, &m.SendToServer,
                            &m.SuppressEnglishVUs, &m.CreateLogAveFile})
        *v = 20 + n++;
    for (std::string* s : {&m.ExportDll, &m.ExportDllW1, &m.ExportDllW2, &m.RawDataExportDll,
                           &m.RawDataExportDllW1, &m.RawDataExportDllW2, &m.ImportDll, &m.ImportDllW1,
                           &m.ImportDllW2, &m.ProfileDll, &m.CustomProcDll, &m.GYProcDll, &m.ErrorCheckDll,
                           &m.CustomDialogDll, &m.StdAudit, &m.StdBlindAudit, &m.CusAudit, &m.CusBlindAudit,
                           &m.LastStrataName, &m.LastPlotIDName, &m.QuickGrade, &m.LastImportPath})
        *s = "/opt/qv/value " + std::to_string(n++) + ";x";
    for (int i = 0; i < MainFrameDocumentSettings::kLaunchSlotCount; ++i) {
        LaunchSlotSettings& l = m.LaunchSlots[i];
        l.LaunchEXE = "/usr/bin/tool" + std::to_string(i);
        l.LaunchCMD = "[DOCPATH] -n " + std::to_string(i);
        l.LaunchNAME = "Tool &" + std::to_string(i);
        l.AutoLaunchEXE = (i == 3 || i == 4) ? 0 : 1;  // the tool slots keep no flag
    }
    std::string order = IdentityColumnOrder();
    std::reverse(order.begin(), order.end());
    m.QVColumnOrder = order;
    m.QVSCColumnOrder = order.substr(1);
    m.QVColumnOrderSMPCYL = order.substr(2);
    m.QVColumnOrderDBLCYL = order.substr(3);
    std::uint32_t mask = 0x10000;
    for (std::uint32_t* v : {&m.QVColumns, &m.QVSCColumns, &m.QVColumns2, &m.QVSCColumns2, &m.QVColumnsSMPCYL,
                             &m.QVColumnsDBLCYL, &m.QVColumnsSMPCYL2, &m.QVColumnsDBLCYL2, &m.QVSMPCYL,
                             &m.QVDBLCYL, &m.QVDoSMPCYL, &m.QVDoDBLCYL, &m.FxColsRC, &m.FxColsSC})
        *v = mask++;
    m.QVColumns = 0xFFFF;  // within the migrated masks, as a saved set always is
    m.QVSCColumns = 0xFE7;
    m.LogsToFeet = 120;
    m.LogsToFeetMetric = 50;
    m.MaxLogs = 12;
    m.UploadServerSettings = {"srv", "81", "u", "pw;not a field", "Yes", "/r", "cgi", "m.exe", "22", "2"};
    m.UploadPlainFtp = 1;
    m.SetLockPassword("lock");
    SettingsLocked = 1;
    for (int i = 0; i < kLogAverageOptionCount; ++i) LogAverageOptionAt(m.LogAverageOptions, i) = 1;
    m.LogAverageOptions.MaxDbhClassIndex = 44;
}

TEST_F(MainFrameSettingsTest, WholeCatalogueSurvivesSaveAndLoad) {
    auto first = Activated();
    first->LoadAtConstruction();
    ChangeEverySetting(*first);
    const fs::path root = qvtest::MakeTempDir("docs") / "Roots";
    first->CreateDocumentFolders(root.string(), 0);
    FrameCloseState closed;
    closed.shown = FrameCloseState::Maximized;
    closed.normalRect = first->Rect;
    closed.toolbarVisible = closed.statusBarVisible = 0;
    first->SaveAtDestroy(closed);
    const MainFrameDocumentSettings saved = *first;
    const std::uint32_t savedDisplayStore = DisplayStore;
    const int savedLocked = SettingsLocked;

    DisplayStore = 1;
    SettingsLocked = 0;
    DocumentRoot.clear();
    InforceSubDirs = 1;
    ::SuppressEnglishVUs = 0;
    CMainFrameSettings second(store);
    second.LoadAtConstruction();
    second.DefaultWindowRect = saved.DefaultWindowRect;
    ASSERT_TRUE(second.LoadAtFirstActivation(nullptr));
    EXPECT_TRUE(static_cast<const MainFrameDocumentSettings&>(second) == saved);
    EXPECT_EQ(DisplayStore, savedDisplayStore);
    EXPECT_EQ(SettingsLocked, savedLocked);
    EXPECT_EQ(DocumentRoot, root.string());
    EXPECT_EQ(InforceSubDirs, 0);
    EXPECT_EQ(::SuppressEnglishVUs, saved.SuppressEnglishVUs);
    EXPECT_TRUE(second.CheckLockPassword("lock"));

    // The stored vocabulary: every value name of the catalogue, spelled exactly.
    const std::set<std::string> window = {"Rect", "icon", "max", "tool", "status", "DispCharPerInch",
                                          "UserInterface", "LockPW", "IsLocked", "LockLevel", "IPAddress",
                                          "SendToServer", "ShowPrdDL", "UploadPlainFtp"};
    EXPECT_EQ(Names(kWindow), window);
    const std::set<std::string> options = Names(kOptions);
    for (const char* name :
         {"Menu", "MenuSelection", "DialogbarSelected", "ToolbarsSelected", "BarResetOption", "ReBarBands",
          "ShowSTDlg", "DisplayStore", "ErrorSuppression", "SampErrorSuppression", "EmptyDbhClsSuppression",
          "MerSpecSuppression", "SampSizeSuppression", "RawStatsSuppression", "ExecSumSuppression",
          "OnePageExecSum", "ExportDll", "ExportDllW1", "ExportDllW2", "RawDataExportDll", "RawDataExportDllW1",
          "RawDataExportDllW2", "ImportDll", "ImportDllW1", "ImportDllW2", "ProfileDll", "CustomProcDll",
          "GYProcDll", "ErrorCheckDll", "CustomDialogDll", "StdAudit", "StdBlindAudit", "CusAudit",
          "CusBlindAudit", "ExportLaunchEXE", "RDExportLaunchCMD", "AfterRunLaunchNAME", "ToolALaunchEXE",
          "ToolBLaunchNAME", "AuditLaunchCMD", "GYLaunchEXE", "ExportAutoLaunchEXE", "RDExportAutoLaunchEXE",
          "AfterRunAutoLaunchEXE", "AutoAutoLaunchEXE", "GYAutoLaunchEXE", "QVColumnOrder", "QVColumns",
          "QVColumns2", "QVSCColumnOrder", "QVSCColumns", "QVSCColumns2", "QVColumnOrderSMPCYL",
          "QVColumnsSMPCYL", "QVColumnsSMPCYL2", "QVColumnOrderDBLCYL", "QVColumnsDBLCYL", "QVColumnsDBLCYL2",
          "QVSMPCYL", "QVDBLCYL", "QVDoSMPCYL", "QVDoDBLCYL", "FxColsRC", "FxColsSC", "RegVer",
          "PlotInfoPrompt", "LastStrataFill", "LastPlotIDFill", "LastStrataName", "LastPlotIDName",
          "AtPlotSaveBackup", "TimedBackup", "TimedBackupInterval", "AutoCIDlgs", "QuickGrade", "LogsToFeet",
          "LogsToFeetMetric", "MaxLogs", "LastImportPath", "LastImportOptions", "PaperTallyOnEdit",
          "PaperTallyOnNew", "PaperTallyClassWidth", "SuppressEnglishVUs", "DocumentRoot", "InforceSubDirs",
          "CreateLogAveFile", "LogAverageOptions"})
        EXPECT_TRUE(options.count(name)) << name;
    EXPECT_FALSE(options.count("ToolAAutoLaunchEXE"));
    EXPECT_FALSE(options.count("AuditAutoLaunchEXE"));
}

TEST_F(MainFrameSettingsTest, LockPasswordIsKeptAsADigestAndClearValuesMigrate) {
    auto m = Activated();
    EXPECT_TRUE(m->CheckLockPassword(""));  // no password set
    EXPECT_FALSE(m->CheckLockPassword("x"));

    m->SetLockPassword("Hemlock");
    const std::string stored = store.GetString(kWindow, "LockPW");
    EXPECT_TRUE(IsPasswordHash(stored));
    EXPECT_EQ(stored, m->LockPW);
    EXPECT_TRUE(m->CheckLockPassword("Hemlock"));
    EXPECT_FALSE(m->CheckLockPassword("hemlock"));
    EXPECT_FALSE(m->CheckLockPassword(""));

    // A clear password of an older version is replaced at load and still opens the lock.
    store.WriteString(kWindow, "LockPW", "Hemlock");
    m = Activated();
    EXPECT_TRUE(IsPasswordHash(store.GetString(kWindow, "LockPW")));
    EXPECT_TRUE(m->CheckLockPassword("Hemlock"));

    // One put in the member in the clear is accepted once and rewritten.
    m->LockPW = "Spruce";
    EXPECT_FALSE(m->CheckLockPassword("spruce"));
    EXPECT_EQ(m->LockPW, "Spruce");
    EXPECT_TRUE(m->CheckLockPassword("Spruce"));
    EXPECT_TRUE(IsPasswordHash(m->LockPW));
    EXPECT_EQ(store.GetString(kWindow, "LockPW"), m->LockPW);

    m->SetLockPassword("");
    EXPECT_EQ(store.GetString(kWindow, "LockPW", "unset"), "");
    EXPECT_TRUE(m->CheckLockPassword(""));
}

TEST_F(MainFrameSettingsTest, LogAverageTextsParseByPosition) {
    struct Case { std::string text; bool metric; int position; int want; };
    const Case cases[] = {
        {"5", false, 0, 5},
        {"5", false, 11, 0},
        {"0 0 0 300", false, 3, 44},       // eight bits
        {"0 0 x 7", false, 2, 0},          // non-numeric
        {"0 0  7", false, 3, 7},           // an empty token is a position of its own
        {"0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 2", false, 24, 0},
        {"0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 4", false, 24, 1},
        {"0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 2", true, 24, 2},
        {"0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 4", true, 24, 4},
        {"0 0 0 0 0 0 0 0 0 0 11 22", false, 10, 11},
    };
    for (const Case& c : cases) {
        LogAverageOptionSet set = ParseLogAverageOptions(c.text, c.metric);
        EXPECT_EQ(LogAverageOptionAt(set, c.position), c.want) << c.text << " @" << c.position;
    }
    // Positions 10 and 11 are the minimum and maximum classes.
    const LogAverageOptionSet english = ParseLogAverageOptions(DefaultLogAverageOptionsText(false), false);
    EXPECT_EQ(english.MinDbhClassIndex, 3);
    EXPECT_EQ(english.MaxDbhClassIndex, 49);
    EXPECT_EQ(english.PulpwoodProductUnits, 0);
    EXPECT_EQ(english.ChipNSawUnits, 1);
    EXPECT_EQ(english.OutputFileType, 0);
    EXPECT_EQ(english.AllSawlogUnits, 1);
}

TEST_F(MainFrameSettingsTest, EachMeasurementSystemKeepsItsOwnLogAverageOptions) {
    auto m = Activated();
    EXPECT_EQ(m->LogAverageOptions, ParseLogAverageOptions(DefaultLogAverageOptionsText(false), false));
    m->SaveLogAverageOptions();
    EXPECT_EQ(store.GetString(kOptions, "LogAverageOptions"), std::string(DefaultLogAverageOptionsText(false)) + " ");

    MeasurementSystem = 1;
    m->LoadLogAverageOptions();
    EXPECT_EQ(m->LogAverageOptions.MaxDbhClassIndex, 73);
    EXPECT_EQ(m->LogAverageOptions.DbhClassWidthIndex, 1);
    m->LogAverageOptions.DbhClassWidthIndex = 4;
    m->SaveLogAverageOptions();
    EXPECT_EQ(store.GetString(kOptions, "LogAverageOptionsMetric"),
              "0 0 0 0 0 0 0 1 1 1 9 73 1 1 0 0 0 0 0 1 1 0 0 0 4 0 0 0 ");

    MeasurementSystem = 0;
    m->LoadLogAverageOptions();
    EXPECT_EQ(m->LogAverageOptions.MaxDbhClassIndex, 49);
    EXPECT_EQ(m->LogAverageOptions.DbhClassWidthIndex, 0);
}

TEST_F(MainFrameSettingsTest, DocumentFoldersAreMadeBelowTheRoot) {
    CMainFrameSettings m(store);
    m.LoadAtConstruction();
    const fs::path root = fs::path(qvtest::TestRoot()) / "Personal" / "QuorvelPC";
    EXPECT_EQ(CMainFrameSettings::StartingDocumentRoot(), root.string());
    EXPECT_EQ(DocumentRoot, root.string());
    EXPECT_EQ(InforceSubDirs, 1);
    const char* subs[] = {"Qvd_Docs", "Qve_DocsTemplate", "Qvt_Template", "Qvd_Temp_Store", "Txt_Output",
                          "Txt_Misc", "Qvr_PDRExportImport", "Qvc_CodesExportImport", "Thp_HandheldPackageFiles",
                          "Lfq_Lofteqs", "CEReg_Files", "Tab_ReportTables", "Vtb_VolumeTables", "Databases",
                          "Spreadsheets", "PCReg_Files", "Binary_Files"};
    for (const char* sub : subs) EXPECT_TRUE(fs::is_directory(root / sub)) << sub;
    EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 17);

    // Toggling writes the flag at once and makes a missing sub-folder again.
    fs::remove(root / "Databases");
    m.ToggleEnforceSubDirs();
    EXPECT_EQ(InforceSubDirs, 0);
    EXPECT_EQ(store.GetInt(kOptions, "InforceSubDirs", -1), 0);
    EXPECT_TRUE(fs::is_directory(root / "Databases"));
    SettingsLocked = 1;
    m.ToggleEnforceSubDirs();
    EXPECT_EQ(InforceSubDirs, 0);

    // A root that cannot be made is still stored.
    const fs::path file = qvtest::MakeTempDir("docs") / "plain";
    qvtest::WriteFileBytes(file, "x");
    m.CreateDocumentFolders((file / "Root").string(), 1);
    EXPECT_EQ(store.GetString(kOptions, "DocumentRoot"), (file / "Root").string());
    EXPECT_EQ(store.GetInt(kOptions, "InforceSubDirs", -1), 1);

    // A stored root is used on the next start; server mode starts below the shared documents.
    auto next = std::make_unique<CMainFrameSettings>(store);
    store.WriteString(kOptions, "DocumentRoot", root.string());
    next->LoadAtConstruction();
    EXPECT_EQ(DocumentRoot, root.string());
    RunMode = 1;
    EXPECT_EQ(CMainFrameSettings::StartingDocumentRoot(),
              (fs::path(qvtest::TestRoot()) / "Common Documents/QVServer/Personal/QuorvelPC").string());
}

TEST_F(MainFrameSettingsTest, ColumnResetRestoresDefaultsButFixedColumns) {
    qvtest::InstanceFolders folders;
    auto doc = std::make_unique<CQuorvelDoc>();
    auto m = Activated();
    ChangeEverySetting(*m);
    const MainFrameDocumentSettings changed = *m;
    int paperTallyResets = 0;
    m->hooks.resetPaperTally = [&] { ++paperTallyResets; };
    InstallMainFrameSettings(m.get());
    ActiveDocument = doc.get();

    m->ResetColumnDisplaySettings(0);
    MainFrameDocumentSettings expected = changed;
    expected.QVColumnOrder = expected.QVSCColumnOrder = IdentityColumnOrder();
    expected.QVColumnOrderSMPCYL = expected.QVColumnOrderDBLCYL = IdentityColumnOrder();
    expected.QVColumns = expected.QVColumnsSMPCYL = expected.QVColumnsDBLCYL = 65535;
    expected.QVSCColumns = 4071;
    expected.QVColumns2 = expected.QVSCColumns2 = expected.QVColumnsSMPCYL2 = expected.QVColumnsDBLCYL2 = 0;
    expected.QVSMPCYL = 65538;
    expected.QVDBLCYL = 65540;
    expected.QVDoSMPCYL = expected.QVDoDBLCYL = 0;
    expected.RegVer = 1;
    EXPECT_TRUE(static_cast<const MainFrameDocumentSettings&>(*m) == expected);
    EXPECT_EQ(m->FxColsRC, changed.FxColsRC);
    EXPECT_EQ(paperTallyResets, 1);
    EXPECT_EQ(doc->DocumentSettingsCopy.QVColumnOrder, IdentityColumnOrder());
    EXPECT_EQ(doc->SessionSettingsCopy.QVSCColumns, 4071u);
    EXPECT_EQ(doc->SessionSettingsCopy.FxColsSC, changed.FxColsSC);
    EXPECT_EQ(store.GetString(kOptions, "ExportDll", "unsaved"), "unsaved");

    m->ResetColumnDisplaySettings(1);
    EXPECT_EQ(store.GetString(kOptions, "ExportDll"), changed.ExportDll);
    EXPECT_EQ(store.GetInt(kOptions, "QVSCColumns", -1), 4071);
}

TEST_F(MainFrameSettingsTest, RestoredValuesAreReadAgainAndOthersKeepTheirChanges) {
    auto m = Activated();
    m->LogsToFeet = 120;  // changed in the window, not yet saved
    store.WriteInt(kOptions, "MaxLogs", 12);
    store.WriteString(kOptions, "QVSCColumnOrder", IdentityColumnOrder().substr(0, 43));
    store.WriteInt(kOptions, "SuppressEnglishVUs", 1);
    store.WriteInt(kOptions, "LogsToFeet", 999);
    m->ReloadValues({"maxlogs", "QVSCColumnOrder", "SuppressEnglishVUs"});
    EXPECT_EQ(m->MaxLogs, 12);
    EXPECT_EQ(m->QVSCColumnOrder, IdentityColumnOrder());  // a short order gets the newer columns
    EXPECT_EQ(::SuppressEnglishVUs, 1);
    EXPECT_EQ(m->LogsToFeet, 120);
    m->SaveSettings();
    EXPECT_EQ(store.GetInt(kOptions, "MaxLogs", -1), 12);
}

}  // namespace
