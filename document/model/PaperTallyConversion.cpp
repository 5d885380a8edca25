#include "document/model/PaperTallyConversion.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>

#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/UnitConversion.h"
#include "document/model/QuorvelDoc.h"

namespace {

constexpr std::uint32_t kNoPage = 0xFFFFFFFFu;

PaperTally::CountTable* NewTable() {
    auto* table = new PaperTally::CountTable;
    table->fill(0);
    return table;
}

int MaxPages(const CQuorvelDoc& doc) {
    return static_cast<int>(std::min<std::size_t>(doc.PageListCapacity, kPageListCapacity));
}

int RowsPerPage(const CQuorvelDoc& doc) {
    return static_cast<int>(std::min<std::size_t>(doc.RowsPerPage, kTreeRowCapacity));
}

bool SlotHasPage(const CQuorvelDoc& doc, int slot) {
    return slot >= 0 && slot < MaxPages(doc) && doc.PageList[static_cast<std::size_t>(slot)] != kNoPage;
}

void GivePageToSlot(CQuorvelDoc& doc, int slot) {
    if (slot < 0 || slot >= MaxPages(doc) || SlotHasPage(doc, slot)) return;
    doc.PageList[static_cast<std::size_t>(slot)] = doc.NextPageNumber++;
    ++doc.PagesInUse;
}

void ResetRows(CQuorvelDoc& doc) {
    doc.ResetTreeRows(doc.RowsPerPage, doc.PlotFrequency, doc.PlotDefaultProduct, doc.PlotDefaultSpecies);
}

// Every operation ends on page slot 0 as the entry form expects to open.
void FinishOnFirstPage(CQuorvelDoc& doc) {
    doc.CurrentPageSlot = 0;
    ResetRows(doc);
    if (SlotHasPage(doc, 0)) doc.ReadTreePage(doc.PageList[0]);
}

int SpeciesIndex(const CQuorvelDoc& doc, const std::string& code) {
    if (code.empty()) return -1;
    for (std::size_t i = 0; i < doc.SpeciesCodes.size(); ++i)
        if (doc.SpeciesCodes[i] == code) return static_cast<int>(i);
    return -1;
}

bool RowOccupied(const CQuorvelDoc& doc, std::size_t r) {
    const float measures[] = {doc.TreeDbh[r],           doc.TreeMerchHeight[r],   doc.TreeSawHeight[r],
                              doc.TreePulpHeight[r],    doc.TreeHeight[r],        doc.TreeRadialGrowth[r],
                              doc.TreeBarkThickness[r], doc.TreeFormClass[r],     doc.TreeTm[r],
                              doc.TreeExtraFloat1[r]};
    for (float m : measures)
        if (m > 0.0f) return true;
    return doc.TreeAge[r] > 0 || doc.TreeRp[r] != 0 || doc.TreeOp[r] != 0 || doc.TreePo[r] > 0 ||
           doc.TreeRecordType[r] > 0 || doc.TreeDefect[r] > 0 || doc.TreeCategoryA[r] > 0 ||
           doc.TreeCategoryB[r] > 0;
}

void EmptyTreeRow(CQuorvelDoc& doc, std::size_t r) {
    doc.TreeCount[r] = static_cast<std::int16_t>(doc.DefaultTreeCount);
    doc.TreeProduct[r] = doc.DefaultProduct;
    doc.TreeSpecies[r] = doc.DefaultSpecies;
    doc.TreeSegments[r].clear();
    doc.TreeDbh[r] = doc.TreeMerchHeight[r] = doc.TreeSawHeight[r] = doc.TreePulpHeight[r] = 0.0f;
    doc.TreeHeight[r] = doc.TreeRadialGrowth[r] = doc.TreeBarkThickness[r] = doc.TreeFormClass[r] = 0.0f;
    doc.TreeTm[r] = doc.TreeExtraDiameter[r] = doc.TreeExtraFloat3[r] = 0.0f;
    doc.TreeExtraFloat1[r] = 0.0f;  // stump height
    doc.TreeAge[r] = 0;
    doc.TreeRp[r] = doc.TreeOp[r] = 0;
    doc.TreePo[r] = doc.TreeRecordType[r] = doc.TreeDefect[r] = 0;
    doc.TreeCategoryA[r] = doc.TreeCategoryB[r] = 0;
}

}  // namespace

PaperTally::CountTable* PaperTally::Table(int species, int product) {
    return InRange(species, product) ? tables_[Slot(species, product)].get() : nullptr;
}

const PaperTally::CountTable* PaperTally::Table(int species, int product) const {
    return InRange(species, product) ? tables_[Slot(species, product)].get() : nullptr;
}

PaperTally::CountTable& PaperTally::Allocate(int species, int product) {
    auto& slot = tables_.at(Slot(species, product));
    if (!slot) slot.reset(NewTable());
    return *slot;
}

void PaperTally::Clear() {
    for (auto& t : tables_) t.reset();
    collected_.clear();
}

int PaperTallyConvertedRows() { return MeasurementSystem == 1 ? 255 : 100; }

bool ClassifyTallyTree(const CQuorvelDoc& doc, int row, TallyCell& cell) {
    if (row < 0 || row >= static_cast<int>(kTreeRowCapacity)) return false;
    const std::size_t r = static_cast<std::size_t>(row);
    const bool metric = MeasurementSystem == 1;
    float dbh = doc.TreeDbh[r];
    float height = doc.TreeMerchHeight[r];
    if (metric) {
        dbh = ConvertUnitsFloat(dbh, 1, UnitInchCentimetre, ToMetric);
        height = ConvertUnitsFloat(height, 0, UnitFootDecimetre, ToMetric);
    }
    const int h = static_cast<int>(height);
    const int j = doc.TreeProduct[r];
    const int count = doc.TreeCount[r];
    const int g = SpeciesIndex(doc, doc.TreeSpecies[r]);

    PaperTallyClasses layout;
    ComputePaperTallyClasses(doc, g, j, layout);
    const int w = layout.dbhWidth;
    const int step = layout.heightWidth;
    const int i = static_cast<int>(std::floor(dbh));
    const int k = (i - (i % w)) / w;

    const std::string& segments = doc.TreeSegments[r];
    const std::size_t group = g >= 0 ? std::min<std::size_t>(doc.SpeciesGroup[static_cast<std::size_t>(g)],
                                                             kGroupCapacity - 1)
                                     : 0;
    // Past the classes conversion reads, a count would be collected but never
    // written back or placed again; such trees stay as they are.
    if (k <= 0 || k >= PaperTallyConvertedRows()) return false;
    if (j > 4 || doc.TreeRp[r] != 0 || doc.TreeOp[r] != 0) return false;
    // A negative count is no tally of trees.
    if (count <= 0) return false;
    if (dbh != std::floor(dbh) || height < 0.0f || h % step != 0) return false;
    if (segments.size() >= 200 && static_cast<unsigned char>(segments[0]) == 1) return false;
    if (doc.TreeSawHeight[r] > 0.0f || doc.TreePulpHeight[r] > 0.0f || g < 0) return false;
    if (doc.TreePo[r] != 0 || doc.TreeRecordType[r] != 0 || i % w != 0 || doc.TreeDefect[r] > 0) return false;
    if (h > 0 && (h < layout.firstHeight || h > layout.maxHeight)) return false;
    if (doc.TreeCategoryA[r] > 0 || doc.TreeCategoryB[r] > 0 || doc.CustomTreeFieldsDefined != 0) return false;
    if (doc.TreeFormClass[r] > 0.0f || doc.TreeAge[r] > 0 || doc.TreeHeight[r] > 0.0f) return false;
    // A measured stump height belongs to its tree alone.
    if (doc.TreeRadialGrowth[r] > 0.0f || doc.TreeBarkThickness[r] > 0.0f || doc.TreeExtraFloat1[r] > 0.0f)
        return false;
    if (doc.TreeTm[r] != 0.0f && doc.TreeTm[r] != doc.HeightRecordTopDiameter[group]) return false;

    int l = 0;
    if (h / step != 0) l = std::max(1, (h - layout.firstHeight) / step + 1);
    if (l > 30) return false;

    cell = TallyCell{g, k, j, l, count};
    return true;
}

void CollectPaperTally(CQuorvelDoc& doc, PaperTally& tally) {
    const int rows = RowsPerPage(doc);
    for (int slot = 0; SlotHasPage(doc, slot); ++slot) {
        doc.ReadTreePage(doc.PageList[static_cast<std::size_t>(slot)]);
        for (int r = 0; r < rows; ++r) {
            TallyCell c;
            if (!ClassifyTallyTree(doc, r, c)) continue;
            std::int16_t& v = tally.Allocate(c.species, c.product)[PaperTally::CellIndex(c.dbhClass, c.column)];
            if (v == 0) {
                v = static_cast<std::int16_t>(c.count);
            } else {
                // Several rows in one cell hold minus their sum; a sum that a
                // cell cannot hold leaves the row out of the tally.
                const int sum = std::abs(static_cast<int>(v)) + c.count;
                if (sum > std::numeric_limits<std::int16_t>::max()) continue;
                v = static_cast<std::int16_t>(-sum);
            }
            tally.CollectedRows().insert({slot, r});
        }
    }
    FinishOnFirstPage(doc);
}

void WriteBackPaperTally(CQuorvelDoc& doc, PaperTally& tally) {
    const int rows = RowsPerPage(doc);
    // The first collected row of a cell takes the cell's count; the others
    // become empty rows, or take the count 0 of a cell the user cleared.
    // Tracked apart from the counts, so that a shared cell the user set to 1
    // (held as -1, the written-back mark) still reaches its row.
    std::map<std::pair<PaperTally::CountTable*, std::size_t>, std::int16_t> taken;
    for (int slot = 0; SlotHasPage(doc, slot); ++slot) {
        const std::uint32_t page = doc.PageList[static_cast<std::size_t>(slot)];
        doc.ReadTreePage(page);
        for (int r = 0; r < rows; ++r) {
            if (!tally.CollectedRows().count({slot, r})) continue;
            TallyCell c;
            if (!ClassifyTallyTree(doc, r, c)) continue;
            PaperTally::CountTable* table = tally.Table(c.species, c.product);
            if (!table) continue;
            const std::size_t at = PaperTally::CellIndex(c.dbhClass, c.column);
            const std::size_t row = static_cast<std::size_t>(r);
            if (const auto first = taken.find({table, at}); first != taken.end()) {
                if (first->second < 0)
                    EmptyTreeRow(doc, row);
                else
                    doc.TreeCount[row] = 0;
                continue;
            }
            const std::int16_t v = (*table)[at];
            taken.emplace(std::make_pair(table, at), v);
            doc.TreeCount[row] = static_cast<std::int16_t>(std::abs(static_cast<int>(v)));
            (*table)[at] = 0;
        }
        doc.WriteTreePage(page);
    }
    FinishOnFirstPage(doc);
}

void ConvertPaperTally(CQuorvelDoc& doc, PaperTally& tally, int emptyRowsOnly) {
    const bool metric = MeasurementSystem == 1;
    const int rows = RowsPerPage(doc);
    const int maxPages = MaxPages(doc);
    const int dbhClasses = PaperTallyConvertedRows();
    int p = 0;
    bool stopped = false;

    for (int g = 0; g < kTallySpecies && !stopped; ++g) {
        for (int j = 0; j < kTallyProducts && !stopped; ++j) {
            PaperTally::CountTable* table = tally.Table(g, j);
            if (!table) continue;
            PaperTallyClasses layout;
            ComputePaperTallyClasses(doc, g, j, layout);
            for (int k = 0; k < dbhClasses && !stopped; ++k) {
                for (int l = 0; l < kTallyCols && !stopped; ++l) {
                    std::int16_t& c = (*table)[PaperTally::CellIndex(k, l)];
                    if (c == 0) continue;
                    bool placed = false;
                    while (!placed && !stopped) {
                        const std::size_t row = static_cast<std::size_t>(p);
                        if (emptyRowsOnly != 1 || !RowOccupied(doc, row)) {
                            doc.TreeCount[row] = static_cast<std::int16_t>(std::abs(static_cast<int>(c)));
                            doc.TreeSpecies[row] = doc.SpeciesCodes[static_cast<std::size_t>(g)];
                            float dbh = static_cast<float>(layout.dbhWidth * k);
                            float hm = l == 0 ? 0.0f
                                              : static_cast<float>(layout.firstHeight + (l - 1) * layout.heightWidth);
                            if (metric) {
                                dbh = ConvertUnitsFloat(dbh, -1, UnitInchCentimetre, ToEnglish);
                                hm = ConvertUnitsFloat(hm, -1, UnitFootDecimetre, ToEnglish);
                            }
                            doc.TreeDbh[row] = dbh;
                            doc.TreeMerchHeight[row] = hm;
                            doc.TreeProduct[row] = static_cast<std::uint16_t>(j);
                            c = 0;
                            placed = true;
                        }
                        if (++p < rows) continue;
                        const int slot = doc.CurrentPageSlot;
                        if (slot >= maxPages) {
                            stopped = true;
                            break;
                        }
                        GivePageToSlot(doc, slot);
                        doc.WritePlotHeader(static_cast<std::uint32_t>(doc.CurrentPlot));
                        doc.WriteTreePage(doc.PageList[static_cast<std::size_t>(slot)]);
                        ++doc.CurrentPageSlot;
                        p = 0;
                        ResetRows(doc);
                        if (emptyRowsOnly == 1 && SlotHasPage(doc, doc.CurrentPageSlot))
                            doc.ReadTreePage(doc.PageList[doc.CurrentPageSlot]);
                    }
                }
            }
        }
    }

    if (p > 0) {
        const int slot = doc.CurrentPageSlot;
        if (slot < maxPages) {
            GivePageToSlot(doc, slot);
            doc.WritePlotHeader(static_cast<std::uint32_t>(doc.CurrentPlot));
            doc.WriteTreePage(doc.PageList[static_cast<std::size_t>(slot)]);
        } else {
            QuietMessageBox(kTallyPageLimitMessage);
        }
    }
    FinishOnFirstPage(doc);
}
