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
    // tables' cells are shared out among the owners by rows, and each owner
    // applies its steps of every tree in tree order, so every cell still
    // takes its additions in the order one thread makes them. Owner o's
    // steps are kept in spread[o] as they come, in the order the tree made
    // them, with the values they add beside them, so that an owner reads
    // nothing of the record but its own part.
    struct Part {
        std::vector<Step> steps;
        std::vector<double> values;
    };
    std::uint32_t owners = 0;
    std::vector<Part> spread;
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
    // Readies the record for a tree whose spread steps go to n owners.
    void SetOwners(std::uint32_t n)
    {
        owners = n;
        if (n > 1 && spread.size() < n)
            spread.resize(n);
    }
    // Owner o's spread steps and values (none when o has none).
    const Part* SpreadOf(std::uint32_t o) const { return o < spread.size() ? &spread[o] : nullptr; }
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
            // The spread parts are left: a tree fills one or two of them,
            // and which is not known before it is computed.
            platform::PrefetchLines<true>(steps.data(), sizeof(Step) * steps.capacity());
            platform::PrefetchLines<true>(values.data(), sizeof(double) * values.capacity());
        }
    }
    // Before owner o's spread steps are applied on another thread than the
    // one that made them: its part as kept.
    void PrefetchPart(std::uint32_t o) const
    {
        if (const Part* own = SpreadOf(o)) {
            platform::PrefetchLines<false>(own->steps.data(), sizeof(Step) * own->steps.size());
            platform::PrefetchLines<false>(own->values.data(), sizeof(double) * own->values.size());
        }
    }
    void Clear()
    {
        steps.clear();
        for (Part& own : spread) {
            own.steps.clear();
            own.values.clear();
        }
        values.clear();
        errors.clear();
        exportCount = 0;
    }
};
