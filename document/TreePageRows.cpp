#include "document/TreePageRows.h"

#include <algorithm>

#include "document/QuorvelDoc.h"
#include "document/ScratchRecords.h"

namespace {

template <class T, class Array>
void Take(std::vector<T>& to, const Array& from, std::size_t rows) {
    to.assign(from.begin(), from.begin() + static_cast<std::ptrdiff_t>(rows));
}

template <class T, class Array>
void Put(const std::vector<T>& from, Array& to) {
    std::copy(from.begin(), from.end(), to.begin());
}

}  // namespace

void TreePageRows::Capture(const CQuorvelDoc& doc) {
    rows_ = std::min<std::size_t>(doc.RowsPerPage, kTreeRowCapacity);
    custom_ = doc.CustomTreeFieldsDefined != 0;
    const std::size_t n = rows_;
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
    customValues_.clear();
    customBytes1_.clear();
    customBytes2_.clear();
    customTexts_.clear();
    if (!custom_) return;
    const std::size_t fields = std::min(TreePage::kCustomFields, doc.CustomTreeValues.size());
    customValues_.resize(fields);
    customBytes1_.resize(fields);
    customBytes2_.resize(fields);
    customTexts_.resize(fields);
    for (std::size_t j = 0; j < fields; ++j) {
        Take(customValues_[j], doc.CustomTreeValues[j], n);
        Take(customBytes1_[j], doc.CustomTreeBytes1[j], n);
        Take(customBytes2_[j], doc.CustomTreeBytes2[j], n);
        Take(customTexts_[j], doc.CustomTreeTexts[j], n);
    }
}

void TreePageRows::Apply(CQuorvelDoc& doc) const {
    Put(count_, doc.TreeCount);
    Put(age_, doc.TreeAge);
    Put(species_, doc.TreeSpecies);
    Put(segments_, doc.TreeSegments);
    Put(dbh_, doc.TreeDbh);
    Put(merch_, doc.TreeMerchHeight);
    Put(saw_, doc.TreeSawHeight);
    Put(pulp_, doc.TreePulpHeight);
    Put(tm_, doc.TreeTm);
    Put(extraDiameter_, doc.TreeExtraDiameter);
    Put(formClass_, doc.TreeFormClass);
    Put(height_, doc.TreeHeight);
    Put(radial_, doc.TreeRadialGrowth);
    Put(bark_, doc.TreeBarkThickness);
    Put(extra1_, doc.TreeExtraFloat1);
    Put(extra2_, doc.TreeExtraFloat2);
    Put(product_, doc.TreeProduct);
    Put(rp_, doc.TreeRp);
    Put(op_, doc.TreeOp);
    Put(po_, doc.TreePo);
    Put(recordType_, doc.TreeRecordType);
    Put(defect_, doc.TreeDefect);
    Put(categoryA_, doc.TreeCategoryA);
    Put(categoryB_, doc.TreeCategoryB);
    for (std::size_t j = 0; j < customValues_.size(); ++j) {
        Put(customValues_[j], doc.CustomTreeValues[j]);
        Put(customBytes1_[j], doc.CustomTreeBytes1[j]);
        Put(customBytes2_[j], doc.CustomTreeBytes2[j]);
        Put(customTexts_[j], doc.CustomTreeTexts[j]);
    }
}
