#include "reports/ExternalDatabaseUpdate.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "core/OdbcConnectString.h"
#include "platform/ModuleLoader.h"
#include "platform/NumericLocale.h"
#include "reports/CustomFieldValueFormat.h"

namespace {

std::string UpperExtension(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string ext = path.substr(dot);
    for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return ext;
}

bool AnyOfFields2To5(const CustomReportDestination& d) {
    return std::any_of(d.Fields + 1, d.Fields + 5, [](const std::string& f) { return !f.empty(); });
}

// Fields 9 to 12 after the tract's defaults.
void ApplyObjectIdDefaults(const ExternalUpdateTract& tract, CustomReportDestination& d) {
    if (d.Fields[8].empty()) d.Fields[8] = tract.StringOid1;
    if (tract.TractNameForOid1) d.Fields[8] = tract.TractName;
    if (d.Fields[9].empty()) d.Fields[9] = tract.StringOid2;
    if (d.Fields[10].empty()) d.Fields[10] = std::to_string(tract.IntegerOid1);
    if (d.Fields[11].empty()) d.Fields[11] = std::to_string(tract.IntegerOid2);
}

std::string LandAreaText(double area) {
    CNumericLocaleScope cLocale;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%lf", area);
    return buffer;
}

}  // namespace

std::string ExternalConnectionText(const std::string& databasePart, const std::string& reportConnection) {
    if (databasePart.find(';') != std::string::npos || databasePart.find('=') != std::string::npos)
        return databasePart;
    if (databasePart.empty()) return reportConnection;
    const std::string ext = UpperExtension(databasePart);
    if (ext == ".MDB" || ext == ".ACCDB")
        return BuildOdbcConnectString(kOdbcAccess, databasePart, "", "", "", "", "", 0, 0);
    return reportConnection;
}

ExternalDatabaseUpdater::ExternalDatabaseUpdater(std::function<void(const std::string&)> log, std::string module)
    : log_(std::move(log)), module_(std::move(module)) {}

ExternalDatabaseUpdater::~ExternalDatabaseUpdater() { Release(); }

void ExternalDatabaseUpdater::Release() {
    FreeModule(handle_);
    handle_ = nullptr;
    initialize_ = nullptr;
    terminate_ = nullptr;
    update_ = nullptr;
    updateDbh_ = nullptr;
}

void ExternalDatabaseUpdater::Reset() {
    Release();
    state_ = State::None;
}

bool ExternalDatabaseUpdater::Bind(const ExternalUpdateTract& tract) {
    if (state_ == State::None) {
        handle_ = LoadModuleByName(module_);
        if (handle_ != nullptr) {
            initialize_ = reinterpret_cast<Initialize>(GetModuleEntry(handle_, "QVStandTableUpdateInitialize"));
            terminate_ = reinterpret_cast<Terminate>(GetModuleEntry(handle_, "QVStandTableUpdateTerminate"));
            update_ = reinterpret_cast<Update>(GetModuleEntry(handle_, "QVStandTableUpdateDatabase"));
            updateDbh_ = reinterpret_cast<UpdateDbhEntry>(GetModuleEntry(handle_, "QVStandTableUpdateDatabaseDbh"));
        }
        if (handle_ == nullptr || !initialize_ || !terminate_ || !update_ || !updateDbh_) {
            Release();
            state_ = State::Failed;
            if (log_) log_(kMsgUpdaterNotLoaded);
        } else {
            state_ = State::Bound;
            initialize_(tract.RunId.c_str());
        }
    }
    return state_ == State::Bound;
}

void ExternalDatabaseUpdater::UpdateLine(const ExternalUpdateTract& tract, const ExternalUpdateLine& line) {
    CustomReportDestination d;
    SplitCustomReportLine(line.Destination, line.FieldList, d);
    if (d.Table.empty() || d.Fields[0].empty() || !AnyOfFields2To5(d)) return;
    if (!Bind(tract)) return;
    const std::string connection = ExternalConnectionText(d.Database, tract.ReportConnection);
    ApplyObjectIdDefaults(tract, d);
    const std::string area = LandAreaText(tract.LandArea);
    const int result = update_(tract.RunId.c_str(), connection.c_str(), d.Table.c_str(), d.Fields[0].c_str(),
                               d.Fields[1].c_str(), d.Fields[2].c_str(), d.Fields[3].c_str(), d.Fields[4].c_str(),
                               d.Fields[8].c_str(), d.Fields[9].c_str(), d.Fields[10].c_str(), d.Fields[11].c_str(),
                               area.c_str(), line.ValueText.c_str(), line.TypeText.c_str());
    if (result != 1 && log_) log_("Could not update external database for custom report line " + line.Title + ".");
}

void ExternalDatabaseUpdater::UpdateDbh(const ExternalUpdateTract& tract, const ExternalUpdateLine& line,
                                        const double values[130][2]) {
    if (state_ != State::Bound || updateDbh_ == nullptr) return;
    CustomReportDestination d;
    SplitCustomReportLine(line.Destination, line.FieldList, d);
    if (d.Fields[5].empty() || d.Fields[6].empty() || d.Fields[7].empty() || !AnyOfFields2To5(d)) return;
    const std::string connection = ExternalConnectionText(d.Database, tract.ReportConnection);
    ApplyObjectIdDefaults(tract, d);
    const std::string area = LandAreaText(tract.LandArea);
    const int result = updateDbh_(tract.RunId.c_str(), connection.c_str(), d.Table.c_str(), d.Fields[0].c_str(),
                                  d.Fields[1].c_str(), d.Fields[2].c_str(), d.Fields[3].c_str(), d.Fields[4].c_str(),
                                  d.Fields[8].c_str(), d.Fields[9].c_str(), d.Fields[10].c_str(),
                                  d.Fields[11].c_str(), area.c_str(), &values[0][0], d.Fields[5].c_str(),
                                  d.Fields[7].c_str(), d.Fields[6].c_str(), "FLOAT");
    if (result != 1 && log_)
        log_("Could not update external dbh database for custom report line " + line.Title + ".");
}

void ExternalDatabaseUpdater::End(const ExternalUpdateTract& tract) {
    if (state_ == State::Bound && terminate_(tract.RunId.c_str()) == 0 && log_) log_(kMsgUpdaterIncomplete);
    if (state_ == State::Bound) {
        Release();
        state_ = State::None;
    }
}
