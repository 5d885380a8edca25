#include "document/model/TreePageRows.h"

#include <algorithm>

#include "document/model/QuorvelDoc.h"
#include "document/model/ScratchRecords.h"

namespace {

template <class T, class Array>
void Take(std::vector<T>& to, const Array& from, std::size_t rows) {
    to.insert(to.end(), from.begin(), from.begin() + static_cast<std::ptrdiff_t>(rows));
}

template <class T, class Array>
void Put(const std::vector<T>& from, std::size_t first, std::size_t rows, Array& to) {
    const auto begin = from.begin() + static_cast<std::ptrdiff_t>(first);
    std::copy(begin, begin + static_cast<std::ptrdiff_t>(rows), to.begin());
}

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

std::size_t CustomFields(const CQuorvelDoc& doc) {
    return std::min(TreePage::kCustomFields, doc.CustomTreeValues.size());
}

}  // namespace

void TreePageRows::Reserve(std::size_t pages, std::size_t rows) {
    const std::size_t n = pages * rows;
    first_.reserve(pages);
    for (auto* v : {&count_, &age_}) v->reserve(n);
    for (auto* v : {&species_, &segments_}) v->reserve(n);
    for (auto* v : {&dbh_, &merch_, &saw_, &pulp_, &tm_, &extraDiameter_, &formClass_, &height_, &radial_, &bark_,
                    &extra1_, &extra2_})
        v->reserve(n);
    product_.reserve(n);
    for (auto* v : {&rp_, &op_}) v->reserve(n);
    for (auto* v : {&po_, &recordType_, &defect_, &categoryA_, &categoryB_}) v->reserve(n);
}

std::size_t TreePageRows::Capture(const CQuorvelDoc& doc) {
    const std::size_t n = std::min<std::size_t>(doc.RowsPerPage, kTreeRowCapacity);
    Page page{dbh_.size(), n, kNone};
    Take(count_, doc.TreeCount, n);
    Take(age_, doc.TreeAge, n);
    Take(species_, doc.TreeSpecies, n);
    Take(segments_, doc.TreeSegments, n);
    Take(dbh_, doc.TreeDbh, n);
    Take(merch_, doc.TreeMerchHeight, n);
    Take(saw_, doc.TreeSawHeight, n);
    Take(pulp_, doc.TreePulpHeight, n);
    Take(tm_, doc.TreeTm, n);
    Take(extraDiameter_, doc.TreeExtraDiameter, n);
    Take(formClass_, doc.TreeFormClass, n);
    Take(height_, doc.TreeHeight, n);
    Take(radial_, doc.TreeRadialGrowth, n);
    Take(bark_, doc.TreeBarkThickness, n);
    Take(extra1_, doc.TreeExtraFloat1, n);
    Take(extra2_, doc.TreeExtraFloat2, n);
    Take(product_, doc.TreeProduct, n);
    Take(rp_, doc.TreeRp, n);
    Take(op_, doc.TreeOp, n);
    Take(po_, doc.TreePo, n);
    Take(recordType_, doc.TreeRecordType, n);
    Take(defect_, doc.TreeDefect, n);
    Take(categoryA_, doc.TreeCategoryA, n);
    Take(categoryB_, doc.TreeCategoryB, n);
    if (doc.CustomTreeFieldsDefined != 0) {
        page.firstCustom = customValues_.size();
        for (std::size_t j = 0; j < CustomFields(doc); ++j) {
            Take(customValues_, doc.CustomTreeValues[j], n);
            Take(customBytes1_, doc.CustomTreeBytes1[j], n);
            Take(customBytes2_, doc.CustomTreeBytes2[j], n);
            Take(customTexts_, doc.CustomTreeTexts[j], n);
        }
    }
    first_.push_back(page);
    return first_.size() - 1;
}

void TreePageRows::Apply(std::size_t k, CQuorvelDoc& doc) const {
    const Page& page = first_[k];
    const std::size_t f = page.firstRow, n = page.rows;
    Put(count_, f, n, doc.TreeCount);
    Put(age_, f, n, doc.TreeAge);
    Put(species_, f, n, doc.TreeSpecies);
    Put(segments_, f, n, doc.TreeSegments);
    Put(dbh_, f, n, doc.TreeDbh);
    Put(merch_, f, n, doc.TreeMerchHeight);
    Put(saw_, f, n, doc.TreeSawHeight);
    Put(pulp_, f, n, doc.TreePulpHeight);
    Put(tm_, f, n, doc.TreeTm);
    Put(extraDiameter_, f, n, doc.TreeExtraDiameter);
    Put(formClass_, f, n, doc.TreeFormClass);
    Put(height_, f, n, doc.TreeHeight);
    Put(radial_, f, n, doc.TreeRadialGrowth);
    Put(bark_, f, n, doc.TreeBarkThickness);
    Put(extra1_, f, n, doc.TreeExtraFloat1);
    Put(extra2_, f, n, doc.TreeExtraFloat2);
    Put(product_, f, n, doc.TreeProduct);
    Put(rp_, f, n, doc.TreeRp);
    Put(op_, f, n, doc.TreeOp);
    Put(po_, f, n, doc.TreePo);
    Put(recordType_, f, n, doc.TreeRecordType);
    Put(defect_, f, n, doc.TreeDefect);
    Put(categoryA_, f, n, doc.TreeCategoryA);
    Put(categoryB_, f, n, doc.TreeCategoryB);
    if (page.firstCustom == kNone) return;
    for (std::size_t j = 0; j < CustomFields(doc); ++j) {
        const std::size_t c = page.firstCustom + j * n;
        Put(customValues_, c, n, doc.CustomTreeValues[j]);
        Put(customBytes1_, c, n, doc.CustomTreeBytes1[j]);
        Put(customBytes2_, c, n, doc.CustomTreeBytes2[j]);
        Put(customTexts_, c, n, doc.CustomTreeTexts[j]);
    }
}
