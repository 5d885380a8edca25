#pragma once
// What one tree of a compute pass leaves behind: its additions to the
// stratum's tallies and counters and its error entries, kept in the order the
// tree made them, so that a tree computed on one thread can be applied to
// the compilation's tallies on another (CCruiseCalc::ApplyTreeRecord).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/CruiseCalc.h"
#include "engine/ExportClient.h"

struct TreeRecord {
    // Where a cell lies: in the computation object, in its Tally tables or
    // in its LogTally block.
    enum class Base : std::uint8_t { Calc, Tally, LogTally };
    enum class Op : std::uint8_t {
        AddRun,        // cells[i * stride] += values[i], i below count
        AddInt,        // an int cell += value
        SetInt,        // an int cell = value
        SetDouble,     // a double cell = value
        OrBits,        // a 32-bit cell |= value
        Error,         // an error entry (errors[first])
        CordWeight,    // the group's weight per cord is 0
        ExportTree,    // the report-workbook module's tree call (exports[first])
    };
    struct Step {
        Op op;
        Base base;
        std::uint32_t count;   // AddRun: cells
        std::uint32_t stride;  // AddRun: cells between two
        std::size_t offset;    // bytes from the base
        std::uint32_t first;   // AddRun, SetDouble: values[first]; Error: errors[first]
        std::int64_t value;    // AddInt, SetInt, OrBits
    };
    struct Error {
        CCruiseCalc::RunErrorEntry Entry;
        std::string Text;  // what LastErrorText takes
    };
    std::vector<Step> steps;
    std::vector<double> values;
    std::vector<Error> errors;
    // Kept tree calls: the first exportCount; the rest keep their room for
    // the next tree.
    std::vector<ExportedTree> exports;
    std::size_t exportCount = 0;

    ExportedTree& NextExport()
    {
        if (exportCount == exports.size())
            exports.emplace_back();
        return exports[exportCount++];
    }
    void Clear()
    {
        steps.clear();
        values.clear();
        errors.clear();
        exportCount = 0;
    }
};
