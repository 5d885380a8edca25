#pragma once
// The zip archives of device packages and tablet bundles, made and unpacked by
// the 7-Zip command-line program. It is found as "7zz" or "7z" in the folder
// "7-Zip" beside the program, then on PATH; it always gets an argument list,
// is waited for within a bound and judged by its exit status.
#include <string>
#include <vector>

// The 7-Zip program to run; empty when none is found.
std::string FindSevenZipProgram();

// The longest wait for one 7-Zip run.
extern int SevenZipTimeoutMs;

// Zips the sources (files, or "folder/*" patterns that 7-Zip expands) into
// zipPath, into sub-folders too when recurse is set. The archive is made under
// a temporary name and renamed over zipPath only when 7-Zip succeeded.
// 1 done, 0 when 7-Zip is missing, fails or overruns.
int ZipWithSevenZip(const std::string& zipPath, const std::vector<std::string>& sources, bool recurse);

// One entry of an archive listing.
struct ZipEntry {
    std::string path;
    bool folder = false;
    bool link = false;
};
// Lists the archive; false when 7-Zip is missing or cannot read it.
bool ListZipEntries(const std::string& zipPath, std::vector<ZipEntry>& entries);
// True when an entry may be unpacked below a target folder: a relative path
// without ".." parts and not a link.
bool IsSafeZipEntry(const ZipEntry& entry);

enum class ZipExtractResult { Done, NoProgram, Unsafe, Failed };
// Lists the archive, refuses it whole when any entry is unsafe, and
// otherwise unpacks it into targetFolder (existing files are replaced).
ZipExtractResult ExtractZipSafely(const std::string& zipPath, const std::string& targetFolder);
