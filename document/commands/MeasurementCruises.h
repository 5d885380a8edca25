#pragma once
// Commands that rewrite a cruise through its text form: the split of a
// remeasurement or audit cruise by measurement time, the audit, blind audit
// and remeasurement cruises, and the copy by tree category.
#include <cstdint>
#include <string>
#include <vector>

class CQuorvelDoc;

inline constexpr int kSaveByMeasurementTimeCommand = 32880;
inline constexpr int kSaveAuditByMeasurerCommand = 32891;
inline constexpr int kCreateAuditCommand = 32888;
inline constexpr int kCreateRemeasurementCommand = 32889;
inline constexpr int kCreateBlindAuditCommand = 40068;
inline constexpr int kSaveByTreeCategoryCommand = 32912;

// The seed of the audit plot draw; 0 seeds from the clock. Tests fix it.
extern std::uint32_t AuditDrawSeed;

// The number of plots an audit proposes to draw: all eligible plots for a
// remeasurement, else 20 percent rounded half up.
int ProposedAuditDrawCount(int eligible, bool remeasurement);

// Pages for twice the records of a plot: grows RowsPerPage (and the entry
// form layout) of doc until PagesPerPlot pages hold `records` tree records.
// False when that would need more than 500 rows a page.
bool GrowPagesForRecords(CQuorvelDoc& doc, std::uint32_t records);

// Splits a remeasurement (mode 0) or audit cruise (mode 1) into its previous
// and current measurements, each an ordinary cruise document; in audit mode
// the plots of the masked crews are split again from a file of their own.
void SplitByMeasurementTime(CQuorvelDoc& doc, int mode);
// Kind -1 a remeasurement cruise, -2 an audit cruise (each written, then
// opened in place of the document, which stays in its own file), -3 a blind
// audit sample written beside the document.
void CreateCruiseAudit(CQuorvelDoc& doc, int kind);
// flags: 1 for each plot that is kept, active, visited and of status below
// 16. Returns the number of plots of status below 16.
int MarkAuditablePlots(CQuorvelDoc& doc, std::vector<std::uint8_t>& flags, std::uint32_t* plotTotal,
                       std::uint32_t* auditable);
// A copy of the document holding only the trees of chosen categories.
void SaveBySelectedTreeCategory(CQuorvelDoc& doc);
