#pragma once
// "Plot information": one plot's header (stratum, plot ID, cruiser,
// coordinates, elevation) and its cruise parameters. A data-entry form
// fills the inputs in English units, runs DoModal and, on IDOK, takes back
// the identification and, when parametersChanged is set, the plot's
// parameters (English units again). The dialog never touches the scratch
// files.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/DisplayUnitMemo.h"
#include "core/gui/DialogBase.h"
#include "ui/dialogs/cruise/ParametersDlgs.h"

class CQuorvelDoc;
class StratumPlotSizes;

// A required stratum, plot ID, cruiser or position left empty.
inline constexpr const char* kMsgCompleteRequiredFields = "Please complete all required fields.";

// The index of the way-point target record that matched the plot being
// entered, -1 for none; the form resets it after the dialog.
extern int PlotInfoMatchingTarget;

class CPlotInfo : public CDialog {
public:
    enum : int {
        kPlotIdId = 1070, kStratumId = 1586, kLatDegId = 1009, kLatMinId = 1001, kLatSecId = 1002,
        kLatHemId = 1004, kLngDegId = 1003, kLngMinId = 1005, kLngSecId = 1006, kLngHemId = 1007,
        kCruiserId = 1071, kElevationId = 1929, kCustomId = 1698, kModParamsId = 1214, kDefParamsId = 1217,
        kEraseId = 1195, kOkId = 1000, kStratumLabelId = 1910, kPlotIdLabelId = 1911, kCruiserLabelId = 1716,
        kLatLabelId = 1912, kLngLabelId = 1913,
    };

    // The plot's parameters as the plot header stores them.
    struct PlotParameters {
        std::uint8_t mode = 0;  // 0 standard, 2 dbh limit, 3 enhanced product
        SizeClassBlock classes;
        std::int16_t mainType = 0;  // 0 plot, 1 point
        double mainSize = 0.0;
        std::int32_t pwType = 0;  // 0 plot, 1 point, 2 no separate pulpwood plot
        double pwSize = 0.0;
        float submerchSize = 0.0f, reproSize = 0.0f;
        std::int16_t submerchKind = 0, reproKind = 0;  // carried unchanged
        std::int32_t defaultFrequency = 0;
        std::int16_t defaultProduct = 0;
        std::string defaultSpecies;
    };
    // The working parameters and the cruise-level defaults.
    struct WorkingParameters {
        std::uint8_t mode = 0;  // 0 standard, 1 dbh limit, 2 enhanced product
        std::uint8_t changeWithStratum = 0;
        std::int16_t cruiseType = 0;
        double mainSize = 0.0;
        std::int16_t pwType = 0;
        double pwSize = 0.0;
        std::int32_t usePwPlot = 0;
        double submerchSize = 0.0, reproSize = 0.0;
        std::int16_t submerchIsBaf = 0, reproIsBaf = 0;
        std::int16_t defaultProduct = 0, defaultFrequency = 0;
        std::string defaultSpecies;
        SizeClassBlock classes;
    };

    explicit CPlotInfo(QWidget* parent = nullptr);

    // Identification (exchanged).
    std::string plotId, stratum, cruiser;
    int latDegrees = 0, latMinutes = 0, latHemisphere = 0;
    int lngDegrees = 0, lngMinutes = 0, lngHemisphere = 0;
    double latSeconds = 0.0, lngSeconds = 0.0, elevation = 0.0;
    double latitude = 0.0, longitude = 0.0;  // signed decimal degrees

    // Prompt settings.
    std::uint32_t requiredMask = 0;  // bits 5 stratum .. 9 longitude
    std::array<std::string, 5> labels = {"Stratum....", "Plot ID.....", "Cruiser.....", "Lat", "Lng"};
    std::int16_t plotIdCase = 0, stratumCase = 0;
    const std::vector<std::string>* stratumNames = nullptr;
    int newPlot = 0;
    std::uint16_t plotPairing = 0;
    int customFieldCount = 0;
    int autoCustomDialogs = 0;
    // Runs the custom plot information editor on the form's value stores.
    std::function<void()> editCustomPlotData;
    std::uint16_t doublePointOption = 0;
    CQuorvelDoc* document = nullptr;
    const StratumPlotSizes* defaultRecord = nullptr;
    const std::vector<StratumPlotSizes>* stratumRecords = nullptr;
    const std::vector<StratumPlotSizes>* targetRecords = nullptr;

    PlotParameters plot;
    WorkingParameters work;
    WorkingParameters defaults;

    int parametersChanged = 0;
    int customDataEntered = 0;

    // Parameter groups converted in place (metric programs only); group
    // negative: all. See the cpp for the groups.
    void ConvertParametersToMetric(int group);
    void ConvertParametersToEnglish(int group);
    // Fills the working parameters from a target record (source 0) or the
    // defaults (or the stratum's record) and derives the plot's parameters.
    void ResetParameters(int source, int openEditor);

    void OnEnterCustomData();
    void OnEraseLatLng();
    void OnStratumKillFocus();
    void OnModParams();
    void OnDefParams();

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    void ConvertParameters(int group, bool toMetric);
    void SplitCoordinates();
    void FindTarget();
    std::string CleanedStratum(std::string text) const;
    void ApplyStratumParameters();
    void ApplyRecord(const StratumPlotSizes& record);
    void FailRequired(int field);

    DisplayUnitMemo memo_;
};
