#pragma once
// The cruise parameters, tract fields and stratum list of a document as one
// table of named texts, so that a round trip through a saved file can be
// compared field by field; and the save and reopen itself.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "document/model/QuorvelDoc.h"

namespace qvtest {

namespace field_text {

inline std::string Of(const std::string& v) { return "\"" + v + "\""; }
template <typename T>
std::string Of(const T& v) {
    if constexpr (std::is_floating_point_v<T>) {
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%.17g", static_cast<double>(v));
        return buffer;
    } else if constexpr (std::is_arithmetic_v<T>) {
        return std::to_string(static_cast<long long>(v));
    } else {
        std::string text = "[";
        for (const auto& e : v) text += Of(e) + " ";
        return text + "]";
    }
}

}  // namespace field_text

struct DocumentField {
    const char* name;
    std::function<std::string(const CQuorvelDoc&)> text;
};

#define QV_FIELD(member) \
    DocumentField { #member, [](const CQuorvelDoc& d) { return field_text::Of(d.member); } }

// The cruise parameters (those the settings copies keep and the others of
// the cruise parameters dialog), the tract fields and the strata.
inline const std::vector<DocumentField>& CruiseTractStratumFields() {
    static const std::vector<DocumentField> fields = {
        QV_FIELD(CruiseType),
        QV_FIELD(DefaultPlotSize),
        QV_FIELD(DefaultPwPlotKind),
        QV_FIELD(DefaultPwPlotSize),
        QV_FIELD(UseSeparatePwPlot),
        QV_FIELD(DefaultReproPlotSize),
        QV_FIELD(DefaultReproSizeIsBaf),
        // A store passes the sub-merchantable size through single precision.
        DocumentField{"DefaultSubmerchPlotSize",
                      [](const CQuorvelDoc& d) { return field_text::Of(static_cast<float>(d.DefaultSubmerchPlotSize)); }},
        QV_FIELD(DefaultSubmerchPlotKind),
        QV_FIELD(DefaultSpecies),
        QV_FIELD(DefaultProduct),
        QV_FIELD(DefaultTreeCount),
        QV_FIELD(DefaultNestedSizeCount),
        QV_FIELD(DefaultNestedSizes),
        QV_FIELD(DefaultNestedSizeIsBaf),
        QV_FIELD(DefaultNestedSizeLimits),
        QV_FIELD(NestedSizeOption),
        QV_FIELD(DbhPrecision),
        QV_FIELD(FormClassIsInsideBark),
        QV_FIELD(UseHmForHtIfTop0),
        QV_FIELD(UseTotalBaForDoubleSampling),
        QV_FIELD(SpecialConvention),
        QV_FIELD(DefaultGrowthInterval),
        QV_FIELD(ConfidencePercent),
        QV_FIELD(NumberOfPoints),
        QV_FIELD(ReproPlotCount),
        QV_FIELD(SubmerchPlotCount),
        QV_FIELD(VolumePointCost),
        QV_FIELD(CountPointCost),
        QV_FIELD(SiteIndexSpecies),
        QV_FIELD(SiteIndexOption),
        QV_FIELD(DoValueAppraisal),
        QV_FIELD(EntryFormLayout),
        QV_FIELD(TractId),
        QV_FIELD(TractArea),
        QV_FIELD(CruiseDate),
        QV_FIELD(Cruisers),
        QV_FIELD(TractLocation),
        QV_FIELD(TractOwners),
        QV_FIELD(OtherTractInfo),
        QV_FIELD(PlotIdCase),
        QV_FIELD(StratumIdCase),
        QV_FIELD(StratumNames),
        QV_FIELD(StratumAreas),
    };
    return fields;
}

#undef QV_FIELD

using FieldSnapshot = std::map<std::string, std::string>;

inline FieldSnapshot SnapshotFields(const CQuorvelDoc& doc) {
    FieldSnapshot s;
    for (const DocumentField& f : CruiseTractStratumFields()) s[f.name] = f.text(doc);
    return s;
}

// One expectation per field, named, so a failure says which field moved.
inline void ExpectSameFields(const FieldSnapshot& want, const FieldSnapshot& got, const std::string& where) {
    for (const auto& [name, value] : want) {
        const auto it = got.find(name);
        ASSERT_NE(it, got.end()) << name;
        EXPECT_EQ(it->second, value) << where << ": " << name;
    }
}

// Saves the document to path as the Save command does and reads the file
// into a fresh document, as Open does.
inline std::unique_ptr<CQuorvelDoc> SavedAndReopened(CQuorvelDoc& doc, const std::string& path) {
    EXPECT_EQ(doc.OnSaveDocument(path), 1) << path;
    auto reopened = std::make_unique<CQuorvelDoc>();
    reopened->ResetDocumentDefaults(0);
    EXPECT_EQ(reopened->OnOpenDocument(path), 1) << path;
    return reopened;
}

}  // namespace qvtest
