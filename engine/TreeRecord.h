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
    // 24 bytes: a tree keeps a hundred or so, which the workers write and
    // the applying threads read.
    struct Step {
        Op op;
        Base base;
        std::uint16_t owner;   // in spread: who applies it
        std::uint32_t count;   // AddRun: cells
        std::uint32_t stride;  // AddRun: cells between two
        std::uint32_t offset;  // bytes from the base
        std::uint32_t first;   // AddRun, SetDouble: values[first]; Error: errors[first]
        std::int32_t value;    // AddInt, SetInt, OrBits (the bits as they are)
    };
    static_assert(sizeof(Step) == 24);
    struct Error {
        CCruiseCalc::RunErrorEntry Entry;
        std::string Text;  // what LastErrorText takes
    };
    std::vector<Step> steps;
    // Additions to the tables nothing reads before the pass ends (the dbh
    // class, tree length, grade, cull and log tallies) when owners > 1: the
    // tables' cells are shared out among the owners in blocks, and each
    // owner applies its steps of every tree in tree order, so every cell
    // still takes its additions in the order one thread makes them. After
    // SortSpread, owner o's steps run from spreadEnds[o - 1] (0 for the
    // first owner) to spreadEnds[o].
    std::uint32_t owners = 0;
    std::vector<Step> spread;
    std::vector<std::uint32_t> spreadEnds;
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
    // Orders spread by owner, each owner's steps in the order they came;
    // scratch is room to work in.
    void SortSpread(std::vector<Step>& scratch)
    {
        spreadEnds.assign(owners, 0);
        for (const Step& step : spread)
            ++spreadEnds[step.owner];
        std::uint32_t end = 0;
        for (std::uint32_t& e : spreadEnds)
            e = end += e;
        scratch.resize(spread.size());
        std::vector<std::uint32_t>& next = spreadEnds;
        for (auto it = spread.rbegin(); it != spread.rend(); ++it)
            scratch[--next[it->owner]] = *it;
        // next now holds each owner's beginning; the ends are the next
        // owner's beginnings.
        for (std::uint32_t o = 0; o + 1 < owners; ++o)
            next[o] = next[o + 1];
        if (owners > 0)
            next[owners - 1] = static_cast<std::uint32_t>(spread.size());
        spread.swap(scratch);
    }
    void Clear()
    {
        steps.clear();
        spread.clear();
        spreadEnds.clear();
        values.clear();
        errors.clear();
        exportCount = 0;
    }
};
