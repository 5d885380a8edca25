#include "app/RecentFileList.h"

#include <algorithm>

#include "app/QuorvelApp.h"
#include "core/PathHelpers.h"

namespace {
std::string ValueName(int index) { return "File" + std::to_string(index + 1); }
}  // namespace

void CRecentFileList::ReadList() {
    m_entries.clear();
    for (int i = 0; i < m_size; ++i) {
        std::string path = CQuorvelApp::GetSettingString(kRecentFileSection, ValueName(i));
        if (!path.empty()) m_entries.push_back(std::move(path));
    }
}

void CRecentFileList::WriteList() const {
    CQuorvelApp::WriteSettingString(kRecentFileSection, nullptr, nullptr);
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        CQuorvelApp::WriteSettingString(kRecentFileSection, ValueName(static_cast<int>(i)).c_str(),
                                        m_entries[i].c_str());
}

void CRecentFileList::Add(const std::string& path) {
    if (path.empty()) return;
    std::string added = path;
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [&](std::string entry) { return entry == path || IsSamePathName(entry, added) == 1; }),
                    m_entries.end());
    m_entries.insert(m_entries.begin(), path);
    if (static_cast<int>(m_entries.size()) > m_size) m_entries.resize(static_cast<std::size_t>(m_size));
}

void CRecentFileList::Remove(int index) {
    if (index >= 0 && index < static_cast<int>(m_entries.size())) m_entries.erase(m_entries.begin() + index);
}

std::string CRecentFileList::MenuText(int index) const {
    std::string text = "&" + std::to_string(index + 1) + " ";
    for (char c : m_entries.at(static_cast<std::size_t>(index))) {
        if (c == '&') text += '&';
        text += c;
    }
    return text;
}

std::string CRecentFileList::EntryOfCommand(int id) const {
    const int index = id - ID_FILE_MRU_FILE1;
    if (index < 0 || index >= static_cast<int>(m_entries.size())) return {};
    return m_entries[static_cast<std::size_t>(index)];
}
