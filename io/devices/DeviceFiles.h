#pragma once
// File helpers of the device exchange: replacing a file by the one
// writer (UserFile.h), the private folders that
// packages and archives are unpacked into, and moving what was unpacked out.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/File.h"  // ReadWholeFile
// Writes the bytes as the whole file at path by the one writer (UserFile.h):
// a failure leaves an older file untouched. False on any failure.
bool ReplaceFileWithBytes(const std::string& path, const std::string& bytes);
// Makes a new folder (mode 0700) below parent whose name begins with hint;
// empty when it cannot be made.
std::string MakePrivateFolder(const std::string& parent, const std::string& hint);
// Removes a folder with everything in it; quiet about failures.
void RemoveFolderTree(const std::string& folder);

// What a folder tree holds, walked with lstat (no link is followed).
struct FolderTreeCensus {
    std::uint64_t fileBytes = 0;  // the sizes of its regular files together
    std::size_t entries = 0;      // the files, folders and others below it
    bool links = false;           // symbolic links
    bool specials = false;        // devices, pipes, sockets, and files with a second name (hard links)
    bool complete = true;         // false: some of it could not be read
};
FolderTreeCensus CountFolderTree(const std::string& folder);

// The files below from whose names already exist below to, as paths relative
// to from. False when from's tree cannot join to's at all: to, or something
// in the way below it, is neither a plain folder where from has a folder nor
// a plain file where from has a file (a link, a special file, or the other kind).
bool NamesAlreadyBelow(const std::string& from, const std::string& to, std::vector<std::string>& existing);
// Moves the tree below from (plain folders and files only) into to, making
// to and its folders as needed and replacing files of the same names by the
// one writer (a link or a read-only file in the way is refused); false on
// the first failure, with why the file was not put there in *why.
bool MoveTreeInto(const std::string& from, const std::string& to, std::string* why = nullptr);
