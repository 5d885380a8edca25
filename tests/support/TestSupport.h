#pragma once
// Helpers shared by every test executable.
#include <filesystem>
#include <string>

namespace qvtest {

// The fresh folder that QUORVEL_ROOT points to for this test process.
const std::filesystem::path& TestRoot();

// A new empty folder below the test root, unique per call.
std::filesystem::path MakeTempDir(const std::string& hint = "tmp");

// Reads a whole file as bytes.
std::string ReadFileBytes(const std::filesystem::path& p);
// Writes bytes to a file, replacing it.
void WriteFileBytes(const std::filesystem::path& p, const std::string& bytes);

// Runs a shell command and returns what it wrote to its standard output.
std::string RunCommand(const std::string& command);
// Runs a Python script with Debian's interpreter (for its modules, such as
// openpyxl) on a file; returns its output and errors.
std::string RunPython(const std::string& script, const std::filesystem::path& file);

}  // namespace qvtest
