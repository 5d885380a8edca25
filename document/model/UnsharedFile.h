#pragma once
// A file member of the document. A copy of the document made for one
// compilation (CQuorvelDoc::CloneForCompilation) must not share the
// original's open files: copying one gives a closed file. Moves move the
// open file as CFile does.
#include "platform/File.h"

class UnsharedFile : public CFile {
public:
    UnsharedFile() = default;
    UnsharedFile(const UnsharedFile&) : CFile() {}
    UnsharedFile(UnsharedFile&&) noexcept = default;
    UnsharedFile& operator=(const UnsharedFile&) = delete;
    UnsharedFile& operator=(UnsharedFile&&) noexcept = default;
    using CFile::operator=;
};
