#pragma once
// The zip archives of device packages and tablet bundles, made and unpacked by
// the 7-Zip command-line program. It is found as "7zz" or "7z" in the folder
// "7-Zip" beside the program, then on PATH; it always gets an argument list,
// is waited for within a bound and judged by its exit status.
#include <cstdint>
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
    bool special = false;         // a device, pipe or socket by its attributes
    bool sized = false;           // the listing gave its size
    std::uint64_t size = 0;       // as the listing declares it
    std::uint64_t packedSize = 0;
};
// Lists the archive; false when 7-Zip is missing or cannot read it.
bool ListZipEntries(const std::string& zipPath, std::vector<ZipEntry>& entries);
// The entries of 7-Zip's technical listing ("l -slt"): a block of
// "Key = value" lines per entry after the line of dashes. False when the
// text has no such line.
bool ParseZipListing(const std::string& listing, std::vector<ZipEntry>& entries);
// True when an entry may be unpacked below a target folder: a relative path
// without ".." parts and not a link.
bool IsSafeZipEntry(const ZipEntry& entry);

// Bounds on what one archive may unpack to: checked on its listing before
// anything is unpacked, and again on what is written while it unpacks, since
// a listing may understate. The ratio bounds each file by its packed size
// and all files together by the archive's size: many files each just within
// the slack must not add up to a bomb.
struct ZipUnpackLimits {
    std::uint64_t maxBytes = std::uint64_t{4} << 30;    // all its files together
    std::uint64_t maxRatio = 200;                       // a file's size to its packed size, all to the archive's
    std::uint64_t ratioSlack = std::uint64_t{1} << 20;  // what a file may unpack to beyond that ratio
    std::size_t maxEntries = 100000;                    // files and folders
    std::uint64_t archiveSlack = std::uint64_t{8} << 20;  // what all may unpack to beyond the archive's ratio
};
// The bounds every unpacking keeps (tests lower them).
extern ZipUnpackLimits SevenZipUnpackLimits;
// What all files of an archive of archiveBytes may unpack to together: the
// smaller of maxBytes and maxRatio times the archive plus archiveSlack.
std::uint64_t ZipUnpackTotalBound(const ZipUnpackLimits& limits, std::uint64_t archiveBytes);

enum class ZipExtractResult {
    Done,
    NoProgram,
    Unsafe,    // a name that leaves the folder, a link, or a file that another entry lies below
    Special,   // a device, pipe, socket or hard link
    TooLarge,  // beyond the bounds, by the listing or by what was written
    Failed
};
// Judges the listing of an archive of archiveBytes whole: Unsafe, Special or
// TooLarge as above, else Done. *reason (when given) says why a TooLarge
// listing is refused, with the bound it passed.
ZipExtractResult CheckZipListing(const std::vector<ZipEntry>& entries, const ZipUnpackLimits& limits,
                                 std::uint64_t archiveBytes, std::string* reason = nullptr);
// Lists the archive and checks the listing, then unpacks it into a new
// private folder (mode 0700) below parentFolder, stopping 7-Zip and refusing
// the archive once more is written than the bounds allow, and walks what was
// written without following links, refusing any link or special file. On Done
// unpacked names the folder, for the caller to move from and remove, and
// *entries (when given) holds the listing; otherwise nothing is left behind
// and *reason (when given) says why a TooLarge archive was refused.
ZipExtractResult UnpackZipPrivately(const std::string& zipPath, const std::string& parentFolder,
                                    const ZipUnpackLimits& limits, std::string& unpacked,
                                    std::vector<ZipEntry>* entries = nullptr, std::string* reason = nullptr);
