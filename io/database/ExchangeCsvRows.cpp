#include "io/database/ExchangeCsvRows.h"

#include "document/model/QuorvelDoc.h"
#include "io/database/ExchangeCsv.h"

namespace {

constexpr std::size_t kTractStandardFields = 14;

}  // namespace

bool WriteTractRowStart(std::FILE* tract, const CQuorvelDoc& doc, int fileNo, double landArea) {
    std::vector<std::string> fields = TractRowFields(doc, fileNo, landArea, false);
    fields.resize(kTractStandardFields);
    return std::fputs(CsvLine(fields).c_str(), tract) >= 0;
}

bool ExchangeCsvRows::Line(std::FILE* file, const std::vector<std::string>& fields) {
    const std::string line = CsvLine(fields) + "\r\n";
    return std::fwrite(line.data(), 1, line.size(), file) == line.size();
}

bool ExchangeCsvRows::TractEnd(CQuorvelDoc& doc) {
    if (!tract) return true;
    const std::vector<std::string> fields = TractRowFields(doc, fileNo, 0.0, pknFormat);
    std::string tail;
    for (std::size_t i = kTractStandardFields; i < fields.size(); ++i) tail += "," + CsvField(fields[i]);
    tail += "\r\n";
    return std::fwrite(tail.data(), 1, tail.size(), tract) == tail.size();
}

bool ExchangeCsvRows::Strata(CQuorvelDoc& doc) {
    if (!strata) return true;
    for (const std::vector<std::string>& row : StrataRowsFields(doc, fileNo, pknFormat))
        if (!Line(strata, row)) return false;
    return true;
}

bool ExchangeCsvRows::Plot(CQuorvelDoc& doc, int number) {
    plotNo_ = plotOffset + number;
    treeNo_ = 0;
    return !plots || Line(plots, PlotsRowFields(doc, fileNo, plotNo_, pknFormat));
}

bool ExchangeCsvRows::Tree(CQuorvelDoc& doc, int row) {
    ++treeNo_;
    return !trees || Line(trees, TreesRowFields(doc, row, fileNo, plotNo_, treeNo_, pknFormat, &tops_));
}
