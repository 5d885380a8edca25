#pragma once
// The rewrite of a cruise through its text form (.qvr): the document is
// written as text with a record selection, the text is read back into a
// document, and that document is stored under a new name. The work is done in
// a private second document, so the open one is never changed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CQuorvelDoc;

// The record selection of one text write.
struct CruiseTextSelection {
    int selector = 0;  // 0 as stored, 1 previous, 2 current, -1 / -2 remeasurement / audit pairs
    int categoryACount = 0;  // rows of list A that filter, 0 none
    const std::uint8_t* categoryA = nullptr;
    int categoryBCount = 0;
    const std::uint8_t* categoryB = nullptr;
    int keepZeroDbhCurrent = 1;
    int keepZeroDbhPrevious = 1;
    int stripMeasurementIds = 0;
    int copyPreviousDbh = 0;
    int format = 2;  // 2 the record format; 99 every kept plot joined into one plot
};

// Messages of the rewrites when the scratch text or an output fails.
inline constexpr const char* kMsgTempNotWritten = "Could not create temp file.";
inline constexpr const char* kMsgTempNotOpened = "Could not open temp file.";
inline constexpr const char* kMsgArchiveNotCreated = "Unable to create an archive file";
inline constexpr const char* kMsgOriginalNotRestored = "Unable to restore orginal document file";

// Results of the codec's two steps.
enum CruiseTextResult { kTextDone = 0, kTextFileFailed = 1, kTextContentFailed = 2 };

// The text writer and reader, installed by the application (they live above
// the document). write: creates path and writes the document into it;
// read: reads the text at path into the document, appending its plots.
struct CruiseTextCodec {
    std::function<int(CQuorvelDoc&, const std::string&, const CruiseTextSelection&)> write;
    std::function<int(CQuorvelDoc&, const std::string&)> read;
    // The append of several texts to a document (it asks before appending to
    // a document with plots and reports read errors itself); 0 on success.
    std::function<int(CQuorvelDoc&, const std::vector<std::string>&)> append;
};
void SetCruiseTextCodec(const CruiseTextCodec& codec);
const CruiseTextCodec& GetCruiseTextCodec();

// A document beside the open one: it has scratch files of its own (its own
// instance prefix for as long as it lives) and the open document stays the
// active one. Only one may live at a time.
class PrivateDocument {
public:
    PrivateDocument();
    ~PrivateDocument();
    PrivateDocument(const PrivateDocument&) = delete;
    PrivateDocument& operator=(const PrivateDocument&) = delete;
    CQuorvelDoc& doc() { return *doc_; }

private:
    std::string savedPrefix_;
    std::string savedSharedTemp_;
    CQuorvelDoc* savedActive_;
    std::unique_ptr<CQuorvelDoc> doc_;
};

// The cruise's parameters as stored: its default plot sizes, the two
// settings copies that hold them and the strata's plot-size records. The text carries them to its decimals; a
// rewrite that leaves the cruise's parameters as they were puts these back
// once the text is read, so that they keep their stored bits.
class CruiseParametersKept {
public:
    explicit CruiseParametersKept(const CQuorvelDoc& doc);
    ~CruiseParametersKept();
    CruiseParametersKept(const CruiseParametersKept&) = delete;
    CruiseParametersKept& operator=(const CruiseParametersKept&) = delete;
    void PutBack(CQuorvelDoc& doc) const;

private:
    struct Values;
    std::unique_ptr<Values> values_;
};

// Empties the plot list: the next read fills it from the start.
void ClearPlotCounters(CQuorvelDoc& doc);

// Readies a rewrite through the text form: asks (when ask is 1) and saves the
// document, then gives the parts of its path and the scratch text path.
// 0 ready; -1 the user declined; -2 still modified after the save; -3 no
// path; 1 no file title. Any output may be null.
int PrepareTextRewrite(CQuorvelDoc& doc, std::string* drive, std::string* folder, std::string* title,
                       std::string* extension, std::string* driveAndFolder, std::string* scratchPath, int ask);
