// Stratum custom blocks, plot locations and custom plot values, the external
// stand descriptor and the boundary polygon of the ASCII cruise file.
#include <algorithm>
#include <cstring>

#include "core/StringHelpers.h"
#include "core/StringTokenizer.h"
#include "core/UnitConversion.h"
#include "document/model/QuorvelDoc.h"
#include "io/imports/AsciiNumbers.h"
#include "io/imports/AsciiReaderState.h"

namespace qvr {

namespace {

// An identifier of a location record: blanks and bars removed, at most 20
// characters, "Unknown" when empty.
std::string Identifier(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '|'), text.end());
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    if (text.size() > 20) text.resize(20);
    return text.empty() ? std::string(kUnknownWord) : text;
}

}  // namespace

bool Reader::StratumBlockLine(bool previous) {
    CQuorvelDoc& d = doc_;
    const std::string first = UpperAscii(Field(1));
    const char third = first.size() > 2 ? first[2] : '\0';

    if (third == ']') {
        // A record that was there before the import is kept to be put back.
        if (!rollback_->KeepStratumRecord(selectedStratum_) || d.WriteStratumRecord(selectedStratum_, 0) != 1)
            return Fatal("Fatal error. The plot data could not be written.");
        // A directive between the brackets may have renamed the record.
        std::string written = d.StratumId;
        NormalizeCodeCase(d.StratumIdCase, written, 1);
        const auto it = stratumRecords_.find(written);
        if (it == stratumRecords_.end() || it->second != selectedStratum_) stratumRecordsCase_ = kStratumRecordsNotMade;
        return true;
    }
    if (third == '[') {
        const auto status = static_cast<std::int16_t>(Integer(2) & 0xFFFF);
        std::string name = Field(3);
        NormalizeCodeCase(d.StratumIdCase, name, 1);
        double area = Number(4);
        d.ConvertPlotValueUnits(&area, UnitAcreHectare, 2);
        if (previous) {
            d.StratumIdAlt = name;
            d.StratumAcresAlt = area;
            return true;
        }
        const auto found = StratumRecordsByName().find(name);
        if (found != stratumRecords_.end()) {
            // An existing stratum keeps the custom values the block does not set.
            d.ReadStratumRecord(found->second, 0);
            selectedStratum_ = found->second;
            d.StratumStatus = status;
            d.StratumAcres = area;
            return true;
        }
        if (d.StratumRecordCount == 0xFFFF) return Fatal("Fatal error. Illegal custom info stratum record.");
        d.ResetStratumRecord();
        d.StratumId = name;
        d.StratumStatus = status;
        d.StratumAcres = area;
        if (d.WriteStratumRecord(d.StratumRecordCount, 0) != 1)
            return Fatal("Fatal error. The plot data could not be written.");
        selectedStratum_ = d.StratumRecordCount++;
        stratumRecords_.emplace(name, selectedStratum_);
        return true;
    }
    for (int k = 2; k + 2 <= Fields(); k += 3) {
        const std::int64_t index = Integer(k);
        const std::int64_t type = Integer(k + 1);
        if (index < 0 || index >= static_cast<std::int64_t>(kCustomStratumFieldCapacity) || type < 0 || type > 8)
            return Fatal("Fatal error. Illegal custom info stratum record.");
        std::string value = Field(k + 2);
        if (!value.empty() && value[0] == '*') value.clear();
        const std::size_t f = static_cast<std::size_t>(index);
        NoteCustomValue(kStratumLevel, f, value);
        if (previous)
            StoreCustomEntry(static_cast<int>(type), value, d.CustomStratumTexts2[f], d.CustomStratumTextsAlt[f],
                             d.CustomStratumValuesAlt[f], d.CustomStratumBytesAlt[f]);
        else
            StoreCustomEntry(static_cast<int>(type), value, d.CustomStratumTexts2[f], d.CustomStratumTexts[f],
                             d.CustomStratumValues[f], d.CustomStratumBytes[f]);
    }
    return true;
}

const std::unordered_map<std::string, std::uint16_t>& Reader::StratumRecordsByName() {
    CQuorvelDoc& d = doc_;
    if (stratumRecordsCase_ == d.StratumIdCase) return stratumRecords_;
    stratumRecords_.clear();
    for (std::uint16_t i = 0; i < d.StratumRecordCount; ++i) {
        if (d.ReadStratumRecord(i, 1) != 1) continue;
        std::string stored = d.StratumId;
        NormalizeCodeCase(d.StratumIdCase, stored, 1);
        stratumRecords_.emplace(std::move(stored), i);
    }
    stratumRecordsCase_ = d.StratumIdCase;
    return stratumRecords_;
}

bool Reader::PlotLocation(bool previous) {
    CQuorvelDoc& d = doc_;
    std::string stratum = Identifier(Field(2));
    std::string plot = Identifier(Field(3));
    NormalizeCodeCase(d.StratumIdCase, stratum, 1);
    NormalizeCodeCase(d.PlotIdCase, plot, 1);
    const double longitude = Number(4);
    const double latitude = Number(5);
    const std::string cruiser = Fields() >= 6 ? Identifier(Field(6)) : std::string(kUnknownWord);
    if (previous) {
        d.StratumIdAlt = stratum;
        d.PlotIdAlt = plot;
        d.LongitudeAlt = longitude;
        d.LatitudeAlt = latitude;
        d.CruiserIdAlt = cruiser;
        if (Fields() == 7) d.LocationValueAlt = Number(7);
    } else {
        d.StratumId = stratum;
        d.PlotId = plot;
        d.Longitude = longitude;
        d.Latitude = latitude;
        d.CruiserId = cruiser;
        if (Fields() == 7) d.LocationValue = Number(7);
    }
    return WriteHeader();
}

bool Reader::PlotCustomValues(bool previous) {
    CQuorvelDoc& d = doc_;
    for (int k = 2; k + 2 <= Fields(); k += 3) {
        const std::int64_t index = Integer(k);
        const std::int64_t type = Integer(k + 1);
        if (index < 0 || index >= static_cast<std::int64_t>(kCustomPlotFieldCapacity) || type < 0 || type > 8)
            return Fatal("Fatal error. Illegal custom info plot record.");
        std::string value = Field(k + 2);
        if (!value.empty() && value[0] == '*') value.clear();
        const std::size_t f = static_cast<std::size_t>(index);
        NoteCustomValue(kPlotLevel, f, value);
        if (previous)
            StoreCustomEntry(static_cast<int>(type), value, d.CustomPlotTexts2[f], d.CustomPlotTextsAlt[f],
                             d.CustomPlotValuesAlt[f], d.CustomPlotBytesAlt[f]);
        else
            StoreCustomEntry(static_cast<int>(type), value, d.CustomPlotTexts2[f], d.CustomPlotTexts[f],
                             d.CustomPlotValues[f], d.CustomPlotBytes[f]);
    }
    return WriteHeader();
}

bool Reader::DescriptorBlock() {
    StringTokenizer tokenizer(std::string(), ',', 0, 1);
    std::vector<std::string> tokens;
    for (int i = 0; i < 12; ++i) {
        if (!ReadLine(doc_.InputFile)) return Fatal("Unexpected end of file.");
        if (tooLong_) return FatalLongLine();
        tokenizer.SetText(std::string(line_, static_cast<std::size_t>(length_)));
        if (tokenizer.SplitAll(tokens) != 4) return Fatal("Bad Extra Stand Id Data record.");
        for (int c = 0; c < 4; ++c) descriptorLists_[c] += tokens[c] + '\t';
    }
    doc_.DescriptorHeader = descriptorLists_[0];
    for (int c = 0; c < 3; ++c) doc_.DescriptorRows[c] = descriptorLists_[c + 1];
    return true;
}

bool Reader::PolygonBlock() {
    StringTokenizer tokenizer(std::string(), ',', 0, 1);
    std::vector<std::string> tokens;
    std::vector<PolygonRingOrHoleQV> local;
    PolygonRingOrHoleQV scratch;
    enum { None, Ring, Hole } open = None;
    std::int64_t expected = 0;
    std::int64_t points = 0;
    const char* const kBad = "Bad polygon data record.";

    for (;;) {
        if (!ReadLine(doc_.InputFile)) {
            Report("Unexpected end of file.");
            return Fatal(kBad);
        }
        if (tooLong_) return FatalLongLine();
        const std::string text = TrimWhiteSpace(std::string(line_, static_cast<std::size_t>(length_)));
        if (text.empty()) continue;
        tokenizer.SetText(text);
        const int count = tokenizer.SplitAll(tokens);
        std::string keyword = UpperAscii(tokens.empty() ? std::string() : tokens[0]);
        StripSpecialCharacters(keyword, 1, 1);
        keyword.erase(std::remove_if(keyword.begin(), keyword.end(), [](char c) { return c == '-' || c == '_'; }),
                      keyword.end());

        if (keyword == "BEGINPOLYGONRING" || keyword == "BEGINPOLYGONHOLE") {
            if (count != 3 || open != None) return Fatal(kBad);
            expected = AsciiToLong(tokens[1]);
            if (expected < 4 || expected > kMaxPolygonPoints) return Fatal(kBad);
            scratch.Clear();
            scratch.kind = static_cast<std::uint8_t>(AsciiToLong(tokens[2]) & 0xFF);
            scratch.pointCount = static_cast<std::int32_t>(expected);
            scratch.x.assign(static_cast<std::size_t>(expected), 0.0);
            scratch.y.assign(static_cast<std::size_t>(expected), 0.0);
            points = 0;
            open = keyword == "BEGINPOLYGONRING" ? Ring : Hole;
        } else if (keyword == "ENDPOLYGONRING" || keyword == "ENDPOLYGONHOLE") {
            const bool ring = keyword == "ENDPOLYGONRING";
            if ((count != 1 && count != 2) || open != (ring ? Ring : Hole) || points != expected) return Fatal(kBad);
            local.push_back(scratch);
            scratch.Clear();
            open = None;
        } else if (keyword == "ENDDATABLOCK") {
            if (count != 1 || open != None) return Fatal(kBad);
            if (!local.empty()) doc_.TractPolygon = std::move(local);
            return true;
        } else {
            if (count != 2 || open == None || points >= expected) return Fatal(kBad);
            scratch.x[static_cast<std::size_t>(points)] = AsciiToDouble(tokens[0]);
            scratch.y[static_cast<std::size_t>(points)] = AsciiToDouble(tokens[1]);
            ++points;
        }
    }
}

}  // namespace qvr
