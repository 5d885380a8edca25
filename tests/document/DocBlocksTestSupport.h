#pragma once
// Shared by the tests of the document file's species-group, code-table,
// strata and model-table blocks: a document in fresh instance folders, and
// archives in memory.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "core/ProgramGlobals.h"
#include "document/model/QuorvelDoc.h"
#include "platform/Archive.h"
#include "tests/support/TestSupport.h"

namespace docblocks {

// Program folders of a fresh instance and the measurement system, put back afterwards.
class BlockTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedAppData_ = AppDataProgramFolder;
        savedHandheld_ = HandheldAppDataProgramFolder;
        savedShared_ = SharedProgramFolder;
        savedPrefix_ = InstanceFilePrefix;
        savedSystem_ = MeasurementSystem;
        savedSuppress_ = SuppressEnglishVUs;
        savedCountry_ = CountryCode;
        savedPlugin_ = ProfilePluginFunctionCount;
        const auto root = qvtest::MakeTempDir("docblocks");
        std::filesystem::create_directories(root / "QuorvelPC" / "Work");
        std::filesystem::create_directories(root / "QuorvelCE" / "Work");
        std::filesystem::create_directories(root / "Shared" / "VolumeEquationAndTableStore");
        AppDataProgramFolder = (root / "QuorvelPC").string();
        HandheldAppDataProgramFolder = (root / "QuorvelCE").string();
        SharedProgramFolder = (root / "Shared").string();
        InstanceFilePrefix = "Z_blocks_";
        MeasurementSystem = 0;
    }
    void TearDown() override {
        AppDataProgramFolder = savedAppData_;
        HandheldAppDataProgramFolder = savedHandheld_;
        SharedProgramFolder = savedShared_;
        InstanceFilePrefix = savedPrefix_;
        MeasurementSystem = savedSystem_;
        SuppressEnglishVUs = savedSuppress_;
        CountryCode = savedCountry_;
        ProfilePluginFunctionCount = savedPlugin_;
    }

    // A document as a load finds it: reset, with the header values of the
    // file being read (the settings block's part is not run here).
    static std::unique_ptr<CQuorvelDoc> LoadingDoc(std::uint32_t version = kTagQV08, std::uint16_t dataLevel = 10,
                                                   std::uint32_t kind = 0, std::uint16_t settingsLevel = 3) {
        auto doc = std::make_unique<CQuorvelDoc>();
        doc->LoadedVersionTag = version;
        doc->LoadedKindTag = kind != 0 ? kind : (MeasurementSystem == 1 ? kTagEZME : kTagEZEN);
        doc->DataLevel = dataLevel;
        doc->SettingsLevel = settingsLevel;
        doc->ConvertingUnits = 0;
        doc->SourceUnitSystem = MeasurementSystem;
        // The counts a settings block of this program gives the later blocks.
        doc->FileLayout.GroupCount = 200;
        doc->FileLayout.Dims = {200, 50, 50, 20, 248, 0, 11, 6, 5, 0};
        doc->FileLayout.GrowthStratumDataFlag = 1;
        doc->FileLayout.ByteCountedTexts = 0;
        return doc;
    }

    template <typename Fn>
    static std::string Store(CQuorvelDoc& doc, Fn block) {
        std::string out;
        CArchive ar(&out);
        (doc.*block)(ar);
        ar.Close();
        return out;
    }

    // Loads bytes with a block function; returns the bytes left unread.
    template <typename Fn>
    static std::uint64_t Load(CQuorvelDoc& doc, const std::string& bytes, Fn block) {
        CArchive ar(bytes.data(), bytes.size());
        (doc.*block)(ar);
        return ar.RemainingBytes();
    }

    // Every proper prefix of `bytes` that cuts the block short must fail with
    // an archive exception (checked at a spread of cut points).
    template <typename Fn>
    static void ExpectTruncationsFail(const std::string& bytes, Fn block, std::uint32_t version = kTagQV08) {
        const std::size_t n = bytes.size();
        for (std::size_t cut : {std::size_t{0}, std::size_t{1}, n / 7, n / 3, n / 2, n - n / 5, n - 2, n - 1}) {
            if (cut >= n) continue;
            auto doc = LoadingDoc(version);
            const std::string part = bytes.substr(0, cut);
            EXPECT_THROW(Load(*doc, part, block), CArchiveException) << "cut at " << cut << " of " << n;
        }
    }

private:
    std::string savedAppData_, savedHandheld_, savedShared_, savedPrefix_;
    std::int32_t savedSystem_ = 0, savedPlugin_ = 0, savedSuppress_ = 0, savedCountry_ = 0;
};

template <typename T>
T At(const std::string& bytes, std::size_t offset) {
    T v{};
    if (offset + sizeof(T) <= bytes.size()) std::memcpy(&v, bytes.data() + offset, sizeof(T));
    else ADD_FAILURE() << "offset " << offset << " beyond " << bytes.size();
    return v;
}

template <typename T>
void PutAt(std::string& bytes, std::size_t offset, T v) {
    std::memcpy(bytes.data() + offset, &v, sizeof(T));
}

}  // namespace docblocks
