// "Edit Volume Tables" over scripted setup and grid dialogs: what reaches the
// Work copies and the shared pair, when the pair is copied back, and the
// failures that stop before the copy back.
#include <filesystem>

#include "core/QuietMessageBox.h"
#include "document/commands/DocumentDialogs.h"
#include "document/commands/DocumentCommandTable.h"
#include "document/commands/VolumeTableCommands.h"
#include "document/stores/TariffStore.h"
#include "document/stores/VolumeEquationStore.h"
#include "document/stores/VolumeTableGrid.h"
#include "tests/document/CommandTestSupport.h"

namespace fs = std::filesystem;

namespace {

using qvtest::ScriptedFactory;
constexpr int kOk = static_cast<int>(IDOK);
constexpr int kCancel = static_cast<int>(IDCANCEL);

class VolumeTableCommandTest : public qvtest::CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        SideStoreMutexWaitMs = 200;
    }
    void TearDown() override {
        SideStoreMutexWaitMs = kSideStoreMutexWaitMs;
        CommandTest::TearDown();
    }
    std::string Shared(const char* name) const { return folders_.SharedStore(name).string(); }

public:
    std::string SharedPath(const char* name) const { return Shared(name); }

protected:
    std::string Work(const char* name) const { return folders_.Work(name).string(); }
    std::string SharedPair() const {
        return qvtest::ReadFileBytes(Shared(kVolumeTableHeaderStore)) + qvtest::ReadFileBytes(Shared(kVolumeTableDataStore));
    }
    static VolumeTableHeaderRecord RecordIn(const std::string& path, int table) {
        CFile f;
        VolumeTableHeaderRecord r;
        EXPECT_TRUE(f.Open(path, CFile::modeRead));
        EXPECT_TRUE(ReadVolumeTableHeaderRecord(f, table, r));
        return r;
    }
    // A setup dialog that saves table t under a new name and ends with answer.
    static int SaveTable(IVolumeTableSetup& d, int t, const char* name, int answer) {
        EXPECT_TRUE(ReadVolumeTableHeaderRecord(*d.headerFile, t, d.record));
        d.record.name = name;
        EXPECT_TRUE(WriteVolumeTableHeaderRecord(*d.headerFile, t, d.record));
        d.tableNumber = t;
        d.wrote = true;
        return answer;
    }
};

TEST_F(VolumeTableCommandTest, TheCommandDefinesATableStoresItsCellsAndCopiesThePairBack) {
    ScriptedFactory<IVolumeTableSetup> setup(DialogFactories().CVolumeTableSetup, [](IVolumeTableSetup& d) {
        EXPECT_TRUE(d.headerFile->IsOpen());
        return SaveTable(d, 4, "Loblolly", kOk);
    });
    ScriptedFactory<IVolumeTableSS> grid(DialogFactories().CVolumeTableSS, [](IVolumeTableSS& d) {
        EXPECT_EQ(d.tableNumber, 4);
        EXPECT_EQ(d.record.name, "Loblolly");
        VolumeTableShape shape;
        EXPECT_TRUE(shape.Set(d.record));
        VolumeTableCellBuffer cells(shape.geometry.cellCount);
        VolumeTablePager pager(*d.headerFile, *d.dataFile, shape, d.tableNumber);
        EXPECT_TRUE(pager.Fill(cells));
        cells.SetCellText(4, 1, "8.25");
        EXPECT_TRUE(pager.Store(cells));
        return kOk;
    });
    ASSERT_TRUE(RunDocumentCommand(*doc, 32874));
    EXPECT_EQ(presenter.LastText().substr(0, 45), "Your modified user defined volume tables have");
    const VolumeTableHeaderRecord shared = RecordIn(Shared(kVolumeTableHeaderStore), 4);
    EXPECT_EQ(shared.name, "Loblolly");
    EXPECT_EQ(shared.definedFlag, 1);
    EXPECT_EQ(shared.definedCopy, 1);
    EXPECT_EQ(shared.pageTable[0], 1);
    EXPECT_EQ(fs::file_size(Shared(kVolumeTableDataStore)), 2u * kVolumeTableDataRecordSize);
    EXPECT_EQ(VolumeTableNames[4], "Loblolly");
    EXPECT_EQ(VolumeTableCount, 5);
    EXPECT_FALSE(doc->VolumeTableHeaderFile.IsOpen());
    EXPECT_EQ(ActiveVolumeTableHeaderFile, nullptr);
}

TEST_F(VolumeTableCommandTest, NothingWrittenLeavesTheSharedPairToTheOtherInstance) {
    // Another instance copied a newer pair to the shared store after this one opened.
    const std::string before = SharedPair();
    {
        CFile f;
        ASSERT_TRUE(f.Open(Shared(kVolumeTableHeaderStore), CFile::modeReadWrite));
        VolumeTableHeaderRecord r = NewVolumeTableHeaderRecord(9, 0, 0);
        r.name = "Other instance";
        r.definedFlag = 1;
        ASSERT_TRUE(WriteVolumeTableHeaderRecord(f, 9, r));
    }
    const std::string newer = SharedPair();
    ASSERT_NE(newer, before);
    struct Case {
        const char* what;
        int setupAnswer;
        int gridAnswer;
    };
    const Case cases[] = {{"setup cancelled", kCancel, kOk}, {"grid cancelled", kOk, kCancel}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedFactory<IVolumeTableSetup> setup(DialogFactories().CVolumeTableSetup,
                                                 [&](IVolumeTableSetup&) { return c.setupAnswer; });
        ScriptedFactory<IVolumeTableSS> grid(DialogFactories().CVolumeTableSS,
                                             [&](IVolumeTableSS&) { return c.gridAnswer; });
        presenter.Clear();
        ManageVolumeTables(*doc);
        EXPECT_EQ(SharedPair(), newer);
        EXPECT_EQ(presenter.Count(), 0u);
    }
}

TEST_F(VolumeTableCommandTest, ASavedDefinitionIsCopiedBackEvenWhenTheGridIsCancelled) {
    ScriptedFactory<IVolumeTableSetup> setup(DialogFactories().CVolumeTableSetup,
                                             [](IVolumeTableSetup& d) { return SaveTable(d, 2, "Saved", kOk); });
    ScriptedFactory<IVolumeTableSS> grid(DialogFactories().CVolumeTableSS, [](IVolumeTableSS&) { return kCancel; });
    ManageVolumeTables(*doc);
    const VolumeTableHeaderRecord shared = RecordIn(Shared(kVolumeTableHeaderStore), 2);
    EXPECT_EQ(shared.name, "Saved");
    EXPECT_EQ(shared.definedFlag, 0);
    EXPECT_EQ(presenter.LastText().substr(0, 45), "Your modified user defined volume tables have");
}

TEST_F(VolumeTableCommandTest, FailuresStopWithAMessageAndCopyNothingBack) {
    const std::string before = SharedPair();
    {
        SCOPED_TRACE("grid store failed");
        ScriptedFactory<IVolumeTableSetup> setup(DialogFactories().CVolumeTableSetup,
                                                 [](IVolumeTableSetup& d) { return SaveTable(d, 1, "Half", kOk); });
        ScriptedFactory<IVolumeTableSS> grid(DialogFactories().CVolumeTableSS, [](IVolumeTableSS& d) {
            d.storeFailed = true;
            return kOk;
        });
        presenter.Clear();
        ManageVolumeTables(*doc);
        EXPECT_EQ(SharedPair(), before);
        ASSERT_EQ(presenter.Count(), 1u);
        EXPECT_NE(presenter.LastText().find("could not be read or written"), std::string::npos);
    }
    {
        SCOPED_TRACE("the Work copies cannot be opened");
        ScriptedFactory<IVolumeTableSetup> setup(DialogFactories().CVolumeTableSetup,
                                                 [](IVolumeTableSetup&) { return kOk; });
        ScriptedFactory<IVolumeTableSS> grid(DialogFactories().CVolumeTableSS, [](IVolumeTableSS&) { return kOk; });
        fs::remove(Work(kVolumeTableHeaderStore));
        fs::create_directory(Work(kVolumeTableHeaderStore));
        presenter.Clear();
        ManageVolumeTables(*doc);
        EXPECT_EQ(setup.opened, 0);
        EXPECT_EQ(SharedPair(), before);
        ASSERT_EQ(presenter.Count(), 1u);
        EXPECT_NE(presenter.LastText().find("could not be read or written"), std::string::npos);
    }
}

TEST_F(VolumeTableCommandTest, AStoreEditCopiesBackOnlyTheRecordsItsEditorWrote) {
    // Another instance put its equation 5 into the shared store after this one started.
    {
        CFile f;
        ASSERT_TRUE(f.Open(Shared(kVolumeEquationStore), CFile::modeReadWrite));
        VolumeEquationRecord r;
        ASSERT_TRUE(ReadVolumeEquationRecord(f, 5, r));
        r.name = "Other instance";
        ASSERT_TRUE(WriteVolumeEquationRecord(f, 5, r));
    }
    ScriptedFactory<IVolumeStoreEditor> editor(DialogFactories().CVolumeEquationEdit, [](IVolumeStoreEditor& d) {
        VolumeEquationRecord r;
        EXPECT_TRUE(ReadVolumeEquationRecord(*d.storeFile, 2, r));
        r.name = "Mine";
        r.equations[0].validity = 1;
        EXPECT_TRUE(WriteVolumeEquationRecord(*d.storeFile, 2, r));
        d.writtenRecords.insert(2);
        return kOk;
    });
    ASSERT_TRUE(RunDocumentCommand(*doc, 32843));
    EXPECT_EQ(presenter.LastText().substr(0, 45), "Your modified user defined volume fuctions ha");
    CFile shared;
    ASSERT_TRUE(shared.Open(Shared(kVolumeEquationStore), CFile::modeRead));
    VolumeEquationRecord mine, other;
    ASSERT_TRUE(ReadVolumeEquationRecord(shared, 2, mine));
    ASSERT_TRUE(ReadVolumeEquationRecord(shared, 5, other));
    EXPECT_EQ(mine.name, "Mine");
    EXPECT_EQ(other.name, "Other instance");
    EXPECT_EQ(VolumeEquationNames[2], "Mine");
    EXPECT_EQ(VolumeEquationCount, 3);
    EXPECT_FALSE(doc->VolumeEquationFile.IsOpen());

    // Opened and cancelled: nothing is copied and nothing is said.
    const std::string before = qvtest::ReadFileBytes(Shared(kVolumeEquationStore));
    editor.script = [](IVolumeStoreEditor&) { return kCancel; };
    presenter.Clear();
    EditVolumeStore(*doc, VolumeStore::Equations);
    EXPECT_EQ(qvtest::ReadFileBytes(Shared(kVolumeEquationStore)), before);
    EXPECT_EQ(presenter.Count(), 0u);

    // A Work copy that cannot be opened: a message, no editor.
    fs::remove(Work(kVolumeEquationStore));
    fs::create_directory(Work(kVolumeEquationStore));
    const int opened = editor.opened;
    EditVolumeStore(*doc, VolumeStore::Equations);
    EXPECT_EQ(editor.opened, opened);
    EXPECT_NE(presenter.LastText().find("could not be opened"), std::string::npos);
}

// An edited equation is offered once one of its rows is valid: the scan
// counts it into the species function list and the message says it is ready;
// an entry given coefficients but no valid row is saved, not offered, and the
// message says nothing was added.
TEST_F(VolumeTableCommandTest, OnlyAValidEquationIsOfferedAndTheMessageSaysWhich) {
    for (const std::uint16_t validity : {std::uint16_t{0}, std::uint16_t{1}}) {
        SCOPED_TRACE(validity);
        ScriptedFactory<IVolumeStoreEditor> editor(DialogFactories().CVolumeEquationEdit, [&](IVolumeStoreEditor& d) {
            VolumeEquationRecord r;
            EXPECT_TRUE(ReadVolumeEquationRecord(*d.storeFile, 6, r));
            r.name = "Spruce cubic";
            r.equations[3].coefficients = {0.5, 0.002, 2.0, 1.0, 0.0};
            r.equations[3].validity = validity;
            EXPECT_TRUE(WriteVolumeEquationRecord(*d.storeFile, 6, r));
            d.writtenRecords.insert(6);
            return kOk;
        });
        presenter.Clear();
        ASSERT_TRUE(RunDocumentCommand(*doc, 32843));
        EXPECT_EQ(VolumeEquationCount, validity == 1 ? 7 : 0);
        EXPECT_EQ(presenter.LastText().rfind(validity == 1 ? "Your modified user defined volume fuctions have"
                                                            : "Your user defined volume functions were saved, but "
                                                              "none of those you changed is valid",
                                             0),
                  0u)
            << presenter.LastText();
    }
}

TEST_F(VolumeTableCommandTest, AStoreEditPutsBackASharedStoreThatIsGone) {
    fs::remove(Shared(kVolumeEquationStore));
    ScriptedFactory<IVolumeStoreEditor> editor(DialogFactories().CVolumeEquationEdit, [](IVolumeStoreEditor& d) {
        VolumeEquationRecord r;
        EXPECT_TRUE(ReadVolumeEquationRecord(*d.storeFile, 2, r));
        r.name = "Mine";
        r.equations[3].validity = 1;
        EXPECT_TRUE(WriteVolumeEquationRecord(*d.storeFile, 2, r));
        d.writtenRecords.insert(2);
        return kOk;
    });
    ASSERT_TRUE(RunDocumentCommand(*doc, 32843));
    EXPECT_EQ(presenter.LastText().substr(0, 45), "Your modified user defined volume fuctions ha");
    ASSERT_TRUE(fs::exists(Shared(kVolumeEquationStore)));
    EXPECT_EQ(qvtest::ReadFileBytes(Shared(kVolumeEquationStore)), qvtest::ReadFileBytes(Work(kVolumeEquationStore)));
    CFile shared;
    ASSERT_TRUE(shared.Open(Shared(kVolumeEquationStore), CFile::modeRead));
    VolumeEquationRecord mine;
    ASSERT_TRUE(ReadVolumeEquationRecord(shared, 2, mine));
    EXPECT_EQ(mine.name, "Mine");
}

// Renames record `k` of the open store `file` in the store's record type.
template <class Record>
void RenameRecord(CFile& file, int k, const char* name, bool (*read)(CFile&, int, Record&),
                  bool (*write)(CFile&, int, const Record&)) {
    Record r;
    ASSERT_TRUE(read(file, k, r));
    r.name = name;
    ASSERT_TRUE(write(file, k, r));
}

template <class Record>
std::string RecordName(const std::string& path, int k, bool (*read)(CFile&, int, Record&)) {
    CFile f;
    Record r;
    EXPECT_TRUE(f.Open(path, CFile::modeRead));
    EXPECT_TRUE(read(f, k, r));
    return r.name;
}

// Command `id` on a store whose shared file holds another instance's newer
// record 5: the editor writes record 1 and cancels; both survive in the shared file.
template <class Record>
void ExpectOnlyWrittenRecordsCopied(VolumeTableCommandTest& t, CQuorvelDoc& doc, qvtest::RecordingPresenter& presenter,
                                    int id, const char* file,
                                    std::function<std::unique_ptr<IVolumeStoreEditor>()>& slot,
                                    bool (*read)(CFile&, int, Record&), bool (*write)(CFile&, int, const Record&),
                                    const std::string& confirmation) {
    {
        CFile f;
        ASSERT_TRUE(f.Open(t.SharedPath(file), CFile::modeReadWrite));
        RenameRecord(f, 5, "Other instance", read, write);
    }
    ScriptedFactory<IVolumeStoreEditor> editor(slot, [&](IVolumeStoreEditor& d) {
        RenameRecord(*d.storeFile, 1, "Mine", read, write);
        d.writtenRecords.insert(1);
        return kCancel;  // what the editor wrote stays written
    });
    ASSERT_TRUE(RunDocumentCommand(doc, id));
    EXPECT_EQ(editor.opened, 1);
    EXPECT_EQ(presenter.LastText(), confirmation);
    EXPECT_EQ(RecordName(t.SharedPath(file), 1, read), "Mine");
    EXPECT_EQ(RecordName(t.SharedPath(file), 5, read), "Other instance");
    EXPECT_FALSE(doc.IsModified());
}

// The renamed entries are in use by nothing (no valid ratio equation, no
// defined tariff table): they are saved and the message says none was added.
TEST_F(VolumeTableCommandTest, RatioAndTariffEditsCopyBackOnlyTheWrittenRecords) {
    doc->SetModifiedFlag(false);
    ExpectOnlyWrittenRecordsCopied<VolumeRatioEquationRecord>(
        *this, *doc, presenter, 32918, kVolumeRatioEquationStore, DialogFactories().CVolumeRatioEquationEdit,
        ReadVolumeRatioEquationRecord, WriteVolumeRatioEquationRecord,
        "Your user defined volume ratio functions were saved, but none of those you changed is valid (a Validity "
        "of 1 in one of its first six rows), so nothing was added to the profile function list in the Species "
        "Codes and Associations dialog.");
    ExpectOnlyWrittenRecordsCopied<VolumeTariffRecord>(
        *this, *doc, presenter, 32919, kVolumeTariffStore, DialogFactories().CVolumeTariffTableEdit,
        ReadVolumeTariffRecord, WriteVolumeTariffRecord,
        "Your user defined tables were saved, but none of those you changed is defined, so nothing was added to "
        "the profile function list in the Species Codes and Associations dialog.");
    EXPECT_EQ(VolumeRatioEquationNames[1], "Mine");
    EXPECT_EQ(VolumeTariffNames[1], "Mine");
}

}  // namespace
