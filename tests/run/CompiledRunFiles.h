#pragma once
// A document compiled into its run files, as the window's run command
// compiles it, with the report and the error file read back.
#include <string>

#include "run/RunCompilation.h"
#include "tests/support/TestSupport.h"

struct CompiledRunFiles {
    CompilationRunResult Run;
    std::string Report;
    std::string Errors;
};

// The document compiled with threads as the "Compilation threads" cap.
inline CompiledRunFiles CompileRunFiles(CQuorvelDoc& doc, int threads)
{
    CompilationRunOptions options;
    options.Threads = threads;
    CompiledRunFiles files;
    files.Run = RunCompilation(doc, options);
    files.Report = qvtest::ReadFileBytes(files.Run.ReportPath);
    files.Errors = qvtest::ReadFileBytes(files.Run.ErrorPath);
    return files;
}
