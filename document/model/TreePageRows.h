#pragma once
// Decoded tree pages kept apart from the document: a compilation decodes
// each page once and lays it back into the document's current rows for
// every pass that reads it. The pages are held column by column in one
// store sized for all of them at once, each page at its own number, so that
// keeping a page costs no allocation of its own and different pages may be
// decoded on different threads at once. Sizing the store touches none of
// it: a page's cells are first written, and its texts made, when the page
// is decoded, by the thread that decodes it, and only decoded pages are laid
// back.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CQuorvelDoc;

class TreePageRows {
public:
    TreePageRows() = default;
    ~TreePageRows();
    TreePageRows(const TreePageRows&) = delete;
    TreePageRows& operator=(const TreePageRows&) = delete;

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
    // Cells left unwritten until their page is decoded.
    template <class T>
    using Cells = std::unique_ptr<T[]>;
    // Room for texts, made page by page (MakeTexts).
    struct TextRoom {
        std::unique_ptr<unsigned char[]> bytes;
        std::string* At(std::size_t i) const { return reinterpret_cast<std::string*>(bytes.get()) + i; }
    };
    // Each text place of page k.
    template <class Visit>
    void ForPageTexts(std::size_t k, Visit visit) const {
        for (std::size_t r = k * rows_; r < (k + 1) * rows_; ++r) {
            visit(species_.At(r));
            visit(segments_.At(r));
        }
        const std::size_t custom = CustomTextsPerPage();
        for (std::size_t i = k * custom; i < (k + 1) * custom; ++i) visit(customTexts_.At(i));
    }
    std::size_t CustomTextsPerPage() const;
    // The texts of page k, made once, before its first decoding.
    void MakeTexts(std::size_t k);
    void FreeTexts();
    std::size_t CustomTexts() const;

    std::size_t pages_ = 0, rows_ = 0;
    bool custom_ = false;
    Cells<std::int16_t> count_, age_;
    TextRoom species_, segments_;
    Cells<float> dbh_, merch_, saw_, pulp_, tm_, extraDiameter_, formClass_, height_, radial_, bark_, extra1_,
        extra2_;
    Cells<std::uint16_t> product_;
    Cells<std::int32_t> rp_, op_;
    Cells<std::uint8_t> po_, recordType_, defect_, categoryA_, categoryB_;
    // Custom fields: a page's fields one after another, each rows long.
    Cells<double> customValues_;
    Cells<std::uint8_t> customBytes1_, customBytes2_;
    TextRoom customTexts_;
    // By page: its texts are made. Each page is decoded by one thread at a
    // time, and the store is freed once every decoding thread is done.
    std::vector<std::uint8_t> textsMade_;
};
