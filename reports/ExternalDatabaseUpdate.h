#pragma once
// Sending custom report values to an outside database through the updater
// module "QVExternalDatabaseUpdater_64.dll": the module is bound by the
// first line that names a destination, takes each line's value (and a dbh
// line's values by class), and is told the end of the summary. The module
// does the database work; the program only passes texts and numbers.
#include <functional>
#include <string>

inline constexpr const char* kExternalUpdaterModule = "QVExternalDatabaseUpdater_64.dll";
inline constexpr const char* kMsgUpdaterNotLoaded =
    "Could not load external database update dll. Database will not be uploaded.";
inline constexpr const char* kMsgUpdaterIncomplete =
    "The external dbh table was not completely successful. There may be errors in the database.";

// The tract's side of every call.
struct ExternalUpdateTract {
    std::string RunId;              // the special convention number
    std::string ReportConnection;   // the document's custom report database
    std::string TractName;
    std::string StringOid1, StringOid2;
    long IntegerOid1 = 0, IntegerOid2 = 0;
    bool TractNameForOid1 = false;  // "Replace String OID_1 Text Value with Tract Name at runtime"
    double LandArea = 0.0;
};

// One custom report line with a destination.
struct ExternalUpdateLine {
    std::string Title;
    std::string Destination;  // "database|table"
    std::string FieldList;    // up to twelve "|"-separated fields
    std::string ValueText;
    std::string TypeText = "FLOAT";
};

// The connection text a line sends: a connection text of its own as it is,
// an Access file's text (the program's one connection string builder, whose
// values are braced where ";" or "}" could end them early), or the
// document's custom report database.
std::string ExternalConnectionText(const std::string& databasePart, const std::string& reportConnection);

class ExternalDatabaseUpdater {
public:
    enum class State { None, Bound, Failed };

    // log writes to the run's error file.
    explicit ExternalDatabaseUpdater(std::function<void(const std::string&)> log,
                                     std::string module = kExternalUpdaterModule);
    ~ExternalDatabaseUpdater();
    ExternalDatabaseUpdater(const ExternalDatabaseUpdater&) = delete;
    ExternalDatabaseUpdater& operator=(const ExternalDatabaseUpdater&) = delete;

    // Releases the module of an earlier summary.
    void Reset();
    // A summary line, right after it is printed: sent when it names a table,
    // field 1 and one of fields 2 to 5 (binding the module on the first).
    void UpdateLine(const ExternalUpdateTract& tract, const ExternalUpdateLine& line);
    // A dbh table line's 130 pairs (value, dollar value per unit area):
    // sent only while the module is bound, when fields 6 to 8 and one of 2
    // to 5 are given.
    void UpdateDbh(const ExternalUpdateTract& tract, const ExternalUpdateLine& line, const double values[130][2]);
    // The end of the summary: the module is told and released.
    void End(const ExternalUpdateTract& tract);
    State CurrentState() const { return state_; }

private:
    bool Bind(const ExternalUpdateTract& tract);
    void Release();

    std::function<void(const std::string&)> log_;
    std::string module_;
    State state_ = State::None;
    void* handle_ = nullptr;
    using Initialize = int (*)(const char*);
    using Terminate = int (*)(const char*);
    using Update = int (*)(const char*, const char*, const char*, const char*, const char*, const char*,
                           const char*, const char*, const char*, const char*, const char*, const char*,
                           const char*, const char*, const char*);
    using UpdateDbhEntry = int (*)(const char*, const char*, const char*, const char*, const char*, const char*,
                                   const char*, const char*, const char*, const char*, const char*, const char*,
                                   const char*, const double*, const char*, const char*, const char*, const char*);
    Initialize initialize_ = nullptr;
    Terminate terminate_ = nullptr;
    Update update_ = nullptr;
    UpdateDbhEntry updateDbh_ = nullptr;
};
