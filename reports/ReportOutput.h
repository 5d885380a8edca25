#pragma once
// Formatted output into the report file. The helpers carry the printf format
// attributes so that every format and its arguments are checked at compile
// time, including the formats kept in the string table.
#include <cstdio>
#include <string>

// fprintf into the report file, numbers in the C locale; nothing when the
// file is null. A failed write is left to the stream's error indicator,
// which the run checks.
void ReportPrintf(std::FILE* file, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The format text of string resource id. The caller passes the same text as
// a literal: the compiler checks the arguments against it, and it is used
// when the table has no such entry. A test keeps the two equal.
const char* ReportFormat(unsigned id, const char* literal) __attribute__((format_arg(2)));
