#include "document/model/QuorvelDoc.h"

#include <algorithm>
#include <cstring>

CQuorvelDoc* ActiveDocument = nullptr;

std::uint16_t CQuorvelDoc::SiteIndexAgeForOption(std::uint16_t option) {
    if (option == 0) return 25;
    return static_cast<std::uint16_t>(45 + 5 * static_cast<unsigned>(option));
}

std::uint8_t CQuorvelDoc::NestedSizeCountForNewPlot(std::uint8_t defaultNestedSizeCount) {
    if (defaultNestedSizeCount == 0) return 0;
    return static_cast<std::uint8_t>(defaultNestedSizeCount + 1);
}

double CQuorvelDoc::DbhPrecisionClassWidth(std::uint16_t dbhPrecision) {
    // Choices of the cruise parameters: "0.1", "One", "Two", "Three", "Four", "Five".
    static constexpr double kWidths[] = {0.1, 1.0, 2.0, 3.0, 4.0, 5.0};
    if (!IsDbhPrecisionChosen(dbhPrecision)) return 0.0;
    const unsigned choice = dbhPrecision - 1000u;
    return choice < std::size(kWidths) ? kWidths[choice] : 0.0;
}

std::uint16_t CQuorvelDoc::RowsPerPageForLayout(std::uint16_t entryFormLayout) {
    static constexpr std::uint16_t kRows[] = {20, 40, 60, 80, 100, 500, 150, 200};
    return entryFormLayout < std::size(kRows) ? kRows[entryFormLayout] : 0;
}

std::string FolderBufferText(const std::array<char, kBaseFolderCapacity>& buffer) {
    const char* begin = buffer.data();
    const char* end = std::find(begin, begin + buffer.size(), '\0');
    return std::string(begin, end);
}

void SetFolderBuffer(std::array<char, kBaseFolderCapacity>& buffer, const std::string& folder) {
    const std::size_t n = std::min(folder.size(), buffer.size() - 1);
    std::memcpy(buffer.data(), folder.data(), n);
    std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(n), buffer.end(), '\0');
}

std::string CQuorvelDoc::GetBaseFolder() const { return FolderBufferText(BaseFolder); }

void CQuorvelDoc::SetBaseFolder(const std::string& folder) { SetFolderBuffer(BaseFolder, folder); }

// The default species must be one of the listed codes exactly, as a new plot
// takes it: the file load and the cruise parameters warn by the same test.
bool CQuorvelDoc::IsDefaultSpeciesListed() const {
    return !DefaultSpecies.empty() && std::find(SpeciesCodes.begin(), SpeciesCodes.end(), DefaultSpecies) != SpeciesCodes.end();
}
