#pragma once
// Decoded tree pages kept apart from the document: a compilation decodes
// each page once and lays it back into the document's current rows for
// every pass that reads it. The pages are held column by column in one
// store, so that keeping a page costs no allocation of its own.
#include <cstdint>
#include <string>
#include <vector>

class CQuorvelDoc;

class TreePageRows {
public:
    // Keeps the document's current rows 0 .. RowsPerPage - 1 as ReadTreePage
    // left them (the custom tree fields too when the document defines them);
    // returns the kept page's number in the store.
    std::size_t Capture(const CQuorvelDoc& doc);
    // Kept page k back into the document's current rows.
    void Apply(std::size_t k, CQuorvelDoc& doc) const;
    std::size_t Count() const { return first_.size(); }
    // Room for pages of rows rows each without custom fields, so that
    // keeping them moves nothing kept before.
    void Reserve(std::size_t pages, std::size_t rows);

private:
    struct Page {
        std::size_t firstRow;
        std::size_t rows;
        std::size_t firstCustom;  // npos: no custom fields
    };
    std::vector<Page> first_;
    std::vector<std::int16_t> count_, age_;
    std::vector<std::string> species_, segments_;
    std::vector<float> dbh_, merch_, saw_, pulp_, tm_, extraDiameter_, formClass_, height_, radial_, bark_,
        extra1_, extra2_;
    std::vector<std::uint16_t> product_;
    std::vector<std::int32_t> rp_, op_;
    std::vector<std::uint8_t> po_, recordType_, defect_, categoryA_, categoryB_;
    // Custom fields: fields x rows per page, field by field.
    std::vector<double> customValues_;
    std::vector<std::uint8_t> customBytes1_, customBytes2_;
    std::vector<std::string> customTexts_;
};
