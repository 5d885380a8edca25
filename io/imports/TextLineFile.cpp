#include "io/imports/TextLineFile.h"

CFileExt::~CFileExt() { Abort(); }

bool CFileExt::Open(const std::string& path, unsigned flags, std::string* error) {
    readOffset_ = 0;
    return CFile::Open(path, flags, error);
}

bool CFileExt::Close() {
    readOffset_ = 0;
    return CFile::Close();
}

void CFileExt::Abort() {
    readOffset_ = 0;
    if (IsOpen()) (void)CFile::Close();
}

int CFileExt::ReadTextLine(CFileExt& file, std::string& text, int trim) {
    text.clear();
    if (!file.IsOpen()) return 0;
    const std::uint64_t saved = file.GetPosition();
    if (!file.Seek(static_cast<std::int64_t>(file.readOffset_), CFile::begin)) return 0;

    std::size_t bytesRead = 0;
    unsigned char c = 0;
    while (file.Read(&c, 1) == 1) {
        ++bytesRead;
        ++file.readOffset_;
        if (c == '\r' || c == '\n') {
            unsigned char next = 0;
            if (file.Read(&next, 1) == 1 && next != c && (next == '\r' || next == '\n')) ++file.readOffset_;
            break;
        }
        text.push_back(static_cast<char>(c));
    }
    file.Seek(static_cast<std::int64_t>(saved), CFile::begin);
    if (bytesRead == 0) return 0;

    if (trim == 1) {
        const std::size_t first = text.find_first_not_of(' ');
        if (first != std::string::npos) text.erase(0, first);
    }
    return 1;
}
