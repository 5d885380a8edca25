#include "document/commands/VolumeTableCommands.h"

#include "core/QuietMessageBox.h"
#include "document/commands/dialogs/VolumeDialogs.h"
#include "document/model/QuorvelDoc.h"
#include "document/stores/SideStoreFiles.h"
#include "document/stores/TariffStore.h"
#include "document/stores/VolumeEquationStore.h"
#include "document/stores/VolumeTableStore.h"

namespace {

const char* const kStoreOpenFailed =
    "The volume function store of this program could not be opened or written, and nothing was copied to the "
    "shared store.";
const char* const kTableStoresFailed =
    "The volume table stores could not be read or written, and your changes were not copied to the shared "
    "store.";

// Marks a table stored by the grid: both defined flags 1.
bool MarkTableDefined(CFile& header, int table) {
    unsigned char flags[6];
    StorePutU32(flags, 1);
    StorePutU16(flags + 4, 1);
    return header.Seek(std::int64_t(table + 1) * kVolumeTableHeaderRecordSize + 64) && header.Write(flags, 6) &&
           header.Flush();
}

}  // namespace

void EditVolumeStore(CQuorvelDoc& doc, VolumeStore store) {
    VolumeDialogFactories& factories = VolumeDialogs();
    const auto& factory = store == VolumeStore::Equations        ? factories.CVolumeEquationEdit
                          : store == VolumeStore::RatioEquations ? factories.CVolumeRatioEquationEdit
                                                                 : factories.CVolumeTariffTableEdit;
    if (!factory || store == VolumeStore::Tables) return;
    CFile& file = store == VolumeStore::Equations        ? doc.VolumeEquationFile
                  : store == VolumeStore::RatioEquations ? doc.VolumeRatioEquationFile
                                                         : doc.VolumeTariffFile;
    const int opened = store == VolumeStore::Equations        ? OpenVolumeEquationStore(doc, 1, 0)
                       : store == VolumeStore::RatioEquations ? OpenVolumeRatioEquationStore(doc, 1, 0)
                                                              : OpenVolumeTariffStore(doc, 1, 0);
    if (opened != 1) {
        QuietMessageBox(kStoreOpenFailed, MB_OK);
        return;
    }
    std::set<int> written;
    {
        std::unique_ptr<IVolumeStoreEditor> editor = factory();
        editor->storeFile = &file;
        editor->DoModal();
        written = editor->writtenRecords;
    }
    // What the function list offers is the entries in use (an equation with
    // a Validity of 1, a defined tariff table): the confirmation says so only
    // when one of the written entries is.
    bool anyInUse = false;
    for (const int k : written) {
        if (store == VolumeStore::Equations) {
            VolumeEquationRecord r;
            anyInUse = anyInUse || (ReadVolumeEquationRecord(file, k, r) && VolumeEquationRecordInUse(r));
        } else if (store == VolumeStore::RatioEquations) {
            VolumeRatioEquationRecord r;
            anyInUse = anyInUse || (ReadVolumeRatioEquationRecord(file, k, r) && VolumeRatioEquationRecordInUse(r));
        } else {
            VolumeTariffRecord r;
            anyInUse = anyInUse || (ReadVolumeTariffRecord(file, k, r) && r.definedFlag != 0);
        }
    }
    const bool closed = file.Close();
    if (store == VolumeStore::Equations) ScanVolumeEquationNames(doc);
    else if (store == VolumeStore::RatioEquations) ScanVolumeRatioEquationNames(doc);
    else ScanVolumeTariffNames(doc);
    if (!closed) {
        QuietMessageBox(kStoreOpenFailed, MB_OK);
        return;
    }
    CopyVolumeStoreRecordsBack(doc, store, written, anyInUse);
}

void ManageVolumeTables(CQuorvelDoc& doc) {
    VolumeDialogFactories& factories = VolumeDialogs();
    if (!factories.CVolumeTableSetup || !factories.CVolumeTableSS) return;
    if (OpenVolumeTableStores(doc, 1, 0) != 1) {
        // The dialogs never run on missing streams.
        QuietMessageBox(kTableStoresFailed, MB_OK);
        return;
    }
    bool wrote = false;
    bool failed = false;
    {
        std::unique_ptr<IVolumeTableSetup> setup = factories.CVolumeTableSetup();
        setup->headerFile = &doc.VolumeTableHeaderFile;
        setup->dataFile = &doc.VolumeTableDataFile;
        setup->tableNumber = 0;
        const int result = setup->DoModal();
        wrote = setup->wrote;
        failed = setup->storeFailed;
        if (result == IDOK && !failed) {
            std::unique_ptr<IVolumeTableSS> grid = factories.CVolumeTableSS();
            grid->headerFile = &doc.VolumeTableHeaderFile;
            grid->dataFile = &doc.VolumeTableDataFile;
            grid->tableNumber = setup->tableNumber;
            grid->record = setup->record;
            setup.reset();
            SetActiveVolumeTableFiles(&doc.VolumeTableHeaderFile, &doc.VolumeTableDataFile);
            if (grid->DoModal() == IDOK) {
                failed = grid->storeFailed || !MarkTableDefined(doc.VolumeTableHeaderFile, grid->tableNumber);
                wrote = true;
            }
        }
    }
    const bool closed = doc.VolumeTableHeaderFile.Close() & doc.VolumeTableDataFile.Close();
    ForgetActiveVolumeTableFiles(&doc.VolumeTableHeaderFile, &doc.VolumeTableDataFile);
    ClearVolumeTableCache();
    ScanVolumeTableNames(doc);
    if (failed || !closed) {
        QuietMessageBox(kTableStoresFailed, MB_OK);
        return;
    }
    // Nothing written: the shared pair may hold another instance's newer tables.
    if (wrote) CopyVolumeStoreBack(doc, VolumeStore::Tables);
}
