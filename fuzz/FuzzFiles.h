#pragma once
// Helpers of the file-reader fuzz targets: scratch paths in the fuzz
// process's own Work folder, writing an input out as a file, and cutting one
// input into the several files of a set.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The marker between the files of a set packed into one input.
inline constexpr const char* kFuzzPartSeparator = "\n=====\n";

// A path in the fuzz process's Work folder (the folder is made on the first
// call, together with the process's document).
std::string FuzzWorkPath(const std::string& name);

// Writes the bytes as the whole file; false when it cannot be written.
bool WriteFuzzFile(const std::string& path, const void* data, std::size_t size);
inline bool WriteFuzzFile(const std::string& path, const std::string& text) {
    return WriteFuzzFile(path, text.data(), text.size());
}

// The input cut at each separator into exactly count parts: the last part
// keeps the rest (separators included), parts past the input's end are empty.
std::vector<std::string> SplitFuzzParts(const std::uint8_t* data, std::size_t size, std::size_t count);

// For LLVMFuzzerInitialize: puts each default flag ("-name=value") on the
// command line unless the command line gives that flag itself. The argument
// vector it makes lives to the end of the process.
void AddDefaultFuzzFlags(int* argc, char*** argv, std::vector<std::string> defaults);
