#pragma once
// The three records every plug-in call starts from -- file information,
// cruise parameters, run options -- filled from the open document, with the
// text buffers and string objects they point at. The import, conversion and
// raw-data export modules read them during a call and keep no address.
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "core/PluginRecords.h"

class CQuorvelDoc;

class PluginRecordSet {
public:
    static constexpr std::size_t kPathBufferSize = 272;
    static constexpr std::size_t kTemplateIdBufferSize = 32;

    PluginRecordSet() = default;
    PluginRecordSet(const PluginRecordSet&) = delete;
    PluginRecordSet& operator=(const PluginRecordSet&) = delete;

    // Clears every record and buffer and fills them from the document; the
    // file index goes to the file information as given.
    void Fill(CQuorvelDoc& doc, int fileIndex);

    PluginFileInfo FileInfo{};
    PluginCruiseParams CruiseParams{};
    PluginRunOptions RunOptions{};
    BatchJobRecord BatchJob{};

    // A text kept alive as long as the set (addresses never move).
    const char* Keep(const std::string& text);

private:
    void FillFileInfo(CQuorvelDoc& doc);
    void FillCruiseParams(const CQuorvelDoc& doc);
    void FillRunOptions(const CQuorvelDoc& doc);

    std::array<char, kPathBufferSize> documentPath_{};
    std::array<char, kPathBufferSize> dataFolder_{};
    std::array<char, kPathBufferSize> programFolder_{};
    std::array<char, kPathBufferSize> storedFileName_{};
    std::array<char, kTemplateIdBufferSize> templateId_{};
    std::array<std::uint8_t, 252> capacities_{};
    std::deque<std::string> texts_;
    std::vector<QvString> categoryA_, categoryB_, speciesCodes_, groupNames_, productNames_, productCodes_;
    std::vector<QvString> speciesNames_, gradeNames_, gradeCodes_, descriptor_;
    std::array<std::vector<QvString>, 5> groupingNames_;
    std::array<std::vector<QvString>, 12> groupTexts_;
    std::array<std::vector<QvString>, 4> pairLists_;
    std::vector<QvString> siteIndexTableNames_, gradeFlags_, siteIndexFormNames_, functionNames_;
    std::vector<std::uint16_t> speciesGroups_;
};

// The run's report and error file paths as program-wide string objects,
// rebuilt at every call: the instance's Work folder + "tables.xxx" and
// + "error.tab". The records point at them.
const QvString* PluginReportFilePath(const CQuorvelDoc& doc);
const QvString* PluginErrorFilePath(const CQuorvelDoc& doc);

// Copies text into a fixed buffer, cut to fit with its terminating NUL.
template <std::size_t N>
void CopyToBuffer(std::array<char, N>& buffer, const std::string& text) {
    buffer.fill('\0');
    text.copy(buffer.data(), N - 1);
}
