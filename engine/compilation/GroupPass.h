#pragma once
// Loading one species group's merchandising specifications, prices and
// options from the document into the computation object, before a group's
// compute pass (and before each tree where a run mixes groups).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/MaskBits.h"

class CCruiseCalc;
class CQuorvelDoc;
struct ExportGroupMerSpecsBlock;
struct GroupPassValues;

// The tracker value that sends no group change.
inline constexpr int kNoGroupChangeTracker = -999;

// Loads group g's settings; when the tracker holds neither -999 nor g, the
// group change goes out (to the export module when bound) and the tracker
// takes g.
void SetupGroupPass(CQuorvelDoc& doc, CCruiseCalc& calc, int g, int* tracker);
// The check pass's load of a tree's group g. While *laid names g (the group
// laid for the tree before it) only the values the check of a tree may
// change are laid again; otherwise this is SetupGroupPass, and *laid takes g
// when a group cache is in use (else -1). A caller sets *laid to -1 wherever
// anything but the check may have changed the values or the group record.
void SetupCheckedTreeGroup(CQuorvelDoc& doc, CCruiseCalc& calc, int g, int* tracker, int* laid);
// Loads group g's stumpage prices and grade price tables (unconverted).
void SetupGroupPrices(CQuorvelDoc& doc, CCruiseCalc& calc, int g);
// Fills the export module's merchandising-specifications record of group g
// (converted to metric in a metric program; form classes and carbon
// parameters as stored). Bytes the layout does not name are left as the
// record had them.
void FillGroupMerSpecsRecord(const CQuorvelDoc& doc, ExportGroupMerSpecsBlock* record, int g);
// The records FillGroupMerSpecsRecord makes for one document, kept by
// group while a stratum compiles (the document's group settings do not
// change then). A record set up again gets the kept bytes at the offsets
// the fill writes; every other byte stays as the record had it.
// The settings SetupGroupPass reads of the document are kept the same way.
struct GroupMerSpecsCache {
    explicit GroupMerSpecsCache(const CQuorvelDoc& doc);
    ~GroupMerSpecsCache();
    // Fills record as FillGroupMerSpecsRecord(doc, record, g) would.
    void Fill(ExportGroupMerSpecsBlock* record, int g);
    // Whether this keeps doc's records.
    bool Of(const CQuorvelDoc& doc) const { return &doc == &doc_; }
    // What SetupGroupPass reads of the document for group g (0 <= g < 200).
    const GroupPassValues& PassValues(int g);

private:
    struct Span {
        std::uint16_t offset, size;
    };
    const CQuorvelDoc& doc_;
    std::vector<Span> written_;                 // the bytes a fill writes
    std::vector<std::vector<std::uint8_t>> filled_;  // by group; empty until filled
    std::vector<std::unique_ptr<GroupPassValues>> passValues_;  // by group; null until read
};
// Makes calc use a cache of doc's group records until the scope ends.
class GroupMerSpecsCacheScope {
public:
    GroupMerSpecsCacheScope(const CQuorvelDoc& doc, CCruiseCalc& calc);
    ~GroupMerSpecsCacheScope();
    GroupMerSpecsCacheScope(const GroupMerSpecsCacheScope&) = delete;
    GroupMerSpecsCacheScope& operator=(const GroupMerSpecsCacheScope&) = delete;

private:
    GroupMerSpecsCache cache_;
    CCruiseCalc& calc_;
    GroupMerSpecsCache* previous_;
};
// Fills the group record of the raw-data export and the text writers (the
// 1096-byte record; bytes 0-521 are written, the text handles and tables
// at its end are left as the caller's record had them) and returns it.
void* GetGroupMerchSpecs(const CQuorvelDoc& doc, void* record, int g);
// Special convention 10: stump height added to the recorded sawlog and
// pulpwood heights, both then capped by the merchantable height.
void AdjustConvention10Heights(CQuorvelDoc& doc, CCruiseCalc& calc);
// Position of group g's name in the tract run's group-name list (0 when the
// run combines all groups; -1 when the name is not listed).
int FindTractGroupSlot(const CQuorvelDoc& doc, int g, const std::string* names, int count, int allGroupsRun);

// Combined runs (all groups and species compiled as one group, possibly
// restricted to a named group or species selection).
// Copies the document's run selection into calc.
void CopyCombinedRunSettings(const CQuorvelDoc& doc, CCruiseCalc& calc);
// Number of compute passes: one in a combined run, else one per group.
int CompilePassCount(const CCruiseCalc& calc);
// Whether a tree of the given species group and species index belongs to
// the combined run's single pass: a selected-groups run needs the group's
// bit, a selected-species run the species' bit, of the chosen selection (a
// selection number outside the document's selections selects nothing).
bool CombinedRunTakesTree(const CQuorvelDoc& doc, const CCruiseCalc& calc, int group, int species);
// Name of the combined run's group: "Combined", or the chosen selection's
// name in a selected-groups or selected-species run (the species one last).
std::string CombinedRunGroupName(const CQuorvelDoc& doc, const CCruiseCalc& calc);
// A tree of a combined run's pass: when it belongs, loads its own group's
// settings and prices (the pass has no group of its own) and returns true.
bool LoadCombinedRunTree(CQuorvelDoc& doc, CCruiseCalc& calc, int group, int species, int* tracker);
