#pragma once
// "Default cruise parameters" (CParametersChangeDlg): one set of cruise
// parameters of a plot or of a stratum's parameter record, with the eight
// size classes reached through "D Limit" and "En Prd". The opener hands the
// values in the units it shows and takes them back after IDOK.
//
// "Editing " (CEditStratumParameters): picks a stratum, edits its parameter
// record (or a new one copied from another record) in the parameters dialog
// and stores it in the document at once, marking it as having parameters;
// a stratum's own record left as shown stays as it is stored.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/gui/DialogBase.h"

class CQuorvelDoc;
class DisplayUnitMemo;
class StratumPlotSizes;

struct SizeClassBlock {
    std::array<std::uint8_t, 8> kinds{};  // 0 plot, else point
    std::array<double, 8> sizes{};
    std::array<float, 8> dbhLimits{};
};

class CParametersChangeDlg : public CDialog {
public:
    enum : int {
        kPlotTypeId = 1201, kProductId = 1330, kSpeciesId = 1182, kFrequencyId = 1329, kPlotSizeId = 1181,
        kPwPlotSizeId = 1010, kReproId = 1005, kPwPlotTypeId = 1183, kUsePwPlotId = 1011, kSubmerchId = 1006,
        kModeId = 1235, kDbhLimitId = 1934, kEnhancedId = 1215, kColumnOrderId = 1224, kColumnDisplayId = 1218,
        kFrequencyLabelId = 1220,
    };

    explicit CParametersChangeDlg(QWidget* parent = nullptr);

    int plotType = 0;
    int defaultProduct = 0;
    std::string defaultSpecies;
    int defaultFrequency = 0;
    double plotSize = 0.0;
    double pwPlotSize = 0.0;
    float reproPlotSize = 0.0f;
    int pwPlotType = 0;
    int usePwPlot = 0;
    float submerchPlotSize = 0.0f;
    int plotSizeMode = 0;

    int pulpwoodRestricted = 1;
    int cruiseType = 0;
    int stratumRecord = 0;
    int lock = 0;
    std::uint16_t doublePointOption = 0;
    SizeClassBlock stratumBlock;
    SizeClassBlock plotBlock;

    // The size classes of "D Limit" (view 0) or "En Prd" (view 1).
    void OnSizeClasses(int view);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange& dx) override;
};

class CEditStratumParameters : public CDialog {
public:
    static constexpr int kCopyFromId = 1221;
    static constexpr int kStratumId = 1222;
    static constexpr int kEditId = 1214;
    static constexpr int kChangeWithStratumId = 1962;

    explicit CEditStratumParameters(QWidget* parent = nullptr);

    CQuorvelDoc* document = nullptr;
    int copyFrom = 0;
    int stratumToEdit = 0;
    int changeWithStratum = 0;
    int lock = 0;

    void OnEditSelected();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
};

// A record's sizes and limits in the program's display units and back:
// metric programs show stored English values converted; values handed back
// unchanged return exactly as stored.
void StratumRecordToDisplayUnits(StratumPlotSizes& record, DisplayUnitMemo& memo);
void StratumRecordToStoredUnits(StratumPlotSizes& record, DisplayUnitMemo& memo);

// "Edit Stratum Cruise Parameters": runs the stratum editor; after Quit
// stores the change-with-stratum choice. Returns the dialog's result.
int EditStratumCruiseParameters(CQuorvelDoc& doc);
