#pragma once
// Value stores of the custom tree fields whose values cannot live in a grid
// cell (latitude/longitude, barcode, date/time, dialog data): the cell shows
// a marker and the value waits here, per grid column and row, until the page
// is saved. Columns are keyed by their grid column; rows count from 1. A
// store owns every value it holds.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Which grid column shows which custom tree field.
struct CustomDataColumnID {
    std::int16_t kind = 0;        // 4 to 7
    std::int16_t gridColumn = 0;  // 1-based
    std::int16_t fieldIndex = 0;  // 0 to 21
    void Reset() { kind = gridColumn = fieldIndex = 0; }
};

// A dialog field's data block in the custom data file, with new data.
struct CustomDialogDataRelocation {
    std::int32_t offset = 0;
    std::uint16_t length = 0;
    std::uint8_t cleared = 0;
    std::optional<std::vector<std::uint8_t>> data;
    // Zeroes the record; the data goes in any case (the owned buffer is
    // released with it, whatever freeData says).
    void Reset(int freeData = 1) {
        (void)freeData;
        offset = 0;
        length = 0;
        cleared = 0;
        data.reset();
    }
};

// Row count and column keys shared by the three stores.
class CustomValueStoreBase {
public:
    // Sets the row count only while it is still 0.
    void SetRowCountOnce(std::uint16_t count) {
        if (rowCount_ == 0) rowCount_ = count;
    }
    std::uint16_t RowCount() const { return rowCount_; }
    std::size_t ColumnCount() const { return keys_.size(); }

protected:
    // The column's position (first added wins), or -1 when the column or the
    // row (1 to the row count) is not there.
    int Find(std::uint16_t column, int row) const;
    // False (nothing added) while the row count is 0.
    bool AddKey(std::uint16_t column);
    void ClearKeys() {
        keys_.clear();
        rowCount_ = 0;
    }

    std::uint16_t rowCount_ = 0;
    std::vector<std::uint16_t> keys_;
};

// Texts: latitude/longitude (kind 4) and barcodes (kind 7).
class CustomStringValueStore : public CustomValueStoreBase {
public:
    void AddColumn(std::uint16_t column);
    void Clear();
    // Removes every blank from the caller's text and upper-cases it, in
    // place; a non-empty result becomes the slot's value, else the slot is
    // emptied. A null text empties the slot.
    void SetValue(std::uint16_t column, int row, std::string* text);
    // Null when the slot is empty or out of range.
    const std::string* GetValue(std::uint16_t column, int row) const;

private:
    std::vector<std::vector<std::optional<std::string>>> slots_;
};

// Date and time (kind 6): the flag text ("1" set, "2" deleted) and the
// packed 64-bit date and time, both present or both absent.
class CustomDateTimeValueStore : public CustomValueStoreBase {
public:
    void AddColumn(std::uint16_t column);
    void Clear();
    // A null text empties the slot; the value is read before the slot
    // changes, so the pointer GetValue gave for the same slot may be passed.
    void SetValue(std::uint16_t column, int row, const std::string* text, const std::uint64_t* value);
    void GetValue(std::uint16_t column, int row, const std::string*& text, const std::uint64_t*& value) const;

private:
    struct Slot {
        std::string text;
        std::uint64_t value = 0;
    };
    std::vector<std::vector<std::optional<Slot>>> slots_;
};

// Dialog data (kind 5): the block's offset in the custom data file, its
// deleted flag, its length and any new data.
class CustomDialogValueStore : public CustomValueStoreBase {
public:
    void AddColumn(std::uint16_t column);
    void Clear();
    // Keeps a copy of length bytes of data when data is given and length is
    // above 0; otherwise the slot holds no buffer.
    void SetValue(std::uint16_t column, int row, std::uint16_t length, std::int32_t value, std::uint8_t cleared,
                  const std::uint8_t* data);
    // Outputs are zero or null when the slot is out of range.
    void GetValue(std::uint16_t column, int row, std::uint16_t& length, std::int32_t& value, std::uint8_t& cleared,
                  const std::uint8_t*& data) const;

private:
    struct Slot {
        std::int32_t value = 0;
        std::uint8_t cleared = 0;
        std::uint16_t length = 0;
        std::optional<std::vector<std::uint8_t>> data;
    };
    std::vector<std::vector<Slot>> slots_;
};
