#pragma once
// Line scanners for the fixed-layout and delimited text readers, date parsing
// and printing, and the class index of a value for tallies by classes.
#include <string>

// Field end tables: table[0] = 0 and table[k] = 1 + the position of the
// character that ends field k (its delimiter, closing blank or the line end),
// so field k spans positions table[k-1] .. table[k]-2. The caller's table must
// hold one more element than the fields of its lines. The scanned line must
// have length + 1 readable bytes (its terminator included). A byte below 32
// (control characters, the terminator) ends the line; accented letters
// (128 and above) are text.

// Fields separated by the delimiter; empty fields count. Returns the field count.
int FindDelimitedFieldStarts(int* table, const char* line, int length, char delimiter);
// Fields separated by runs of blanks. Returns the field count.
int FindBlankSeparatedFieldStarts(int* table, const char* line, int length);

// Looks at the first length characters: '|' when a bar occurs (result 1),
// else ',' when a comma occurs (1), else ' ' (0). With a null out delimiter
// the result is 1 as soon as a comma or bar is seen.
int DetectFieldDelimiter(const char* line, int length, char* delimiter);

// Copies the non-blank characters of positions first..last (inclusive) and
// ends the buffer with a zero (empty when last < first). Returns buffer.
char* CopyFieldWithoutBlanks(char* buffer, const char* line, int first, int last);
// Copies positions first..last (inclusive) and ends the buffer with a zero.
char* CopySubstringToBuffer(char* buffer, const char* line, int first, int last);

// Parses a date text (month/day/year by default, year-month-day with a
// four-digit first number, day/month/year when the first number cannot be a
// month, or with a month name). A time after the date is ignored. Returns 1
// with the date, or 0 with all three outputs 1.
int ParseDateText(const std::string& text, int* year, int* month, int* day);

// When the flag text (blanks removed) reads as 1, prints the 64-bit time kept
// in the 8 bytes of value as local "MM/DD/YYYY,hh:mm:ss", followed with
// withRaw by "," and the raw value as 16 digits; otherwise the empty text.
std::string FormatPackedDateTime(const std::string& flagText, double value, int withRaw);

// The class (from 0, capped at classCount - 1) into which value falls for
// classes of the given width; -1 when value is not above 0. Mode 1 and -1
// select the two half-width schemes of the tallies; other modes whole classes.
int CountSampleClasses(float classWidth, float value, int classCount, int mode);
