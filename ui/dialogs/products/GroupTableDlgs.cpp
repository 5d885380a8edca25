#include "ui/dialogs/products/GroupTableDlgs.h"

#include <QAbstractButton>

#include <cctype>
#include <cstdio>

#include "core/KeptValues.h"
#include "core/QuietMessageBox.h"
#include "core/StringHelpers.h"
#include "core/gui/GridWindowHelpers.h"
#include "document/model/GridVocabulary.h"
#include "document/model/GroupMerchCopies.h"
#include "document/model/QuorvelDoc.h"
#include "platform/grid/SpreadGrid.h"

namespace {

constexpr const char* kSawWood = "Saw wood";
constexpr int kGroups = static_cast<int>(kGroupCapacity);

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string Cleaned(std::string text, int removeBlanks) {
    StripSpecialCharacters(text, removeBlanks, 1);
    return text;
}

// Field k (from 0) of a line of tab-separated fields, tabs removed; a
// missing field is empty.
std::string TabField(const std::string& line, int k) {
    std::size_t start = 0;
    for (int i = 0; i < k; ++i) {
        const std::size_t tab = line.find('\t', start);
        if (tab == std::string::npos) return {};
        start = tab + 1;
    }
    const std::size_t end = line.find('\t', start);
    return line.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

class GradeNamesNotify : public ISpreadNotify {
public:
    explicit GradeNamesNotify(CGradeNamesCodes* dialog) : dialog_(dialog) {}
    bool LeaveCell(HSPREAD, int col, int row, int newCol, int newRow) override {
        return dialog_->OnGridLeaveCell(col, row, newCol, newRow) != 0;
    }

private:
    CGradeNamesCodes* dialog_;
};

class DupNotify : public ISpreadNotify {
public:
    explicit DupNotify(CDupMerSpecs* dialog) : dialog_(dialog) {}
    void ButtonClicked(HSPREAD, int col, int row) override {
        if (col == 1) dialog_->DuplicateFromGroup(col, row);
    }

private:
    CDupMerSpecs* dialog_;
};

void DetachNotify(CSpreadGrid* grid) {
    ISpreadNotify* notify = grid->Notify();
    SSSetNotify(grid, nullptr);
    delete notify;
}

}  // namespace

// ---- grade names and codes -------------------------------------------------------------

namespace {

constexpr int kNameDefault = 2, kName = 3, kCodeDefault = 4, kCode = 5, kTypeDefault = 6, kType = 7;
constexpr const char* kReservedMessage = "Default grade codes are not case sensitive and cannot be SW, PW, CULL, or TIP";
constexpr const char* kUniqueMessage = "Default grade codes are not case sensitive and must be unique.";
constexpr const char* kBlankMessage = "Blank default grade names, or codes are not allowed.";

// Shared by every grade names dialog: a refusal right after a refusal whose
// message was shown passes silently, and the one after that speaks again.
int gradeRefusalShown = 0;

bool IsReservedCode(const std::string& code) {
    return code == "SW" || code == "PW" || code == "CULL" || code == "TIP";
}

std::string FixedGradeCode(int r) {
    char text[16];
    if (r < 10)
        std::snprintf(text, sizeof text, "%s_%d", "LG", r);
    else
        std::snprintf(text, sizeof text, "%s%d", "LG", r);
    return text;
}

}  // namespace

CGradeNamesCodes::CGradeNamesCodes(QWidget* parent) : CDialog(211, parent) {
    SetEnterDoesNothing(true);
    setWindowTitle("Default and by species group grade names and codes ");
    gridControl_ = new CSpreadGrid;
    AddControl(kGridId, gridControl_);
    gridControl_->setGeometry(MapDialogRect(7, 7, 440, 220));
    AddButton(kOkId, "OK", 7, 232, 50, 14, true);
    AddButton(2, "Cancel", 65, 232, 50, 14);
    OnClicked(kOkId, [this] { OnOkButton(); });
    SSSetNotify(gridControl_, new GradeNamesNotify(this));
}

CGradeNamesCodes::~CGradeNamesCodes() { DetachNotify(gridControl_); }

std::string CGradeNamesCodes::Cell(int col, int row) { return grid_.GetCellTextAt(col, row); }
void CGradeNamesCodes::SetCell(int col, int row, const std::string& text) { grid_.SetCellTextAt(col, row, text); }

bool CGradeNamesCodes::OnInitDialog() {
    if (document == nullptr) {
        EndDialog(static_cast<int>(IDCANCEL));
        return true;
    }
    initialising_ = 1;
    const CQuorvelDoc& d = *document;
    LoadGridLayoutFile(gridControl_, GridLayoutFilePath("IDD_GRADE_NAMES_CODES.ss6"));
    grid_.AttachControl(gridControl_);
    grid_.SetMaxCols(7);
    SetGridColumnHeaders(grid_, GradeNamesCodesGridTitles);
    grid_.SetScrollBars(2);
    const int rows = kGrades * (kGroups + 1);
    grid_.SetMaxRows(rows);
    grid_.SetBlockMode(1);
    grid_.SetCol(kTypeDefault);
    grid_.SetCol2(kTypeDefault);
    grid_.SetRow(1);
    grid_.SetRow2(rows);
    grid_.SetComboCell(std::string(kSawWood) + "\t");
    grid_.SetCol(kType);
    grid_.SetCol2(kType);
    grid_.SetComboCell(std::string(kSawWood) + "\tOther\t");
    grid_.SetBlockMode(0);
    auto typeText = [](char c) { return c == '0' ? std::string(kSawWood) : std::string(); };
    for (int r = 1; r <= kGrades; ++r) {
        const auto k = static_cast<std::size_t>(r - 1);
        char fixedName[32];
        std::snprintf(fixedName, sizeof fixedName, "%s %d", "Grade", r);
        if (r == 1) SetCell(1, r, "Default");
        SetCell(kNameDefault, r, fixedName);
        SetCell(kName, r, d.GradeNames[k]);
        SetCell(kCodeDefault, r, FixedGradeCode(r));
        SetCell(kCode, r, d.GradeCodes[k]);
        SetCell(kTypeDefault, r, kSawWood);
        SetCell(kType, r, typeText(d.GradeFlags[k].empty() ? '1' : d.GradeFlags[k][0]));
    }
    for (int j = 0; j < kGroups; ++j) {
        const auto g = static_cast<std::size_t>(j);
        for (int r = 1; r <= kGrades; ++r) {
            const auto k = static_cast<std::size_t>(r - 1);
            const int row = kGrades + kGrades * j + r;
            if (r == 1) SetCell(1, row, d.GroupNames[g]);
            SetCell(kNameDefault, row, d.GradeNames[k]);
            SetCell(kName, row, TabField(d.GroupTexts6[g], r - 1));
            SetCell(kCodeDefault, row, d.GradeCodes[k]);
            SetCell(kCode, row, TabField(d.GroupTexts7[g], r - 1));
            SetCell(kTypeDefault, row, typeText(d.GradeFlags[k].empty() ? '1' : d.GradeFlags[k][0]));
            // A type string shorter than its grades leaves the grade not saw wood.
            const std::string& types = d.GroupTexts8[g];
            SetCell(kType, row, typeText(k < types.size() ? types[k] : '1'));
        }
    }
    initialising_ = 0;
    return true;
}

int CGradeNamesCodes::OnGridLeaveCell(int col, int row, int, int) {
    if (initialising_ || IsCancelHeld()) return 0;
    auto* ok = qobject_cast<QAbstractButton*>(GetDlgItem(kOkId));
    const bool okHeld = ok != nullptr && ok->isDown();
    if (okHeld) gradeRefusalShown = 0;
    if (row < 1 || row > kGrades || (col != kName && col != kCode)) return 0;
    const bool code = col == kCode;
    std::string text = Cleaned(Cell(col, row), code ? 1 : 0);
    auto refuse = [&](const char* message) {
        SetCell(col, row, text);
        if (gradeRefusalShown != 0) {
            gradeRefusalShown = 0;
        } else {
            QuietMessageBox(message, MB_OK);
            if (!okHeld) gradeRefusalShown = 1;
        }
        return 1;
    };
    if (text.empty()) return refuse(kBlankMessage);
    if (code) {
        text = Upper(text);
        if (IsReservedCode(text)) return refuse(kReservedMessage);
        for (int other = 1; other <= kGrades; ++other)
            if (other != row && Upper(Cleaned(Cell(kCode, other), 1)) == text) return refuse(kUniqueMessage);
    }
    SetCell(col, row, text);
    const int defaultCol = code ? kCodeDefault : kNameDefault;
    for (int j = 0; j < kGroups; ++j) SetCell(defaultCol, kGrades + kGrades * j + row, text);
    return 0;
}

void CGradeNamesCodes::OnOkButton() {
    if (document == nullptr) return;
    std::array<std::string, kGrades> names, codes;
    // The default rows as the user left them, before they are cleaned.
    std::array<std::string, kGrades> leftNames, leftCodes;
    for (int r = 1; r <= kGrades; ++r) {
        leftNames[static_cast<std::size_t>(r - 1)] = Cell(kName, r);
        leftCodes[static_cast<std::size_t>(r - 1)] = Cell(kCode, r);
    }
    bool blank = false;
    for (int r = 1; r <= kGrades; ++r) {
        const auto k = static_cast<std::size_t>(r - 1);
        names[k] = Cleaned(Cell(kName, r), 0);
        SetCell(kName, r, names[k]);
        codes[k] = Upper(Cleaned(Cell(kCode, r), 1));
        SetCell(kCode, r, codes[k]);
        if (names[k].empty() || codes[k].empty()) {
            blank = true;
            break;
        }
        if (IsReservedCode(codes[k])) {
            QuietMessageBox(kReservedMessage, MB_OK);
            return;
        }
    }
    if (blank) {
        QuietMessageBox(kBlankMessage, MB_OK);
        return;
    }
    for (int p = 0; p < kGrades; ++p)
        for (int q = p + 1; q < kGrades; ++q)
            if (codes[static_cast<std::size_t>(p)] == codes[static_cast<std::size_t>(q)]) {
                QuietMessageBox(kUniqueMessage, MB_OK);
                return;
            }
    // A value left as it was shown goes back as it came: an unchanged OK
    // takes no blank out of a stored name and rebuilds no group's lists.
    CQuorvelDoc& d = *document;
    auto typeText = [](const std::string& flags, std::size_t k) {
        return (k < flags.size() ? flags[k] : '1') == '0' ? std::string(kSawWood) : std::string();
    };
    for (int r = 1; r <= kGrades; ++r) {
        const auto k = static_cast<std::size_t>(r - 1);
        d.GradeNames[k] = KeptOrRead(leftNames[k], d.GradeNames[k], d.GradeNames[k],
                                     [&](const std::string&) { return Cleaned(Cell(kName, r), 1); });
        d.GradeCodes[k] = KeptOrRead(leftCodes[k], d.GradeCodes[k], d.GradeCodes[k],
                                     [&](const std::string&) { return Cleaned(Cell(kCode, r), 1); });
        d.GradeFlags[k] = KeptOrRead(Cell(kType, r), typeText(d.GradeFlags[k].empty() ? "1" : d.GradeFlags[k], 0),
                                     d.GradeFlags[k], [](const std::string& type) {
                                         return std::string(1, type == kSawWood ? '0' : '1');
                                     });
    }
    const std::string pad(8, '\t');
    for (int j = 0; j < kGroups; ++j) {
        const auto g = static_cast<std::size_t>(j);
        std::string nameList, codeList, types, now, shown;
        for (int r = 1; r <= kGrades; ++r) {
            const auto k = static_cast<std::size_t>(r - 1);
            const int row = kGrades + kGrades * j + r;
            const std::string name = Cell(kName, row), code = Cell(kCode, row), type = Cell(kType, row);
            now += name + '\n' + code + '\n' + type + '\n';
            shown += TabField(d.GroupTexts6[g], r - 1) + '\n' + TabField(d.GroupTexts7[g], r - 1) + '\n' +
                     typeText(d.GroupTexts8[g], k) + '\n';
            nameList += Cleaned(name, 1) + "\t";
            codeList += Cleaned(code, 1) + "\t";
            types += type == kSawWood ? '0' : '1';
        }
        // The group's lists are rebuilt only when a row of it changed.
        auto list = [&](std::string& stored, const std::string& rebuilt) {
            stored = KeptOrRead(now, shown, stored, [&](const std::string&) { return rebuilt; });
        };
        list(d.GroupTexts6[g], nameList + pad);
        list(d.GroupTexts7[g], codeList + pad);
        list(d.GroupTexts8[g], types + "00000000");
    }
    EndDialog(static_cast<int>(IDOK));
}

// ---- product names and codes by group ---------------------------------------------------

CPrdNamesByGrpNames::CPrdNamesByGrpNames(QWidget* parent) : CDialog(204, parent) {
    setWindowTitle("Product names and codes by group name");
    gridControl_ = new CSpreadGrid;
    AddControl(kGridId, gridControl_);
    gridControl_->setGeometry(MapDialogRect(7, 7, 440, 220));
    AddButton(1, "OK", 7, 232, 50, 14, true);
    AddButton(2, "Cancel", 65, 232, 50, 14);
}

std::string CPrdNamesByGrpNames::Cell(int col, int row) { return grid_.GetCellTextAt(col, row); }
void CPrdNamesByGrpNames::SetCell(int col, int row, const std::string& text) { grid_.SetCellTextAt(col, row, text); }

bool CPrdNamesByGrpNames::OnInitDialog() {
    if (document == nullptr) {
        EndDialog(static_cast<int>(IDCANCEL));
        return true;
    }
    const CQuorvelDoc& d = *document;
    LoadGridLayoutFile(gridControl_, GridLayoutFilePath("IDD_GROUP_PRODUCT_NAMES.ss6"));
    grid_.AttachControl(gridControl_);
    grid_.SetMaxCols(9);
    SetGridColumnHeaders(grid_, PrdNamesByGrpNamesGridTitles);
    grid_.SetScrollBars(2);
    grid_.SetMaxRows(kGroups + 1);
    for (int col : {3, 5, 7, 9}) {
        grid_.SetBlockMode(1);
        grid_.SetCol(col);
        grid_.SetCol2(col);
        grid_.SetRow(1);
        grid_.SetRow2(kGroups + 1);
        grid_.SetEditCell(3);
        grid_.SetBlockMode(0);
    }
    SetCell(1, 1, "Default");
    for (int p = 1; p <= 4; ++p) {
        SetCell(2 * p, 1, defaultNames[static_cast<std::size_t>(p)]);
        SetCell(2 * p + 1, 1, defaultCodes[static_cast<std::size_t>(p)]);
    }
    const std::array<const std::array<std::string, kGroupTextCapacity>*, 4> names = {
        &d.GroupTexts1, &d.GroupTexts2, &d.GroupTexts3, &d.GroupTexts4};
    for (int j = 0; j < kGroups; ++j) {
        const auto g = static_cast<std::size_t>(j);
        const int row = j + 2;
        SetCell(1, row, d.GroupNames[g]);
        for (int p = 1; p <= 4; ++p) {
            SetCell(2 * p, row, (*names[static_cast<std::size_t>(p - 1)])[g]);
            SetCell(2 * p + 1, row, TabField(d.GroupTexts5[g], p));
        }
    }
    return true;
}

void CPrdNamesByGrpNames::OnOK() {
    if (document == nullptr) return;
    std::array<std::string, 5> names = defaultNames, codes = defaultCodes;
    for (int p = 1; p <= 4; ++p) {
        names[static_cast<std::size_t>(p)] = Cell(2 * p, 1);
        codes[static_cast<std::size_t>(p)] = Cell(2 * p + 1, 1);
    }
    auto refuse = [](const char* message) { QuietMessageBox(message, MB_OK); };
    for (std::size_t i = 0; i < 5; ++i) {
        std::string code = TrimWhiteSpace(codes[i]);
        const std::size_t codeLength = code.size();
        code = Upper(Cleaned(code, 1));
        if (code.size() != codeLength) return refuse("Illegal character in a default product code.");
        if (code.empty()) return refuse("Blank default product codes are not allowed and/or illegal characters in codes");
        if (code.size() > 3) code.resize(3);
        std::string name = TrimWhiteSpace(names[i]);
        const std::size_t nameLength = name.size();
        name = Cleaned(name, 0);
        if (name.size() != nameLength) return refuse("Illegal character in a default product description.");
        if (name.empty())
            return refuse("Blank default product descriptions are not allowed and/or illegal characters in codes");
        if (name.size() > 10) name.resize(10);
        codes[i] = code;
        names[i] = name;
    }
    for (std::size_t p = 0; p < 5; ++p)
        for (std::size_t q = p + 1; q < 5; ++q)
            if (codes[p] == codes[q]) return refuse("Default product codes must be unique, and are not case sensitive.");
    for (std::size_t p = 0; p < 5; ++p)
        for (std::size_t q = p + 1; q < 5; ++q)
            if (names[p] == names[q]) return refuse("Default product descriptions must be unique.");
    defaultNames = names;
    defaultCodes = codes;
    CQuorvelDoc& d = *document;
    const std::array<std::array<std::string, kGroupTextCapacity>*, 4> groupNames = {
        &d.GroupTexts1, &d.GroupTexts2, &d.GroupTexts3, &d.GroupTexts4};
    for (int j = 0; j < kGroups; ++j) {
        const auto g = static_cast<std::size_t>(j);
        const int row = j + 2;
        std::string list = "\t", now, shown;
        for (int p = 1; p <= 4; ++p) {
            (*groupNames[static_cast<std::size_t>(p - 1)])[g] = Cell(2 * p, row);
            const std::string code = Cell(2 * p + 1, row);
            now += code + '\n';
            shown += TabField(d.GroupTexts5[g], p) + '\n';
            list += Cleaned(code, 1) + "\t";
        }
        // Codes left as they were shown keep the group's list as it came,
        // however it was separated.
        d.GroupTexts5[g] = KeptOrRead(now, shown, d.GroupTexts5[g], [&](const std::string&) { return list + "\t"; });
    }
    EndDialog(static_cast<int>(IDOK));
}

// ---- duplicate specifications and prices ---------------------------------------------------

CDupMerSpecs::CDupMerSpecs(QWidget* parent) : CDialog(276, parent) {
    setWindowTitle("Duplicate merchandising specifications");
    gridControl_ = new CSpreadGrid;
    AddControl(kGridId, gridControl_);
    gridControl_->setGeometry(MapDialogRect(7, 7, 260, 200));
    AddCheck(kSpecsId, "Duplicate Merch Specifications", 275, 7, 130, 10);
    AddCheck(kPricesId, "Duplicate Prices", 275, 21, 130, 10);
    AddButton(kClearId, "Clear Check Marks", 275, 40, 80, 14);
    AddButton(1, "Done", 275, 60, 50, 14, true);
    OnClicked(kClearId, [this] { OnClearCheckMarks(); });
    SSSetNotify(gridControl_, new DupNotify(this));
}

CDupMerSpecs::~CDupMerSpecs() { DetachNotify(gridControl_); }

void CDupMerSpecs::DoDataExchange(CDataExchange& dx) {
    dx.Check(kSpecsId, duplicateSpecs);
    dx.Check(kPricesId, duplicatePrices);
}

bool CDupMerSpecs::OnInitDialog() {
    initialising_ = 1;
    LoadGridLayoutFile(gridControl_, GridLayoutFilePath("IDD_DUP_MER_SPECS.ss6"));
    grid_.AttachControl(gridControl_);
    grid_.SetMaxCols(2);
    grid_.SetMaxRows(kGroups);
    SetGridColumnHeaders(grid_, DupMerSpecsGridTitles);
    for (int r = 1; r <= kGroups; ++r) {
        const std::string name = document != nullptr ? document->GroupNames[static_cast<std::size_t>(r - 1)] : "";
        grid_.SetRow(r);
        grid_.SetCol(1);
        grid_.SetButtonCell(name);
        grid_.SetCol(2);
        grid_.SetCheckBoxCell(name);
        grid_.SetText("0");
    }
    UpdateData(false);
    initialising_ = 0;
    return true;
}

void CDupMerSpecs::DuplicateFromGroup(int col, int row) {
    if (initialising_ || document == nullptr) return;
    if (!UpdateData(true)) return;
    if (duplicateSpecs == 0 && duplicatePrices == 0) {
        QuietMessageBox("You must request to duplicate specifications and/or prices", MB_OK);
        return;
    }
    if (col != 1 || row < 1 || row > kGroups) return;
    const int source = row - 1;
    for (int t = 1; t <= kGroups; ++t) {
        if (t == row) continue;
        const std::string mark = grid_.GetCellTextAt(2, t);
        if (mark.empty() || mark == "0") continue;
        if (duplicateSpecs) CopyGroupSpecifications(*document, source, t - 1);
        if (duplicatePrices) CopyGroupPrices(*document, source, t - 1);
        ++copies;
    }
}

void CDupMerSpecs::OnClearCheckMarks() {
    for (int r = 1; r <= kGroups; ++r) grid_.SetCellTextAt(2, r, "0");
}

void CDupMerSpecs::OnOK() {
    UpdateData(true);
    EndDialog(static_cast<int>(IDOK));
}

// ---- factories --------------------------------------------------------------------------------

namespace {

class GradeNamesCodesCommand : public IGradeNamesCodes {
public:
    int DoModal() override {
        CGradeNamesCodes d;
        d.document = document;
        return d.DoModal();
    }
};

class PrdNamesCommand : public IPrdNamesByGrpNames {
public:
    int DoModal() override {
        CPrdNamesByGrpNames d;
        d.document = document;
        d.defaultNames = defaultNames;
        d.defaultCodes = defaultCodes;
        const int result = d.DoModal();
        if (result == static_cast<int>(IDOK)) {
            defaultNames = d.defaultNames;
            defaultCodes = d.defaultCodes;
        }
        return result;
    }
};

class DupMerSpecsCommand : public IDupMerSpecs {
public:
    int DoModal() override {
        CDupMerSpecs d;
        d.document = document;
        const int result = d.DoModal();
        copies = d.copies;
        return result;
    }
};

}  // namespace

std::unique_ptr<IGradeNamesCodes> MakeGradeNamesCodes() { return std::make_unique<GradeNamesCodesCommand>(); }
std::unique_ptr<IPrdNamesByGrpNames> MakePrdNamesByGrpNames() { return std::make_unique<PrdNamesCommand>(); }
std::unique_ptr<IDupMerSpecs> MakeDupMerSpecs() { return std::make_unique<DupMerSpecsCommand>(); }
