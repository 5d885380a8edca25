// Feeds arbitrary bytes to the side stores as a package restores them: the
// input is cut at the part separator into the volume equation, volume table
// header, volume table data, ratio equation and tariff stores, read where an
// unpacked package puts them, and the imported profile store, read from the
// shared folder. The first byte's bits lengthen the first five parts with
// zeros to their stores' whole size, so that records past a small input's
// end are there to be read. Every open must end opened or refused, and every
// record read, converted or looked up must stay inside its file, never crash
// or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "core/ProgramGlobals.h"
#include "document/model/QuorvelDoc.h"
#include "document/stores/ProfileStore.h"
#include "document/stores/SideStoreFiles.h"
#include "document/stores/TariffStore.h"
#include "document/stores/VolumeEquationStore.h"
#include "document/stores/VolumeTableStore.h"
#include "fuzz/FuzzDocument.h"
#include "fuzz/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    CQuorvelDoc& doc = QuietFuzzDocument("Z_storefuzz_");
    MeasurementSystem = (data[0] >> 5) & 1;
    static const std::string folder = FuzzWorkPath("Z_storefuzz_package");
    static const bool made = std::filesystem::create_directories(folder) || true;
    (void)made;
    const std::uint64_t whole = kSideStoreEntries + 1;
    const struct {
        const char* name;
        std::uint64_t length;
    } stores[] = {{kVolumeEquationStore, whole * kVolumeEquationRecordSize},
                  {kVolumeTableHeaderStore, whole * kVolumeTableHeaderRecordSize},
                  {kVolumeTableDataStore, kVolumeTableDataRecordSize},
                  {kVolumeRatioEquationStore, whole * kVolumeRatioEquationRecordSize},
                  {kVolumeTariffStore, whole * kVolumeTariffRecordSize}};
    const std::vector<std::string> parts = SplitFuzzParts(data + 1, size - 1, 6);
    for (std::size_t i = 0; i < 5; ++i) {
        const std::string path = folder + "/" + stores[i].name;
        if (!WriteFuzzFile(path, parts[i])) return 0;
        // Lengthened in place: the zeros cost no writing.
        std::error_code ec;
        if (((data[0] >> i) & 1) != 0 && parts[i].size() < stores[i].length)
            std::filesystem::resize_file(path, stores[i].length, ec);
    }
    if (!WriteFuzzFile(SharedSideStorePath(kProfileImportStore), parts[5])) return 0;

    StoreFolderOverride = folder;
    const int decimals = (data[0] >> 6) - 1;
    if (OpenVolumeEquationStore(doc, 1, 0) == 1) {
        VolumeEquationRecord record;
        for (int i = 0; i < kSideStoreEntries; ++i) {
            if (!ReadVolumeEquationRecord(doc.VolumeEquationFile, i, record)) break;
            if (VolumeEquationRecordInUse(record)) ConvertVolumeEquationUnits(record, decimals, record.metricFlag);
        }
    }
    if (OpenVolumeRatioEquationStore(doc, 1, 0) == 1) {
        VolumeRatioEquationRecord record;
        for (int i = 0; i < kSideStoreEntries; ++i) {
            if (!ReadVolumeRatioEquationRecord(doc.VolumeRatioEquationFile, i, record)) break;
            if (VolumeRatioEquationRecordInUse(record)) ConvertRatioEquationUnits(record, decimals, 1);
        }
    }
    if (OpenVolumeTariffStore(doc, 1, 0) == 1) {
        VolumeTariffRecord record;
        for (int i = 0; i < kSideStoreEntries; ++i) {
            if (!ReadVolumeTariffRecord(doc.VolumeTariffFile, i, record)) break;
            if (record.definedFlag != 0) ConvertVolumeTariffUnits(record, decimals, decimals, record.metricFlag);
        }
    }
    if (OpenVolumeTableStores(doc, 1, 0) == 1) {
        // A few trees through each table the scan found, between and beyond its classes.
        static const float kTrees[][3] = {{4.0f, 20.0f, 78.0f}, {13.7f, 61.5f, 80.0f}, {250.0f, 900.0f, 95.0f}};
        double values[9];
        std::int16_t valid[9];
        for (int table = 0; table < VolumeTableCount && table < kSideStoreEntries; ++table) {
            for (const auto& tree : kTrees) {
                LookupVolumeTable(tree[0], tree[1], tree[2], table, values, valid, 0, 0);
                LookupVolumeTable(tree[0], tree[1], tree[2], table, values, valid, 1, 1);
            }
        }
        ClearVolumeTableCache();
    }
    CloseVolumeStoreFiles(doc);
    SetActiveVolumeTableFiles(nullptr, nullptr);
    StoreFolderOverride.clear();
    LoadProfileStore(doc);
    MeasurementSystem = 0;
    return 0;
}
