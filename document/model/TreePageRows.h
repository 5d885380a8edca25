#pragma once
// Decoded tree pages kept apart from the document: a compilation decodes
// each page once and lays it back into the document's current rows for
// every pass that reads it. The pages are held column by column in one
// store sized for all of them at once, each page at its own number, so that
// keeping a page costs no allocation of its own and different pages may be
// decoded on different threads at once.
#include <cstdint>
#include <string>
#include <vector>

class CQuorvelDoc;

class TreePageRows {
public:
    // Room for pages pages of rows rows each (at most the document's row
    // capacity), with the custom tree fields when custom.
    void Size(std::size_t pages, std::size_t rows, bool custom);
    // A tree page's record into kept page k, as TreePage::Decode decodes it
    // into a document's rows; false when it is too short.
    bool Decode(std::size_t k, const std::uint8_t* data, std::size_t size, const std::string& emptySegment);
    // Kept page k back into the document's current rows 0 .. rows - 1.
    void Apply(std::size_t k, CQuorvelDoc& doc) const;
    std::size_t Count() const { return pages_; }

private:
    std::size_t pages_ = 0, rows_ = 0;
    bool custom_ = false;
    std::vector<std::int16_t> count_, age_;
    std::vector<std::string> species_, segments_;
    std::vector<float> dbh_, merch_, saw_, pulp_, tm_, extraDiameter_, formClass_, height_, radial_, bark_,
        extra1_, extra2_;
    std::vector<std::uint16_t> product_;
    std::vector<std::int32_t> rp_, op_;
    std::vector<std::uint8_t> po_, recordType_, defect_, categoryA_, categoryB_;
    // Custom fields: a page's fields one after another, each rows long.
    std::vector<double> customValues_;
    std::vector<std::uint8_t> customBytes1_, customBytes2_;
    std::vector<std::string> customTexts_;
};
