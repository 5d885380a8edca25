#include "document/model/TreePageRows.h"

#include <algorithm>

#include "document/model/QuorvelDoc.h"
#include "document/model/ScratchRecords.h"

namespace {

template <class T, class Array>
void Put(const T* from, std::size_t first, std::size_t rows, Array& to) {
    std::copy(from + first, from + first + rows, to.begin());
}

template <class T, class Array>
void Put(const std::unique_ptr<T[]>& from, std::size_t first, std::size_t rows, Array& to) {
    Put(from.get(), first, rows, to);
}

template <class T>
TreeRowColumn<T> At(const std::unique_ptr<T[]>& column, std::size_t first) {
    return TreeRowColumn<T>{column.get() + first};
}

constexpr std::size_t kFields = TreePage::kCustomFields;

// Cells for n values, not written here (nor faulted in by the system).
template <class T>
std::unique_ptr<T[]> Unwritten(std::size_t n) {
    return n ? std::make_unique_for_overwrite<T[]>(n) : nullptr;
}

}  // namespace

TreePageRows::~TreePageRows() { FreeTexts(); }

std::size_t TreePageRows::CustomTextsPerPage() const { return custom_ ? rows_ * kFields : 0; }

std::size_t TreePageRows::CustomTexts() const { return pages_ * CustomTextsPerPage(); }

void TreePageRows::FreeTexts() {
    for (std::size_t k = 0; k < textsMade_.size(); ++k)
        if (textsMade_[k]) ForPageTexts(k, [](std::string* text) { std::destroy_at(text); });
    textsMade_.clear();
}

void TreePageRows::MakeTexts(std::size_t k) {
    if (textsMade_[k]) return;
    ForPageTexts(k, [](std::string* text) { std::construct_at(text); });
    textsMade_[k] = 1;
}

void TreePageRows::Size(std::size_t pages, std::size_t rows, bool custom) {
    FreeTexts();
    pages_ = pages;
    rows_ = std::min(rows, kTreeRowCapacity);
    custom_ = custom;
    const std::size_t n = pages_ * rows_;
    for (auto* v : {&count_, &age_}) *v = Unwritten<std::int16_t>(n);
    for (auto* v : {&species_, &segments_}) v->bytes = Unwritten<unsigned char>(n * sizeof(std::string));
    for (auto* v : {&dbh_, &merch_, &saw_, &pulp_, &tm_, &extraDiameter_, &formClass_, &height_, &radial_, &bark_,
                    &extra1_, &extra2_})
        *v = Unwritten<float>(n);
    product_ = Unwritten<std::uint16_t>(n);
    for (auto* v : {&rp_, &op_}) *v = Unwritten<std::int32_t>(n);
    for (auto* v : {&po_, &recordType_, &defect_, &categoryA_, &categoryB_}) *v = Unwritten<std::uint8_t>(n);
    const std::size_t c = CustomTexts();
    customValues_ = Unwritten<double>(c);
    customBytes1_ = Unwritten<std::uint8_t>(c);
    customBytes2_ = Unwritten<std::uint8_t>(c);
    customTexts_.bytes = Unwritten<unsigned char>(c * sizeof(std::string));
    textsMade_.assign(pages_, 0);
}

bool TreePageRows::Decode(std::size_t k, const std::uint8_t* data, std::size_t size,
                          const std::string& emptySegment) {
    const std::size_t f = k * rows_;
    MakeTexts(k);
    TreeRowColumns columns;
    columns.TreeCount = At(count_, f);
    columns.TreeAge = At(age_, f);
    columns.TreeSpecies = TreeRowColumn<std::string>{species_.At(f)};
    columns.TreeSegments = TreeRowColumn<std::string>{segments_.At(f)};
    columns.TreeDbh = At(dbh_, f);
    columns.TreeMerchHeight = At(merch_, f);
    columns.TreeSawHeight = At(saw_, f);
    columns.TreePulpHeight = At(pulp_, f);
    columns.TreeTm = At(tm_, f);
    columns.TreeExtraDiameter = At(extraDiameter_, f);
    columns.TreeFormClass = At(formClass_, f);
    columns.TreeHeight = At(height_, f);
    columns.TreeRadialGrowth = At(radial_, f);
    columns.TreeBarkThickness = At(bark_, f);
    columns.TreeExtraFloat1 = At(extra1_, f);
    columns.TreeExtraFloat2 = At(extra2_, f);
    columns.TreeProduct = At(product_, f);
    columns.TreeRp = At(rp_, f);
    columns.TreeOp = At(op_, f);
    columns.TreePo = At(po_, f);
    columns.TreeRecordType = At(recordType_, f);
    columns.TreeDefect = At(defect_, f);
    columns.TreeCategoryA = At(categoryA_, f);
    columns.TreeCategoryB = At(categoryB_, f);
    if (custom_) {
        for (std::size_t j = 0; j < kFields; ++j) {
            const std::size_t c = (k * kFields + j) * rows_;
            columns.CustomTreeValues[j] = At(customValues_, c);
            columns.CustomTreeBytes1[j] = At(customBytes1_, c);
            columns.CustomTreeBytes2[j] = At(customBytes2_, c);
            columns.CustomTreeTexts[j] = TreeRowColumn<std::string>{customTexts_.At(c)};
        }
    }
    return TreePage::Decode(columns, data, size, rows_, custom_, emptySegment);
}

void TreePageRows::Apply(std::size_t k, CQuorvelDoc& doc) const {
    const std::size_t f = k * rows_, n = rows_;
    Put(count_, f, n, doc.TreeCount);
    Put(age_, f, n, doc.TreeAge);
    Put(species_.At(0), f, n, doc.TreeSpecies);
    Put(segments_.At(0), f, n, doc.TreeSegments);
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
    if (!custom_) return;
    for (std::size_t j = 0; j < std::min(kFields, doc.CustomTreeValues.size()); ++j) {
        const std::size_t c = (k * kFields + j) * n;
        Put(customValues_, c, n, doc.CustomTreeValues[j]);
        Put(customBytes1_, c, n, doc.CustomTreeBytes1[j]);
        Put(customBytes2_, c, n, doc.CustomTreeBytes2[j]);
        Put(customTexts_.At(0), c, n, doc.CustomTreeTexts[j]);
    }
}
