#include "reports/CustomReports.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "core/GroupRangeList.h"
#include "core/Parsing.h"
#include "core/TextFields.h"
#include "document/model/GridVocabulary.h"
#include "engine/compilation/StandTallies.h"
#include "platform/NumericLocale.h"
#include "reports/CustomFieldValueFormat.h"
#include "reports/ReportOutput.h"

namespace {

constexpr int kNoRow = -1;

// The tally row a variable reads and the row of its dollar value.
constexpr int kVariableRow[kCustomReportVariables] = {
    NumberOfTrees, BasalArea,     kNoRow,       PulpwoodCvob,  PulpwoodCvib,  PulpwoodTons,   PulpwoodCords,
    SawwoodCvob,   SawwoodCvib,   SawwoodTons,  SawwoodCords,  International, Doyle,          Scribner,
    TotalCvob,     TotalCvib,     TotalTons,    TotalCords,    PulpwoodValue, SolidwoodValue, TotalValue};
constexpr int kDollarRow[kCustomReportVariables] = {
    TotalValue,     TotalValue,     kNoRow,         PulpwoodValue,  PulpwoodValue,  PulpwoodValue,  PulpwoodValue,
    SolidwoodValue, SolidwoodValue, SolidwoodValue, SolidwoodValue, SolidwoodValue, SolidwoodValue, SolidwoodValue,
    TotalValue,     TotalValue,     TotalValue,     TotalValue,     PulpwoodValue,  SolidwoodValue, TotalValue};

constexpr int kAll = 4;

// The cull, sub-merchantable and reproduction values that a category adds
// to the trees and basal area rows.
struct Extras {
    double cullTrees = 0, cullBa = 0, smTrees = 0, smBa = 0, repro = 0;
};

// Sum of products (bit p set: product p) of one row.
double Products(const double (*rows)[kCruiseVariables], unsigned mask, int row) {
    double sum = 0.0;
    for (int p = 0; p < kProductRows; ++p)
        if (mask & (1u << p)) sum += rows[p][row];
    return sum;
}

// The product rows of a category 0 to 21 (0: none).
unsigned ProductMask(int c) {
    switch (c) {
    case 0: case 1: case 2: case 3: case 4: return 1u << c;
    case 5: case 13: return 0b1110;
    case 9: case 10: case 11: return 1u << kAll;
    case 12: return 0b0001;
    case 14: return 0b0011;
    case 15: return 0b0110;
    case 16: return 0b1100;
    default: return 0;
    }
}

// The trees (row 0) or basal area (row 1) of a category: its products and
// the cull, sub-merchantable and reproduction parts it names.
double TreesOrBasalArea(const double (*rows)[kCruiseVariables], int c, int row, const Extras& e) {
    const bool trees = row == NumberOfTrees;
    const double cull = trees ? e.cullTrees : e.cullBa;
    const double sm = trees ? e.smTrees : e.smBa;
    const double repro = trees ? e.repro : 0.0;
    const double products = Products(rows, ProductMask(c), row);
    switch (c) {
    case 6: return cull;
    case 7: return sm;
    case 8: return repro;
    case 9: case 13: return products + cull;
    case 10: case 12: return products + sm;
    case 11: return products + cull + sm;
    default: return products;
    }
}

double Value(const double (*rows)[kCruiseVariables], int c, int row, const Extras& e) {
    if (row == NumberOfTrees || row == BasalArea) return TreesOrBasalArea(rows, c, row, e);
    return Products(rows, ProductMask(c), row);
}

std::string Dashes(int n) { return std::string(static_cast<std::size_t>(n), '-'); }

std::string Label(const std::string& title) {
    char buffer[32];
    CopyStringToFixedField(buffer, sizeof buffer, title, 25, ' ');
    return buffer;
}

// "%.*lf" in the C locale ("%lf" is six decimals).
std::string Fixed(double v, int decimals) {
    CNumericLocaleScope cLocale;
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*lf", decimals, v);
    return buffer;
}

std::string Trim(const std::string& text) {
    std::size_t first = 0, last = text.size();
    while (first < last && static_cast<unsigned char>(text[first]) <= ' ') ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ') --last;
    return text.substr(first, last - first);
}

}  // namespace

CustomReports::CustomReports(std::function<void(const std::string&)> log, std::string updaterModule)
    : updater_(std::move(log), std::move(updaterModule)) {}

CustomReports::~CustomReports() = default;

void CustomReports::AllocCustomReportBuffers() {
    if (Settings.CustomReportsOn == 0) return;
    auto zeros = [](std::size_t n) { return std::unique_ptr<double[]>(new double[n]()); };
    value_ = zeros(kCustomReportLines);
    dollars_ = zeros(kCustomReportLines);
    errorSum_ = zeros(kCustomReportLines);
    dollarErrorSum_ = zeros(kCustomReportLines);
    trees_ = zeros(kCustomReportLines);
    basalArea_ = zeros(kCustomReportLines);
    errorFlag_.reset(new std::uint8_t[kCustomReportLines]());
    dbhValues_.reset();
    if (Settings.CustomDbhTablesOn != 0) dbhValues_ = zeros(std::size_t{kCustomDbhClasses} * kCustomReportLines * 2);
}

void CustomReports::FreeCustomReportBuffers() {
    if (Settings.CustomReportsOn == 0) return;
    value_.reset();
    dollars_.reset();
    errorSum_.reset();
    dollarErrorSum_.reset();
    trees_.reset();
    basalArea_.reset();
    errorFlag_.reset();
    dbhValues_.reset();
}

double CustomReports::CustomDbhValue(int d, int i, int k) const {
    if (!dbhValues_) return 0.0;
    return dbhValues_[(static_cast<std::size_t>(d) * kCustomReportLines + static_cast<std::size_t>(i)) * 2 +
                      static_cast<std::size_t>(k)];
}

int CustomReports::CustomReportLineKindOf(int i) const {
    return CustomReportLineKind(Lines[static_cast<std::size_t>(i)].Title);
}

bool CustomReports::SelectsGroup(const CustomReportLine& line, int group) const {
    if (line.GroupRanges.empty()) return line.Group == group;
    std::vector<std::uint16_t> starts, ends;
    if (ParseGroupRangeList(line.GroupRanges, starts, ends) != 0) return false;
    for (std::size_t k = 0; k < starts.size() && k < ends.size(); ++k)
        if (starts[k] - 1 <= group && group <= ends[k] - 1) return true;
    return false;
}

void CustomReports::WriteCustomReports(const CustomGroupResults& group) {
    if (Settings.CustomReportsOn == 0 || !value_ || group.Stats == nullptr) return;
    for (int i = 0; i < kCustomReportLines; ++i) {
        CustomReportLine& line = Lines[static_cast<std::size_t>(i)];
        if (line.Variable == kCustomMeanDbhVariable) line.DbhTableFlag = static_cast<std::int16_t>(line.DbhTableFlag & ~1);
        if (CustomReportLineKindOf(i) != 0) continue;
        if (!SelectsGroup(line, group.CurrentGroup)) continue;
        int flag = 1;
        AccumulateCustomReportLine(i, flag, line.Variable, line.Category, group);
        errorFlag_[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(flag);
    }
}

void CustomReports::SumCullTally(const CustomGroupResults& g, double& trees, double& basalArea) {
    trees = basalArea = 0.0;
    for (int k = 0; k < g.Stats->CullClassCount && k < kCullClasses; ++k)
        if (g.Stats->CullTally[k][0] > 0.000001) {
            trees += g.Stats->CullTally[k][0];
            basalArea += g.Stats->CullTally[k][1];
        }
}

void CustomReports::SumSubMerchantableTally(const CustomGroupResults& g, double& trees, double& basalArea) {
    trees = basalArea = 0.0;
    if (!g.SubMerchDataExist) return;
    for (int k = 0; k < g.Stats->SubMerchClassCount && k < kSubMerchClasses; ++k)
        if (g.Stats->SubMerchTally[k][0] > 0.000001) {
            trees += g.Stats->SubMerchTally[k][0];
            basalArea += g.Stats->SubMerchTally[k][1];
        }
}

void CustomReports::SumReproductionTally(const CustomGroupResults& g, double& trees, double& basalArea) {
    trees = basalArea = 0.0;
    if (!g.ReproDataExist) return;
    for (int k = 0; k < g.Stats->ReproClassCount && k < kReproClasses; ++k)
        if (g.Stats->ReproCountTally[k] > 0.0) trees += g.Stats->ReproCountTally[k];
}

void CustomReports::AccumulateCustomReportLine(int i, int& flag, int variable, int category,
                                               const CustomGroupResults& group) {
    const ReportStatistics& s = *group.Stats;
    const std::size_t li = static_cast<std::size_t>(i);
    const int c = category;
    Extras e;
    double unused = 0.0;
    SumCullTally(group, e.cullTrees, e.cullBa);
    SumSubMerchantableTally(group, e.smTrees, e.smBa);
    SumReproductionTally(group, e.repro, unused);

    if (c >= 22 && c <= 35) {
        if (c == 22) value_[li] = group.SiteTreeAge;
        if (c == 23) value_[li] = group.SiteTreeHeight;
        if (c == 24 && group.SiteIndexStatus == 1) value_[li] = group.SiteIndex;
        if (c == 25) value_[li] = group.SiteIndexBaseAge;
        return;
    }
    if (c >= 36) {
        flag = 0;
        return;
    }
    if (c >= 5) flag = 0;
    if (variable < 0 || variable >= kCustomReportVariables) return;

    if (variable <= kCustomMeanDbhVariable) {
        if (c == 11) {
            trees_[li] += s.StratumMeans[kAll][NumberOfTrees] + e.repro;
            basalArea_[li] += s.StratumMeans[kAll][BasalArea];
        } else {
            trees_[li] += TreesOrBasalArea(s.StratumMeans, c, NumberOfTrees, e);
            basalArea_[li] += TreesOrBasalArea(s.StratumMeans, c, BasalArea, e);
        }
        if (variable == kCustomMeanDbhVariable) {
            const double k = group.Metric ? 112.837917 : 13.54055;
            if (trees_[li] > 0.0) value_[li] = k * std::sqrt(basalArea_[li] / trees_[li]);
            return;
        }
    }
    const int r = kVariableRow[variable];
    const int v = kDollarRow[variable];
    value_[li] += Value(s.StratumMeans, c, r, e);
    dollars_[li] += Products(s.StratumMeans, ProductMask(c), v);
    if (flag == 1) {
        errorSum_[li] -= s.StratumMeans[c][r] * s.StratumErrorPercent[c][r];
        dollarErrorSum_[li] -= s.StratumMeans[c][v] * s.StratumErrorPercent[c][v];
    }
    if (Settings.CustomDbhTablesOn == 0 || !dbhValues_) return;
    for (int d = 0; d < group.DbhClassCount && d < kCustomDbhClasses && d < kReportDbhClasses; ++d) {
        Extras x;
        if (d < s.CullClassCount && d < kCullClasses && s.CullTally[d][0] > 0.000001) {
            x.cullTrees = s.CullTally[d][0];
            x.cullBa = s.CullTally[d][1];
        }
        if (group.SubMerchDataExist && d < s.SubMerchClassCount && d < kSubMerchClasses &&
            s.SubMerchTally[d][0] > 0.000001) {
            x.smTrees = s.SubMerchTally[d][0];
            x.smBa = s.SubMerchTally[d][1];
        }
        if (group.ReproDataExist && d < s.ReproClassCount && d < kReproClasses && s.ReproCountTally[d] > 0.0)
            x.repro = s.ReproCountTally[d];
        const double(*D)[kCruiseVariables] = s.DbhClassTally[d];
        double* cell = &dbhValues_[(static_cast<std::size_t>(d) * kCustomReportLines + li) * 2];
        double trees = 0.0;
        if (c == 11 && (r == NumberOfTrees || r == BasalArea))
            trees = r == NumberOfTrees ? D[kAll][NumberOfTrees] + x.repro : D[kAll][BasalArea];
        else
            trees = Value(D, c, r, x);
        cell[0] += trees;
        cell[1] += Products(D, ProductMask(c), v);
    }
}

// ---- the summary ----

void CustomReports::WriteCustomSummaryHeading(ReportContext& ctx) {
    std::FILE* f = ctx.ReportFile;
    ReportPrintf(f, "Table %3d. %s executive summary volume and value report.\n", ctx.TableCounter,
                 ReportVariantWord(ctx, "Custom", "Future custom", "Past custom"));
    ReportPrintf(f, "           Tract........: %-s\n\n", ctx.TractName.c_str());
    for (const std::string& line : Settings.CustomHeadingLines) ReportPrintf(f, "%s\n", line.c_str());
    ReportPrintf(f, "\n");
    if (Settings.CustomValueColumns != 0)
        ReportPrintf(f, "                          Volume                       Value (Dollars)\n"
                        "                          ---------------------------- ---------------------\n"
                        "Volume-Value description  Total tract Unit area Units  Total tract Unit area\n"
                        "------------------------- ----------- --------- ------ ----------- ---------\n");
    else
        ReportPrintf(f, "                          Volume\n"
                        "                          ----------------------------\n"
                        "Volume-Value description  Total tract Unit area Units\n"
                        "------------------------- ----------- --------- ------\n");
}

void CustomReports::WriteCustomSummaryFooter(ReportContext& ctx) {
    std::FILE* f = ctx.ReportFile;
    ReportPrintf(f, "%s\n", Dashes(Settings.CustomValueColumns != 0 ? 76 : 54).c_str());
    for (const std::string& line : Settings.CustomFootnoteLines) ReportPrintf(f, "%s\n", line.c_str());
    ReportPrintf(f, "\f\n");
}

std::string CustomReports::InformationText(int c, double landArea) const {
    switch (c) {
    case 26: return Tract.SiteIndexSpeciesCode;
    case 27: return Tract.SiteIndexSpeciesName;
    case 28: {
        int year = 0, month = 0, day = 0;
        if (ParseDateText(Tract.CruiseDate, &year, &month, &day) == 1) {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, day);
            return buffer;
        }
        return Tract.CruiseDate;
    }
    case 29: return Tract.Cruisers;
    case 30: return Tract.TractName;
    case 31: return Tract.TractLocation;
    case 32: return Tract.OtherTractInfo;
    case 33: return Tract.TractOwner;
    case 34: return Tract.TemplateId;
    case 35: return Fixed(landArea, 1);
    default: break;
    }
    const std::size_t field = static_cast<std::size_t>(c - 36);
    if (c < 36 || !Tract.CustomFieldsInUse || field >= Tract.CustomFields.size()) return {};
    const CustomFieldEntry& e = Tract.CustomFields[field];
    if (!e.Print || e.Name.empty()) return {};
    std::string text = FormatCustomFieldValue(e.StoredType, static_cast<int>(field), e.Decimals, e.Number, e.Text,
                                              e.ListIndex, 1, e.Name, -1);
    if (e.StoredType == 6) {
        // A date and time field: its day, month and year in local time; a
        // field never set has no date to show.
        const long long seconds = std::strtoll(text.c_str(), nullptr, 10);
        if (seconds == 0) return {};
        const std::time_t t = static_cast<std::time_t>(seconds);
        std::tm local{};
        if (localtime_r(&t, &local) == nullptr) return {};
        char buffer[48];
        std::snprintf(buffer, sizeof buffer, "%d/%d/%d", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
        return buffer;
    }
    return text;
}

const char* CustomReports::InformationType(int c) const {
    if (c <= 25 || c == 35) return "FLOAT";
    if (c <= 34) return "CHARACTER";
    const std::size_t field = static_cast<std::size_t>(c - 36);
    if (field < Tract.CustomFields.size() && Tract.CustomFields[field].StoredType == 0) return "FLOAT";
    return "CHARACTER";
}

void CustomReports::UpdateLine(int i, double landArea, const std::string& printedText) {
    const CustomReportLine& line = Lines[static_cast<std::size_t>(i)];
    ExternalUpdateLine update;
    update.Title = line.Title;
    update.Destination = line.Destination;
    update.FieldList = line.FieldList;
    const int c = line.Category;
    if (c <= 25)
        update.ValueText = Fixed(value_[static_cast<std::size_t>(i)], 6);
    else if (c == 35)
        update.ValueText = Fixed(landArea, 1);
    else
        update.ValueText = Trim(printedText);
    update.TypeText = InformationType(c);
    ExternalUpdateTract tract = Tract.Update;
    tract.LandArea = landArea;
    tract.TractName = Tract.TractName;
    updater_.UpdateLine(tract, update);
}

void CustomReports::UpdateExternalDatabase(ReportContext& ctx) {
    if (Settings.CustomReportsOn == 0 || !value_) return;
    std::FILE* f = ctx.ReportFile;
    const bool values = Settings.CustomValueColumns != 0;
    updater_.Reset();
    ++ctx.TableCounter;
    int count = 14;
    WriteCustomSummaryHeading(ctx);
    for (int i = 0; i < kCustomReportLines; ++i) {
        const CustomReportLine& line = Lines[static_cast<std::size_t>(i)];
        const std::size_t li = static_cast<std::size_t>(i);
        switch (CustomReportLineKindOf(i)) {
        case 1: break;
        case 2:
            ReportPrintf(f, "\n");
            ++count;
            break;
        case 3:
            ReportPrintf(f, "%s\n", Dashes(values ? 76 : 54).c_str());
            ++count;
            break;
        default: {
            const std::string label = Label(line.Title);
            const int c = line.Category;
            std::string text;
            if (c <= 21) {
                const double a = line.Variable == kCustomMeanDbhVariable ? 0.0 : ctx.LandArea;
                const int variable = line.Variable < kCustomReportVariables ? line.Variable : 0;
                ReportPrintf(f, "%s%12.0lf%10.1lf %s", label.c_str(), std::floor(a * value_[li] + 0.5), value_[li],
                             ReportVariableUnitLabels[static_cast<std::size_t>(variable)].c_str());
                if (values)
                    ReportPrintf(f, "%12.0lf%10.1lf", std::floor(ctx.LandArea * dollars_[li] + 0.5), dollars_[li]);
            } else if (c <= 25) {
                ReportPrintf(f, "%s%12.0lf%10.1lf %s", label.c_str(), 0.0, value_[li],
                             c == 23 || c == 24 ? "Len" : "Yrs");
            } else {
                text = InformationText(c, ctx.LandArea);
                char field[32];
                CopyTextToFixedField(field, sizeof field, text.c_str(), 21, ' ');
                ReportPrintf(f, "%s %s %s", label.c_str(), field, c == 35 ? "Area" : "");
            }
            ReportPrintf(f, "\n");
            ++count;
            UpdateLine(i, ctx.LandArea, text);
            break;
        }
        }
        if (count > 60) {
            count = 13;
            WriteCustomSummaryFooter(ctx);
            WriteCustomSummaryHeading(ctx);
        }
    }
    WriteCustomSummaryFooter(ctx);
    if (Settings.CustomErrorReport != 0) WriteCustomSamplingErrorReport(ctx);
    WriteCustomDbhTables(ctx);
    ExternalUpdateTract tract = Tract.Update;
    tract.LandArea = ctx.LandArea;
    updater_.End(tract);
}

// ---- the sampling error report ----

void CustomReports::WriteCustomErrorHeading(ReportContext& ctx) {
    std::FILE* f = ctx.ReportFile;
    ReportPrintf(f, "Table %3d. %s custom executive summary sampling error report at %u confidence.\n",
                 ctx.TableCounter, ReportVariantWord(ctx, "Per", "Future per", "Past per"),
                 static_cast<unsigned>(ctx.ConfidencePercent));
    ReportPrintf(f, "           Tract........: %-s\n\n", ctx.TractName.c_str());
    for (const std::string& line : Settings.CustomHeadingLines) ReportPrintf(f, "%s\n", line.c_str());
    ReportPrintf(f, "\n");
    if (Settings.CustomValueColumns != 0)
        ReportPrintf(f, "                          Volume      Value ($)\n"
                        "                          ----------- -----------\n"
                        "Volume-Value description  Percent SE  PercentSE\n"
                        "------------------------- ----------- -----------\n");
    else
        ReportPrintf(f, "                          Volume\n"
                        "                          -----------\n"
                        "Volume-Value description  Percent SE\n"
                        "------------------------- -----------\n");
}

void CustomReports::WriteCustomErrorFooter(ReportContext& ctx) {
    std::FILE* f = ctx.ReportFile;
    ReportPrintf(f, "%s\n", Dashes(Settings.CustomValueColumns != 0 ? 49 : 37).c_str());
    for (const std::string& line : Settings.CustomFootnoteLines) ReportPrintf(f, "%s\n", line.c_str());
    ReportPrintf(f, "\f\n");
}

void CustomReports::WriteCustomSamplingErrorReport(ReportContext& ctx) {
    if (Settings.CustomReportsOn == 0 || !value_) return;
    std::FILE* f = ctx.ReportFile;
    const bool values = Settings.CustomValueColumns != 0;
    ++ctx.TableCounter;
    int count = 13;
    WriteCustomErrorHeading(ctx);
    for (int i = 0; i < kCustomReportLines; ++i) {
        const CustomReportLine& line = Lines[static_cast<std::size_t>(i)];
        const std::size_t li = static_cast<std::size_t>(i);
        const int kind = CustomReportLineKindOf(i);
        if (kind == 1) continue;
        if (kind == 2) {
            ReportPrintf(f, "\n");
        } else if (kind == 3) {
            ReportPrintf(f, "%s\n", Dashes(values ? 49 : 37).c_str());
        } else {
            if (line.Variable == kCustomMeanDbhVariable || line.Category > 5) continue;
            const bool flagged = errorFlag_[li] == 1;
            const double e = flagged && errorSum_[li] < 0.0 && value_[li] > 0.0 ? -(errorSum_[li] / value_[li]) : -1.0;
            errorSum_[li] = e;
            ReportPrintf(f, "%s%12.1lf", Label(line.Title).c_str(), e);
            if (values) {
                const double de = flagged && dollarErrorSum_[li] < 0.0 && dollars_[li] > 0.0
                                      ? -(dollarErrorSum_[li] / dollars_[li])
                                      : -1.0;
                dollarErrorSum_[li] = de;
                ReportPrintf(f, "%12.1lf", de);
            }
            ReportPrintf(f, "\n");
        }
        ++count;
        if (count > 60) {
            count = 13;
            WriteCustomErrorFooter(ctx);
            WriteCustomErrorHeading(ctx);
        }
    }
    WriteCustomErrorFooter(ctx);
}

// ---- the dbh class tables ----

int CustomReports::WriteCustomDbhColumnHeadings(ReportContext& ctx, int columns, const int* lines, int w) {
    std::FILE* f = ctx.ReportFile;
    ReportPrintf(f, "\n   ");
    for (int k = 1; k <= columns; ++k)
        ReportPrintf(f, w ? " Column %1d                 " : " Column %1d    ", k);
    ReportPrintf(f, "\n   ");
    for (int k = 0; k < columns; ++k) ReportPrintf(f, "%s", w ? " -------------------------" : " ------------");
    ReportPrintf(f, "\nDbh");
    for (int k = 0; k < columns; ++k) {
        const int variable = Lines[static_cast<std::size_t>(lines[k])].Variable;
        const char* unit =
            ReportVariableUnitLabels[static_cast<std::size_t>(variable < kCustomReportVariables ? variable : 0)].c_str();
        if (w)
            ReportPrintf(f, " %s       Dollars     ", unit);
        else
            ReportPrintf(f, " %s      ", unit);
    }
    ReportPrintf(f, "\n---");
    for (int k = 0; k < columns; ++k) ReportPrintf(f, "%s", w ? " ------------ ------------" : " ------------");
    ReportPrintf(f, "\n");
    return 5;
}

void CustomReports::CountCustomDbhLine(ReportContext& ctx, int columns, const int* lines, int w, int& count,
                                       int repeatHeadings) {
    ++count;
    if (count <= 60) return;
    ReportPrintf(ctx.ReportFile, "\f\nTable %3d. Continued.\n\n", ctx.TableCounter);
    count = 3;
    if (repeatHeadings == 1) count += WriteCustomDbhColumnHeadings(ctx, columns, lines, w);
}

void CustomReports::WriteCustomDbhTable(ReportContext& ctx, int columns, const int* lines, int totalTract, int w) {
    std::FILE* f = ctx.ReportFile;
    ++ctx.TableCounter;
    ReportPrintf(f, "Table %3d. %s %s %s by dbh class summary report.\n", ctx.TableCounter,
                 ReportVariantWord(ctx, "Custom", "Future custom", "Past custom"),
                 totalTract ? "total tract" : "per unit land area", w ? "volume and value" : "volume");
    ReportPrintf(f, "           Tract........: %-s\n\n", ctx.TractName.c_str());
    for (const std::string& line : Settings.CustomHeadingLines) ReportPrintf(f, "%s\n", line.c_str());
    ReportPrintf(f, "\n");
    int count = 6 + WriteCustomDbhColumnHeadings(ctx, columns, lines, w);
    auto print = [&](double v) {
        if (totalTract)
            ReportPrintf(f, "%13.0lf", std::floor(ctx.LandArea * v + 0.5));
        else
            ReportPrintf(f, "%13.2lf", v);
    };
    for (int d = 0; d < kCustomDbhClasses; ++d) {
        double sum = 0.0;
        for (int k = 0; k < columns; ++k) {
            sum += CustomDbhValue(d, lines[k], 0);
            if (w) sum += CustomDbhValue(d, lines[k], 1);
        }
        if (!(sum > 0.000001)) continue;
        CountCustomDbhLine(ctx, columns, lines, w, count, 1);
        ReportPrintf(f, "%3d", d + 1);
        for (int k = 0; k < columns; ++k) {
            print(CustomDbhValue(d, lines[k], 0));
            if (w) print(CustomDbhValue(d, lines[k], 1));
        }
        ReportPrintf(f, "\n");
    }
    ReportPrintf(f, "---");
    for (int k = 0; k < columns; ++k) ReportPrintf(f, "%s", w ? " ------------ ------------" : " ------------");
    ReportPrintf(f, "\n");
    CountCustomDbhLine(ctx, columns, lines, w, count, 0);
    ReportPrintf(f, "Sum");
    for (int k = 0; k < columns; ++k) {
        print(value_[static_cast<std::size_t>(lines[k])]);
        if (w) print(dollars_[static_cast<std::size_t>(lines[k])]);
    }
    ReportPrintf(f, "\n");
    CountCustomDbhLine(ctx, columns, lines, w, count, 0);
    ReportPrintf(f, "---");
    for (int k = 0; k < columns; ++k) ReportPrintf(f, "%s", w ? "--------------------------" : "-------------");
    ReportPrintf(f, "\n");
    CountCustomDbhLine(ctx, columns, lines, w, count, 0);
    for (const std::string& line : Settings.CustomFootnoteLines) {
        ReportPrintf(f, "%s\n", line.c_str());
        CountCustomDbhLine(ctx, columns, lines, w, count, 0);
    }
    for (int k = 0; k < columns; ++k) {
        ReportPrintf(f, "Column %1d - %s\n", k + 1, Lines[static_cast<std::size_t>(lines[k])].Title.c_str());
        CountCustomDbhLine(ctx, columns, lines, w, count, 0);
    }
    ReportPrintf(f, "\f\n");
}

void CustomReports::WriteCustomDbhTables(ReportContext& ctx) {
    if (Settings.CustomReportsOn == 0 || Settings.CustomDbhTablesOn == 0 || !value_) return;
    auto eligible = [this](int i) {
        const CustomReportLine& line = Lines[static_cast<std::size_t>(i)];
        return CustomReportLineKindOf(i) == 0 && line.Variable != kCustomMeanDbhVariable && line.DbhTableFlag != 0 &&
               line.Category <= 21;
    };
    // The dbh values of the lines that name a dbh table, while the module
    // that the summary bound is still there.
    ExternalUpdateTract tract = Tract.Update;
    tract.LandArea = ctx.LandArea;
    tract.TractName = Tract.TractName;
    for (int i = 0; i < kCustomReportLines; ++i) {
        if (!eligible(i) || updater_.CurrentState() != ExternalDatabaseUpdater::State::Bound) continue;
        double block[kCustomDbhClasses][2] = {};
        for (int d = 0; d < kCustomDbhClasses; ++d) {
            block[d][0] = CustomDbhValue(d, i, 0);
            block[d][1] = CustomDbhValue(d, i, 1);
        }
        const CustomReportLine& line = Lines[static_cast<std::size_t>(i)];
        ExternalUpdateLine update;
        update.Title = line.Title;
        update.Destination = line.Destination;
        update.FieldList = line.FieldList;
        updater_.UpdateDbh(tract, update, block);
    }

    const int w = Settings.CustomValueColumns != 0 ? 1 : 0;
    const int capacity = w ? 3 : 6;
    int next = 0;
    for (;;) {
        int lines[6];
        int n = 0;
        while (next < kCustomReportLines && n < capacity) {
            if (eligible(next)) lines[n++] = next;
            ++next;
        }
        if (n == 0) break;
        const int scope = Settings.CustomDbhTableScope;
        if (scope == 0 || scope == 2) WriteCustomDbhTable(ctx, n, lines, 0, w);
        if (scope == 0 || scope == 1) WriteCustomDbhTable(ctx, n, lines, 1, w);
    }
}
