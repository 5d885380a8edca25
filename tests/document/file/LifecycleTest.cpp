// Construction and destruction of the document: folders, store copies,
// scratch and run files of one instance, and the files it leaves behind.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "bench/GeneratedCruise.h"
#include "core/QuietMessageBox.h"
#include "document/model/BuiltinFunctions.h"
#include "document/model/QuorvelDoc.h"
#include "document/stores/SideStoreFiles.h"
#include "platform/NamedMutex.h"
#include "tests/document/ScratchTestSupport.h"
#include "tests/support/RecordingPresenter.h"

namespace fs = std::filesystem;

namespace {

const char* const kScratchFiles[] = {"aux_rec.tmp", "plot_rec.tmp", "plot_dat.tmp", "stratum_rec.tmp",
                                     "custom_dat.tmp", "tables.xxx", "error.tab"};
const char* const kStoreCopies[] = {"VolumeTableHeader.bin", "VolumeTableData.bin",
                                    "VolumeRatioEquation.bin", "VolumeEquation.bin",
                                    "VolumeTariff.bin"};

TEST(LifecycleTest, ConstructionCopiesStoresAndMakesScratchFilesThatDestructionRemoves) {
    qvtest::InstanceFolders folders("Z_first_");
    // Five shared stores exist; the tariff store is missing.
    for (const char* name : {"VolumeTableHeader.bin", "VolumeTableData.bin", "VolumeRatioEquation.bin",
                             "VolumeEquation.bin", "PrflImp.bin"})
        qvtest::WriteFileBytes(folders.SharedStore(name), std::string("shared:") + name);

    auto doc = std::make_unique<CQuorvelDoc>();
    EXPECT_EQ(ActiveDocument, doc.get());
    EXPECT_EQ(std::string(doc->BaseFolder.data()), folders.appData.string());
    EXPECT_EQ(doc->LoadFailed, 1);
    EXPECT_EQ(doc->UseDefaultTemplate, 1);
    EXPECT_EQ(doc->ScratchFilesOpen, 1);
    for (const char* name : kScratchFiles) EXPECT_TRUE(fs::exists(folders.Work(name))) << name;
    for (const char* sub : {"Docs", "Template", "Text", "Import", "Export", "Parameter"})
        EXPECT_TRUE(fs::is_directory(folders.appData / sub)) << sub;

    // Copies are exact; the missing tariff store is a new empty store.
    EXPECT_EQ(qvtest::ReadFileBytes(folders.Work("VolumeEquation.bin")), "shared:VolumeEquation.bin");
    EXPECT_EQ(qvtest::ReadFileBytes(folders.Work("PrflImp.bin")), "shared:PrflImp.bin");
    EXPECT_EQ(fs::file_size(folders.Work("VolumeTariff.bin")), 101u * 738);
    EXPECT_EQ(qvtest::ReadFileBytes(folders.Work("VolumeTariff.bin")),
              qvtest::ReadFileBytes(folders.SharedStore("VolumeTariff.bin")));
    EXPECT_EQ(VolumeTariffNames[0], "ZeroVolume001");
    EXPECT_EQ(VolumeTariffCount, 0);

    // Run and exchange files that other steps make are removed too.
    qvtest::WriteFileBytes(folders.Work("errorX.tab"), "x");
    qvtest::WriteFileBytes(folders.Work("VolumeEquationNewTmp.bin"), "x");
    qvtest::WriteFileBytes(SharedTempFilePath, "x");
    for (const std::string& path : CQuorvelDoc::MakeHelperExchangeFileNames())
        qvtest::WriteFileBytes(path, "x");
    EXPECT_EQ(CQuorvelDoc::MakeHelperExchangeFileNames()[3],
              (folders.handheld / "Work" / "Z_first_QV_ScratchTempQVD.qvd").string());

    doc.reset();
    EXPECT_EQ(ActiveDocument, nullptr);
    // Only the profile-store copy stays.
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folders.appData / "Work"))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"Z_first_PrflImp.bin"});
    EXPECT_TRUE(fs::is_empty(folders.handheld / "Work"));
}

TEST(LifecycleTest, TwoInstancesShareTheWorkFolderButNoFile) {
    qvtest::InstanceFolders folders("Z_one_");
    auto first = std::make_unique<CQuorvelDoc>();
    first->PlotId = "first";
    ASSERT_EQ(first->WritePlotHeader(0), 1);

    folders.UsePrefix("Z_two_");
    auto second = std::make_unique<CQuorvelDoc>();
    for (const char* name : kScratchFiles) EXPECT_TRUE(fs::exists(folders.Work(name))) << name;
    for (const char* name : kStoreCopies) EXPECT_TRUE(fs::exists(folders.Work(name))) << name;
    second.reset();
    for (const char* name : kScratchFiles) EXPECT_FALSE(fs::exists(folders.Work(name))) << name;

    // The first instance's files are untouched.
    folders.UsePrefix("Z_one_");
    EXPECT_TRUE(fs::exists(folders.Work("plot_rec.tmp")));
    first->PlotId.clear();
    ASSERT_EQ(first->ReadPlotHeader(0), 1);
    EXPECT_EQ(first->PlotId, "first");
}

// Working copies of one instance load different cruises at once, each in
// scratch files of its own beside the instance's; the loads leave the
// instance's files and the program-wide values alone, and each copy's files
// go when it closes them.
TEST(LifecycleTest, WorkingCopiesLoadSideBySideInFilesOfTheirOwn) {
    qvtest::InstanceFolders folders("Z_copies_");
    constexpr int kCopies = 4;
    std::vector<std::string> cruises;
    for (int c = 0; c < kCopies; ++c) {
        auto cruise = generated_cruise_detail::Generate(
            3 + static_cast<std::uint32_t>(c), 5, [](std::uint32_t) { return std::string(); },
            [](std::uint32_t) { return 1.0f; });
        cruise->TractId = "Cruise" + std::to_string(c);
        cruise->DbhPrecision = 1001;
        cruise->SuppressEnglishVolumeUnits = 1;
        cruise->CountryCode = 3;
        cruise->DefaultLogLengthFeet = 20.0f;
        ASSERT_EQ(cruise->ReadPlotHeader(0), 1);
        cruise->PlotId = "First" + std::to_string(c);
        ASSERT_EQ(cruise->WritePlotHeader(0), 1);
        cruises.push_back((folders.appData / ("cruise" + std::to_string(c) + ".qvd")).string());
        ASSERT_EQ(cruise->OnSaveDocument(cruises.back()), 1);
    }
    auto doc = std::make_unique<CQuorvelDoc>();
    doc->PlotId = "instance";
    ASSERT_EQ(doc->WritePlotHeader(0), 1);
    qvtest::WriteFileBytes(folders.Work("tables.xxx"), "the instance's report");
    SuppressEnglishVUs = 0;
    ::CountryCode = 7;
    QuickGradeLogLengthFeet = 12.0f;
    const auto workFiles = [&] {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folders.appData / "Work"))
            names.insert(entry.path().filename().string());
        return names;
    };
    const std::set<std::string> before = workFiles();

    std::vector<std::unique_ptr<CQuorvelDoc>> copies(kCopies);
    std::vector<std::thread> loads;
    std::vector<int> opened(kCopies, 0);
    for (int c = 0; c < kCopies; ++c)
        loads.emplace_back([&, c] {
            copies[c] = doc->NewWorkingCopy();
            if (copies[c]) opened[c] = copies[c]->OnOpenDocument(cruises[c]);
        });
    for (std::thread& t : loads) t.join();
    EXPECT_EQ(ActiveDocument, doc.get());
    for (int c = 0; c < kCopies; ++c) {
        SCOPED_TRACE(c);
        ASSERT_TRUE(copies[c]);
        ASSERT_EQ(opened[c], 1);
        EXPECT_TRUE(copies[c]->IsWorkingCopy());
        EXPECT_EQ(copies[c]->TractId, "Cruise" + std::to_string(c));
        EXPECT_EQ(copies[c]->PlotCount, 3u + static_cast<std::uint32_t>(c));
        ASSERT_EQ(copies[c]->ReadPlotHeader(0), 1);
        EXPECT_EQ(copies[c]->PlotId, "First" + std::to_string(c));
        EXPECT_EQ(copies[c]->SuppressEnglishVolumeUnits, 1);
    }
    // Five scratch files a copy, none of them one of the instance's names.
    const std::set<std::string> during = workFiles();
    EXPECT_EQ(during.size(), before.size() + 5 * kCopies);
    for (const std::string& name : before) EXPECT_EQ(during.count(name), 1u) << name;
    EXPECT_EQ(SuppressEnglishVUs, 0);
    EXPECT_EQ(::CountryCode, 7);
    EXPECT_EQ(QuickGradeLogLengthFeet, 12.0f);

    // A copy that closes its scratch files loses them, and its records.
    copies[0]->CloseScratchFiles();
    EXPECT_EQ(workFiles().size(), before.size() + 5 * (kCopies - 1));
    EXPECT_EQ(copies[0]->ReadPlotHeader(0), 0);
    copies.clear();
    EXPECT_EQ(workFiles(), before);
    EXPECT_EQ(qvtest::ReadFileBytes(folders.Work("tables.xxx")), "the instance's report");
    doc->PlotId.clear();
    ASSERT_EQ(doc->ReadPlotHeader(0), 1);
    EXPECT_EQ(doc->PlotId, "instance");
    EXPECT_EQ(ActiveDocument, doc.get());
}

TEST(LifecycleTest, StoreCopyWaitsForTheSharedStoreLock) {
    qvtest::InstanceFolders folders("Z_lock_");
    auto doc = std::make_unique<CQuorvelDoc>();
    qvtest::WriteFileBytes(folders.SharedStore("VolumeTariff.bin"), "old");

    CNamedMutex holder(kSideStoreMutexName);
    ASSERT_TRUE(holder.Lock(0));
    auto copy = std::async(std::launch::async, [&] { return CopySharedTablesToWork(*doc); });
    ASSERT_EQ(copy.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    // Another instance finishes writing the store before it lets go of the lock.
    qvtest::WriteFileBytes(folders.SharedStore("VolumeTariff.bin"), "new");
    holder.Unlock();
    EXPECT_EQ(copy.get(), 5);  // the five volume stores construction made; no profile store
    EXPECT_EQ(qvtest::ReadFileBytes(folders.Work("VolumeTariff.bin")), "new");
}

TEST(LifecycleTest, UnwritableWorkFolderIsReportedAndRecordsFail) {
    qvtest::InstanceFolders folders("Z_nowork_");
    // A plain file where the Work folder should be: nothing can be made in it.
    fs::remove_all(folders.appData / "Work");
    qvtest::WriteFileBytes(folders.appData / "Work", "not a folder");
    qvtest::RecordingPresenter presenter;

    auto doc = std::make_unique<CQuorvelDoc>();
    EXPECT_GE(presenter.Count(), 1u);
    EXPECT_EQ(doc->OpenScratchFiles(), 0);
    EXPECT_EQ(doc->PlotHeaderFile, nullptr);
    EXPECT_EQ(doc->WritePlotHeader(0), 0);
    EXPECT_EQ(doc->ReadPlotHeader(0), 0);
    EXPECT_EQ(doc->WriteTreePage(0, 0), 0);
    EXPECT_EQ(doc->WriteStratumRecord(0, 0), 0);
    EXPECT_EQ(doc->CreateRunFiles(), 0);
    doc.reset();  // destruction passes over the files it cannot remove
}

TEST(LifecycleTest, SideStoreScansAndTheProfileStoreCount) {
    qvtest::InstanceFolders folders("Z_stores_");
    auto doc = std::make_unique<CQuorvelDoc>();
    EXPECT_EQ(ImportedProfileCount, 0);  // no shared profile store

    // Records 0 and 5 of the equation store's copy are in use (a valid equation).
    const std::string path = folders.Work("VolumeEquation.bin").string();
    std::string bytes = qvtest::ReadFileBytes(path);
    ASSERT_EQ(bytes.size(), 101u * 524);
    bytes.replace(524, 6, std::string("Eq 1\0\0", 6));
    bytes[524 + 74 + 4] = 1;
    bytes.replace(6 * 524, 4, std::string("Two\0", 4));
    bytes[6 * 524 + 74 + 8 * 50 + 4] = 1;
    qvtest::WriteFileBytes(path, bytes);
    EXPECT_EQ(ScanVolumeEquationNames(*doc), 6);
    EXPECT_EQ(VolumeEquationNames[0], "Eq 1");
    EXPECT_EQ(VolumeEquationNames[5], "Two");
    EXPECT_EQ(VolumeEquationNames[6], "ZeroVolume007");

    // A damaged copy is refused and the list keeps its names.
    qvtest::WriteFileBytes(path, bytes.substr(0, 100));
    EXPECT_EQ(ScanVolumeEquationNames(*doc), -1);
    EXPECT_EQ(VolumeEquationNames[5], "Two");
    qvtest::WriteFileBytes(folders.SharedStore("VolumeEquation.bin"), "XXXX" + bytes.substr(4));
    EXPECT_EQ(OpenVolumeEquationStore(*doc, 0, 1), 0);

    const auto profiles = folders.SharedStore("PrflImp.bin");
    std::string store(4 * 384, '\0');
    store[0] = 3;
    qvtest::WriteFileBytes(profiles, store);
    EXPECT_EQ(LoadProfileStore(*doc), 3);
    EXPECT_EQ(ImportedProfileCount, 3);
    qvtest::WriteFileBytes(profiles, "\x03");
    EXPECT_EQ(LoadProfileStore(*doc), -1);
    EXPECT_EQ(ImportedProfileCount, 0);
}

}  // namespace
