#pragma once
// What the run driver needs of the window that shows a run's files: clear
// what it shows when a run starts, show the error file or the report file
// when it ends, and tell the page text its status pane carries. The output
// view implements it; tests use a fake.
#include <string>

class IRunOutputTarget {
public:
    virtual ~IRunOutputTarget() = default;
    // Nothing is shown while a run writes the files.
    virtual void ClearRunFile() = 0;
    // Loads the file, shows its first page and scrolls to the top.
    virtual void ShowRunFile(const std::string& path) = 0;
    // The status pane text of the page shown ("Page %d of %d"); empty when
    // nothing is shown.
    virtual std::string PageStatusText() const = 0;
};
