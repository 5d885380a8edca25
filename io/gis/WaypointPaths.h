#pragma once
// File names of way-point and shape-file exchange, and the writing of a set
// of files that either all replace their older copies or leave them alone.
#include <string>
#include <vector>

// The path without its final extension (".shp" of "a.b.shp" only).
std::string BasePathOf(const std::string& path);
// The path with the format's extension: kept when its final extension is
// that one in any letter case, otherwise the final extension is replaced.
std::string WithFormatExtension(const std::string& path, const std::string& extension);
// base + extension, or the one file in the base's folder whose name differs
// from it only in letter case (GDAL writes ".dbf", older programs ".DBF");
// "" when there is neither.
std::string FindExistingFileAnyCase(const std::string& base, const std::string& extension);
// As above, but base + extension as given when no such file exists.
std::string FindFileAnyCase(const std::string& base, const std::string& extension);

// Files are written under temporary names beside their targets; Commit
// renames them all over the targets, Discard (and the destructor without a
// commit) removes them, so a failed write keeps the older files.
class FileSetWriter {
public:
    explicit FileSetWriter(std::vector<std::string> targets);
    ~FileSetWriter();
    FileSetWriter(const FileSetWriter&) = delete;
    FileSetWriter& operator=(const FileSetWriter&) = delete;

    // The temporary path that stands for target i.
    const std::string& TempPath(std::size_t i) const { return temps_[i]; }
    bool Commit();
    void Discard();

private:
    std::vector<std::string> targets_;
    std::vector<std::string> temps_;
    bool done_ = false;
};
