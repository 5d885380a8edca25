#pragma once
// The dialogs of the document's commands on volumes: local equations, imported
// profiles, volume tables, the user volume stores, defects and volume
// computation settings. Each is a plain interface (see CommandDialog.h); the
// widget side installs its factory in VolumeDialogs().
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "document/commands/dialogs/CommandDialog.h"
#include "document/stores/VolumeTableStore.h"

class CQuorvelDoc;
class CFile;

// The four local equation grids (templates 219, 220, 217, 218).
class ILocalEquationEditor : public CommandDialog {
public:
    static constexpr std::size_t kRows = 200;
    int mode = 1;
    int level = 0;  // 1 group level, else species level
    std::array<std::string, kRows> labels;
    std::array<std::array<double, kRows>, 3> coefficients{};
    // Byte settings widened to 32 bits. The height editor's second setting
    // is its float column, kept in `floatSetting`.
    std::array<std::array<std::int32_t, kRows>, 3> settings{};
    std::array<float, kRows> floatSetting{};
};

// "Imported tree profile function manager" (template 167): edits the profile
// store itself.
class IEditProfileList : public CommandDialog {
public:
    CQuorvelDoc* document = nullptr;
};

// The two dialogs of "Edit Volume Tables" work on the open Work copies of
// the table pair; `storeFailed` tells that a read or write of them failed.
class IVolumeTableDialog : public CommandDialog {
public:
    CFile* headerFile = nullptr;
    CFile* dataFile = nullptr;
    int tableNumber = 0;
    VolumeTableHeaderRecord record;
    bool storeFailed = false;
};

// "Volume table ranges" (template 227): chooses a table and saves
// definitions into the copies itself. On OK `tableNumber` and `record` are
// the chosen table's saved definition. `wrote` tells whether it saved or
// emptied anything (the command copies the pair back only then).
class IVolumeTableSetup : public IVolumeTableDialog {
public:
    bool wrote = false;
};

// "Volume table entry" (template 225): the grid of table `tableNumber`
// defined by `record`; OK stores its cells into the copies.
class IVolumeTableSS : public IVolumeTableDialog {};

// The editors of the single-file volume stores: "Edit volume equation
// coeffients" (template 191), the ratio equations (246) and the tariff
// numbers (247). Each writes straight into the open Work copy `storeFile`
// and lists in `writtenRecords` the records (0-99) it wrote, so that only
// those reach the shared store.
class IVolumeStoreEditor : public CommandDialog {
public:
    CFile* storeFile = nullptr;
    std::set<int> writtenRecords;
};

// "Defect table manager" (template 251): edits the default and the 200
// group defect tables in place whatever its result (the command hands it
// copies, which only its OK puts in the document); on OK `options` holds
// the manager's options word.
class IVolumeDefectEditMgr : public CommandDialog {
public:
    const std::string* groupNames = nullptr;  // 200 species group names
    std::vector<std::uint16_t>* defaultTable = nullptr;
    std::vector<std::uint16_t>* groupTables = nullptr;  // 200 tables
    std::uint16_t options = 0;
};

// "Volume calclations settings" (template 270). The bolt length is in feet.
class IVolumeCalcSettings : public CommandDialog {
public:
    int southernDoyle = 0;
    float boltLength = 4.0f;
    int cubicFormula = 0;
    int boardFootRule = 0;
    int scribnerApproximation = 0;
};

// The factories of these dialogs (empty: not available).
struct VolumeDialogFactories {
    std::function<std::unique_ptr<ILocalEquationEditor>()> CLocalStumpDiaToDbhSSDlg;
    std::function<std::unique_ptr<ILocalEquationEditor>()> CLocalStumpFormClassSSDlg;
    std::function<std::unique_ptr<ILocalEquationEditor>()> CLocalStumpGrowthSSDlg;
    std::function<std::unique_ptr<ILocalEquationEditor>()> CLocalStumpHeightSSDlg;
    std::function<std::unique_ptr<IEditProfileList>()> CEditProfileList;
    std::function<std::unique_ptr<IVolumeTableSetup>()> CVolumeTableSetup;
    std::function<std::unique_ptr<IVolumeTableSS>()> CVolumeTableSS;
    std::function<std::unique_ptr<IVolumeStoreEditor>()> CVolumeEquationEdit;
    std::function<std::unique_ptr<IVolumeStoreEditor>()> CVolumeRatioEquationEdit;
    std::function<std::unique_ptr<IVolumeStoreEditor>()> CVolumeTariffTableEdit;
    std::function<std::unique_ptr<IVolumeDefectEditMgr>()> CVolumeDefectEditMgr;
    std::function<std::unique_ptr<IVolumeCalcSettings>()> CVolumeCalcSettings;
};
VolumeDialogFactories& VolumeDialogs();
