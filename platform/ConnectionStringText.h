#pragma once
// The one reader of the passwords in an ODBC connection string: where each
// keyword's value lies, which are passwords (PWD= and Password=, in any case),
// and the string with those values masked. The dialogs show connection
// strings through it and the ODBC layer keeps the passwords out of its error
// texts with it, so both know a password by the same rules.
#include <cstddef>
#include <string>
#include <vector>

// One keyword value: the characters [begin, end) after its '=' (a braced
// value with its braces), whether the keyword names a password, and the
// keyword itself (trimmed, in lower case).
struct ConnectionValueSpan {
    std::size_t begin, end;
    bool password;
    std::string key;
};
// The keyword values of a connection string in order; a braced value runs to
// its closing brace ("}}" inside stands for one brace).
std::vector<ConnectionValueSpan> ConnectionStringValues(const std::string& text);

// The text of a connection string to show: the value of every PWD= and
// Password= keyword replaced by kMaskedPassword.
inline constexpr const char* kMaskedPassword = "********";
std::string MaskConnectionPasswords(const std::string& text);

// A value as the driver reads it: blanks around it dropped, a braced value
// without its braces and with "}}" as one brace.
std::string ConnectionValueText(const std::string& written);

// Every password value of a connection string as it is written and, for a
// braced value, as the driver reads it (braces gone, "}}" one brace); empty
// values are left out.
std::vector<std::string> ConnectionPasswordValues(const std::string& text);
