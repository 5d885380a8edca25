#include "platform/Odbc.h"

#include "platform/ConnectionStringText.h"
#include "platform/Secrets.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string.h>

namespace {

// A driver's message without the connection's passwords: every occurrence
// of one is replaced, and a connection string the driver repeats has its
// password keywords masked.
std::string Redact(std::string text, const std::vector<std::string>& secrets) {
    for (const std::string& secret : secrets) {
        if (secret.size() < 2) continue;
        for (std::size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at))
            text.replace(at, secret.size(), "***");
    }
    return MaskConnectionPasswords(text);
}

[[noreturn]] void ThrowDiag(SQLSMALLINT handleType, SQLHANDLE handle, const std::vector<std::string>& secrets,
                            const char* fallback) {
    SQLCHAR state[6] = {0};
    SQLINTEGER native = 0;
    SQLCHAR message[1024] = {0};
    SQLSMALLINT length = 0;
    std::string sqlState = "HY000";
    std::string text = fallback;
    if (handle && SQL_SUCCEEDED(SQLGetDiagRec(handleType, handle, 1, state, &native, message,
                                              sizeof message, &length))) {
        sqlState = reinterpret_cast<const char*>(state);
        text = reinterpret_cast<const char*>(message);
    }
    throw CDBException(sqlState, Redact(text, secrets), static_cast<int>(native));
}

// The names of the drivers unixODBC knows (its odbcinst.ini).
std::vector<std::string> RegisteredDriverNames(SQLHENV env) {
    std::vector<std::string> names;
    SQLCHAR name[512];
    SQLCHAR attributes[2048];
    SQLSMALLINT nameLength = 0, attributesLength = 0;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    while (SQL_SUCCEEDED(SQLDrivers(env, direction, name, sizeof name, &nameLength, attributes, sizeof attributes,
                                    &attributesLength))) {
        names.emplace_back(reinterpret_cast<const char*>(name));
        direction = SQL_FETCH_NEXT;
    }
    return names;
}

void BindParams(SQLHSTMT stmt, const std::vector<OdbcParam>& params, std::vector<SQLLEN>& lengths,
                const std::vector<std::string>& secrets) {
    lengths.assign(params.size(), 0);
    for (std::size_t i = 0; i < params.size(); ++i) {
        const OdbcParam& p = params[i];
        const auto number = static_cast<SQLUSMALLINT>(i + 1);
        SQLRETURN rc = SQL_SUCCESS;
        switch (p.kind) {
        case OdbcParam::Null:
            lengths[i] = SQL_NULL_DATA;
            rc = SQLBindParameter(stmt, number, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 1, 0, nullptr, 0,
                                  &lengths[i]);
            break;
        case OdbcParam::Integer:
            rc = SQLBindParameter(stmt, number, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0,
                                  const_cast<std::int64_t*>(&p.integer), 0, nullptr);
            break;
        case OdbcParam::Real:
            rc = SQLBindParameter(stmt, number, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0,
                                  const_cast<double*>(&p.real), 0, nullptr);
            break;
        case OdbcParam::Text:
        case OdbcParam::Blob: {
            const bool text = p.kind == OdbcParam::Text;
            lengths[i] = static_cast<SQLLEN>(p.bytes.size());
            rc = SQLBindParameter(stmt, number, SQL_PARAM_INPUT, text ? SQL_C_CHAR : SQL_C_BINARY,
                                  text ? SQL_VARCHAR : SQL_VARBINARY, p.bytes.size() ? p.bytes.size() : 1, 0,
                                  const_cast<char*>(p.bytes.data()), lengths[i], &lengths[i]);
            break;
        }
        }
        if (!SQL_SUCCEEDED(rc)) ThrowDiag(SQL_HANDLE_STMT, stmt, secrets, "a parameter could not be bound");
    }
}

}  // namespace

std::string MapAccessDriverName(const std::string& connect, const std::vector<std::string>& registered) {
    std::string upper = connect;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::size_t key = upper.find("DRIVER=");
    if (key == std::string::npos || (key > 0 && upper[key - 1] != ';')) return connect;
    const std::size_t start = key + 7;
    const bool braced = start < connect.size() && connect[start] == '{';
    const std::size_t end = connect.find(braced ? '}' : ';', start);
    const std::size_t stop = end == std::string::npos ? connect.size() : end + (braced ? 1 : 0);
    const std::string name = connect.substr(start + (braced ? 1 : 0), (end == std::string::npos ? connect.size() : end) -
                                                                         start - (braced ? 1 : 0));
    if (name.rfind("Microsoft Access Driver", 0) != 0) return connect;
    bool haveName = false, haveMdbTools = false;
    for (const std::string& r : registered) {
        haveName = haveName || r == name;
        haveMdbTools = haveMdbTools || r == kMdbToolsDriverName;
    }
    if (haveName || !haveMdbTools) return connect;
    return connect.substr(0, start) + kMdbToolsDriverName + connect.substr(stop);
}

std::string RefusedConnectionString(const std::string& connect, const std::vector<std::string>& registered) {
    const auto lower = [](std::string text) {
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    const auto isRegistered = [&](const std::string& name) {
        for (const std::string& r : registered)
            if (lower(r) == lower(name)) return true;
        return false;
    };
    for (const ConnectionValueSpan& v : ConnectionStringValues(connect)) {
        if (v.key == "filedsn" || v.key == "savefile")
            return "a connection string may not name a file data source (" + v.key + ")";
        if (v.key != "driver") continue;
        const std::string name = ConnectionValueText(connect.substr(v.begin, v.end - v.begin));
        if (name.find_first_of("/;") != std::string::npos)
            return "the ODBC driver \"" + name + "\" is named by a path; only registered drivers are used";
        if (!isRegistered(name)) return "the ODBC driver \"" + name + "\" is not a registered driver";
    }
    // The same string split at every ';', braces or not.
    std::size_t start = 0;
    while (start <= connect.size()) {
        const std::size_t end = std::min(connect.find(';', start), connect.size());
        const std::string part = connect.substr(start, end - start);
        const std::size_t eq = part.find('=');
        if (eq != std::string::npos) {
            std::string key = part.substr(0, eq);
            key.erase(0, key.find_first_not_of(" {"));
            key.erase(key.find_last_not_of(' ') + 1);
            // The part may be the tail of a braced password: it is not shown.
            if (lower(key) == "driver" && part.find('/', eq) != std::string::npos)
                return "the connection string names an ODBC driver by a path; only registered drivers are used";
        }
        start = end + 1;
    }
    return {};
}

CDBException::CDBException(std::string sqlState, std::string message, int nativeError)
    : m_strStateNativeOrigin(std::move(sqlState)), m_strError(std::move(message)), m_nNativeError(nativeError) {}

CDatabase::CDatabase() = default;

CDatabase::~CDatabase() { Close(); }

bool CDatabase::OpenEx(const std::string& connect, unsigned /*options*/) {
    Close();
    passwords_ = ConnectionPasswordValues(connect);
    SQLHENV env = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
        throw CDBException("HY001", "the ODBC environment could not be made");
    env_ = env;
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLHDBC dbc = SQL_NULL_HDBC;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) {
        Close();
        throw CDBException("HY001", "the ODBC connection could not be made");
    }
    dbc_ = dbc;
    const std::vector<std::string> registered = RegisteredDriverNames(env);
    std::string mapped = MapAccessDriverName(connect, registered);
    const std::string refused = RefusedConnectionString(mapped, registered);
    if (!refused.empty()) {
        ForgetSecret(mapped);
        Close();
        throw CDBException("IM002", refused);
    }
    std::vector<SQLCHAR> in(mapped.begin(), mapped.end());
    in.push_back(0);
    ForgetSecret(mapped);
    SQLCHAR out[1024];
    SQLSMALLINT outLength = 0;
    // The driver never shows its own dialog: a missing keyword is an error.
    const SQLRETURN rc = SQLDriverConnect(dbc, nullptr, in.data(), SQL_NTS, out, sizeof out, &outLength,
                                          SQL_DRIVER_NOPROMPT);
    // The copies of the string hold the password: wiped once the driver has it.
    explicit_bzero(in.data(), in.size());
    explicit_bzero(out, sizeof out);
    if (!SQL_SUCCEEDED(rc)) {
        try {
            ThrowDiag(SQL_HANDLE_DBC, dbc, passwords_, "the connection failed");
        } catch (...) {
            Close();
            throw;
        }
    }
    open_ = true;
    // Texts cross every connection as UTF-8: servers that convert to their
    // own encoding are told that the client speaks UTF-8.
    SQLCHAR dbms[128] = {0};
    SQLSMALLINT dbmsLength = 0;
    if (SQL_SUCCEEDED(SQLGetInfo(dbc, SQL_DBMS_NAME, dbms, sizeof dbms, &dbmsLength))) {
        std::string name = reinterpret_cast<const char*>(dbms);
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const char* setting = name.find("postgresql") != std::string::npos ? "SET client_encoding TO 'UTF8'"
                              : name.find("mysql") != std::string::npos || name.find("mariadb") != std::string::npos
                                  ? "SET NAMES utf8mb4"
                                  : nullptr;
        if (setting) {
            try {
                ExecuteSQL(setting);
            } catch (...) {
                Close();
                throw;
            }
        }
    }
    return true;
}

bool CDatabase::IsOpen() const { return open_; }

void CDatabase::Close() {
    if (open_) SQLDisconnect(static_cast<SQLHDBC>(dbc_));
    open_ = false;
    if (dbc_) SQLFreeHandle(SQL_HANDLE_DBC, static_cast<SQLHDBC>(dbc_));
    if (env_) SQLFreeHandle(SQL_HANDLE_ENV, static_cast<SQLHENV>(env_));
    dbc_ = env_ = nullptr;
    for (std::string& p : passwords_) ForgetSecret(p);
    passwords_.clear();
}

void CDatabase::ExecuteSQL(const std::string& sql) { ExecuteSQL(sql, {}); }

void CDatabase::ExecuteSQL(const std::string& sql, const std::vector<OdbcParam>& params) {
    CDbStatement statement(*this, sql);
    statement.Execute(params);
}

void CDatabase::BeginTrans() {
    if (!SQL_SUCCEEDED(SQLSetConnectAttr(static_cast<SQLHDBC>(dbc_), SQL_ATTR_AUTOCOMMIT,
                                         reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0)))
        ThrowDiag(SQL_HANDLE_DBC, dbc_, passwords_, "a transaction could not be started");
}

void CDatabase::CommitTrans() {
    const SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, static_cast<SQLHDBC>(dbc_), SQL_COMMIT);
    SQLSetConnectAttr(static_cast<SQLHDBC>(dbc_), SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
    if (!SQL_SUCCEEDED(rc)) ThrowDiag(SQL_HANDLE_DBC, dbc_, passwords_, "the transaction could not be committed");
}

void CDatabase::Rollback() {
    SQLEndTran(SQL_HANDLE_DBC, static_cast<SQLHDBC>(dbc_), SQL_ROLLBACK);
    SQLSetConnectAttr(static_cast<SQLHDBC>(dbc_), SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
}

CDbStatement::CDbStatement(CDatabase& db, const std::string& sql) : db_(db) {
    if (!db.IsOpen()) throw CDBException("08003", "the database is not open");
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, static_cast<SQLHDBC>(db.dbc_), &stmt)))
        ThrowDiag(SQL_HANDLE_DBC, db.dbc_, db.passwords_, "a statement could not be made");
    stmt_ = stmt;
    std::vector<SQLCHAR> text(sql.begin(), sql.end());
    text.push_back(0);
    if (!SQL_SUCCEEDED(SQLPrepare(stmt, text.data(), SQL_NTS))) {
        try {
            ThrowDiag(SQL_HANDLE_STMT, stmt, db.passwords_, "the statement could not be prepared");
        } catch (...) {
            SQLFreeHandle(SQL_HANDLE_STMT, stmt);
            stmt_ = nullptr;
            throw;
        }
    }
}

CDbStatement::~CDbStatement() {
    if (stmt_) SQLFreeHandle(SQL_HANDLE_STMT, static_cast<SQLHSTMT>(stmt_));
}

void CDbStatement::Execute(const std::vector<OdbcParam>& params) {
    SQLHSTMT stmt = static_cast<SQLHSTMT>(stmt_);
    std::vector<SQLLEN> lengths;
    SQLFreeStmt(stmt, SQL_CLOSE);
    SQLFreeStmt(stmt, SQL_RESET_PARAMS);
    BindParams(stmt, params, lengths, db_.passwords_);
    const SQLRETURN rc = SQLExecute(stmt);
    // A statement that changes no row answers "no data", which is not a failure.
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) ThrowDiag(SQL_HANDLE_STMT, stmt, db_.passwords_, "the statement failed");
}

CRecordset::CRecordset(CDatabase* db) : db_(db) {}

CRecordset::~CRecordset() { Close(); }

bool CRecordset::Open(const std::string& sql) {
    Close();
    if (!db_ || !db_->IsOpen()) throw CDBException("08003", "the database is not open");
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, static_cast<SQLHDBC>(db_->dbc_), &stmt)))
        ThrowDiag(SQL_HANDLE_DBC, db_->dbc_, db_->passwords_, "a statement could not be made");
    stmt_ = stmt;
    std::vector<SQLCHAR> text(sql.begin(), sql.end());
    text.push_back(0);
    if (!SQL_SUCCEEDED(SQLExecDirect(stmt, text.data(), SQL_NTS))) {
        try {
            ThrowDiag(SQL_HANDLE_STMT, stmt, db_->passwords_, "the query failed");
        } catch (...) {
            Close();
            throw;
        }
    }
    SQLSMALLINT columns = 0;
    SQLNumResultCols(stmt, &columns);
    for (SQLSMALLINT i = 1; i <= columns; ++i) {
        SQLCHAR name[256] = {0};
        SQLSMALLINT nameLength = 0, type = 0, scale = 0, nullable = 0;
        SQLULEN size = 0;
        SQLDescribeCol(stmt, i, name, sizeof name, &nameLength, &type, &size, &scale, &nullable);
        CODBCFieldInfo info;
        info.m_strName = reinterpret_cast<const char*>(name);
        info.m_nSQLType = type;
        info.m_nPrecision = size;
        info.m_nScale = scale;
        info.m_nNullability = nullable;
        fields_.push_back(info);
    }
    Fetch();
    return true;
}

void CRecordset::Close() {
    if (stmt_) SQLFreeHandle(SQL_HANDLE_STMT, static_cast<SQLHSTMT>(stmt_));
    stmt_ = nullptr;
    eof_ = true;
    fields_.clear();
}

void CRecordset::Fetch() {
    const SQLRETURN rc = SQLFetch(static_cast<SQLHSTMT>(stmt_));
    if (rc == SQL_NO_DATA) {
        eof_ = true;
        return;
    }
    if (!SQL_SUCCEEDED(rc)) ThrowDiag(SQL_HANDLE_STMT, stmt_, db_->passwords_, "a row could not be read");
    eof_ = false;
}

void CRecordset::MoveNext() {
    if (!eof_) Fetch();
}

void CRecordset::GetODBCFieldInfo(short index, CODBCFieldInfo& info) const {
    info = fields_.at(static_cast<std::size_t>(index));
}

bool CRecordset::GetFieldValue(short index, std::string& value) {
    value.clear();
    if (eof_ || index < 0 || static_cast<std::size_t>(index) >= fields_.size())
        throw CDBException("07009", "no such field in the current row");
    // Long values come in pieces: read until the driver has no more.
    char buffer[4096];
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN rc = SQLGetData(static_cast<SQLHSTMT>(stmt_), static_cast<SQLUSMALLINT>(index + 1), SQL_C_CHAR,
                                        buffer, sizeof buffer, &indicator);
        if (rc == SQL_NO_DATA) break;
        if (!SQL_SUCCEEDED(rc)) ThrowDiag(SQL_HANDLE_STMT, stmt_, db_->passwords_, "a field could not be read");
        if (indicator == SQL_NULL_DATA) return false;
        const std::size_t piece = (indicator == SQL_NO_TOTAL || indicator >= static_cast<SQLLEN>(sizeof buffer))
                                      ? sizeof buffer - 1
                                      : static_cast<std::size_t>(indicator);
        value.append(buffer, piece);
        if (rc == SQL_SUCCESS) break;
    }
    return true;
}
