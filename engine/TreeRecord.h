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
#include "platform/Prefetch.h"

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
    // Appends a step, its fields written where it is kept: a step built
    // aside and copied in is read back whole before its parts are stored,
    // which stalls the tree for every step it keeps.
    static void Put(std::vector<Step>& to, Op op, Base base, std::uint16_t owner, std::uint32_t count,
                    std::uint32_t stride, std::uint32_t offset, std::uint32_t first, std::int32_t value)
    {
        Step& step = to.emplace_back();
        step.op = op;
        step.base = base;
        step.owner = owner;
        step.count = count;
        step.stride = stride;
        step.offset = offset;
        step.first = first;
        step.value = value;
    }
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
    // the next tree. The applying thread sends each from its own room
    // (SendExportedTree places it on its plot), so they change as the
    // record is applied.
    mutable std::vector<ExportedTree> exports;
    std::size_t exportCount = 0;

    ExportedTree& NextExport()
    {
        if (exportCount == exports.size()) {
            const bool moves = exports.size() == exports.capacity();
            exports.emplace_back();
            // The kept calls point into themselves.
            if (moves)
                for (std::size_t e = 0; e < exportCount; ++e)
                    PointKeptTree(exports[e]);
        }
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
    // Asks for the record's room to be brought into this processor's cache
    // ahead of its use: its steps and values as kept (before they are
    // applied, reading = true; the spread steps go to other threads) or all
    // the room they hold (before a tree fills it again). The workers write a record another thread last read,
    // and the applying thread reads what a worker wrote: asked for while the
    // tree before is computed or applied, the lines travel meanwhile.
    void Prefetch(bool reading) const
    {
        if (reading) {
            platform::PrefetchLines<false>(steps.data(), sizeof(Step) * steps.size());
            platform::PrefetchLines<false>(values.data(), sizeof(double) * values.size());
            // The kept tree calls' records' first lines, where the applying
            // thread places them on their plots (the report module reads
            // the rest).
            for (std::size_t e = 0; e < exportCount; ++e)
                platform::PrefetchLines<true>(&exports[e].Record, 2 * 64);
        } else {
            platform::PrefetchLines<true>(steps.data(), sizeof(Step) * steps.capacity());
            platform::PrefetchLines<true>(spread.data(), sizeof(Step) * spread.capacity());
            platform::PrefetchLines<true>(values.data(), sizeof(double) * values.capacity());
        }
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
