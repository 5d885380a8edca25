#include "ui/dialogs/products/SpcCodeSSDlg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/StringHelpers.h"
#include "core/UnitConversion.h"
#include "core/gui/GridWindowHelpers.h"
#include "document/model/GridVocabulary.h"
#include "document/model/GroupMerchDataSet.h"
#include "document/stores/ProfileStore.h"
#include "document/model/QuorvelDoc.h"
#include "document/stores/SideStoreFiles.h"
#include "engine/profiles/ProfilePlugin.h"
#include "engine/profiles/StemProfile.h"
#include "platform/grid/SpreadGrid.h"

namespace {

constexpr int kRows = static_cast<int>(kSpeciesCodeCapacity);
constexpr int kCodeCol = 1, kNameCol = 2, kPrimaryCol = 3, kPrimaryNumberCol = 4, kGroupCol = 5,
              kSecondaryCol = 6, kSecondaryNumberCol = 7, kBarkCol = 8, kCoefficient1Col = 9,
              kCoefficient2Col = 10;

class SpcNotify : public ISpreadNotify {
public:
    explicit SpcNotify(CSpcCodeSS* dialog) : dialog_(dialog) {}
    bool LeaveCell(HSPREAD, int col, int row, int newCol, int newRow) override {
        return dialog_->OnGridLeaveCell(col, row, newCol, newRow) != 0;
    }
    void ComboSelChange(HSPREAD, int col, int row) override { dialog_->OnGridComboSelChange(col, row); }
    void EditModeOff(HSPREAD, int col, int row, bool) override { dialog_->OnGridEditModeOff(col, row); }

private:
    CSpcCodeSS* dialog_;
};

std::string Decimals(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string Numbered(const std::string& name, const char* suffix, int number) {
    char text[32];
    std::snprintf(text, sizeof text, " (%-d)%s", number, suffix);
    return name + text;
}

float CellNumber(const std::string& text) {
    std::string t = text;
    double value = 0.0;
    return ParseDoubleStrict(t, value) ? static_cast<float>(value) : 0.0f;
}

// The name the bound plug-in gave its k-th function or equation; empty past
// the names it reported.
const std::string& PlugInName(const std::vector<std::string>& names, int k) {
    static const std::string none;
    return k < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(k)] : none;
}

std::string JoinedList(const std::vector<std::string>& items) {
    std::string list;
    for (const std::string& s : items) list += s + "\t";
    return list;
}

// A code with one of the file formats' separators in it.
std::string WithoutCodeSeparators(const std::string& code) {
    std::string out;
    for (char c : code)
        if (c != ' ' && c != ',' && c != '|' && c != '/' && c != '*' && c != '+') out += c;
    return out;
}

}  // namespace

CSpcCodeSS::CSpcCodeSS(ISpcCodeSS& values, QWidget* parent) : CDialog(213, parent), values_(values) {
    SetEnterDoesNothing(true);
    SetEscapeDoesNothing(true);
    setWindowTitle("Species Code and Profile/Volume Function Association");
    maxPieceLength_ = MeasurementSystem == 1 ? 98.5f : 32.0f;
    gridControl_ = new CSpreadGrid;
    AddControl(kGridId, gridControl_);
    gridControl_->setGeometry(MapDialogRect(7, 7, 570, 200));
    AddLabel(1930, "St%Bark is for Messagve, and Behre tables, and functions only.", 7, 210, 300, 10);
    AddGroupBox(1931, "Default pulpwood in tops computation options", 7, 222, 570, 84);
    static const char* kTexts[5] = {
        "Calculate pulpwood in top for trees assigned to a Messagve or Behre volume function for non-grade trees. "
        "Record Hm or Hs. Do not specify Hp.",
        "Calculate pulpwood in top for trees assigned to a Messagve or Behre volume function for graded trees. The "
        "stopper top must be set the Sawlog Top (SW).",
        "Calculate pulpwood in top for trees assigned to a standard profile function for non-grade trees. Record Hm "
        "or Hs. Do not specify Hp.",
        "Calculate pulpwood in top for trees assigned to a standard profile functionfor graded trees. The stopper "
        "top must be set the Sawlog Top (SW).",
        "Compute pulpwood in tops even though standing pulpwood is not being calculated (pulpwood product class is "
        "supressed). Grade tree top pw will not be computed unless this box is checked!!!!"};
    for (int i = 0; i < 5; ++i) AddCheck(kPulpwoodInTopsIds[i], kTexts[i], 12, 234 + 14 * i, 510, 12);
    AddLabel(1932, "Minimum top pulpwood piece length", 7, 312, 130, 10);
    AddEdit(kPieceLengthId, 140, 310, 40, 12);
    AddButton(kOkId, "OK", 7, 330, 50, 14, true);
    AddButton(kCancelId, "Cancel", 65, 330, 50, 14);
    AddButton(kGroupAssignId, "Group Assign", 123, 330, 60, 14);
    OnClicked(kOkId, [this] { OnOkButton(); });
    OnClicked(kCancelId, [this] { OnCancelButton(); });
    OnClicked(kGroupAssignId, [this] { OnGroupAssign(); });
    SSSetNotify(gridControl_, new SpcNotify(this));
}

CSpcCodeSS::~CSpcCodeSS() {
    ISpreadNotify* notify = gridControl_->Notify();
    SSSetNotify(gridControl_, nullptr);
    delete notify;
}

void CSpcCodeSS::DoDataExchange(CDataExchange& dx) {
    for (std::size_t i = 0; i < kPulpwoodInTopsIds.size(); ++i) dx.Check(kPulpwoodInTopsIds[i], pulpwoodInTops_[i]);
    dx.Float(kPieceLengthId, pieceLength_, 0.0f, maxPieceLength_);
}

std::string CSpcCodeSS::Cell(int col, int row) { return grid_.GetCellTextAt(col, row); }

void CSpcCodeSS::SetCell(int col, int row, const std::string& text) { grid_.SetCellTextAt(col, row, text); }

int CSpcCodeSS::ComboIndex(int col, int row) {
    grid_.SetCol(col);
    grid_.SetRow(row);
    return grid_.GetValueInt();
}

void CSpcCodeSS::SetComboIndex(int col, int row, int index) {
    grid_.SetCol(col);
    grid_.SetRow(row);
    grid_.SetValueInt(index);
}

void CSpcCodeSS::BuildFunctionList() {
    functions_.clear();
    for (std::size_t k = 0; k < kFunctionCapacity; ++k)
        functions_.push_back(values_.functionNames != nullptr ? (*values_.functionNames)[k] : std::string());
    for (int k = 0; k < ProfilePluginFunctionCount; ++k)
        functions_.push_back(Numbered(PlugInName(StemProfilePlugIn.ProfileNames, k), "",
                                      static_cast<int>(functions_.size()) + 1));
    for (int k = 0; k < values_.importedProfileCount && k < kImportedProfileCapacity; ++k)
        functions_.push_back(Numbered(ImportedProfileNames[static_cast<std::size_t>(k)], "",
                                      static_cast<int>(functions_.size()) + 1));
    for (int k = 0; k < ProfilePluginVolumeEquationCount; ++k)
        functions_.push_back(Numbered(PlugInName(StemProfilePlugIn.VolumeNames, k), "-UVE",
                                      static_cast<int>(functions_.size()) + 1));
    struct Store {
        const std::array<std::string, kSideStoreEntries>& names;
        int count;
        const char* suffix;
    } stores[] = {{VolumeTableNames, VolumeTableCount, "-VT"},
                  {VolumeEquationNames, VolumeEquationCount, "-VE"},
                  {VolumeRatioEquationNames, VolumeRatioEquationCount, "-RE"},
                  {VolumeTariffNames, VolumeTariffCount, "-TT"}};
    for (const Store& s : stores)
        for (int k = 0; k < s.count && k < static_cast<int>(kSideStoreEntries); ++k)
            functions_.push_back(Numbered(s.names[static_cast<std::size_t>(k)], s.suffix,
                                          static_cast<int>(functions_.size()) + 1));
}

void CSpcCodeSS::SetGroupList() {
    grid_.SetBlockMode(1);
    grid_.SetCol(kGroupCol);
    grid_.SetCol2(kGroupCol);
    grid_.SetRow(1);
    grid_.SetRow2(kRows);
    // The grid keeps a list cell's choice as its text, so a name two groups
    // share is shown with the group's number to keep the groups apart.
    std::vector<std::string> names(values_.groupNames.begin(), values_.groupNames.end());
    for (std::size_t g = 0; g < names.size(); ++g)
        if (std::count(values_.groupNames.begin(), values_.groupNames.end(), values_.groupNames[g]) > 1)
            names[g] = Numbered(values_.groupNames[g], "", static_cast<int>(g) + 1);
    grid_.SetComboList(JoinedList(names), 0, 10, 64);
    grid_.SetBlockMode(0);
}

bool CSpcCodeSS::OnInitDialog() {
    initialising_ = 1;
    const bool metric = MeasurementSystem == 1;
    for (std::size_t i = 0; i < pulpwoodInTops_.size(); ++i) pulpwoodInTops_[i] = values_.defaultPulpwoodInTops[i];
    pieceLength_ = values_.minTopPulpwoodPieceLength;
    if (metric) pieceLength_ = ConvertUnitsFloat(pieceLength_, 1, UnitFootDecimetre, ToMetric);
    UpdateData(false);

    LoadGridLayoutFile(gridControl_, GridLayoutFilePath("IDD_SPC_CODE_SS.ss6"));
    grid_.AttachControl(gridControl_);
    grid_.SetMaxCols(10);
    SetGridColumnHeaders(grid_, SpcCodeGridTitles);
    grid_.SetScrollBars(2);
    grid_.SetMaxRows(kRows);
    grid_.SetStartingNumbers(1, 1);

    BuildFunctionList();
    const int count = static_cast<int>(functions_.size());
    const std::string primaryList = JoinedList(functions_);
    const std::string secondaryList = "Not Assigned (0)\t" + primaryList;
    auto block = [this](int col) {
        grid_.SetBlockMode(1);
        grid_.SetCol(col);
        grid_.SetCol2(col);
        grid_.SetRow(1);
        grid_.SetRow2(kRows);
    };
    block(kCodeCol);
    grid_.SetEditCell(5);
    block(kPrimaryCol);
    grid_.SetComboList(primaryList, 0, 10, 64);
    block(kSecondaryCol);
    grid_.SetComboList(secondaryList, 0, 10, 64);
    block(kPrimaryNumberCol);
    grid_.SetCellTypeByKind(kCellWholeNumber, nullptr, 64, 0, count, 1, 0);
    block(kSecondaryNumberCol);
    grid_.SetCellTypeByKind(kCellWholeNumber, nullptr, 64, 0, count, 0, 0);
    grid_.SetBlockMode(0);
    SetGroupList();

    for (int r = 1; r <= kRows; ++r) {
        const auto s = static_cast<std::size_t>(r - 1);
        acceptedCodes_[s] = values_.codes[s];
        SetCell(kCodeCol, r, values_.codes[s]);
        SetCell(kNameCol, r, values_.names[s]);
        const int primary = values_.primaryPosition[s];
        SetComboIndex(kPrimaryCol, r, primary);
        SetCell(kPrimaryNumberCol, r, std::to_string(primary + 1));
        SetComboIndex(kGroupCol, r, values_.groupIndex[s]);
        // The command hands "none" over as no position; the list shows it first.
        const int secondary = std::max(values_.secondaryPosition[s], 0);
        SetComboIndex(kSecondaryCol, r, secondary);
        SetCell(kSecondaryNumberCol, r, std::to_string(secondary));
        const float bark = values_.volumeParams[0][s];
        SetCell(kBarkCol, r, bark > 0.0f ? Decimals(bark, 2) : "");
        SetCell(kCoefficient1Col, r, Decimals(values_.volumeParams[1][s], 4));
        SetCell(kCoefficient2Col, r, Decimals(values_.volumeParams[2][s], 2));
    }
    initialising_ = 0;
    for (int r = 0; r < kRows; ++r)
        if (values_.primaryInvalidKind[static_cast<std::size_t>(r)] != 0 ||
            values_.secondaryInvalidKind[static_cast<std::size_t>(r)] != 0) {
            QuietMessageBox("A species was assigned to an invalid user profle, volume table, or volume equation. "
                            "Volume calculation for the species has been delegated to the sweetgum (4) profile.",
                            MB_OK);
            break;
        }
    return true;
}

void CSpcCodeSS::SayIfWithoutCoefficients(int position) {
    if (position < 0 || position >= kBuiltInProfileCount || BuiltInProfileHasCoefficients(position)) return;
    const std::string name = static_cast<std::size_t>(position) < functions_.size()
                                 ? functions_[static_cast<std::size_t>(position)]
                                 : std::to_string(position + 1);
    if (BuiltInProfileHasOutsideBarkCoefficients(position))
        QuietMessageBox("Function \"" + name +
                            "\" has no inside-bark coefficients in this program: trees of a species assigned to it get "
                            "no inside-bark diameters, and each is listed in the run's error file.",
                        MB_OK | MB_ICONINFORMATION);
    else
        QuietMessageBox("Function \"" + name +
                            "\" has no coefficients in this program: trees of a species assigned to it get no volume, "
                            "and each is listed in the run's error file.",
                        MB_OK | MB_ICONINFORMATION);
}

void CSpcCodeSS::OnGridComboSelChange(int col, int row) {
    if (initialising_) return;
    if (col == kPrimaryCol) {
        SetCell(kPrimaryNumberCol, row, std::to_string(ComboIndex(col, row) + 1));
        SayIfWithoutCoefficients(ComboIndex(col, row));
    }
    if (col == kSecondaryCol) {
        SetCell(kSecondaryNumberCol, row, std::to_string(ComboIndex(col, row)));
        SayIfWithoutCoefficients(ComboIndex(col, row) - 1);
    }
}

void CSpcCodeSS::OnGridEditModeOff(int col, int row) {
    if (initialising_ || (col != kPrimaryNumberCol && col != kSecondaryNumberCol)) return;
    const int count = static_cast<int>(functions_.size());
    const int low = col == kPrimaryNumberCol ? 1 : 0;
    int n = std::atoi(Cell(col, row).c_str());
    n = std::clamp(n, low, count);
    SetCell(col, row, std::to_string(n));
    if (col == kPrimaryNumberCol)
        SetComboIndex(kPrimaryCol, row, n - 1);
    else
        SetComboIndex(kSecondaryCol, row, n);
    SayIfWithoutCoefficients(n - 1);
}

bool CSpcCodeSS::ValidateSpeciesCodeCell(int row) {
    const auto s = static_cast<std::size_t>(row - 1);
    const std::string text = Cell(kCodeCol, row);
    const std::string code = WithoutCodeSeparators(text);
    SetCell(kCodeCol, row, code);
    if (code.empty()) {
        acceptedCodes_[s].clear();
        return true;
    }
    if (code.size() != text.size()) {
        QuietMessageBox("Illegal character in species code.", MB_OK);
        return false;
    }
    for (int other = 1; other <= kRows; ++other)
        if (other != row && Cell(kCodeCol, other) == code) {
            SetCell(kCodeCol, row, acceptedCodes_[s]);
            QuietMessageBox("Species code " + code + " is already in use.", MB_OK);
            return false;
        }
    acceptedCodes_[s] = code;
    return true;
}

int CSpcCodeSS::OnGridLeaveCell(int col, int row, int, int) {
    if (initialising_ || col != kCodeCol || row < 1 || row > kRows) return 0;
    if (IsCancelHeld()) return 0;
    return ValidateSpeciesCodeCell(row) ? 0 : 1;
}

void CSpcCodeSS::OnOkButton() {
    if (!UpdateData(true)) return;
    // The cell being edited has not been left yet: check it as a move would.
    const int activeCol = grid_.GetActiveCol(), activeRow = grid_.GetActiveRow();
    if (activeCol == kCodeCol && activeRow >= 1 && activeRow <= kRows && !ValidateSpeciesCodeCell(activeRow)) {
        grid_.GoToCell(activeCol, activeRow);
        return;
    }
    for (int r = 1; r <= kRows; ++r) {
        const std::string code = Cell(kCodeCol, r);
        if (code.empty()) continue;
        for (int other = r + 1; other <= kRows; ++other)
            if (Cell(kCodeCol, other) == code) {
                QuietMessageBox("Species code " + code + " is already in use.", MB_OK);
                grid_.GoToCell(kCodeCol, other);
                return;
            }
    }
    for (int r = 1; r <= kRows; ++r) {
        const auto s = static_cast<std::size_t>(r - 1);
        values_.codes[s] = Cell(kCodeCol, r);
        values_.names[s] = Cell(kNameCol, r);
        const int primary = ComboIndex(kPrimaryCol, r);
        if (primary >= 0) values_.primaryPosition[s] = primary;
        values_.secondaryPosition[s] = std::max(ComboIndex(kSecondaryCol, r), 0);
        const int group = ComboIndex(kGroupCol, r);
        if (group >= 0) values_.groupIndex[s] = static_cast<std::uint16_t>(group);
        values_.volumeParams[0][s] = CellNumber(Cell(kBarkCol, r));
        values_.volumeParams[1][s] = CellNumber(Cell(kCoefficient1Col, r));
        values_.volumeParams[2][s] = CellNumber(Cell(kCoefficient2Col, r));
    }
    for (std::size_t i = 0; i < pulpwoodInTops_.size(); ++i)
        values_.defaultPulpwoodInTops[i] = static_cast<std::uint16_t>(pulpwoodInTops_[i]);
    float length = pieceLength_;
    if (MeasurementSystem == 1) length = ConvertUnitsFloat(length, -1, UnitFootDecimetre, ToEnglish);
    values_.minTopPulpwoodPieceLength = length;
    functions_.clear();
    EndDialog(static_cast<int>(IDOK));
}

void CSpcCodeSS::OnCancelButton() {
    functions_.clear();
    EndDialog(static_cast<int>(IDCANCEL));
}

void CSpcCodeSS::OnGroupAssign() {
    auto& factory = ProductDialogs().CGroupCodeSS;
    if (!factory) return;
    std::unique_ptr<IGroupCodeSS> editor = factory();
    editor->document = values_.document;
    editor->keepSeparateGradePricesByProduct = values_.keepSeparateGradePricesByProduct;
    editor->groupNames = values_.groupNames;
    if (values_.data && editor->data) *editor->data = *values_.data;
    const int result = editor->DoModal();
    if (result == static_cast<int>(IDOK)) {
        if (values_.document != nullptr) values_.document->SetModifiedFlag();
        for (std::size_t g = 0; g < editor->groupNames.size(); ++g) {
            std::string name = editor->groupNames[g];
            if (name.empty()) {
                char text[32];
                std::snprintf(text, sizeof text, "%s %d", "Group", static_cast<int>(g) + 1);
                name = text;
            }
            values_.groupNames[g] = name;
        }
        // Rows keep their group by position: groups may share a name.
        std::vector<int> groups(kRows);
        for (int r = 1; r <= kRows; ++r) groups[static_cast<std::size_t>(r - 1)] = ComboIndex(kGroupCol, r);
        SetGroupList();
        for (int r = 1; r <= kRows; ++r) SetComboIndex(kGroupCol, r, std::max(groups[static_cast<std::size_t>(r - 1)], 0));
    }
    if (values_.data && editor->data) *values_.data = *editor->data;
}

// ---- factory ----------------------------------------------------------------------------

namespace {

class SpcCodeSSCommand : public ISpcCodeSS {
public:
    int DoModal() override {
        CSpcCodeSS d(*this);
        return d.DoModal();
    }
};

}  // namespace

std::unique_ptr<ISpcCodeSS> MakeSpcCodeSS() { return std::make_unique<SpcCodeSSCommand>(); }
