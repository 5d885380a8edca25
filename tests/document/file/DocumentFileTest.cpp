// The document file's frame: header tags, the unit decision of a load and
// the handling of damaged files and failed stores.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/ProgramGlobals.h"
#include "document/model/QuorvelDoc.h"
#include "platform/Archive.h"
#include "tests/document/ScratchTestSupport.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/TestSupport.h"

namespace {

std::string TagBytes(const char* text) { return std::string{text[3], text[2], text[1], text[0]}; }

const char kCorrupted[] = "The document is corrupted. Reinitializing document.";

class DocumentFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedSystem_ = MeasurementSystem;
        savedPlugin_ = ProfilePluginFunctionCount;
        MeasurementSystem = 0;
        doc = std::make_unique<CQuorvelDoc>();
        doc->ResetDocumentDefaults(0);
    }
    void TearDown() override {
        MeasurementSystem = savedSystem_;
        ProfilePluginFunctionCount = savedPlugin_;
    }

    // Stores the document; the bytes written before any failure are kept.
    std::string StoreBytes() {
        std::string bytes;
        try {
            CArchive ar(&bytes);
            doc->Serialize(ar);
            ar.Flush();
        } catch (const std::exception&) {
        }
        return bytes;
    }

    void LoadBytes(const std::string& bytes) {
        CArchive ar(bytes.data(), bytes.size());
        doc->Serialize(ar);  // never throws
    }

    std::string Header(const char* kind, const char* version = "QV08", const char* variant = "OHAa") {
        std::string bytes = TagBytes(kind) + TagBytes(version) + TagBytes(variant);
        CArchive ar(&bytes);
        ar << doc->DocumentSignature;
        ar.Flush();
        return bytes;
    }

    qvtest::InstanceFolders folders_;
    qvtest::RecordingPresenter presenter;
    std::int32_t savedSystem_ = 0;
    std::int32_t savedPlugin_ = 0;
    std::unique_ptr<CQuorvelDoc> doc;
};

TEST_F(DocumentFileTest, StoreStartsWithTheTagsOfTheMeasurementSystemAndTheSignature) {
    for (int system : {1, 0}) {
        MeasurementSystem = system;
        doc->ResetDocumentDefaults(0);
        const std::string bytes = StoreBytes();
        ASSERT_GE(bytes.size(), 12u + 41u);
        EXPECT_EQ(bytes.substr(0, 12), TagBytes(system == 1 ? "EZME" : "EZEN") + "80VQaAHO");
        EXPECT_EQ(bytes.substr(12, 41), std::string(1, char(40)) + "OHA Havrel Quorvel Document Version 1.00");
    }
}

TEST_F(DocumentFileTest, RejectedHeadersReinitialiseTheDocument) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string wrongCase = TagBytes("EZEN") + TagBytes("QV08") + TagBytes("OHAa");
    {
        CArchive ar(&wrongCase);
        ar << std::string("OHA Havrel Quorvel Document version 1.00");
        ar.Flush();
    }
    const Case cases[] = {
        {"unknown kind", Header("EZXX")},
        {"version after the newest", Header("EZEN", "QV09")},
        {"unknown variant", Header("EZEN", "QV08", "OHAz")},
        {"signature differing in case", wrongCase},
        {"header only", Header("EZEN")},
        {"cut inside the tags", Header("EZEN").substr(0, 7)},
        {"empty file", std::string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        presenter.Clear();
        doc->TractId = "kept?";
        doc->LoadFailed = 0;
        doc->DocumentLoaded = 1;
        LoadBytes(c.bytes);
        EXPECT_EQ(doc->LoadFailed, 1);
        EXPECT_EQ(doc->DocumentLoaded, 0);
        EXPECT_EQ(doc->TractId, std::string());
        EXPECT_EQ(presenter.LastText(), kCorrupted);
    }
}

TEST_F(DocumentFileTest, SuppressedLoadFailsWithoutMessage) {
    doc->SuppressMessages = 1;
    LoadBytes(Header("EZXX"));
    EXPECT_EQ(doc->LoadFailed, 1);
    EXPECT_EQ(presenter.Count(), 0u);
}

TEST_F(DocumentFileTest, UnitWarningsAndConvertedKindsByFileKindAndProgramSystem) {
    struct Case {
        int system;
        const char* kind;
        const char* warningStart;  // nullptr: no conversion
    };
    const Case cases[] = {
        {1, "EZEN", "You are opening an English measurement document in metric"},
        {1, "EZQV", "You are opening an English measurement document in metric"},
        {1, "CVEN", "The file has been previously converted from metric to English"},
        {1, "EZME", nullptr},
        {1, "CVME", nullptr},
        {0, "EZME", "You are opening a metric measurement document in English"},
        {0, "CVME", "The file has been previously converted from English to Metric"},
        {0, "EZEN", nullptr},
        {0, "CVEN", nullptr},
        {0, "EZQV", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " in system " + std::to_string(c.system));
        MeasurementSystem = c.system;
        presenter.Clear();
        doc->SuppressMessages = 0;
        doc->MultiDocumentRun = 0;
        // The body is missing, so the load fails after its unit decision.
        LoadBytes(Header(c.kind));
        ASSERT_GE(presenter.Count(), 1u);
        if (c.warningStart != nullptr) {
            ASSERT_EQ(presenter.Count(), 2u);
            EXPECT_EQ(presenter.Boxes()[0].text.rfind(c.warningStart, 0), 0u) << presenter.Boxes()[0].text;
        } else {
            EXPECT_EQ(presenter.Count(), 1u);
        }
        EXPECT_EQ(presenter.LastText(), kCorrupted);

        // A multi-document run converts without a box.
        presenter.Clear();
        doc->MultiDocumentRun = 1;
        LoadBytes(Header(c.kind));
        EXPECT_EQ(presenter.Count(), 1u);
    }
}

TEST_F(DocumentFileTest, FailedStoreShowsItsMessageRestoresTheSessionAndThrows) {
    // Without scratch files the later blocks cannot be written.
    doc->CloseScratchFiles();
    doc->SessionSettingsCopy.Species = "session";
    doc->DocumentSettingsCopy.Species = "document";
    doc->DefaultSpecies = "session";
    std::string bytes;
    CArchive ar(&bytes);
    EXPECT_ANY_THROW(doc->Serialize(ar));
    EXPECT_EQ(presenter.LastText(), "An unrecoverable error was encountered while storing the document.");
    EXPECT_EQ(doc->SessionSettingsCopy.Species, "session");
}

TEST_F(DocumentFileTest, SpeciesOnAPluginFunctionNoLongerOfferedWarnOnceAfterTheOpen) {
    doc->SpeciesFunction[0] = 249;  // plug-in function 1
    doc->SpeciesFunction[1] = 250;  // plug-in function 2
    doc->SpeciesFunction[2] = 248;
    const std::string path = (qvtest::MakeTempDir("pluginwarning") / "assigned.qvd").string();
    ProfilePluginFunctionCount = 3;
    ASSERT_EQ(doc->OnSaveDocument(path), 1) << presenter.LastText();

    // The plug-in bound now offers only its first two functions.
    ProfilePluginFunctionCount = 2;
    presenter.Clear();
    doc->ResetDocumentDefaults(0);
    ASSERT_EQ(doc->OnOpenDocument(path), 1) << presenter.LastText();
    EXPECT_EQ(doc->DocumentLoaded, 1);
    EXPECT_EQ(doc->SpeciesFunction[0], 249);
    EXPECT_EQ(doc->SpeciesFunction[1], 3);
    EXPECT_EQ(doc->SpeciesFunction[2], 248);
    ASSERT_EQ(presenter.Count(), 1u);
    EXPECT_EQ(presenter.LastText(),
              "A species is assigned to a dll profile not present. Correct this problem. Do not save this "
              "document or you will lose your species to profile function assigments.");

    // With every function offered again the same file opens without a word.
    ProfilePluginFunctionCount = 3;
    presenter.Clear();
    ASSERT_EQ(doc->OnOpenDocument(path), 1) << presenter.LastText();
    EXPECT_EQ(doc->SpeciesFunction[1], 250);
    EXPECT_EQ(presenter.Count(), 0u);
}

}  // namespace
