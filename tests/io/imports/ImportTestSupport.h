#pragma once
// A fresh document in its own instance folders, and the ASCII cruise reader
// run on a text or on a fixture file, with its error lines kept.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "core/ProgramGlobals.h"
#include "document/file/DocumentFile.h"
#include "document/model/MainFrameLink.h"
#include "document/model/QuorvelDoc.h"
#include "io/imports/AsciiCruiseReader.h"
#include "tests/document/ScratchTestSupport.h"
#include "tests/io/CruiseFixture.h"
#include "tests/support/TestSupport.h"

namespace qvtest {

struct ImportRun {
    int result = -1;
    std::int32_t errors = 0;
    std::string errorText;  // the error file as written
    AsciiCruiseReadInfo info;
};

inline std::string FixturePath(const std::string& name) { return std::string(QV_FIXTURES_DIR) + "/qvr/" + name; }

// The species codes of the fixture cruise qvr/small_cruise.qvr (each in a
// group of its own) and the names of its tree categories: the settings it
// reads onto without a note.
inline void HoldFixtureCruiseCodes(CQuorvelDoc& d) {
    const char* const codes[] = {"HI", "LP", "RO", "SG", "WO"};
    for (std::string& code : d.SpeciesCodes) code.clear();
    for (std::size_t s = 0; s < std::size(codes); ++s) {
        d.SpeciesCodes[s] = codes[s];
        d.SpeciesGroup[s] = static_cast<std::uint16_t>(s);
    }
    NameFixtureCategories(d);
}

class ImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedSystem_ = MeasurementSystem;
        doc = std::make_unique<CQuorvelDoc>();
        doc->ResetDocumentDefaults(0);
    }
    void TearDown() override { MeasurementSystem = savedSystem_; }

    // Runs the reader on the file at path, with an error file (and bounds
    // other than the document's when given).
    ImportRun ImportFile(const std::string& path, const AsciiCruiseReadLimits* limits = nullptr) {
        ImportRun run;
        std::FILE* in = std::fopen(path.c_str(), "rb");
        EXPECT_NE(in, nullptr) << path;
        if (!in) return run;
        std::FILE* errors = std::tmpfile();
        doc->InputFile = in;
        run.result = ReadCruiseTextFile(*doc, errors, &run.errors, 0, &run.info, limits);
        doc->InputFile = nullptr;
        std::fclose(in);
        std::rewind(errors);
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, errors)) > 0) run.errorText.append(buffer, n);
        std::fclose(errors);
        return run;
    }
    ImportRun Import(const std::string& text) {
        const auto path = MakeTempDir("qvr") / "in.qvr";
        WriteFileBytes(path, text);
        return ImportFile(path.string());
    }
    ImportRun ImportFixture(const std::string& name) { return ImportFile(FixturePath(name)); }

    // Plot i's header into the current-plot fields.
    void Plot(std::uint32_t i) { ASSERT_EQ(doc->ReadPlotHeader(i), 1); }
    // Page slot k of the current plot into the tree rows.
    void Page(std::size_t k) {
        ASSERT_NE(doc->PageList[k], 0xFFFFFFFFu);
        ASSERT_EQ(doc->ReadTreePage(doc->PageList[k]), 1);
    }

    InstanceFolders folders;
    std::unique_ptr<CQuorvelDoc> doc;
    int savedSystem_ = 0;
};

// The open document saved as "own.qvd" under a named template in a folder
// of the test's own, whose "root" is the documents folder (with its
// temporary store), and the main frame's settings in `frame`: what the
// import commands work on. The documents folder, run mode and frame
// settings come back as they were.
class OwnDocumentImportTest : public ImportTest {
protected:
    // Makes the folder, then fills the document with `import` and saves it.
    template <class Import>
    void OpenOwnDocument(const char* folder, Import import) {
        savedRoot_ = DocumentRoot;
        savedRunMode_ = RunMode;
        savedFrame_ = MainFrameSettings;
        dir = MakeTempDir(folder);
        DocumentRoot = (dir / "root").string();
        std::filesystem::create_directories(dir / "root" / "Qvd_Temp_Store");
        MainFrameSettings = &frame;
        ASSERT_EQ(import().result, 0);
        doc->TemplatePath = (dir / "template.qvt").string();
        own = (dir / "own.qvd").string();
        ASSERT_EQ(doc->WriteDocumentToPath(own), 1);
        doc->SetPathName(own);
    }
    void TearDown() override {
        DocumentRoot = savedRoot_;
        RunMode = savedRunMode_;
        MainFrameSettings = savedFrame_;
        ImportTest::TearDown();
    }

    std::filesystem::path dir;
    std::string own;
    MainFrameDocumentSettings frame;

private:
    std::string savedRoot_;
    int savedRunMode_ = 0;
    MainFrameDocumentSettings* savedFrame_ = nullptr;
};

inline constexpr const char* kSignature = "QuorvelStandardAsciiPlotPointDataImportFile";
inline constexpr const char* kHeader = "QuorvelStandardAsciiPlotPointDataImportFileStandardCruise\r\n";
// One plot and one tree line with the given replacements made by the caller.
inline std::string TreeLine(const std::string& spc = "WO", const std::string& count = "1",
                            const std::string& dbh = "12.0", const std::string& tail = "0 0") {
    return spc + " " + count + " " + dbh + " 32 32 0 8 78 SL 0 60 0 0 No No No " + tail + "\r\n";
}

}  // namespace qvtest
