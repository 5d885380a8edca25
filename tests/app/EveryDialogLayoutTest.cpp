// Every dialog of the program, opened offscreen as a person would see it:
// no two visible controls overlap, no caption is wider than its control,
// every combo box is closed to one line, shows its value and holds its
// widest item, no grid's caption or cell text is cut by its column, a grid
// wider than its box scrolls sideways, and the window fits a 1280 x 800
// screen. A picture of each is left under
// the build folder (screenshots/dialogs).
#include "tests/app/AppTestSupport.h"

#include <QApplication>
#include <QSize>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>

#include "app/AboutDlg.h"
#include "app/MainFrame.h"
#include "document/stores/SideStoreFiles.h"
#include "document/stores/VolumeTableStore.h"
#include "app/ProjectStartupDlg.h"
#include "app/ShellDialogs.h"
#include "app/WebServerDialogs.h"
#include "core/gui/FileTypeSelector.h"
#include "document/model/StandardColumns.h"
#include "reports/TreeAverageTable.h"
#include "ui/dialogs/cruise/BlindAuditPathsDlg.h"
#include "ui/dialogs/cruise/CruiseParametersDlg.h"
#include "ui/dialogs/cruise/DbhLimitPlotSizesDlg.h"
#include "ui/dialogs/cruise/LatLngAcquireDlg.h"
#include "ui/dialogs/cruise/ParametersDlgs.h"
#include "ui/dialogs/cruise/SaveByStratumDlg.h"
#include "ui/dialogs/cruise/SelectPlotSubsetDlg.h"
#include "ui/dialogs/cruise/StrataListDlg.h"
#include "ui/dialogs/cruise/TractDlg.h"
#include "ui/dialogs/custom/CustomInfoDesignerDlg.h"
#include "ui/dialogs/custom/CustomInfoDlg.h"
#include "ui/dialogs/custom/CustomListDlgs.h"
#include "ui/dialogs/custom/CustomStratumDlg.h"
#include "ui/dialogs/custom/DateTimeCustomDlg.h"
#include "ui/dialogs/custom/StandardFieldDlgs.h"
#include "ui/dialogs/database/DatabaseConnectionDlg.h"
#include "ui/dialogs/database/ImportDataSourceDlg.h"
#include "ui/dialogs/entry/ColumnNamesDlg.h"
#include "ui/dialogs/entry/ColumnSampleCyclesDlg.h"
#include "ui/dialogs/entry/DisplayColumnsDlg.h"
#include "ui/dialogs/entry/EntryPromptDlgs.h"
#include "ui/dialogs/entry/PaperTallySettingsDlg.h"
#include "ui/dialogs/gis/PolygonOverlayDialogs.h"
#include "ui/dialogs/growth/FvsDialogs.h"
#include "ui/dialogs/growth/GrowthYieldDlgs.h"
#include "ui/dialogs/options/AdvancedComputationsDlg.h"
#include "ui/dialogs/options/BackupAndSampleDlgs.h"
#include "ui/dialogs/options/CombineReportDlg.h"
#include "ui/dialogs/options/CustomReportDesignDlg.h"
#include "ui/dialogs/options/DllPathsDlg.h"
#include "ui/dialogs/options/ExportPathDlgs.h"
#include "ui/dialogs/options/LogAverageDlgs.h"
#include "ui/dialogs/options/OutputOptionsDlgs.h"
#include "ui/dialogs/options/StratifyOptionsDlgs.h"
#include "ui/dialogs/plots/EditByPlotIdDlg.h"
#include "ui/dialogs/plots/PlotInfoDlg.h"
#include "ui/dialogs/plots/PlotInfoGridDlg.h"
#include "ui/dialogs/plots/PlotNumberPrompts.h"
#include "ui/dialogs/plots/StratumAcresDlg.h"
#include "ui/dialogs/plots/StratumListDlgs.h"
#include "ui/dialogs/products/CodeEditorDlgs.h"
#include "ui/dialogs/products/GradeDlgs.h"
#include "ui/dialogs/products/GroupCodeDlg.h"
#include "ui/dialogs/products/GroupNamesDlg.h"
#include "ui/dialogs/products/GroupTableDlgs.h"
#include "ui/dialogs/products/MerchSpecsDlg.h"
#include "ui/dialogs/products/ProductCarbonDlg.h"
#include "ui/dialogs/products/SpcCodeSSDlg.h"
#include "ui/dialogs/products/StumpagePriceDlgs.h"
#include "ui/dialogs/volumes/DefectManagerDlg.h"
#include "ui/dialogs/volumes/DefectTableDlg.h"
#include "ui/dialogs/volumes/LocalEquationDlgs.h"
#include "ui/dialogs/volumes/ProfileManagerDlg.h"
#include "ui/dialogs/volumes/VolumeCalcSettingsDlg.h"
#include "ui/dialogs/volumes/VolumeEquationDlg.h"
#include "ui/dialogs/volumes/VolumeRatioTariffDlgs.h"
#include "ui/dialogs/volumes/VolumeTableDlgs.h"
#include "ui/grids/HtInFeetInput.h"
#include "ui/grids/PaperTallyInput.h"
#include "ui/grids/StumpHtInFeetInput.h"
#include "document/model/PaperTallyConversion.h"
#include "document/model/MainFrameLink.h"
#include "tests/core/gui/DialogLayoutCheck.h"
#include "tests/ui/dialogs/DialogTestSupport.h"

namespace {

// What the dialogs of one test stand on: a fresh document and instance
// folders, the real grid layout files, and a message recorder.
struct Fixture {
    qvtest::InstanceFolders folders;
    qvtest::RecordingPresenter presenter;
    std::unique_ptr<CQuorvelDoc> doc = std::make_unique<CQuorvelDoc>();
    qvtest::ResourceFolder resources;
    PaperTally tally;
    LogAverageOptionSet averageOptions;
    std::unique_ptr<TreeAverageTable> averages;
    std::unique_ptr<ISpcCodeSS> species;
    std::unique_ptr<CMainFrame> frame;
    std::vector<std::string> speciesCodes = {"DF", "WH", "RC"};
    std::array<std::string, FvsGySettings::GroupCount> fvsCodes{};
    std::vector<std::string> plotIds = {"P1", "P2", "P3"}, stratumIds = {"North", "North", "South"};
    std::vector<std::uint8_t> keepFlags = {1, 1, 0}, visitBytes = {0, 1, 0};
    std::array<std::string, kTreeCategoryCapacity> categories = {"Cull", "Wolf tree", "Leave"};

    ~Fixture() { CloseVolumeStoreFiles(*doc); }

    // The document with three plot headers in two strata.
    CQuorvelDoc* WithPlots() {
        doc->StratumNames = {"North", "South"};
        doc->StratumAreas = {10.0, 25.0};
        doc->PlotCount = 3;
        for (std::uint32_t i = 0; i < 3; ++i) {
            doc->PlotId = plotIds[i];
            doc->StratumId = stratumIds[i];
            doc->CruiserId = "Jo";
            doc->PlotStatus = 1;
            doc->PlotSize = 0.1;
            doc->PwPlotSize = 0.05;
            doc->Latitude = 45.0;
            doc->Longitude = -120.25;
            doc->GrowthInterval = 5;
            doc->DbhMeasurementPrecision = 1003;
            EXPECT_EQ(doc->WritePlotHeader(i), 1);
        }
        return doc.get();
    }
};

using Made = std::unique_ptr<CDialog>;

struct DialogCase {
    const char* name;
    std::function<Made(Fixture&)> make;
};

// A dialog whose command hands it nothing it could not do without.
template <typename D>
Made Plain(Fixture&) {
    return Made(new D);
}
#define PLAIN(D) {#D, Plain<D>}

// Each dialog as its command opens it: where the command always hands in a
// value (a choice of a list, a document, an open store), the case does too.
const DialogCase kDialogs[] = {
    PLAIN(CAboutDlg),
    PLAIN(CAdavncedComputations),
    PLAIN(CAuditPlotNumber),
    PLAIN(CAutoStratify),
    PLAIN(CBackupOptions),
    PLAIN(CBarcodeEditCapture),
    PLAIN(CBlindAuditPaths),
    PLAIN(CColumnSampleCyles),
    {"CColumumNames", [](Fixture& f) -> Made { return Made(new CColumumNames(StandardColumnSettings(*f.doc, 0), 0)); }},
    PLAIN(CCombineReportEdit),
    PLAIN(CCruisDlg),
    PLAIN(CCustoStratumEdit),
    PLAIN(CCustomInfoDesigner),
    PLAIN(CCustomListEdit),
    PLAIN(CCustomMultiSelectDlg),
    PLAIN(CCustomReportDesign),
    PLAIN(CDateTimeCustom),
    {"CDbfStandIdLandArea", [](Fixture&) -> Made {
         return Made(new CDbfStandIdLandArea({{'C', "STAND_ID"}, {'N', "ACRES"}, {'C', "OWNER"}}));
     }},
    PLAIN(CDbhLimitPlotSizes),
    PLAIN(CDcthnDlg),
    PLAIN(CDefectTable),
    PLAIN(CDelDlg),
    PLAIN(CDisplayColumns),
    PLAIN(CDisplayColumnsSC),
    PLAIN(CDllPaths),
    PLAIN(CDsthnDlg),
    PLAIN(CDupMerSpecs),
    PLAIN(CEditByPlotID),
    PLAIN(CEditCell),
    PLAIN(CEditDlg),
    PLAIN(CEditProductCodes),
    PLAIN(CEditProfileList),
    PLAIN(CEditStratumParameters),
    PLAIN(CEditStratumPlotList),
    PLAIN(CEditStringGeneral),
    PLAIN(CEditTreeCatCodes),
    PLAIN(CEraseDlg),
    PLAIN(CExportParamsInstructions),
    PLAIN(CExportPathName),
    PLAIN(CExportStandardOptions),
    PLAIN(CFVS_AppendPlot),
    {"CFVS_Input", [](Fixture&) -> Made {
         auto* d = new CFVS_Input;
         d->m_variantIndex = 0;
         return Made(d);
     }},
    {"CFVS_SpeciesMap", [](Fixture& f) -> Made {
         auto* d = new CFVS_SpeciesMap;
         d->m_speciesCodes = &f.speciesCodes;
         d->m_fvsCodes = &f.fvsCodes;
         return Made(d);
     }},
    PLAIN(CFileTypeSelector),
    PLAIN(CFormClassCoeDlg),
    PLAIN(CGetCustomTractPlotInfo),
    {"CGradeNamesCodes", [](Fixture& f) -> Made {
         auto* d = new CGradeNamesCodes;
         d->document = f.doc.get();
         return Made(d);
     }},
    PLAIN(CGradeOptions),
    {"CGradeSegmentSS", [](Fixture&) -> Made {
         auto* d = new CGradeSegmentSS;
         d->product = 5;
         return Made(d);
     }},
    PLAIN(CGroupCodeSS),
    PLAIN(CGroupNamesSS),
    PLAIN(CGrowthAndYieldManagement),
    PLAIN(CGrowthAndYieldParams),
    PLAIN(CGrowthCoeDlg),
    PLAIN(CGrowthOptions),
    PLAIN(CHeightCalcOptions),
    PLAIN(CHeightCoeDlg),
    {"CHtInFeetInput", [](Fixture&) -> Made {
         auto* d = new CHtInFeetInput;
         d->fields.pwPlotKind = 0;
         return Made(d);
     }},
    PLAIN(CImportDataSource),
    PLAIN(CLatLngAcquire),
    PLAIN(CLocalStumpDiaToDbhSSDlg),
    PLAIN(CLocalStumpFormClassSSDlg),
    PLAIN(CLocalStumpGrowthSSDlg),
    PLAIN(CLocalStumpHeightSSDlg),
    PLAIN(CLocalStumpSd2ShtSSDlg),
    PLAIN(CLockUnlock),
    {"CLogAverageSSTable", [](Fixture& f) -> Made {
         f.averages = std::make_unique<TreeAverageTable>(f.averageOptions, 50, f.folders.appData.string(), "T_");
         return Made(new CLogAverageSSTable(*f.averages, f.averageOptions, f.folders.appData.string() + "/tract.qvd"));
     }},
    PLAIN(CLogAverageSetup),
    PLAIN(CMeasurementsystemDlg),
    PLAIN(CMenuSelectorX),
    {"CMgtDlg", [](Fixture&) -> Made {
         auto* d = new CMgtDlg;
         d->kind = 0;
         return Made(d);
     }},
    PLAIN(CNewOutDlg),
    PLAIN(CODBC_DatabaseConnection),
    PLAIN(COutDlg),
    PLAIN(CPackageExtractOptions),
    {"CPaperTallyInput", [](Fixture& f) -> Made { return Made(new CPaperTallyInput(*f.doc, f.tally, 0)); }},
    PLAIN(CPaperTallySettings),
    PLAIN(CPaperTallySettingsAll),
    PLAIN(CParametersChangeDlg),
    PLAIN(CPlotInfo),
    {"CPlotInfoSSDlg", [](Fixture& f) -> Made {
         auto* d = new CPlotInfoSSDlg;
         d->document = f.WithPlots();
         d->rowCount = static_cast<int>(f.doc->PlotCount);
         return Made(d);
     }},
    {"CPlotInfoSSDlg_View", [](Fixture& f) -> Made {
         auto* d = new CPlotInfoSSDlg;
         d->document = f.WithPlots();
         d->rowCount = static_cast<int>(f.doc->PlotCount);
         d->viewMode = 1;
         return Made(d);
     }},
    PLAIN(CPrcDlg2),
    {"CPrdNamesByGrpNames", [](Fixture& f) -> Made {
         auto* d = new CPrdNamesByGrpNames;
         d->document = f.doc.get();
         return Made(d);
     }},
    PLAIN(CPriceByProduct),
    PLAIN(CProdDlg),
    PLAIN(CProductCarbon),
    {"CProjectStartupDlg", [](Fixture& f) -> Made {
         f.frame = std::make_unique<CMainFrame>(nullptr);
         return Made(new CProjectStartupDlg(f.frame.get()));
     }},
    {"CQuickGrade", [](Fixture&) -> Made {
         auto* d = new CQuickGrade;
         d->stopper = 0;
         d->product = 5;
         return Made(d);
     }},
    PLAIN(CRdthnDlg),
    {"CReassignStratumNames", [](Fixture& f) -> Made {
         auto* d = new CReassignStratumNames;
         d->document = f.WithPlots();
         d->plotCount = f.doc->PlotCount;
         return Made(d);
     }},
    PLAIN(CRsthnDlg),
    PLAIN(CRwthnDlg),
    PLAIN(CSampleSizeGroups),
    PLAIN(CSaveByStratum),
    PLAIN(CSecurityReportDlg),
    {"CSelectPlotSubset", [](Fixture& f) -> Made {
         auto* d = new CSelectPlotSubset;
         d->plotIds = &f.plotIds;
         d->stratumIds = &f.stratumIds;
         d->keepFlags = &f.keepFlags;
         d->visitBytes = &f.visitBytes;
         return Made(d);
     }},
    PLAIN(CSetLockPassword),
    PLAIN(CSetRequiredFields),
    PLAIN(CSlthnDlg),
    {"CSpcCodeSS", [](Fixture& f) -> Made {
         f.species = MakeSpcCodeSS();
         return Made(new CSpcCodeSS(*f.species));
     }},
    PLAIN(CSpeciesToGYSpecies),
    PLAIN(CStrataList),
    PLAIN(CStratifyGrowthOptions),
    PLAIN(CStratifyOptions),
    {"CStratumAcres", [](Fixture& f) -> Made {
         auto* d = new CStratumAcres;
         d->m_document = f.WithPlots();
         return Made(d);
     }},
    PLAIN(CStratumSelect),
    PLAIN(CStumpDiaCoeDlg),
    PLAIN(CStumpDiaToShtCoeDlg),
    PLAIN(CStumpHtInFeetInput),
    PLAIN(CTractDlg),
    {"CTreeCatSelect", [](Fixture& f) -> Made {
         auto* d = new CTreeCatSelect;
         d->listA = &f.categories;
         d->listB = &f.categories;
         return Made(d);
     }},
    PLAIN(CUndelDlg),
    PLAIN(CUserSelections),
    PLAIN(CVolumeCalcSettings),
    PLAIN(CVolumeDefectEditMgr),
    {"CVolumeEquationEdit", [](Fixture& f) -> Made {
         EXPECT_EQ(OpenVolumeEquationStore(*f.doc, 1, 0), 1);
         auto* d = new CVolumeEquationEdit;
         d->storeFile = &f.doc->VolumeEquationFile;
         return Made(d);
     }},
    PLAIN(CVolumeOrCountPoint),
    {"CVolumeRatioEquationEdit", [](Fixture& f) -> Made {
         EXPECT_EQ(OpenVolumeRatioEquationStore(*f.doc, 1, 0), 1);
         auto* d = new CVolumeRatioEquationEdit;
         d->storeFile = &f.doc->VolumeRatioEquationFile;
         return Made(d);
     }},
    PLAIN(CVolumeTableImportFormat),
    {"CVolumeTableSS", [](Fixture& f) -> Made {
         EXPECT_EQ(OpenVolumeTableStores(*f.doc, 1, 0), 1);
         auto* d = new CVolumeTableSS;
         d->headerFile = &f.doc->VolumeTableHeaderFile;
         d->dataFile = &f.doc->VolumeTableDataFile;
         EXPECT_TRUE(ReadVolumeTableHeaderRecord(f.doc->VolumeTableHeaderFile, 0, d->record));
         return Made(d);
     }},
    {"CVolumeTableSetup", [](Fixture& f) -> Made {
         EXPECT_EQ(OpenVolumeTableStores(*f.doc, 1, 0), 1);
         auto* d = new CVolumeTableSetup;
         d->headerFile = &f.doc->VolumeTableHeaderFile;
         d->dataFile = &f.doc->VolumeTableDataFile;
         return Made(d);
     }},
    {"CVolumeTariffTableEdit", [](Fixture& f) -> Made {
         EXPECT_EQ(OpenVolumeTariffStore(*f.doc, 1, 0), 1);
         auto* d = new CVolumeTariffTableEdit;
         d->storeFile = &f.doc->VolumeTariffFile;
         return Made(d);
     }},
    PLAIN(CVolumesToPrint),
    PLAIN(CWebInvProjectState),
    PLAIN(CWebServerDownloads),
    {"CWebServerSettings", [](Fixture&) -> Made { return Made(new CWebServerSettings(std::array<std::string, 10>{})); }},
};

// The smallest screen the dialogs are made for, and the room a window
// manager's title bar takes above a dialog (the offscreen platform draws none).
constexpr QSize kSmallScreen(1280, 800);
constexpr int kTitleBarAllowance = 32;

class EveryDialog : public ::testing::TestWithParam<DialogCase> {
protected:
    void SetUp() override { qvapptest::App(); }
};

TEST_P(EveryDialog, ReadsCleanly) {
    Fixture fixture;
    Made dialog = GetParam().make(fixture);
    ASSERT_TRUE(dialog);
    // Run as the program runs it; look once it is up, then close it.
    bool opened = false;
    QTimer look;
    look.setSingleShot(true);
    QObject::connect(&look, &QTimer::timeout, [&] {
        opened = true;
        QApplication::processEvents();
        const std::filesystem::path dir = std::filesystem::path(QV_SCREENSHOT_DIR) / "dialogs";
        std::filesystem::create_directories(dir);
        const std::string png = (dir / (std::string(GetParam().name) + ".png")).string();
        EXPECT_TRUE(dialog->grab().save(QString::fromStdString(png)));
        for (const std::string& fault : qvguitest::LayoutFaults(dialog.get())) ADD_FAILURE() << fault;
        // The whole window, its title bar included, fits a 1280 x 800 screen,
        // so OK and Cancel are never below its edge.
        const QSize size = dialog->frameGeometry().size();
        EXPECT_LE(size.width(), kSmallScreen.width()) << "wide " << size.width();
        EXPECT_LE(size.height() + kTitleBarAllowance, kSmallScreen.height()) << "tall " << size.height();
        dialog->done(static_cast<int>(IDCANCEL));
    });
    look.start(0);
    dialog->DoModal();
    EXPECT_TRUE(opened) << "the dialog closed itself while opening";
}

INSTANTIATE_TEST_SUITE_P(Dialogs, EveryDialog, ::testing::ValuesIn(kDialogs),
                         [](const ::testing::TestParamInfo<DialogCase>& info) { return std::string(info.param.name); });

}  // namespace
