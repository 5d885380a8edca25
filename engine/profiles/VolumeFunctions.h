#pragma once
// The user volume functions seen from the computation: the run's open store
// files, the tariff formula, and the hand-over of the imported profiles to
// the stem-profile equations. The per-tree computation is a member of
// CCruiseCalc (ComputeVolumeFunctionVolumes, declared in engine/CruiseCalc.h).
#include "platform/File.h"

class CQuorvelDoc;

// The five store files of one run, taken over from the document after its
// Work-mode opens; the volume-table pair becomes the lookup's active files.
// Closed (and forgotten by the lookup) when the object goes.
struct VolumeFunctionStores {
    CFile equations;
    CFile ratioEquations;
    CFile tariffs;
    CFile tableHeader;
    CFile tableData;

    VolumeFunctionStores() = default;
    ~VolumeFunctionStores();
    VolumeFunctionStores(const VolumeFunctionStores&) = delete;
    VolumeFunctionStores& operator=(const VolumeFunctionStores&) = delete;

    // Opens the document's four Work copies (scan 0, shared 0) and moves the
    // five files in. 1 when every store opened, else 0 (what opened is kept).
    int OpenFrom(CQuorvelDoc& doc);
    // Makes the table pair the files LookupVolumeTable reads.
    void MakeTablesActive();
};

// Tariff volume of a tree (dbh and top in inches, tariff = volume per square
// foot of basal area): tariff (BA(dbh) - BA(top)) / (1 - BA(top)) with
// BA(x) = 0.005454 x^2; 0 when the top is not below the dbh, the tariff is
// not above 0 or the top is 12.8 inches or more.
double ComputeTariffVolume(double dbh, double top, double tariff);

// Copies the loaded imported profiles into UserProfileTable (rows 0 to the
// loaded count - 1; the fixed pair is not part of that table).
void CopyImportedProfilesToUserTable();
// Makes every profile-store load refresh UserProfileTable. Start-up calls it;
// it is also installed when this file is linked in.
void InstallProfileStoreHook();
