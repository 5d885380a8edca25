#pragma once
// The reader of the parameter and code file (.qvc): the code tables and
// cruise parameters a field program was given, read back into the open
// document in the layout the code-file writer writes (io/writers/CodeFileWriter.h
// names which document field each role maps to).
#include <exception>
#include <string>
#include <vector>

class CQuorvelDoc;
class StratumPlotSizes;

// Thrown by the line reader when a line is not ended by CR LF; caught only
// by the loader, which then reports a malformed file.
class CExceptionQV : public std::exception {
public:
    const char* what() const noexcept override { return "malformed code file line"; }
};

// The whole file in memory and the reader's place in it.
struct CodeFileText {
    std::string buffer;   // the file, followed by a NUL
    int length = 0;       // bytes of the file
    int position = 0;     // start of the next line
    std::vector<int> starts = std::vector<int>(256);  // field end table of the current line
    int fieldCount = 0;
    std::string line;     // the current line's text
    int metric = 0;       // the file's values are metric
    // Field k (0-based) of the current line without its blanks; "" beyond the line.
    std::string Field(int k) const;
};

// Cuts the line at position: its CR LF become NULs. The position of the
// next line, or -1 when no CR LF ends the line.
int CutCodeFileLine(int position, int length, std::string& buffer);
// Cuts and splits the next line (at commas when comma is true, else at runs
// of blanks); returns its field count. Throws CExceptionQV for a line not
// ended by CR LF.
int ReadCodeFileFields(CodeFileText& text, bool comma = false);
// A fixed-width code entry at position: -1 a control character (below blank,
// or 127; accented letters are text),
// -2 no CR LF right after it, 0 an entry to skip (three blanks, or only '~'),
// 1 an entry to keep. The CR LF become NULs.
int CheckFixedWidthEntry(int position, std::string& buffer, int width);
// One StratumPlotSizes record: its 83 lines, one value each. Returns 1.
int ReadPlotSizesRecordLines(CQuorvelDoc& doc, CodeFileText& text, StratumPlotSizes& record);

// Results of LoadParameterCodeFile.
inline constexpr int kCodeFileLoaded = 0;
inline constexpr int kCodeFileMalformed = 1;
inline constexpr int kCodeFileBadDescriptor = 2;

// Loads the file's text into the document: 0 loaded, 1 malformed or cut
// short, 2 a malformed descriptor table. A load that fails leaves the
// document as it was before it.
int LoadParameterCodeFile(CQuorvelDoc& doc, const std::string& fileText);
// The same load without putting the document back: a failed load leaves
// whatever it had changed (for callers that reset the document themselves).
int LoadParameterCodeFileInPlace(CQuorvelDoc& doc, const std::string& fileText);

// Opens and loads the file: 1 loaded, -1 the loader refused it, 0 the file
// could not be opened.
int ReadParameterCodeFile(CQuorvelDoc& doc, const std::string& path);
