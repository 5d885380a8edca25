#pragma once
// CustomFieldDefinition: one level's user-defined custom fields as the
// document keeps them, fourteen parallel arrays indexed by field number. The
// view points into the document's own arrays, so whoever edits through it
// edits the document.
#include <cstdint>
#include <string>

class CQuorvelDoc;

struct CustomFieldDefinition {
    int count = 0;  // fields of the level: 75 tract, 50 plot, 22 tree, 50 stratum
    std::string* LABEL = nullptr;
    std::int16_t* TYPE = nullptr;  // 0 Numeric .. 7 Barcode
    std::string* COMBOBOX_DATA = nullptr;  // list items separated by tabs
    std::string* STRING_DEF_VALUE = nullptr;
    std::uint8_t* BYTE_DEF_VALUE = nullptr;
    double* DOUBLE_MIN_VALUE = nullptr;
    double* DOUBLE_MAX_VALUE = nullptr;
    double* DOUBLE_DEF_VALUE = nullptr;
    std::uint8_t* DOUBLE_PRECISION = nullptr;
    std::uint8_t* CHAR_LENGTH = nullptr;
    std::uint8_t* DEFINED = nullptr;
    std::int16_t* INFO_FLAGS = nullptr;    // read as unsigned 16 bits
    std::int16_t* COLUMN_WIDTH = nullptr;  // read as unsigned 16 bits
    std::uint8_t* COMBOBOX_INDEX = nullptr;  // 255: no default item
};

// Level 0 tract, 1 plot, 2 tree, 3 stratum; any other level is the tract's.
CustomFieldDefinition CustomFieldDefinitionsOf(CQuorvelDoc& doc, int level);
// The level's 16-bit implement flag (1: its custom information is used).
std::int16_t& CustomLevelImplementFlag(CQuorvelDoc& doc, int level);
