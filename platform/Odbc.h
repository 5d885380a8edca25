#pragma once
// The ODBC classes the program uses, over unixODBC: a connection opened from
// a connection string without any driver prompt, statements with bound
// parameters, forward-only record sets read as text with a NULL flag, and an
// exception that carries the SQLSTATE and the driver's message but never the
// connection string or its password. Texts cross a connection as UTF-8
// bytes (a PostgreSQL or MySQL connection is set to that client encoding
// when it opens); the callers convert the program's Windows-1252 texts.
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

class CDBException : public std::exception {
public:
    CDBException(std::string sqlState, std::string message, int nativeError = 0);
    const char* what() const noexcept override { return m_strError.c_str(); }

    std::string m_strStateNativeOrigin;  // the five-character SQLSTATE ("08001", "42S02" ...)
    std::string m_strError;              // the driver's message
    int m_nNativeError = 0;
};

// The name under which the mdbtools driver registers (read-only Access files).
inline constexpr const char* kMdbToolsDriverName = "MDBTools";
// The name under which the SQLite 3 driver (libsqliteodbc) registers.
inline constexpr const char* kSqliteOdbcDriverName = "SQLite3";
// The connection string with its Access driver ("Microsoft Access Driver
// ...") replaced by the mdbtools driver when no registered driver has the
// Access name and mdbtools is registered; otherwise unchanged. OpenEx applies
// it, so the program's Access strings reach Access files on Linux.
std::string MapAccessDriverName(const std::string& connect, const std::vector<std::string>& registered);

// Why the driver manager must not be handed the connection string, empty
// when it may be. A string may come from a document of anyone's, and the
// driver manager loads whatever library a DRIVER value names by its path:
// a driver is taken only by a registered name (compared without regard to
// case; a name with '/' or ';' never is one), and the file DSN keywords,
// which read or write a file of the string's choosing, are refused. The
// DRIVER values are looked for both as braces quote them and by a plain split
// at ';', so that no reading of the string finds a path.
std::string RefusedConnectionString(const std::string& connect, const std::vector<std::string>& registered);

// A parameter value; texts and blobs are sent as bytes.
struct OdbcParam {
    enum Kind { Null, Integer, Real, Text, Blob } kind = Null;
    std::int64_t integer = 0;
    double real = 0.0;
    std::string bytes;
};

class CDatabase {
public:
    // OpenEx options, as the program passes them.
    static constexpr unsigned noOdbcDialog = 0x0008;
    static constexpr unsigned useCursorLib = 0x0004;
    static constexpr unsigned openReadOnly = 0x0002;

    CDatabase();
    ~CDatabase();
    CDatabase(const CDatabase&) = delete;
    CDatabase& operator=(const CDatabase&) = delete;

    // Connects with the whole string; the driver never prompts. A string
    // RefusedConnectionString refuses throws IM002 with its reason. Throws
    // CDBException on failure; returns true when open.
    bool OpenEx(const std::string& connect, unsigned options = noOdbcDialog);
    bool IsOpen() const;
    void Close();

    // Runs one statement; throws CDBException when it fails.
    void ExecuteSQL(const std::string& sql);
    // Runs one statement with its '?' parameters bound in order.
    void ExecuteSQL(const std::string& sql, const std::vector<OdbcParam>& params);

    // Transactions (manual commit from BeginTrans to CommitTrans or Rollback).
    void BeginTrans();
    void CommitTrans();
    void Rollback();

    // The connection handle, for the record sets and prepared statements.
    void* Handle() const { return dbc_; }

private:
    void* env_ = nullptr;
    void* dbc_ = nullptr;
    bool open_ = false;
    std::vector<std::string> passwords_;  // kept only to keep them out of messages
    friend class CDbStatement;
    friend class CRecordset;
};

// One statement prepared once and executed for many parameter rows.
class CDbStatement {
public:
    CDbStatement(CDatabase& db, const std::string& sql);  // throws CDBException
    ~CDbStatement();
    CDbStatement(const CDbStatement&) = delete;
    CDbStatement& operator=(const CDbStatement&) = delete;
    void Execute(const std::vector<OdbcParam>& params);    // throws CDBException

private:
    CDatabase& db_;
    void* stmt_ = nullptr;
};

struct CODBCFieldInfo {
    std::string m_strName;
    short m_nSQLType = 0;
    std::uint64_t m_nPrecision = 0;
    short m_nScale = 0;
    short m_nNullability = 0;
};

// Forward-only, read-only rows of one query.
class CRecordset {
public:
    explicit CRecordset(CDatabase* db);
    ~CRecordset();
    CRecordset(const CRecordset&) = delete;
    CRecordset& operator=(const CRecordset&) = delete;

    // Runs the query and moves to its first row; throws CDBException.
    bool Open(const std::string& sql);
    void Close();
    bool IsOpen() const { return stmt_ != nullptr; }
    bool IsEOF() const { return eof_; }
    void MoveNext();

    short GetODBCFieldCount() const { return static_cast<short>(fields_.size()); }
    void GetODBCFieldInfo(short index, CODBCFieldInfo& info) const;
    // The field of the current row as text; false (value empty) when it is NULL.
    bool GetFieldValue(short index, std::string& value);

private:
    void Fetch();
    CDatabase* db_;
    void* stmt_ = nullptr;
    bool eof_ = true;
    std::vector<CODBCFieldInfo> fields_;
};
