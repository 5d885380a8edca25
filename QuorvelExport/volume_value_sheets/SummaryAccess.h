#pragma once
// Named reading of a group summary for the volume and value sheets: the
// categories and slots of its totals and dbh tables, so that no sheet writer
// indexes the record's arrays by number.
#include "QuorvelExport/ModuleState.h"

namespace qx::vv {

// The tree categories of a summary.
enum class Category { All, Merch, Repro, SubMerch, StdPw, TopPw, OnlyPw, SuperPw, SmSt, MedSt, LgSt, Cull };

// The slots of every category but Merch (topWeight and topValue exist in All
// and the three sawtimber categories only).
enum class Slot {
    treesPerAcre = 0,
    basalArea = 1,
    weight = 2,
    weightCopy = 3,
    boardFeet = 4,
    boardFeetCopy = 5,
    totalHeight = 6,
    merchHeight = 7,
    sawHeight = 8,
    pulpHeight = 9,
    logMeasureA = 10,
    logMeasureB = 11,
    logCount = 12,
    value = 13,
    totalHeightTrees = 14,
    merchHeightTrees = 15,
    sawHeightTrees = 16,
    pulpHeightTrees = 17,
    age = 18,
    ageTrees = 19,
    topWeight = 20,
    topValue = 21,
};

// The slots of the merchantable category.
enum class MerchSlot {
    treesPerAcre = 0,
    basalArea = 1,
    pulpWeight = 2,
    pulpWeightCopy = 3,
    sawWeight = 4,
    sawWeightCopy = 5,
    pulpValue = 6,
    sawValue = 7,
};

// A read-only view of one summary. The area is copied when the view is
// made, since an absent array element reads through a shared zero record.
// A slot that the category does not have throws std::invalid_argument.
class SummaryView {
public:
    explicit SummaryView(const StandTractSummaryByDbh& record) : record_(&record), area_(record.Area) {}
    double area() const { return area_; }
    double total(Category c, Slot s) const;
    double merch(MerchSlot s) const;
    // Dbh class 0..99, 100 the all-classes value.
    double dbh(Category c, Slot s, int dbhClass) const;
    double tpa(Category c) const { return total(c, Slot::treesPerAcre); }
    // A record holds trees when its all-trees or its reproduction trees per acre is above 0.
    bool hasData() const { return tpa(Category::All) > 0.0 || tpa(Category::Repro) > 0.0; }

private:
    const StandTractSummaryByDbh* record_;
    double area_;
};

// The four record arrays by their roles: the stand and tract summaries of the
// primary reporting groups and of the dual grouping's classes.
inline const SummaryArray& StandGroupRecords(const ModuleState& s) { return s.StandGroupSummaries; }
inline const SummaryArray& StandClassRecords(const ModuleState& s) { return s.StandClassSummaries; }
inline const SummaryArray& TractGroupRecords(const ModuleState& s) { return s.TractGroupSummaries; }
inline const SummaryArray& TractClassRecords(const ModuleState& s) { return s.TractClassSummaries; }

// The record of an array as a view; an index outside the array throws std::invalid_argument.
inline SummaryView RecordOf(const SummaryArray& records, int index) {
    if (index < 0) throw std::invalid_argument("A summary index is outside its array.");
    return SummaryView(records[static_cast<std::size_t>(index)]);
}

// The module's current primary group and current class of the dual grouping.
inline int& CurrentGroup(ModuleState& s) { return s.CurrentPrimaryGroup; }
inline int& CurrentClass(ModuleState& s) { return s.CurrentDualGroup; }

}  // namespace qx::vv
