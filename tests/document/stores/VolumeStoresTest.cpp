// The user volume stores: creation, scans and used-entry counts, the
// conversion of the older equation store, damaged stores, the copies between
// the shared folder and the Work copies, and two processes under the lock.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "core/ProgramGlobals.h"
#include "core/UnitConversion.h"
#include "document/model/QuorvelDoc.h"
#include "document/stores/SideStoreFiles.h"
#include "document/stores/TariffStore.h"
#include "document/stores/VolumeEquationStore.h"
#include "document/stores/VolumeTableStore.h"
#include "platform/File.h"
#include "platform/NamedMutex.h"
#include "tests/document/ScratchTestSupport.h"
#include "tests/support/RecordingPresenter.h"

namespace fs = std::filesystem;
using qvtest::LeF64;
using qvtest::LeI32;
using qvtest::LeU16;

namespace {

struct StoreFixture : ::testing::Test {
    qvtest::InstanceFolders folders{"Z_vs_"};
    qvtest::RecordingPresenter presenter;
    std::unique_ptr<CQuorvelDoc> doc;
    unsigned savedWait = SideStoreMutexWaitMs;

    void SetUp() override {
        SideStoreMutexWaitMs = 200;
        doc = std::make_unique<CQuorvelDoc>();
    }
    void TearDown() override {
        doc.reset();
        SideStoreMutexWaitMs = savedWait;
        StoreFolderOverride.clear();
    }
    std::string Shared(const char* name) const { return folders.SharedStore(name).string(); }
    std::string Work(const char* name) const { return folders.Work(name).string(); }
    // Defines one tariff table in the instance's copy, as its editor would.
    void EditTariffCopy(int record, const char* name) {
        ASSERT_EQ(OpenVolumeTariffStore(*doc, 1, 0), 1);
        VolumeTariffRecord t;
        t.name = name;
        t.definedFlag = 1;
        ASSERT_TRUE(WriteVolumeTariffRecord(doc->VolumeTariffFile, record, t));
        doc->VolumeTariffFile.Close();
    }
};

TEST_F(StoreFixture, ConstructionCreatesTheSharedStoresAndEqualWorkCopies) {
    struct Expect {
        const char* name;
        std::uintmax_t size;
    };
    const Expect stores[] = {{"VolumeEquation.bin", 101 * 524},
                             {"VolumeRatioEquation.bin", 101 * 1198},
                             {"VolumeTariff.bin", 101 * 738},
                             {"VolumeTableHeader.bin", 124028},
                             {"VolumeTableData.bin", 132000}};
    for (const Expect& e : stores) {
        SCOPED_TRACE(e.name);
        ASSERT_TRUE(fs::exists(Shared(e.name)));
        EXPECT_EQ(fs::file_size(Shared(e.name)), e.size);
        EXPECT_EQ(qvtest::ReadFileBytes(Shared(e.name)), qvtest::ReadFileBytes(Work(e.name)));
    }
    const std::string eq = qvtest::ReadFileBytes(Shared("VolumeEquation.bin"));
    EXPECT_EQ(LeU16(eq, 0), 2);
    EXPECT_EQ(LeI32(eq, 2), 524);
    EXPECT_EQ(LeU16(eq, 6), 100);
    EXPECT_EQ(LeU16(eq, 8), 9);
    EXPECT_EQ(LeU16(eq, 10), 5);
    EXPECT_EQ(eq.substr(524, 14), std::string("ZeroVolume001\0", 14));
    EXPECT_EQ(eq.substr(100 * 524, 14), std::string("ZeroVolume100\0", 14));
    EXPECT_DOUBLE_EQ(LeF64(eq, 524 + 66), 1.075);
    const std::string tariff = qvtest::ReadFileBytes(Shared("VolumeTariff.bin"));
    EXPECT_EQ(LeU16(tariff, 8), 25);
    EXPECT_EQ(LeU16(tariff, 10), 4);
    const std::string table = qvtest::ReadFileBytes(Shared("VolumeTableHeader.bin"));
    EXPECT_EQ(LeI32(table, 0), 1);
    EXPECT_EQ(LeI32(table, 6), 1228);
    EXPECT_EQ(LeI32(table, 10), 132000);
    EXPECT_EQ(LeU16(table, 16), 12);
    EXPECT_EQ(LeI32(table, 1228 + 100), 5);    // English defaults: dbh 5 to 40 by 1
    EXPECT_EQ(LeI32(table, 1228 + 116), 120);
    EXPECT_EQ(VolumeEquationNames[41], "ZeroVolume042");
    EXPECT_EQ(VolumeTariffCount, 0);
}

TEST_F(StoreFixture, ScanCountsToTheLastRecordInUseAndRaisesToAssignments) {
    ASSERT_EQ(OpenVolumeEquationStore(*doc, 0, 0), 1);
    VolumeEquationRecord r;
    ASSERT_TRUE(ReadVolumeEquationRecord(doc->VolumeEquationFile, 0, r));
    r.name = "Loblolly";
    r.equations[6].validity = 1;
    ASSERT_TRUE(WriteVolumeEquationRecord(doc->VolumeEquationFile, 0, r));
    r.name = "Fifth";
    ASSERT_TRUE(WriteVolumeEquationRecord(doc->VolumeEquationFile, 4, r));
    // Record 9 has coefficients but no valid equation: not in use.
    r.equations[6].validity = 0;
    r.equations[6].coefficients[1] = 2.0;
    ASSERT_TRUE(WriteVolumeEquationRecord(doc->VolumeEquationFile, 9, r));
    doc->VolumeEquationFile.Close();

    EXPECT_EQ(ScanVolumeEquationNames(*doc), 5);
    EXPECT_EQ(VolumeEquationNames[0], "Loblolly");
    EXPECT_EQ(VolumeEquationNames[4], "Fifth");
    EXPECT_FALSE(doc->VolumeEquationFile.IsOpen());

    struct Case {
        std::uint16_t first;
        std::int16_t second;
        int equations, tariffs;
    };
    const Case cases[] = {
        {2012, -1, 13, 0},    // entry 13 raises the count of 5
        {2099, -1, 5, 0},     // entry 100 does not raise it
        {2002, -1, 5, 0},     // below the count
        {3, 6003, 5, 4},      // a second function code counts too
        {3, -1, 5, 0},        // 0xFFFF is none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        doc->SpeciesFunction.fill(3);
        doc->SpeciesVolumeFunctions.fill(-1);
        doc->SpeciesFunction[17] = c.first;
        doc->SpeciesVolumeFunctions[17] = c.second;
        ScanVolumeEquationNames(*doc);
        ScanVolumeTariffNames(*doc);
        EXPECT_EQ(VolumeEquationCount, c.equations);
        EXPECT_EQ(VolumeTariffCount, c.tariffs);
        EXPECT_EQ(MaxAssignedFunctionEntry(*doc, 6000, 7000), c.second == 6003 ? 4 : 0);
    }
}

TEST_F(StoreFixture, TariffAndRatioScansUseTheirOwnMarkers) {
    ASSERT_EQ(OpenVolumeTariffStore(*doc, 0, 0), 1);
    VolumeTariffRecord t;
    ASSERT_TRUE(ReadVolumeTariffRecord(doc->VolumeTariffFile, 2, t));
    t.sawTariffs[3] = 30.0;  // numbers but not defined: not in use
    ASSERT_TRUE(WriteVolumeTariffRecord(doc->VolumeTariffFile, 2, t));
    t.definedFlag = 1;
    ASSERT_TRUE(WriteVolumeTariffRecord(doc->VolumeTariffFile, 1, t));
    doc->VolumeTariffFile.Close();
    EXPECT_EQ(ScanVolumeTariffNames(*doc), 2);

    ASSERT_EQ(OpenVolumeRatioEquationStore(*doc, 0, 0), 1);
    VolumeRatioEquationRecord q;
    ASSERT_TRUE(ReadVolumeRatioEquationRecord(doc->VolumeRatioEquationFile, 6, q));
    q.equations[7].validity = 1;  // reserved equations are not counted
    ASSERT_TRUE(WriteVolumeRatioEquationRecord(doc->VolumeRatioEquationFile, 6, q));
    q.equations[1].validity = 1;
    ASSERT_TRUE(WriteVolumeRatioEquationRecord(doc->VolumeRatioEquationFile, 3, q));
    doc->VolumeRatioEquationFile.Close();
    EXPECT_EQ(ScanVolumeRatioEquationNames(*doc), 4);

    // The table pair counts a record by its two defined words.
    ASSERT_EQ(OpenVolumeTableStores(*doc, 0, 0), 1);
    VolumeTableHeaderRecord h;
    ASSERT_TRUE(ReadVolumeTableHeaderRecord(doc->VolumeTableHeaderFile, 7, h));
    h.definedCopy = 1;
    ASSERT_TRUE(WriteVolumeTableHeaderRecord(doc->VolumeTableHeaderFile, 7, h));
    CloseVolumeStoreFiles(*doc);
    EXPECT_EQ(ScanVolumeTableNames(*doc), 8);
    EXPECT_EQ(ActiveVolumeTableHeaderFile, nullptr);
}

// A version 1 equation store: 100 records of 424 bytes with seven equations.
std::string VersionOneStore() {
    std::string bytes(101 * 424, '\0');
    auto put16 = [&](std::size_t at, std::uint16_t v) {
        bytes[at] = char(v & 0xFF);
        bytes[at + 1] = char(v >> 8);
    };
    put16(0, 1);
    bytes[2] = char(424 & 0xFF);
    bytes[3] = char(424 >> 8);
    put16(6, 100);
    put16(8, 7);
    put16(10, 5);
    for (int i = 0; i < 100; ++i) {
        const std::size_t rec = std::size_t(i + 1) * 424;
        const std::string name = "Old" + std::to_string(i);
        bytes.replace(rec, name.size(), name);
        put16(rec + 64, i == 3 ? 1 : 0);
        for (int e = 0; e < 7; ++e) {
            const std::size_t eq = rec + 74 + std::size_t(e) * 50;
            put16(eq, e == 2 ? 1 : 0);  // model
            put16(eq + 4, 1);           // valid
            bytes[eq + 10] = char(10 * e + 1);  // a recognisable first byte
        }
    }
    return bytes;
}

TEST(VolumeEquationConversion, VersionOneIsConvertedOnceAndKeptAsBackup) {
    qvtest::InstanceFolders folders("Z_conv_");
    const std::string old = VersionOneStore();
    qvtest::WriteFileBytes(folders.SharedStore("VolumeEquation.bin"), old);
    auto doc = std::make_unique<CQuorvelDoc>();

    const std::string shared = qvtest::ReadFileBytes(folders.SharedStore("VolumeEquation.bin"));
    ASSERT_EQ(shared.size(), 101u * 524);
    EXPECT_EQ(LeU16(shared, 0), 2);
    EXPECT_EQ(qvtest::ReadFileBytes(folders.SharedStore("VolumeEquation.bin.bak")), old);
    EXPECT_EQ(qvtest::ReadFileBytes(folders.Work("VolumeEquation.bin")), shared);

    VolumeEquationRecord r;
    CFile file;
    ASSERT_TRUE(file.Open(folders.SharedStore("VolumeEquation.bin").string(), CFile::modeRead));
    ASSERT_TRUE(ReadVolumeEquationRecord(file, 3, r));
    EXPECT_EQ(r.name, "Old3");
    EXPECT_EQ(r.metricFlag, 1);
    // Old equations 0-6 sit at 0, 1, 3, 4, 6, 7, 8; 2 and 5 are new and empty.
    const int oldOf[9] = {0, 1, -1, 2, 3, -1, 4, 5, 6};
    for (int e = 0; e < 9; ++e) {
        SCOPED_TRACE(e);
        if (oldOf[e] < 0) {
            EXPECT_EQ(r.equations[e].validity, 0);
            EXPECT_EQ(r.equations[e].coefficients[0], 0.0);
        } else {
            EXPECT_EQ(r.equations[e].validity, 1);
            EXPECT_EQ(r.equations[e].model, oldOf[e] == 2 ? 1 : 0);
            EXPECT_EQ(std::uint8_t(shared[(3 + 1) * 524 + 74 + e * 50 + 10]), 10 * oldOf[e] + 1);
        }
    }
    file.Close();

    // Read as version 2 afterwards: nothing converts again.
    qvtest::WriteFileBytes(folders.SharedStore("VolumeEquation.bin.bak"), "earlier backup");
    EXPECT_EQ(OpenVolumeEquationStore(*doc, 1, 1), 1);
    EXPECT_EQ(qvtest::ReadFileBytes(folders.SharedStore("VolumeEquation.bin")), shared);
    EXPECT_EQ(qvtest::ReadFileBytes(folders.SharedStore("VolumeEquation.bin.bak")), "earlier backup");
    EXPECT_EQ(VolumeEquationCount, 100);
}

TEST(VolumeEquationConversion, TheVersionAloneNamesAnOlderStore) {
    qvtest::InstanceFolders folders("Z_convhead_");
    // A version 1 store whose header holds nothing but its version.
    std::string old = VersionOneStore();
    std::fill(old.begin() + 2, old.begin() + 424, '\0');
    qvtest::WriteFileBytes(folders.SharedStore("VolumeEquation.bin"), old);
    auto doc = std::make_unique<CQuorvelDoc>();
    const std::string shared = qvtest::ReadFileBytes(folders.SharedStore("VolumeEquation.bin"));
    ASSERT_EQ(shared.size(), 101u * 524);
    EXPECT_EQ(LeU16(shared, 0), 2);
    EXPECT_EQ(shared.substr(4 * 524, 4), "Old3");
    EXPECT_EQ(qvtest::ReadFileBytes(folders.SharedStore("VolumeEquation.bin.bak")), old);

    // One record short: damaged, refused and left as it is.
    const std::string cut = old.substr(0, 100 * 424);
    qvtest::WriteFileBytes(folders.SharedStore("VolumeEquation.bin"), cut);
    EXPECT_EQ(OpenVolumeEquationStore(*doc, 1, 1), 0);
    EXPECT_EQ(qvtest::ReadFileBytes(folders.SharedStore("VolumeEquation.bin")), cut);
}

TEST(VolumeEquationConversion, AFailedConversionLeavesTheOldStoreInPlace) {
    qvtest::InstanceFolders folders("Z_convfail_");
    auto doc = std::make_unique<CQuorvelDoc>();
    const std::string old = VersionOneStore();
    const auto path = folders.SharedStore("VolumeEquation.bin");
    qvtest::WriteFileBytes(path, old);
    // The converted file cannot be written: files may not grow past 1 KiB meanwhile.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const int opened = OpenVolumeEquationStore(*doc, 1, 1);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(qvtest::ReadFileBytes(path), old);
    EXPECT_FALSE(doc->VolumeEquationFile.IsOpen());
}

TEST_F(StoreFixture, DamagedStoresAreRefusedAndLeftAsTheyAre) {
    struct Case {
        const char* name;
        std::size_t offset;  // a header field to spoil, or npos to cut the file
        int (*open)(CQuorvelDoc&, int, int);
    };
    const std::size_t cut = std::string::npos;
    const Case cases[] = {
        {"VolumeEquation.bin", 0, OpenVolumeEquationStore},    // version
        {"VolumeEquation.bin", 2, OpenVolumeEquationStore},    // record size
        {"VolumeEquation.bin", 8, OpenVolumeEquationStore},    // equations per record
        {"VolumeEquation.bin", cut, OpenVolumeEquationStore},
        {"VolumeRatioEquation.bin", 10, OpenVolumeRatioEquationStore},
        {"VolumeRatioEquation.bin", cut, OpenVolumeRatioEquationStore},
        {"VolumeTariff.bin", 6, OpenVolumeTariffStore},        // record count
        {"VolumeTariff.bin", cut, OpenVolumeTariffStore},
        {"VolumeTableHeader.bin", 6, OpenVolumeTableStores},   // header record size
        {"VolumeTableHeader.bin", cut, OpenVolumeTableStores},
        {"VolumeTableData.bin", 10, OpenVolumeTableStores},    // page size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.offset));
        const std::string good = qvtest::ReadFileBytes(Work(c.name));
        std::string bad = good;
        if (c.offset == cut)
            bad.resize(bad.size() / 2);
        else
            bad[c.offset] = char(bad[c.offset] + 3);
        for (int shared : {0, 1}) {
            qvtest::WriteFileBytes(shared ? Shared(c.name) : Work(c.name), bad);
            EXPECT_EQ(c.open(*doc, 1, shared), 0);
            EXPECT_EQ(qvtest::ReadFileBytes(shared ? Shared(c.name) : Work(c.name)), bad);
            qvtest::WriteFileBytes(shared ? Shared(c.name) : Work(c.name), good);
        }
        EXPECT_EQ(c.open(*doc, 1, 0), 1);
        CloseVolumeStoreFiles(*doc);
    }
    // A damaged copy keeps the names and count of the last good scan.
    VolumeEquationNames[0] = "kept";
    qvtest::WriteFileBytes(Work("VolumeEquation.bin"), "XXXX");
    EXPECT_EQ(ScanVolumeEquationNames(*doc), -1);
    EXPECT_EQ(VolumeEquationNames[0], "kept");
}

TEST_F(StoreFixture, CopyBackReplacesTheSharedStoreAndSaysSo) {
    EditTariffCopy(0, "Coast tariff");
    ScanVolumeTariffNames(*doc);

    EXPECT_EQ(CopyVolumeStoreBack(*doc, VolumeStore::Tariffs), 1);
    EXPECT_EQ(qvtest::ReadFileBytes(Shared("VolumeTariff.bin")), qvtest::ReadFileBytes(Work("VolumeTariff.bin")));
    EXPECT_EQ(presenter.LastText().substr(0, 50), "Your modified user defined tariff number tables ha");

    // Another instance holding the lock longer than the wait: the copy goes ahead.
    CNamedMutex other(kSideStoreMutexName);
    ASSERT_TRUE(other.Lock(0));
    EXPECT_EQ(CopyVolumeStoreBack(*doc, VolumeStore::Equations), 1);
    other.Unlock();

    // A copy that cannot be made is reported and leaves the shared store whole.
    const std::string before = qvtest::ReadFileBytes(Shared("VolumeRatioEquation.bin"));
    fs::remove(Work("VolumeRatioEquation.bin"));
    EXPECT_EQ(CopyVolumeStoreBack(*doc, VolumeStore::RatioEquations), 0);
    EXPECT_EQ(presenter.LastText(), kStoreLockedMessage);
    EXPECT_EQ(qvtest::ReadFileBytes(Shared("VolumeRatioEquation.bin")), before);

    // The table pair copies both files.
    qvtest::WriteFileBytes(Work("VolumeTableData.bin"), qvtest::ReadFileBytes(Work("VolumeTableData.bin")) + "page");
    EXPECT_EQ(CopyVolumeStoreBack(*doc, VolumeStore::Tables), 1);
    EXPECT_EQ(fs::file_size(Shared("VolumeTableData.bin")), 132004u);
    EXPECT_EQ(presenter.LastText().substr(0, 45), "Your modified user defined volume tables have");
}

// A shared store made read-only keeps its content, whoever runs the
// program: the copy back is refused with the message, whether it copies the
// whole store or patches records into it.
TEST_F(StoreFixture, AReadOnlySharedStoreIsNotReplaced) {
    EditTariffCopy(2, "Edited here");
    const std::string shared = Shared("VolumeTariff.bin");
    const std::string before = qvtest::ReadFileBytes(shared);
    ASSERT_NE(before, qvtest::ReadFileBytes(Work("VolumeTariff.bin")));
    fs::permissions(shared, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    for (const bool records : {false, true}) {
        SCOPED_TRACE(records ? "records" : "whole store");
        presenter.Clear();
        const int copied = records ? CopyVolumeStoreRecordsBack(*doc, VolumeStore::Tariffs, {2})
                                   : CopyVolumeStoreBack(*doc, VolumeStore::Tariffs);
        EXPECT_EQ(copied, 0);
        EXPECT_EQ(presenter.LastText(), kStoreLockedMessage);
        EXPECT_EQ(qvtest::ReadFileBytes(shared), before);
        EXPECT_EQ(fs::status(shared).permissions() & fs::perms::owner_write, fs::perms::none);
    }
    fs::permissions(shared, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(CopyVolumeStoreBack(*doc, VolumeStore::Tariffs), 1);
    EXPECT_EQ(qvtest::ReadFileBytes(shared), qvtest::ReadFileBytes(Work("VolumeTariff.bin")));
}

TEST_F(StoreFixture, RecordCopyBackKeepsTheRecordsAnotherInstanceWrote) {
    // Two instances each edit a different record of their Work copies and copy back.
    auto second = [&] {
        folders.UsePrefix("Z_vs2_");
        auto other = std::make_unique<CQuorvelDoc>();
        folders.UsePrefix("Z_vs_");
        return other;
    }();
    struct Edit {
        CQuorvelDoc* doc;
        std::string prefix;
        int record;
        const char* name;
    };
    const Edit edits[] = {{doc.get(), "Z_vs_", 3, "First instance"}, {second.get(), "Z_vs2_", 7, "Second instance"}};
    for (const Edit& e : edits) {
        folders.UsePrefix(e.prefix);
        ASSERT_EQ(OpenVolumeTariffStore(*e.doc, 1, 0), 1);
        VolumeTariffRecord t;
        ASSERT_TRUE(ReadVolumeTariffRecord(e.doc->VolumeTariffFile, e.record, t));
        t.name = e.name;
        t.definedFlag = 1;
        ASSERT_TRUE(WriteVolumeTariffRecord(e.doc->VolumeTariffFile, e.record, t));
        e.doc->VolumeTariffFile.Close();
    }
    for (const Edit& e : edits) {
        folders.UsePrefix(e.prefix);
        presenter.Clear();
        EXPECT_EQ(CopyVolumeStoreRecordsBack(*e.doc, VolumeStore::Tariffs, {e.record}), 1);
        EXPECT_EQ(presenter.LastText().substr(0, 50), "Your modified user defined tariff number tables ha");
    }
    CFile shared;
    ASSERT_TRUE(shared.Open(Shared("VolumeTariff.bin"), CFile::modeRead));
    for (const Edit& e : edits) {
        VolumeTariffRecord back;
        ASSERT_TRUE(ReadVolumeTariffRecord(shared, e.record, back));
        EXPECT_EQ(back.name, e.name);
    }
    shared.Close();

    // An editor that wrote nothing copies nothing and says nothing.
    const std::string before = qvtest::ReadFileBytes(Shared("VolumeTariff.bin"));
    presenter.Clear();
    EXPECT_EQ(CopyVolumeStoreRecordsBack(*second, VolumeStore::Tariffs, {}), 0);
    EXPECT_EQ(presenter.Count(), 0u);
    EXPECT_EQ(qvtest::ReadFileBytes(Shared("VolumeTariff.bin")), before);

    // A Work copy that cannot be read leaves the shared store whole.
    folders.UsePrefix("Z_vs2_");
    fs::remove(Work("VolumeTariff.bin"));
    EXPECT_EQ(CopyVolumeStoreRecordsBack(*second, VolumeStore::Tariffs, {7}), 0);
    EXPECT_EQ(presenter.LastText(), kStoreLockedMessage);
    EXPECT_EQ(qvtest::ReadFileBytes(Shared("VolumeTariff.bin")), before);
    folders.UsePrefix("Z_vs_");
}

TEST_F(StoreFixture, TheOverrideFolderIsOpenedInBothModes) {
    const auto package = qvtest::MakeTempDir("package");
    StoreFolderOverride = package.string() + "\\";
    EXPECT_EQ(OpenVolumeTariffStore(*doc, 1, 0), 1);
    EXPECT_EQ(doc->VolumeTariffFile.GetFilePath(), (package / "VolumeTariff.bin").string());
    doc->VolumeTariffFile.Close();
    // The shared open copies the opened (package) store over the Work copy.
    VolumeTariffRecord t;
    CFile f;
    ASSERT_TRUE(f.Open((package / "VolumeTariff.bin").string(), CFile::modeReadWrite));
    t.name = "From package";
    ASSERT_TRUE(WriteVolumeTariffRecord(f, 0, t));
    f.Close();
    EXPECT_EQ(OpenVolumeTariffStore(*doc, 0, 1), 1);
    EXPECT_EQ(qvtest::ReadFileBytes(Work("VolumeTariff.bin")), qvtest::ReadFileBytes(package / "VolumeTariff.bin"));
    EXPECT_NE(qvtest::ReadFileBytes(Shared("VolumeTariff.bin")), qvtest::ReadFileBytes(Work("VolumeTariff.bin")));
}

TEST_F(StoreFixture, CopiesBetweenSharedAndWorkAreWholeFilesWhileAnotherProcessWrites) {
    // The child keeps replacing the shared store with one of two versions;
    // every read here must see one of them whole.
    const std::string a(101 * 738, 'a');
    const std::string b(101 * 738, 'b');
    const auto fa = folders.Work("A.bin"), fb = folders.Work("B.bin");
    qvtest::WriteFileBytes(fa, a);
    qvtest::WriteFileBytes(fb, b);
    const std::string shared = Shared("VolumeTariff.bin");
    qvtest::WriteFileBytes(shared, a);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        bool ok = true;
        for (int i = 0; i < 300 && ok; ++i) ok = CopyStoreFileAtomically((i % 2 ? fa : fb).string(), shared);
        ::_exit(ok ? 0 : 1);
    }
    int torn = 0;
    for (int i = 0; i < 300; ++i) {
        const std::string seen = qvtest::ReadFileBytes(shared);
        if (seen != a && seen != b) ++torn;
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(torn, 0);
}

TEST(VolumeStoreNames, NewEntryNamesAndNameFields) {
    EXPECT_EQ(NewStoreEntryName(0), "ZeroVolume001");
    EXPECT_EQ(NewStoreEntryName(9), "ZeroVolume010");
    EXPECT_EQ(NewStoreEntryName(99), "ZeroVolume100");
    unsigned char field[64];
    StorePutName(field, std::string(80, 'n'));
    EXPECT_EQ(field[63], 0);
    EXPECT_EQ(StoreGetName(field), std::string(63, 'n'));
    std::memset(field, 'x', 64);  // a name without its terminator stops at the field
    EXPECT_EQ(StoreGetName(field).size(), 64u);
}

}  // namespace

namespace {

// Field offsets of the three record layouts, read back from encoded bytes.
TEST(VolumeStoreRecords, FieldsSitAtTheirOffsets) {
    VolumeEquationRecord e;
    e.name = "Eq";
    e.metricFlag = 1;
    e.formClassRatio = 1.2;
    e.equations[8].model = 1;
    e.equations[8].validity = 1;
    e.equations[8].coefficients[4] = 4.5;
    std::string eb(524, '\0');
    EncodeVolumeEquationRecord(e, reinterpret_cast<unsigned char*>(eb.data()));
    EXPECT_EQ(LeU16(eb, 64), 1);
    EXPECT_DOUBLE_EQ(LeF64(eb, 66), 1.2);
    EXPECT_EQ(LeU16(eb, 74 + 8 * 50), 1);
    EXPECT_EQ(LeU16(eb, 74 + 8 * 50 + 4), 1);
    EXPECT_DOUBLE_EQ(LeF64(eb, 74 + 8 * 50 + 10 + 32), 4.5);

    VolumeRatioEquationRecord q;
    q.barkRatio = 1.1;
    q.reserved = 9.0;
    q.equations[5].ratioType = 2;
    q.equations[5].validity = 1;
    q.equations[5].baseCoefficients[1] = 0.25;
    q.equations[5].ratioCoefficients[2] = 3.5;
    std::string qb(1198, '\0');
    EncodeVolumeRatioEquationRecord(q, reinterpret_cast<unsigned char*>(qb.data()));
    const std::size_t q5 = 82 + 5 * 124;
    EXPECT_DOUBLE_EQ(LeF64(qb, 74), 9.0);
    EXPECT_EQ(LeU16(qb, q5 + 6), 1);
    EXPECT_EQ(LeU16(qb, q5 + 10), 2);
    EXPECT_DOUBLE_EQ(LeF64(qb, q5 + 12 + 8), 0.25);
    EXPECT_DOUBLE_EQ(LeF64(qb, q5 + 68 + 16), 3.5);

    VolumeTariffRecord t;
    t.definedFlag = 1;
    t.metricFlag = 1;
    t.sawTops[3] = 10.0;
    t.pulpTops[0] = 4.0;
    t.sawTariffs[20] = 33.0;
    t.pulpTariffs[0] = 22.0;
    t.reservedTail[199] = 7;
    std::string tb(738, '\0');
    EncodeVolumeTariffRecord(t, reinterpret_cast<unsigned char*>(tb.data()));
    EXPECT_EQ(LeU16(tb, 64), 1);
    EXPECT_EQ(LeU16(tb, 66), 1);
    EXPECT_DOUBLE_EQ(LeF64(tb, 74 + 24), 10.0);
    EXPECT_DOUBLE_EQ(LeF64(tb, 106), 4.0);
    EXPECT_DOUBLE_EQ(LeF64(tb, 138 + 160), 33.0);
    EXPECT_DOUBLE_EQ(LeF64(tb, 338), 22.0);
    EXPECT_EQ(tb[737], 7);
    VolumeTariffRecord back;
    DecodeVolumeTariffRecord(reinterpret_cast<const unsigned char*>(tb.data()), back);
    EXPECT_EQ(back.sawTariffs, t.sawTariffs);
    EXPECT_EQ(back.reservedTail, t.reservedTail);
}

TEST(VolumeStoreRecords, MetricEntryConversions) {
    // Tariff rows: cubic rows in feet (volume per square foot), weight rows in
    // pounds (per square foot), board-foot rows per square foot.
    const int kinds[] = {UnitFootMetre2, UnitFootMetre2, UnitPoundKilogram,
                         UnitFootMetre2, UnitFootMetre2, UnitPoundKilogram,
                         UnitPerSquareFoot, UnitPerSquareFoot, UnitPerSquareFoot};
    for (int row = 0; row < 9; ++row) EXPECT_EQ(TariffRowConversionKind(row), kinds[row]) << row;
    EXPECT_EQ(TariffRowConversionKind(15 + 5), UnitPerSquareFoot);

    VolumeTariffRecord t;
    t.sawTops[1] = 10.0;     // inches
    t.sawTops[0] = 3.0;      // category 1 has no sawtimber top: left alone
    t.pulpTariffs[0] = 30.0; // ft3 per ft2 of basal area = feet
    ConvertVolumeTariffUnits(t, 3, 1, ToMetric);
    EXPECT_DOUBLE_EQ(t.sawTops[1], 25.4);
    EXPECT_DOUBLE_EQ(t.sawTops[0], 3.0);
    EXPECT_DOUBLE_EQ(t.pulpTariffs[0], 9.144);  // 30 ft = 9.144 m
    ConvertVolumeTariffUnits(t, -1, -1, ToEnglish);
    EXPECT_NEAR(t.sawTops[1], 10.0, 1e-6);
    EXPECT_NEAR(t.pulpTariffs[0], 30.0, 1e-6);

    // Weight tariffs are pounds per square foot of basal area, not a density:
    // 1 lb/ft2 = 0.45359237 kg / 0.09290304 m2 = 4.88243 kg/m2.
    VolumeTariffRecord w;
    w.pulpTariffs[2] = 1.0;
    w.sawTariffs[5] = 100.0;
    ConvertVolumeTariffUnits(w, -1, -1, ToMetric);
    EXPECT_NEAR(w.pulpTariffs[2], 4.88243, 5e-6);
    EXPECT_NEAR(w.sawTariffs[5], 488.243, 5e-4);
    ConvertVolumeTariffUnits(w, -1, -1, ToEnglish);
    EXPECT_NEAR(w.pulpTariffs[2], 1.0, 1e-6);
    EXPECT_NEAR(w.sawTariffs[5], 100.0, 1e-4);

    // Ratio equations: the ratio coefficient a takes a x 0.3937^b / 0.3937^c.
    VolumeRatioEquationRecord q;
    q.equations[0].ratioCoefficients = {0.6, 2.0, 1.5, 0, 0, 0, 0};
    q.equations[0].baseCoefficients = {0, 0.002, 2, 1, 0, 0, 0};
    ConvertRatioEquationUnits(q, 5, ToMetric);
    EXPECT_NEAR(q.equations[0].ratioCoefficients[0], 0.6 * std::pow(0.393700787, 0.5), 1e-5);
    EXPECT_EQ(q.equations[0].ratioCoefficients[1], 2.0);
    // The base volume in m3 from cm and dm equals the English one in ft3.
    const double ft3 = 0.002 * 100 * 50;
    const auto& b = q.equations[0].baseCoefficients;
    EXPECT_NEAR(b[1] * std::pow(25.4, 2) * 152.4, ft3 * 0.028316846592, 1e-4);
}

}  // namespace
