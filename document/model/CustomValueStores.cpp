#include "document/model/CustomValueStores.h"

#include <algorithm>
#include <cctype>

int CustomValueStoreBase::Find(std::uint16_t column, int row) const {
    if (row < 1 || row > rowCount_) return -1;
    const auto it = std::find(keys_.begin(), keys_.end(), column);
    return it == keys_.end() ? -1 : static_cast<int>(it - keys_.begin());
}

bool CustomValueStoreBase::AddKey(std::uint16_t column) {
    if (rowCount_ == 0) return false;
    keys_.push_back(column);
    return true;
}

void CustomStringValueStore::AddColumn(std::uint16_t column) {
    if (AddKey(column)) slots_.emplace_back(rowCount_);
}

void CustomStringValueStore::Clear() {
    slots_.clear();
    ClearKeys();
}

void CustomStringValueStore::SetValue(std::uint16_t column, int row, std::string* text) {
    const int c = Find(column, row);
    if (c < 0) return;
    auto& slot = slots_[static_cast<std::size_t>(c)][static_cast<std::size_t>(row - 1)];
    slot.reset();
    if (!text) return;
    std::erase(*text, ' ');
    for (char& ch : *text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (!text->empty()) slot = *text;
}

const std::string* CustomStringValueStore::GetValue(std::uint16_t column, int row) const {
    const int c = Find(column, row);
    if (c < 0) return nullptr;
    const auto& slot = slots_[static_cast<std::size_t>(c)][static_cast<std::size_t>(row - 1)];
    return slot ? &*slot : nullptr;
}

void CustomDateTimeValueStore::AddColumn(std::uint16_t column) {
    if (AddKey(column)) slots_.emplace_back(rowCount_);
}

void CustomDateTimeValueStore::Clear() {
    slots_.clear();
    ClearKeys();
}

void CustomDateTimeValueStore::SetValue(std::uint16_t column, int row, const std::string* text,
                                        const std::uint64_t* value) {
    const int c = Find(column, row);
    if (c < 0) return;
    auto& slot = slots_[static_cast<std::size_t>(c)][static_cast<std::size_t>(row - 1)];
    if (!text) {
        slot.reset();
        return;
    }
    Slot next{*text, value ? *value : 0};
    slot = std::move(next);
}

void CustomDateTimeValueStore::GetValue(std::uint16_t column, int row, const std::string*& text,
                                        const std::uint64_t*& value) const {
    text = nullptr;
    value = nullptr;
    const int c = Find(column, row);
    if (c < 0) return;
    const auto& slot = slots_[static_cast<std::size_t>(c)][static_cast<std::size_t>(row - 1)];
    if (!slot) return;
    text = &slot->text;
    value = &slot->value;
}

void CustomDialogValueStore::AddColumn(std::uint16_t column) {
    if (AddKey(column)) slots_.emplace_back(rowCount_);
}

void CustomDialogValueStore::Clear() {
    slots_.clear();
    ClearKeys();
}

void CustomDialogValueStore::SetValue(std::uint16_t column, int row, std::uint16_t length, std::int32_t value,
                                      std::uint8_t cleared, const std::uint8_t* data) {
    const int c = Find(column, row);
    if (c < 0) return;
    Slot& slot = slots_[static_cast<std::size_t>(c)][static_cast<std::size_t>(row - 1)];
    slot.value = value;
    slot.cleared = cleared;
    slot.length = length;
    // Copied before the old buffer goes, in case data points into it.
    std::optional<std::vector<std::uint8_t>> copy;
    if (data && length > 0) copy.emplace(data, data + length);
    slot.data = std::move(copy);
}

void CustomDialogValueStore::GetValue(std::uint16_t column, int row, std::uint16_t& length, std::int32_t& value,
                                      std::uint8_t& cleared, const std::uint8_t*& data) const {
    length = 0;
    value = 0;
    cleared = 0;
    data = nullptr;
    const int c = Find(column, row);
    if (c < 0) return;
    const Slot& slot = slots_[static_cast<std::size_t>(c)][static_cast<std::size_t>(row - 1)];
    length = slot.length;
    value = slot.value;
    cleared = slot.cleared;
    data = slot.data ? slot.data->data() : nullptr;
}
