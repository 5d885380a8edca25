#pragma once
// The recent-file list of an interactive session: up to ten document paths,
// most recent first, kept in the user's settings under "Recent File List"
// as "File1" to "File10" and shown at the end of the File menu.
#include <string>
#include <vector>

// Command ids of the File menu's recent-file entries (entry i is the first + i).
inline constexpr int ID_FILE_MRU_FILE1 = 57616;
inline constexpr int kRecentFileCount = 10;
inline constexpr const char* kRecentFileSection = "Recent File List";

class CRecentFileList {
public:
    explicit CRecentFileList(int size = kRecentFileCount) : m_size(size) {}

    // Reads the entries from the settings; empty values are skipped.
    void ReadList();
    // Replaces the stored section by the current entries.
    void WriteList() const;

    // Puts path first, dropping an earlier entry of the same file and the
    // oldest entry beyond the list's size. An empty path is ignored.
    void Add(const std::string& path);
    void Remove(int index);

    const std::vector<std::string>& Entries() const { return m_entries; }
    int Size() const { return m_size; }
    // "&1 path" for entry 0; an ampersand of the path is doubled so that it shows.
    std::string MenuText(int index) const;
    // The entry of a recent-file command id; empty when there is none.
    std::string EntryOfCommand(int id) const;

private:
    int m_size;
    std::vector<std::string> m_entries;
};
