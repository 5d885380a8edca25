#pragma once
// File helpers of the device exchange: replacing a file
// through a temporary file and a rename, and the private folders that
// packages are unpacked into.
#include <string>

#include "platform/File.h"  // ReadWholeFile
// Writes the bytes to a new temporary file beside path (CFile::OpenNewBeside)
// and renames it over path, so a failure leaves an older file untouched.
// False on any failure.
bool ReplaceFileWithBytes(const std::string& path, const std::string& bytes);
// Makes a new folder (mode 0700) below parent whose name begins with hint;
// empty when it cannot be made.
std::string MakePrivateFolder(const std::string& parent, const std::string& hint);
// Removes a folder with everything in it; quiet about failures.
void RemoveFolderTree(const std::string& folder);
