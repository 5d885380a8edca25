#pragma once
// Small routines on 8-bit texts shared by the document file, the scratch
// records, the importers and exporters, the dialogs and the grids: code-text
// normalisation, clean-up and validation of typed texts, number and flag
// parsing, look-ups and string-list operations.
//
// Trimming removes blank, tab, CR, LF, VT and FF at both ends. Comparisons
// "without case" fold ASCII letters only. Routines that take a std::string&
// change the caller's text, as noted.
#include <cstdint>
#include <string>
#include <vector>

class CArchive;

// The word that stands for an unknown code.
inline constexpr const char* kUnknownWord = "Unknown";

// The text without leading and trailing blank, tab, CR, LF, VT and FF.
std::string TrimWhiteSpace(const std::string& text);
// The text with ASCII letters upper-cased (other bytes unchanged).
std::string UpperAscii(const std::string& text);
// 1 when the two texts are equal ignoring the case of ASCII letters.
int EqualsNoCase(const std::string& a, const std::string& b);

// --- Normalisation and validation -----------------------------------------

// checkMode >= 1: a text that trims and upper-cases to "UNKNOWN" becomes
// "Unknown"; checkMode >= 2 also turns an empty (or all-blank) text into
// "Unknown". Otherwise the case rule is applied to the untrimmed text:
// 1 upper case, 2 lower case, anything else unchanged.
void NormalizeCodeCase(std::int16_t caseRule, std::string& text, int checkMode);
// Trims text, then cuts it to its first n characters.
void TruncateTrimmed(std::string& text, int n);
// 1 when the trimmed text has 1 to 15 characters, all digits 0-9.
int IsDigitString(const std::string& text);
// 1 when the text is month/day/year: month 1-12, day 1-31, year digits;
// blanks around the parts are allowed; the day is not checked against the month.
int IsMonthDayYearDate(const std::string& text);
// Trims, then deletes , | ; : * % (and / unless the text is a date),
// @ # & ^ ! > < = ~; blanks when removeBlanks is 1; control bytes when
// removeControls is 1.
void StripSpecialCharacters(std::string& text, int removeBlanks, int removeControls);
// Deletes every byte below 32 and 127; accented letters (128 and above) stay.
void RemoveControlCharacters(std::string& text);
// Applies StripSpecialCharacters to text; 1 when its length did not change.
int HasNoSpecialCharacters(std::string& text, int removeBlanks, int removeControls);
// Deletes every blank, comma and vertical bar.
void RemoveBlanksCommasBars(std::string& text);
// Adds 1 to the number the text ends with, keeping its zero padding:
// P009 -> P010, P99 -> P100, 7 -> 8; a text not ending in a digit is unchanged.
void IncrementTrailingNumber(std::string& text);

// --- Parsing and formatting ------------------------------------------------

// Trims text in place and reads it as a number (C locale). 1 when the whole
// text was read without a range error (the empty text reads as 0.0), else 0.
int ParseDoubleStrict(std::string& text, double& value);
// 0 for "" and "0", 1 for "1", 2 for "2", 3 for anything else (exact).
int ParseTriStateText(const std::string& text);
// The custom column id (999 + n) of a field name "CUST" n "_" ..., n from 1
// to maxN; -1 otherwise. The text is upper-cased, trimmed and, when an id is
// found, left holding the digits of n.
int ParseCustomColumnId(std::string& text, int maxN);
// The value with the given decimals, or "" when the value is 0 and force is not 1.
std::string FormatDecimalValue(unsigned decimals, double value, int force);
// A new random UUID, lower-case 8-4-4-4-12 hexadecimal.
std::string NewUuidString();
// Loads string resource id into text (empty when there is none) and returns
// its writable, zero-terminated characters, valid until text next changes.
char* LoadStringResourceBuffer(std::string& text, int id);
// Reads a 16-bit length n and n bytes; the text ends at the first zero byte.
std::string ReadShortString(CArchive& ar);

// --- Look-ups --------------------------------------------------------------

// Index of the first of count names equal to text when both are trimmed and
// upper-cased; -1 when none is.
int FindNameNoCase(const std::string& text, const std::string* names, int count);
// Index of the first of count names equal to name ignoring case, with its
// parallel value in outValue; -1 and outValue -999 when none is.
int LookupValueByName(int count, const std::string& name, const std::string* names, const int* values,
                      int& outValue);

// --- String lists ----------------------------------------------------------

// 0 when two elements are equal, else 1.
int AreStringsUnique(const std::vector<std::string>& list);
// Ascending byte order; equal elements keep their order.
void SortStringArray(std::vector<std::string>& list);
// An empty text first becomes "Unknown" (the caller's text changes); the text
// is appended unless an equal element exists.
void AddStringIfNew(std::vector<std::string>& list, std::string& text);
