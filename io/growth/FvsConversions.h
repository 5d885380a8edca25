#pragma once
// The FVS input database in its other forms: copied from an Access (or the
// SQLite) database through ODBC into a fresh SQLite database or a workbook,
// and from a workbook into a SQLite database. The target lies beside the
// source under the same name with the target's extension; it is never the
// source itself. Values reach SQLite as bound parameters.
#include <string>

struct FvsConversionOutcome {
    bool done = false;     // the copy ran to its end
    std::string target;
    int rows = 0;          // rows written
    int refusedRows = 0;   // rows the target refused (or workbook rows with nothing to write)
};

// The target path: source with its extension (compared without case)
// replaced. Empty when the source does not end with one of the accepted
// extensions (a '|'-separated list such as ".accdb|.mdb").
std::string FvsConversionTarget(const std::string& source, const std::string& acceptedExtensions,
                                const std::string& targetExtension);

// The copies; each reports its own failures through message boxes.
// Access (.accdb, .mdb) into SQLite.
FvsConversionOutcome ConvertFvsAccessToSqlite(const std::string& source);
// Access or SQLite (.db) into a workbook of three sheets.
FvsConversionOutcome ConvertFvsDatabaseToXlsx(const std::string& source);
// A workbook into SQLite; append keeps an existing target's rows.
FvsConversionOutcome ImportFvsXlsxToSqlite(const std::string& source, bool append);

// The commands: file choice (Cancel stops), the copy, the closing message.
void OnConvertFvsAccessToSqlite();
void OnConvertFvsAccessToXlsx();
void OnCreateFvsSqliteFromXlsx();
// Writing Access files is not possible here; the command says so.
void OnCreateFvsAccessFromSqlite();
inline constexpr const char* kFvsNoAccessWriterText =
    "FVS Access databases cannot be created on this system: Access files are read through mdbtools, which "
    "cannot write them. The FVS programs read the SQLite database (FVS_Submit.db) directly, and "
    "\"Convert FVS Access to FVS Xlsx\" gives a workbook of it.";
