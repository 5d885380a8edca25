#pragma once
// The rows of one decoded tree page, kept apart from the document: a
// compilation decodes each page once and lays it back into the document's
// current rows for every pass that reads it.
#include <cstdint>
#include <string>
#include <vector>

class CQuorvelDoc;

class TreePageRows {
public:
    // The document's current rows 0 .. RowsPerPage - 1 as ReadTreePage left
    // them (the custom tree fields too when the document defines them).
    void Capture(const CQuorvelDoc& doc);
    // Those rows back into the document's current rows.
    void Apply(CQuorvelDoc& doc) const;

private:
    std::size_t rows_ = 0;
    bool custom_ = false;
    std::vector<std::int16_t> count_, age_;
    std::vector<std::string> species_, segments_;
    std::vector<float> dbh_, merch_, saw_, pulp_, tm_, extraDiameter_, formClass_, height_, radial_, bark_,
        extra1_, extra2_;
    std::vector<std::uint16_t> product_;
    std::vector<std::int32_t> rp_, op_;
    std::vector<std::uint8_t> po_, recordType_, defect_, categoryA_, categoryB_;
    std::vector<std::vector<double>> customValues_;
    std::vector<std::vector<std::uint8_t>> customBytes1_, customBytes2_;
    std::vector<std::vector<std::string>> customTexts_;
};
