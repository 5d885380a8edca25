#pragma once
// Text form of one custom field value, shared by the report writer and the
// cruise text and XML writers.
#include <string>

// Formats one custom value by its stored type (the low byte of the field's
// type word):
//   1 text, blanks as "^" in mode 0, "*" when empty          (type on file 1)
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
