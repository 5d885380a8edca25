#pragma once
// Text form of one custom field value, shared by the report writer and the
// cruise text and XML writers.
#include "document/model/GridVocabulary.h"
#include <string>

// The line form's text of a "Character" value: each blank becomes "^"; a
// "^" of the text becomes "\^", and backslashes just before a blank or a
// "^" are doubled (as a command line quotes them), so that every text comes
// back whole. Decoding reads a lone "^" as a blank.
std::string EncodeLineFormText(const std::string& text);
std::string DecodeLineFormText(const std::string& text);

// Formats one custom value by its stored type (the low byte of the field's
// type word):
//   1 text, in mode 0 encoded by EncodeLineFormText, "*" when empty (type on file 1)
//   2 list: flag 0 the index; flag 1 the text without blanks ("*" when
//     empty), in mode 0 after the index as "%03d" (255 as -1)   (4 with flag 1)
//   3 text without blanks, "*" when empty                     (3)
//   4, 7 text without blanks, commas as "|", "99" when empty   (5, 8)
//   5 always "-1"                                             (6)
//   6 the 64-bit integer held in the number's bytes when the text is "1",
//     else "0"                                                (7)
//   others: the number with `decimals` decimals, "0" when empty (the type)
// The value is trimmed. mode < 0: the value alone; mode 0: the entry
// "index type value"; mode > 0: the label (trimmed, "Unknown" when empty)
// padded with dots or cut to 23 characters, ": ", the value and a newline.
std::string FormatCustomFieldValue(int storedType, int fieldIndex, int decimals, double number,
                                   const std::string& text, int listIndex, int listFlag,
                                   const std::string& label, int mode);

#include <cstdint>

// The parallel arrays of one level's custom fields (tract, plot, tree or
// stratum), Count entries each: values written, definitions read.
struct CustomFieldLevel {
    std::string* Texts = nullptr;
    double* Numbers = nullptr;
    std::uint8_t* Codes = nullptr;
    const std::int16_t* Types = nullptr;       // internal types 0 to 7
    const std::string* ListItems = nullptr;    // drop list items joined with tabs
    const std::string* DefaultTexts = nullptr;
    const double* DefaultNumbers = nullptr;
    const std::uint8_t* DefaultCodes = nullptr;
    int Count = 0;
};

// Reads one value: the line form "position type value" or a bare value for
// field fieldNumber (one-based). Starts from the field's defaults, stores
// the value and sets fieldNumber to the field read; 1 when stored. A text
// value of the line form is decoded by DecodeLineFormText.
// 0 (fieldNumber -1, nothing stored) for a field number or position out of
// range, a type outside 0 to 8, an empty value, a short drop list value,
// or a text of neither one nor three fields.
int ParseCustomFieldValue(const std::string& text, CustomFieldLevel& level, int& fieldNumber);

// The destination "database|table" (a leading ":" stands for "|"; without
// "|" all is the table) and up to twelve "|"-separated fields, trimmed,
// empty ones kept in place.
struct CustomReportDestination {
    std::string Database;
    std::string Table;
    std::string Fields[12];
};
void SplitCustomReportLine(std::string destination, const std::string& fieldList, CustomReportDestination& out);

// CustomReportLineKind (the kind of a custom report line by its title) lives
// with the designer's line-kind names in document/model/GridVocabulary.h.
