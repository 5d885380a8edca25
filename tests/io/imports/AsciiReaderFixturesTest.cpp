// The reader against the hand-written files of tests/fixtures/qvr: one file
// per numbered error message and one per fatal case.
#include <functional>

#include "platform/StringTable.h"
#include "tests/io/imports/ImportTestSupport.h"

namespace {

using qvtest::ImportTest;

// The last error line's message.
std::string LastMessage(const std::string& errorText) {
    const std::size_t at = errorText.rfind("      : ");
    if (at == std::string::npos) return {};
    const std::size_t end = errorText.find('\n', at);
    return errorText.substr(at + 8, end - at - 8);
}

class NumberedErrorFixtures : public ImportTest, public ::testing::WithParamInterface<unsigned> {};

TEST_P(NumberedErrorFixtures, EachFileReportsItsMessageOnTheOffendingLine) {
    const unsigned id = GetParam();
    const auto run = ImportFixture("errors/" + std::to_string(id) + ".qvr");
    EXPECT_EQ(run.result, 0) << run.errorText;
    EXPECT_EQ(run.errors, 1) << run.errorText;
    ASSERT_FALSE(LoadStringResource(id).empty());
    EXPECT_EQ(LastMessage(run.errorText), LoadStringResource(id));
    // The offending record is the file's last line.
    EXPECT_NE(run.errorText.find("Error @ Import file record " + std::to_string(run.info.linesRead) + "\n"),
              std::string::npos)
        << run.errorText;
}

INSTANTIATE_TEST_SUITE_P(ReaderMessages, NumberedErrorFixtures,
                         ::testing::Values(33079u, 33080u, 33132u, 33133u, 33134u, 33137u, 33138u, 33139u, 33140u,
                                           33141u, 33142u, 33143u, 33144u, 33145u, 33146u, 33147u, 33148u, 33149u,
                                           33150u, 33151u, 33152u, 33153u));

struct FatalCase {
    const char* file;
    const char* message;
    std::function<void(CQuorvelDoc&)> setup;  // document state before the read
};

void WithPlots(CQuorvelDoc& d, std::uint16_t cruiseType) {
    d.PlotCount = 3;
    d.CruiseType = cruiseType;
}

const FatalCase kFatalCases[] = {
    {"not_quorvel_file", "Fatal error. The file is not a Quorvel import file.", {}},
    {"second_signature", "Fatal error. Unknown record type. Does not have the correct number of fields.", {}},
    {"unknown_record_type", "Fatal error. Unknown record type. Does not have the correct number of fields.", {}},
    {"parameter_after_plot", "Fatal error. Cruise parameter record appears after or in the plot/point data.", {}},
    {"parameter_field_count", "Fatal error. Cruise parameter record does not have 4 data fields.", {}},
    {"illegal_parameter_number", "Fatal error. Illegal cruise parameter record type.", {}},
    {"illegal_previous_parameter", "Fatal error. Illegal cruise parameter record type.", {}},
    {"illegal_pw_type", "Fatal error. Illegal PW type on Cruise parameter record.", {}},
    {"illegal_product_record", "Fatal error. Illegal product parameter record.", {}},
    {"illegal_tract_custom", "Fatal error. Illegal custom info tract record.", {}},
    {"illegal_types_record", "Fatal error. Illegal custom info type parameter record.", {}},
    {"illegal_defines_record", "Fatal error. Illegal custom info defined parameter record.", {}},
    {"descriptor_end_of_file", "Unexpected end of file.", {}},
    {"descriptor_bad_line", "Bad Extra Stand Id Data record.", {}},
    {"polygon_end_of_file", "Bad polygon data record.", {}},
    {"polygon_bad_line", "Bad polygon data record.", {}},
    {"stratum_custom_field_count", "Fatal error. Custom stratum level info record with wrong number of fields.", {}},
    {"stratum_custom_after_plot", "Fatal error. Custom stratum level info record after first plot record.", {}},
    {"stratum_custom_index", "Fatal error. Illegal custom info stratum record.", {}},
    {"plot_custom_field_count", "Fatal error. Custom plot level info record with wrong number of fields.", {}},
    {"plot_custom_before_plot", "Fatal error. Custom plot level info record before first plot record.", {}},
    {"plot_custom_index", "Fatal error. Illegal custom info plot record.", {}},
    {"plot_info_before_plot", "Fatal error. Plot info record before first plot record.", {}},
    {"plot_info_field_count", "Fatal error. Plot info record record does not have correct number of data fields.", {}},
    {"plot_extension_field_count",
     "Fatal error. Plot parameter extension record does not have correct number of fields.", {}},
    {"logs_to_feet_range", "Fatal error. Logs to feet factor is out of range.", {}},
    {"bad_date_time", "Fatal error. Bad date/time string.", {}},
    {"unknown_pulpwood_type", "Fatal error. Unknown pulpwood plot type.", {}},
    {"tree_extension_before_tree", "Fatal error. Extension tree record preceeds tree record.", {}},
    {"tree_extension_field_count",
     "Fatal error. Tree data extension record does not have the correct number of data fields.", {}},
    {"illegal_tree_category", "Fatal error. Illegal tree category.", {}},
    {"custom_tree_field_count", "Fatal error. Custom tree level info record with wrong number of fields.", {}},
    {"custom_tree_before_tree", "Fatal error. Custom tree info record appears before first tree on the plot.", {}},
    {"illegal_custom_tree", "Fatal error. Illegal custom info tree record.", {}},
    {"grade_field_count", "Fatal error. Tree grade record does not have correct number of fields fields.", {}},
    {"grade_before_tree", "Fatal error. Grade records preceed tree record.", {}},
    {"grade_out_of_order", "Fatal error. Grade record missing, bad or out of order.", {}},
    {"grade_short_second_line", "Fatal error. Grade record missing, bad or out of order.", {}},
    {"directive_field_count",
     "Fatal error. Import directive statement does not have the correct number of data fields.", {}},
    {"directive_keyword_count", "Fatal error. Import directive statement does not have correct number of fields", {}},
    {"directive_unknown", "Fatal error. Import directive is not recognized.", {}},
    {"stratum_block_short",
     "Fatal error. Import directive statement does not have the correct number of data fields.", {}},
    {"tree_before_plot", "First data record is not a Plot/Point header record.", {}},
    {"page_limit", "Fatal error. Number of page limit has been exceeded for a plot.",
     [](CQuorvelDoc& d) { d.PagesPerPlot = 1; }},
    {"one_plot_form_two_plots", "Fatal error. One plot data form does not allow two plots.",
     [](CQuorvelDoc& d) { d.EntryFormLayout = d.OnePlotFormLayout; }},
    {"append_one_plot_form", "Fatal error. Cannot append data for the one plot data form",
     [](CQuorvelDoc& d) {
         d.PlotCount = 1;
         d.EntryFormLayout = d.OnePlotFormLayout;
     }},
    {"append_measurement_kind",
     "Fatal error. Cannot append cruises of different measurement types (Standard, Remeasurement, or Audit)",
     [](CQuorvelDoc& d) { WithPlots(d, 0); }},
    {"append_non_double_to_double", "Fatal error. A non double sample cannot be appended to double sample.",
     [](CQuorvelDoc& d) { WithPlots(d, 2); }},
    {"append_non_stump_to_stump",
     "Fatal error. A non stump cruise sample cannot be appended to a stump cruise sample.",
     [](CQuorvelDoc& d) { WithPlots(d, 3); }},
    {"append_double_to_non_double", "Fatal error. A double sample cannot be appended to a non double sample.",
     [](CQuorvelDoc& d) { WithPlots(d, 1); }},
    {"append_double_sampling_switch",
     "Fatal error. Cannot merge double point samples collected by product with one not collected by product.",
     [](CQuorvelDoc& d) {
         WithPlots(d, 2);
         d.UseTotalBaForDoubleSampling = 0;
     }},
    {"unknown_cruise_type", "Fatal error. Unknown record type. Does not have the correct number of fields.",
     [](CQuorvelDoc& d) { d.CruiseType = 7; }},
};

class FatalFixtures : public ImportTest, public ::testing::WithParamInterface<FatalCase> {};

TEST_P(FatalFixtures, StopsWithResultOneAndItsMessageLast) {
    const FatalCase& c = GetParam();
    if (c.setup) c.setup(*doc);
    const std::string tractBefore = doc->TractId;
    const auto run = ImportFixture(std::string("fatal/") + c.file + ".qvr");
    EXPECT_EQ(run.result, 1) << run.errorText;
    EXPECT_EQ(LastMessage(run.errorText), c.message) << run.errorText;
    // A stopped read gives nothing back of the pending parameters.
    EXPECT_EQ(doc->TractId, tractBefore);
}

INSTANTIATE_TEST_SUITE_P(ReaderFatalCases, FatalFixtures, ::testing::ValuesIn(kFatalCases),
                         [](const auto& info) { return std::string(info.param.file); });

TEST_F(ImportTest, PolygonEndOfFileWritesTwoLines) {
    const auto run = ImportFixture("fatal/polygon_end_of_file.qvr");
    EXPECT_EQ(run.errors, 2);
    EXPECT_NE(run.errorText.find("      : Unexpected end of file.\n"), std::string::npos);
}

TEST_F(ImportTest, SignatureAloneIsAValidFile) {
    const auto run = ImportFixture("signature_only.qvr");
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.errors, 0);
    EXPECT_EQ(doc->PlotCount, 0u);
    EXPECT_EQ(run.info.linesRead, 1u);
}

}  // namespace
