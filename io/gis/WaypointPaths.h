#pragma once
// File names of way-point and shape-file exchange. (A set of files written
// together goes through platform/UserFileSet.h.)
#include <string>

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
