#include "ui/dialogs/entry/ColumnNamesDlg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/StringHelpers.h"
#include "core/UnitConversion.h"
#include "core/gui/GridWindowHelpers.h"
#include "document/model/GridVocabulary.h"
#include "platform/NumericLocale.h"
#include "platform/grid/SpreadGrid.h"

namespace {

constexpr SSCOLORREF kLockedColour = 0x80FFFF;

bool IsMetric() { return MeasurementSystem == 1; }

// Decimals of the maximum shown in display units of a metric program.
int DisplayDecimals(const std::string& name, int formKind) {
    if (name == "Dbh" || name == "Sdm") return 1;
    if (name == "Tm") return 0;
    if (name == "RdG" || name == "SgB") return 2;
    if (name == "Sht" && formKind == 1) return 1;
    return 0;
}

UnitKind ConversionKind(const FactoryColumn& f) {
    return f.unitKind == 1 ? UnitInchCentimetre : (f.unitKind == 2 ? UnitFootDecimetre : UnitNone);
}

bool IsNumericColumn(const std::string& name) {
    static const char* const kNotNumeric[] = {"SpC", "Tree Product", "TreeProduct", "Rp", "Op", "Po",
                                              "TCatA", "TCatB", "AutoOnPlot"};
    for (const char* n : kNotNumeric)
        if (name == n) return false;
    return true;
}

std::string Format(double value, int decimals) {
    CNumericLocaleScope numbers;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", std::max(0, decimals), value);
    return buf;
}

}  // namespace

CColumumNames::CColumumNames(StandardColumnSet settings, int formKind, QWidget* parent)
    : CDialog(267, parent), m_settings(settings), m_formKind(formKind == 1 ? 1 : 0) {
    setWindowTitle("Reassign standard column names");
    m_factory = FactoryColumns(m_formKind, &m_slots);
    m_gridControl = new CSpreadGrid;
    AddControl(kGridId, m_gridControl);
    m_gridControl->setGeometry(MapDialogRect(7, 7, 420, 200));
    AddButton(1, "OK", 7, 212, 50, 14, true);
    AddButton(2, "Cancel", 62, 212, 50, 14);
}

bool CColumumNames::MaximumLocked(int slot) const { return m_factory[slot].locked; }

double CColumumNames::CellNumber(int col, int row) {
    m_grid.SetCol(col);
    m_grid.SetRow(row);
    return StrtodC(m_grid.GetText().c_str(), nullptr);
}

bool CColumumNames::OnInitDialog() {
    LoadGridLayoutFile(m_gridControl, GridLayoutFilePath("IDD_COLUMN_NAMES.ss6"));
    m_grid.AttachControl(m_gridControl);
    m_grid.SetMaxCols(11);
    m_grid.SetMaxRows(m_slots);
    SetGridColumnHeaders(m_grid, ColumnNamesGridTitles);
    SS_CELLTYPE check;
    SSSetTypeCheckBox(m_grid.GridWindow(), &check, 0, "Use");
    SSSetCellTypeRange(m_grid.GridWindow(), kUse, 1, kUse, m_slots, &check);
    SSSetTypeCheckBox(m_grid.GridWindow(), &check, 0, "ReadOnly");
    SSSetCellTypeRange(m_grid.GridWindow(), kReadOnly, 1, kReadOnly, m_slots, &check);

    const bool metric = IsMetric();
    for (int slot = 0; slot < m_slots; ++slot) {
        const std::size_t s = static_cast<std::size_t>(slot);
        const FactoryColumn& f = m_factory[slot];
        const int row = slot + 1;
        const bool used = (m_settings.flags[s] & 1u) != 0;
        const int decimals = metric ? f.metricDecimals : f.decimals;
        const double factoryMaximum = metric ? f.metricMaximum : f.maximum;
        const double factoryCellMaximum = metric ? f.metricCellMaximum : f.cellMaximum;

        double maximumValue = factoryMaximum;
        if (used && !MaximumLocked(slot)) {
            maximumValue = m_settings.maximum[s];
            if (metric && f.unitKind != 0)
                maximumValue = ConvertUnits(maximumValue, DisplayDecimals(f.desktopName, m_formKind),
                                            ConversionKind(f), ToMetric);
        }
        double minimum = 0.0, maximum = factoryMaximum, defaultValue = f.defaultValue;
        if (used && !MaximumLocked(slot)) {
            minimum = std::min(0.0, maximumValue);
            maximum = std::min(std::max(factoryCellMaximum, minimum), maximumValue);
            defaultValue = std::min(std::max(f.defaultValue, minimum), maximumValue);
        }

        const std::string& names = m_settings.names[s];
        const std::size_t tab = names.find('\t');
        const std::string desktop = names.substr(0, tab);
        const std::string handheld = tab == std::string::npos ? std::string() : names.substr(tab + 1);

        auto put = [&](int col, const std::string& text) {
            m_grid.SetCol(col);
            m_grid.SetRow(row);
            m_grid.SetText(text);
        };
        put(kUse, used ? "1" : "0");
        put(kDefaultName, f.desktopName);
        put(kNewName, desktop);
        put(kDefaultHandheld, f.handheldName);
        put(kNewHandheld, handheld);
        for (int col = kMinimum; col <= kDefault; ++col) {
            m_grid.SetCol(col);
            m_grid.SetRow(row);
            m_grid.SetCellTypeByKind(kCellNumberDecimals, nullptr, 64, 0, factoryCellMaximum, 0.0, decimals);
        }
        put(kMinimum, Format(minimum, decimals));
        put(kMaximum, Format(maximum, decimals));
        put(kDefault, Format(defaultValue, decimals));
        // Read only shows what is stored, so OK keeps it.
        put(kReadOnly, m_settings.readOnly[s] != 0 ? "1" : "0");
        put(kDecimals, std::to_string(decimals));
        put(kUnits, f.units);
        // Only the name, maximum and read-only cells are stored by OK; the
        // others are locked so nothing typed there is lost unseen.
        for (int col : {kDefaultName, kDefaultHandheld, kMinimum, kDefault, kDecimals, kUnits}) {
            SSSetLock(m_grid.GridWindow(), col, row, 1);
        }
        if (MaximumLocked(slot)) {
            SSSetLock(m_grid.GridWindow(), kMaximum, row, 1);
            for (int col : {kMinimum, kMaximum, kDefault}) {
                SSSetColor(m_grid.GridWindow(), col, row, kLockedColour, SS_COLOR_DEFAULT);
                SSSetBorder(m_grid.GridWindow(), col, row, SS_BORDER_LEFT | SS_BORDER_RIGHT | SS_BORDER_TOP | SS_BORDER_BOTTOM,
                            SS_BORDERSTYLE_SOLID, 0);
            }
        }
        SSSetColor(m_grid.GridWindow(), kDecimals, row, kLockedColour, SS_COLOR_DEFAULT);
    }
    return true;
}

void CColumumNames::OnOK() {
    int errorRow = 0, errorCol = 0;
    for (int slot = 0; slot < m_slots; ++slot) {
        const int row = slot + 1;
        m_grid.SetCol(kUse);
        m_grid.SetRow(row);
        if (m_grid.GetText() == "0" || MaximumLocked(slot)) continue;
        const double minimum = CellNumber(kMinimum, row);
        const double maximum = CellNumber(kMaximum, row);
        const double defaultValue = CellNumber(kDefault, row);
        if (minimum > maximum) {
            QuietMessageBox("Minimum value is greater then the maximum value.");
            errorRow = row;
            errorCol = kMinimum;
        }
        if (minimum > defaultValue) {
            QuietMessageBox("Default value is less then the minimum value.");
            errorRow = row;
            errorCol = kDefault;
        }
        if (defaultValue > maximum) {
            QuietMessageBox("Default value is greater then the maximum value.");
            errorRow = row;
            errorCol = kDefault;
        }
        if (errorRow != 0) {
            m_grid.SetActiveCell(errorCol, errorRow);
            return;
        }
    }

    const bool metric = IsMetric();
    for (int slot = 0; slot < m_slots; ++slot) {
        const std::size_t s = static_cast<std::size_t>(slot);
        const FactoryColumn& f = m_factory[slot];
        const int row = slot + 1;
        m_grid.SetCol(kUse);
        m_grid.SetRow(row);
        const bool used = m_grid.GetText() != "0" && !m_grid.GetText().empty();
        m_settings.minimum[s] = 0.0;
        m_settings.cellMaximum[s] = f.cellMaximum;
        m_settings.defaultValue[s] = f.defaultValue;
        m_settings.maximum[s] = f.maximum;
        m_settings.decimals[s] = static_cast<std::uint8_t>(f.decimals);
        m_settings.width[s] = static_cast<std::uint8_t>(f.width);
        m_settings.readOnly[s] = 0;
        m_settings.kind[s] = static_cast<std::uint8_t>(f.kind);
        if (!used) {
            m_settings.names[s].clear();
            m_settings.minimum[s] = m_settings.cellMaximum[s] = m_settings.defaultValue[s] = m_settings.maximum[s] = 0.0;
            m_settings.decimals[s] = m_settings.width[s] = m_settings.readOnly[s] = m_settings.kind[s] = 0;
            m_settings.flags[s] = 0;
            continue;
        }
        auto cell = [&](int col) {
            m_grid.SetCol(col);
            m_grid.SetRow(row);
            std::string text = m_grid.GetText();
            text = TrimWhiteSpace(text);
            return text;
        };
        std::string desktop = cell(kNewName);
        std::string handheld = cell(kNewHandheld);
        if (desktop.empty()) desktop = f.desktopName;
        if (handheld.empty()) handheld = f.handheldName;
        if (!MaximumLocked(slot)) {
            double maximum = CellNumber(kMaximum, row);
            if (metric && f.unitKind != 0) maximum = ConvertUnits(maximum, -1, ConversionKind(f), ToEnglish);
            m_settings.maximum[s] = maximum;
            if (IsNumericColumn(f.desktopName)) {
                CNumericLocaleScope numbers;
                char digits[64];
                std::snprintf(digits, sizeof digits, "%.0f", maximum);
                const int L = std::max<int>(1, static_cast<int>(std::strlen(digits)));
                const int decimals = f.decimals;
                m_settings.width[s] = static_cast<std::uint8_t>(decimals > 0 ? L + decimals + 1 : L);
                std::string nines(static_cast<std::size_t>(L), '9');
                if (decimals > 0) nines += "." + std::string(static_cast<std::size_t>(decimals), '9');
                m_settings.cellMaximum[s] = StrtodC(nines.c_str(), nullptr);
            }
        }
        m_settings.readOnly[s] = std::atoi(cell(kReadOnly).c_str()) != 0 ? 1 : 0;
        m_settings.names[s] = desktop + "\t" + handheld;
        m_settings.flags[s] = 3;
    }
    EndDialog(static_cast<int>(IDOK));
}
