#pragma once
// The computation object of one compilation run. The compilation loads the
// current tree (and its plot header) into the fields below before each call;
// the engine's operations take almost no arguments, read those fields and
// leave their results there. English units throughout: inches, feet.
//
// Several engine parts grow this class at the same time: each keeps its own
// declarations inside its marked block and touches nothing else here.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/ExportInterface.h"
#include "engine/profiles/ProfileFamilyMath.h"
#include "engine/profiles/StemDiameterMemo.h"
#include "engine/merchandizing/TreeLog.h"  // pieces of the current tree (logrules block)
#include "engine/profiles/UserProfiles.h"
#include "engine/RunSettings.h"

struct GroupMerSpecsCache;
struct TreeRecord;
struct ExportedTree;

// An owned part of the computation. A copy of the computation (a tree
// worker, engine/compilation/TreesOnThreads.h) gets a part of its own, made
// fresh, and an assigned copy keeps the part it has: what the part holds
// (tallies, the export module's binding) belongs to the one it was made for.
// A Deleter with a static Made() makes the parts too.
template <class T, std::size_t Count = 0, class Deleter = std::default_delete<T>>
class FreshOnCopy : public std::unique_ptr<T, Deleter> {
public:
    using Owner = std::unique_ptr<T, Deleter>;
    using Owner::Owner;
    FreshOnCopy(Owner p) : Owner(std::move(p)) {}
    FreshOnCopy(FreshOnCopy&&) = default;
    FreshOnCopy& operator=(FreshOnCopy&&) = default;
    FreshOnCopy(const FreshOnCopy&) : Owner(Made()) {}
    FreshOnCopy& operator=(const FreshOnCopy&)
    {
        if (!*this)
            this->reset(Made().release());
        return *this;
    }

private:
    static Owner Made()
    {
        if constexpr (requires { Deleter::Made(); })
            return Deleter::Made();
        else if constexpr (Count > 0)
            return std::make_unique<T>(Count);
        else
            return std::make_unique<T>();
    }
};

// The stand tally tables (about 3 MB) of a computation come cleared from the
// ones that ended computations gave back, rather than from fresh pages: the
// strata of a run each make a computation, and on some systems faulting in a
// fresh table's pages costs ten times clearing pages already in place. No
// more are kept than the machine has processors.
struct KeptTallyTables {
    void operator()(struct StandTallyTables* tables) const;  // kept, or freed
    static std::unique_ptr<struct StandTallyTables, KeptTallyTables> Made();
    // Frees the kept tables and the kept tract record rooms.
    static void Free();
};

class CCruiseCalc;
// The computation object of the running compilation, or null; the profile
// callbacks of the plug-in reach the engine only through it.
extern thread_local CCruiseCalc* CurrentCruiseCalc;

class CCruiseCalc {
public:
    // Sets the class capacities by the program-wide measurement system and
    // makes this object the current computation (CurrentCruiseCalc).
    CCruiseCalc();
    // Frees the log tally block, closes SharedTempFile and removes its file;
    // clears CurrentCruiseCalc when it still points here.
    virtual ~CCruiseCalc();
    // A computation is copied only as a tree worker (TreeWorkerOf).

    // ---------------------------------------------------------------------
    // Trees computed on threads (engine/compilation/TreesOnThreads.h)
    // ---------------------------------------------------------------------
    // Threads that may compute one stratum's trees side by side; 1 computes
    // them on the compilation's own thread, one after another.
    int TreeThreads = 1;
    // Threads that computed the last compilation's trees (1: its own).
    int TreeThreadsUsed = 1;
    // Trees handed to the threads at once (0: the usual 1,024).
    int TreeBatchTrees = 0;
    // A tree worker: a copy of main's settings, group set-up and fits, with
    // tallies of its own that it never adds to, no run files and no module.
    // Worker copies made again for every group pass keep their own tables.
    static std::unique_ptr<CCruiseCalc> TreeWorkerOf(const CCruiseCalc& main);
    void MakeTreeWorkerOf(const CCruiseCalc& main);
    // While set, what the current tree adds to the tallies and counters, and
    // its error entries, are kept here in order instead of made (not owned).
    TreeRecord* Deferred = nullptr;
    // Makes what a deferred tree kept, in its order, on this computation:
    // the additions, the counters and the error entries (the 500-entry limit
    // and the page breaks as the entries are written).
    void ApplyTreeRecord(const TreeRecord& record);
    // Makes the record's spread steps of one owner (TreeRecord::spread),
    // in their order.
    void ApplySpreadSteps(const TreeRecord& record, std::uint32_t owner);
    // A tally addition: made now, or kept when the tree is deferred. cells
    // lie in this computation, in its Tally or in its LogTally block.
    void TallyAdd(double& cell, double value);
    void TallyAddRun(double* cells, const double* values, int count, int stride = 1);
    void TallyAdd(int& cell, int value);
    void TallySet(int& cell, int value);
    void TallySet(double& cell, double value);
    void TallyOr(std::uint32_t& cell, std::uint32_t bits);
    // The deferred tree's kept call of the report-workbook module, to fill.
    ExportedTree& DeferExportedTree();

    // ---------------------------------------------------------------------
    // Current tree (loaded by the compilation for every tree row)
    // ---------------------------------------------------------------------
    int ProfileEquationNumber = 0;   // profile or volume function number in effect
    int AssignedEquationNumber = 0;  // number assigned to the tree's species code
    int TreeSpeciesIndex = 0;        // row of the species code (0-247)
    int TreeGroup = 0;               // species group (0-199)

    float Dbh = 0.0f;                 // inches outside bark
    float MerchHeight = 0.0f;         // Hm, feet
    float SawlogHeight = 0.0f;        // Hs, feet
    float PulpwoodHeight = 0.0f;      // Hp, feet
    float RecordedMerchHeight = 0.0f;
    float RecordedSawlogHeight = 0.0f;
    float RecordedPulpwoodHeight = 0.0f;
    float ProfileHeight = 0.0f;       // height parameter of type-3 and form-class profiles
    float RecordedTotalHeight = 0.0f;
    float MeasurementTop = 0.0f;      // Tm, inches (0 = the group's height-record top)
    float MeasurementTopExact = 0.0f; // the row's further diameter: Tm as typed, inches
    float MeasurementTopOut = 0.0f;   // top of the merchantable height as reported; sign matters
    float HeightRecordTop = 0.0f;
    float FormClass = 0.0f;           // percent
    float RecordedFormClass = 0.0f;
    float MerchTop = 0.0f;            // top diameter belonging to the current merchantable height
    float TotalHeight = 0.0f;         // total height used by the profile functions, feet

    // Bark and Behre coefficients of the current species code.
    float BarkPercent = 8.75f;        // double bark thickness percent
    float BehreA = -1.0f;             // -1 = not set
    float BehreTopRatio = -1.0f;      // -1 = not set

    unsigned char PlotSpecialConvention = 0;  // convention byte of the current plot
    unsigned char SpecialConvention = 0;      // the document's special convention number
    unsigned short FormClassMeasurement = 0;  // 1 inside bark, 0 outside bark
    unsigned char FormClassModelBasis = 0;    // form class basis of the current plot

    // ---------------------------------------------------------------------
    // Run error log
    // ---------------------------------------------------------------------
    // Where the current row sits, written with every error entry.
    unsigned CurrentPlotNumber = 0;
    unsigned CurrentPageNumber = 0;
    unsigned CurrentRecordNumber = 0;
    // Set by the compilation when the current tree is outside the pages the
    // run reports errors for.
    bool TreePassesPageCondition = true;
    int ErrorSuppression = 0;
    std::FILE* ErrorFile = nullptr;   // the run's error file; not owned
    int ErrorEntryCount = 0;          // entries written (at most 500 per run)
    std::string LastErrorText;        // text of the last entry written
    // A compilation that runs beside others keeps its entries here, in
    // order, instead of writing them; the run writes them afterwards with
    // WriteRunErrorEntries, numbered on from the strata before it. The
    // 500-entry limit then applies when they are written.
    struct RunErrorEntry {
        bool Tree = false;         // a tree entry (else a run entry)
        bool NoPageBreak = false;  // a run entry that takes no form feed
        bool Heading = false;      // a heading line between entries: neither counted nor paged
        std::string Text;          // the entry's lines
    };
    std::vector<RunErrorEntry>* ErrorJournal = nullptr;  // not owned
    // Compiled on a thread of its own beside other strata of the run: the
    // run has no outside module, and the compilation leaves program-wide
    // module state alone.
    bool SideBySide = false;

    // Writes "Error @ Plot %u, Page %u, Record %u\n      : %s\n" for the
    // current row when suppress is 0, fewer than 500 entries were written and
    // the tree passes the page condition; a form feed after every 28th entry.
    void LogTreeError(int stringId, int suppress);
    void LogTreeErrorText(const std::string& text, int suppress);

    // ---------------------------------------------------------------------
    // Stem profiles: dispatch (numbering of function numbers in StemProfile.h)
    // ---------------------------------------------------------------------
    float ProfileDob(float height) { return ProfileAlongStem(false, height); }
    float ProfileDib(float height) { return ProfileAlongStem(true, height); }
    float ProfileDbhib();
    int ProfileSpeciesIndex();
    float FormClassToInsideBarkBasis(float formClass);
    float FormClassToOutsideBarkBasis(float formClass);

    // Sets row 100 of BarkRatios from BarkPercent (0.0875 when not positive).
    void RefreshBarkRatioRow100();
    // The computation's bark-ratio table: the program's fixed rows, and in
    // row 100 the current tree's species percentage.
    float BarkRatios[101];

    // A built-in function whose coefficient row is not in the program: logged
    // once per tree, then evaluated as 0.
    float RefuseProfileFunction(const char* family, int row);

    // ---- Built-in outside-bark families (row, height in feet) -> inches ----
    float ArctangentDob(int row, float h);
    float ArctangentPowerBarkDob(int row, float h);
    float TopAnchoredDob(int row, float h);
    float FormClassSegmentedDob(int row, float h);
    float PiecewiseQuadraticDob(float h);
    float ConeCorrectionDob(int row, float h);
    float PowerProfileDob(float h);
    float LogarithmicDob(int row, float h);
    float FormExponentDob(int row, float h);
    float SpecialProfileDob(int row, float h);
    float SpecialFormClassProfileDob(int row, float h);
    float PredictFormClassDiameter(int row);

    // ---- Built-in inside-bark twins ----
    float ArctangentDib(int row, float h);
    float ArctangentPowerBarkDib(int row, float h);
    float TopAnchoredDib(int row, float h);
    float FormClassSegmentedDib(int row, float h);
    float PiecewiseQuadraticDib(float h);
    float ConeCorrectionDib(int row, float h);
    float PowerProfileDib(float h);
    float LogarithmicDib(int row, float h);
    float FormExponentDib(int row, float h);
    float SpecialProfileDib(int row, float h);
    float SpecialFormClassProfileDib(int row, float h);

    // ---- Inside-bark dbh (row) -> inches ----
    float ArctangentDbhib(int row);
    float ArctangentPowerBarkDbhib(int row);
    float TopAnchoredDbhib(int row);
    float FormClassSegmentedDbhib(int row);
    float PiecewiseQuadraticDbhib();
    float ConeCorrectionDbhib(int row);
    float PowerProfileDbhib();
    float LogarithmicDbhib(int row);
    float FormExponentDbhib(int row);
    float SpecialProfileDbhib(int row);
    float SpecialFormClassProfileDbhib(int row);

    // ---- Mesavage and Behre form-class functions (rows 0-5 and 100) ----
    float BarkRatioDbhib(int row);
    float MesavageFunctionDob(int row, float h);
    float MesavageFunctionDib(int row, float h);
    float MesavageTableDob(int row, float h);
    float MesavageTableDib(int row, float h);
    float Behre32Dob(int row, float h);
    float Behre32Dib(int row, float h);
    float Behre16Dob(int row, float h);
    float Behre16Dib(int row, float h);
    float SpecialMesavageDob(int row, float h);
    float SpecialMesavageDib(int row, float h);
    float SpecialMesavageDbhib(int row);

    // ---- Families built in their own files (segmented polynomials,
    //      variable-exponent families, user profile equations) ----
    // Until a family lands, engine/ProfileFamiliesPending.cpp holds a stand-in
    // that logs an error and returns 0.
    float SegmentedPolynomialDob(int row, float h);
    float SegmentedPolynomialDib(int row, float h);
    float SegmentedPolynomialDbhDob(int row, float h);
    float SegmentedPolynomialDbhDib(int row, float h);
    float SegmentedPolynomialFormClassDob(int row, float h);
    float SegmentedPolynomialFormClassDib(int row, float h);
    float SegmentedPolynomialDbhib(int row);
    float ReverseSegmentedDob(int row, float h);
    float ReverseSegmentedDib(int row, float h);
    float ReverseSegmentedDbhDob(int row, float h);
    float ReverseSegmentedDbhDib(int row, float h);
    float ReverseSegmentedFormClassDob(int row, float h);
    float ReverseSegmentedFormClassDib(int row, float h);
    float ReverseSegmentedDbhib(int row);
    float VariableExponentDob(int row, float h);
    float VariableExponentDib(int row, float h);
    float VariableExponentDbhib(int row);
    float ArcsineExponentDob(int row, float h);
    float ArcsineExponentDib(int row, float h);
    float ArcsineExponentDbhib(int row);
    float MetricVariableExponentDob(int row, float h);
    float MetricVariableExponentDib(int row, float h);
    float MetricVariableExponentDbhib(int row);
    // The user equations' switches of the diameter request in progress.
    UserProfileSwitches UserSwitches;
    double UserProfileDob(int row, float h);
    double UserProfileDib(int row, float h);
    float UserProfileDbhib(int row);

    // Inside-bark dbh line used where the reverse segmented polynomial's own
    // line goes negative.
    float ReverseSegmentedFallbackDbhib();
    // The metric variable-exponent profile computed by the growth-simulator
    // merchandizer module (special convention 22); the built-in equation of
    // the row when the module's entry is not bound.
    float MerchandizerModuleDob(int row, float h);
    float MerchandizerModuleDib(int row, float h);

    // ---- Stem-profile plug-in records (engine/profiles/ProfilePlugin.h) ----
    // Settings the records carry that no other part of the engine holds.
    unsigned short DefaultBoardFootRule = 0;  // 0 Doyle, 1 International 1/4-inch, 2 Scribner
    float HeightSolveTop = 0.0f;              // top at the height the total height is solved from
    int SiteIndexSpeciesIndex = -1;
    int SiteIndexBaseAge = 0;
    int StumpHeightMode = 1;
    float WeightPerCubicUnit = 0.0f;          // the group's general factors, pounds
    float WeightPerCord = 0.0f;
    unsigned char PredictMissingMerchHeight = 0;
    // Result slots the plug-in may write that the engine does not read.
    double PlugInSpareResults[2] = {};
    // Clears and fills the tree record for the first send (phase 1), or
    // rewrites the fields that change once the heights are settled (phase 2).
    void FillProfileTreeData(struct ProfileTreeData& record, int phase, const void* groupMerSpecs);
    // Clears and fills the volume request from the tree record just sent.
    void FillProfileVolumeRequest(struct ProfileVolumeRequest& request, const ProfileTreeData& treeData,
                                  int heightPredictionFlag, void* const exportBlocks[4]);
    // Hands the tree record to the plug-in (nothing when not bound).
    void SendProfileTreeData(ProfileTreeData& record);
    // Lets the plug-in merchandize the current tree: true only when it
    // returned 1 and set the request's result flag. False when not bound.
    bool PlugInMerchandizeTree(ProfileTreeData& record, const std::string& segmentString,
                               ProfileVolumeRequest& request);

    // ---- Segment patterns from the stem profile (engine/merchandizing/GradePatterns.h) ----
    std::string BuildConvention29GradePattern();
    // Climbs from StumpHeightUsed to upper, product by product; sets LengthStep.
    std::string BuildSteppedGradePattern(double upper, const struct GradePatternEntry* entries, int count);

    // ---- Merchandizing fields of the current tree ----
    int ProductCategory = 0;          // 0 none, 1 pulpwood, 2-4 sawlog, 5 cull
    unsigned char PulpwoodOnly = 0;
    unsigned char TreeClassCode = 0;
    unsigned char TreeStatusCode = 0;
    unsigned char DefectPercent = 0;  // 0-100
    float StumpHeight = 0.0f;         // recorded (0 = the product's)
    float StumpHeightUsed = 0.0f;
    float ProductStumpHeight = 0.5f;
    std::string CurrentSegmentString; // working copy of the tree's segment string
    int SegmentPatternUsed = 0;
    float PatternBrokenTopDiameter = 0.0f;
    float PatternSegmentLengthSum = 0.0f;

    // ---- Limits of the tree's product (SetProductLimits and the driver) ----
    float SawlogTop = 9999.9f;
    float PulpwoodTop = 9999.9f;
    float NominalLogLength = 9999.9f;
    float MaxEndDiameter = 9999.9f;
    int HasSawlogSection = 0;
    float MaxMerchLength = 9999.9f;
    float MinLogLength = 0.0f;
    unsigned char LengthStepCode = 0;
    float MinUsableMerchHeight = 0.0f;
    float LengthStep = 1.0f;

    // ---- Group settings by product (pulpwood, small, medium, large unless noted) ----
    int ProductEnabled[4] = {};
    float ProductThresholdDbh[4] = {};
    float ProductTopDiameter[4] = {};       // large, medium, small, pulpwood
    float ProductPulpwoodTop[4] = {};
    float ProductMinUsableMerchHeight[4] = {};
    float ProductStumpHeights[4] = {};
    unsigned short RoundedProductTop[4] = {};
    float ProductNominalLogLength[4] = {};  // large, medium, small, pulpwood
    float ProductMaxEndDiameter[4] = {};    // large, medium, small, pulpwood
    float ProductMaxMerchLength[4] = {};
    float ProductMinLogLength[4] = {};
    unsigned char ProductLengthStepCode[4] = {};
    unsigned char SawlogProductRedirector[3] = {};
    float ProductWeightPerCubicUnit[4] = {58.5f, 58.5f, 58.5f, 58.5f};
    float ProductWeightPerCord[4] = {5450.0f, 5450.0f, 5450.0f, 5450.0f};
    unsigned char ProductWeightIsInsideBark[4] = {};

    // ---- Document and group settings of bucking ----
    unsigned char MerchHeightsAboveStump = 0;
    unsigned short RedirectShortSawlog = 0;
    int TrimDisposition = 0;
    float MinTopPulpwoodPiece = 0.0f;
    unsigned char PulpwoodHeightsUsable = 0;
    unsigned char SawlogHeightsUsable = 0;
    unsigned char MerchHeightAdjustment = 0;
    // Mesavage/Behre non-graded, graded; standard profile non-graded, graded;
    // tops without standing pulpwood. Each group's setup replaces them.
    unsigned short PulpwoodInTopsOptions[5] = {1, 0, 1, 1, 0};
    int PulpwoodInTops = 0;
    unsigned short DefectOptions = 0;
    // Defect tables (16-bit words): the document's default one and 200 group
    // tables indexed by TreeGroup; not owned, may be null.
    const std::vector<unsigned short>* DefaultDefectTable = nullptr;
    const std::vector<unsigned short>* GroupDefectTables = nullptr;
    int StratumCodeByte = 0;                // handed to the custom procedure module
    std::string FirstTreeCategoryNameA;     // likewise
    std::string ProgramFolder;
    // Custom procedure module entries (bound by the main frame; may be null).
    int (*CustomProcedureIdEntry)(int id, int convention, const char* text, const char* secondText) = nullptr;
    int (*CustomProcedureEntry)(int mode, int convention, void* request, void* reply) = nullptr;

    // ---- Log rules and cubic volume settings ----
    unsigned short CubicRule = 0;
    float CubicSectionLength = 4.0f;
    float CubicHalfSection = 2.0f;
    unsigned short ScribnerFormula = 0;
    unsigned short SouthernDoyle = 0;
    float LastTopDib = 0.0f;

    // ---- Results of the current tree ----
    double PlugInSectionCubicOb = 0.0, PlugInSectionCubicIb = 0.0;
    double TreePulpCubicOb = 0.0, TreePulpCubicIb = 0.0;
    double TreeSawCubicOb = 0.0, TreeSawCubicIb = 0.0;
    double TreeInternational = 0.0, TreeDoyle = 0.0, TreeScribner = 0.0;
    double TreePulpWeight = 0.0, TreeSawWeight = 0.0;
    double TreeTotalCubicOb = 0.0, TreeTotalCubicIb = 0.0;
    double TreePulpCubicObDefect = 0.0, TreePulpCubicIbDefect = 0.0;
    double TreeSawCubicObDefect = 0.0, TreeSawCubicIbDefect = 0.0;
    double TreeInternationalDefect = 0.0, TreeDoyleDefect = 0.0, TreeScribnerDefect = 0.0;
    double TreePulpWeightDefect = 0.0, TreeSawWeightDefect = 0.0;
    double TreePulpLength = 0.0, TreeSawLength = 0.0;
    float BuckedMerchHeight = 0.0f, BuckedSawlogHeight = 0.0f, BuckedPulpwoodHeight = 0.0f;
    TreeLogDataDistribution LogRecord{};
    std::vector<TreeLogDataDistribution> TreeLogs;
    std::vector<TreeLogDataDistribution> TreeLogsUnscaled;
    double TreeGradeVolumes[16][11] = {};
    double TreeWeightValues[22] = {};

    // A stem used in place of the profile functions when set (tests and
    // benchmarks); not owned.
    class StemDiameters* StemOverride = nullptr;
    float StemDob(float h) { return StemOverride ? OverriddenDob(h) : ProfileDob(h); }
    float StemDib(float h) { return StemOverride ? OverriddenDib(h) : ProfileDib(h); }
    // The inside-bark diameter at a section end of a log rule's walk: the
    // section sums ask for the outside-bark one at the same height, so a
    // stem that can is evaluated for both at once.
    float StemDibAtSectionEnd(float h) { return StemOverride ? OverriddenDib(h) : ProfileAlongStem(true, h, true); }
    // The outside-bark diameter of a trial tree that a height search sets up
    // for one question and leaves: evaluated as the stem would be, and not
    // kept.
    float TrialStemDob(float h) { return StemOverride ? OverriddenDob(h) : ProfileDobUnkept(h); }
    float ProfileDobUnkept(float h);
    // Both diameters at one height: for the tree whose diameters are kept,
    // the two are looked up together; any other stem is asked side by side,
    // outside bark first unless insideBarkFirst.
    void StemBoth(float h, float& dob, float& dib, bool insideBarkFirst = false)
    {
        if (StemOverride || !StemMemo_.IsCurrent(StemProfileInputs{ProfileEquationNumber, Dbh, TotalHeight, FormClass})) {
            if (insideBarkFirst) {
                dib = StemDib(h);
                dob = StemDob(h);
            } else {
                dob = StemDob(h);
                dib = StemDib(h);
            }
            return;
        }
        UserSwitches.SquareRoot = 0;
        StemDiameterMemo::Slot* s[2];
        StemMemo_.AtBoth(h, s);
        dob = StemMemo_.Holds(*s[0], h) ? s[0]->diameter : KeepNewDiameter(false, h, *s[0], !StemMemo_.Holds(*s[1], h));
        dib = StemMemo_.Holds(*s[1], h) ? s[1]->diameter : KeepNewDiameter(true, h, *s[1]);
    }

    // ---- Log rules and cubic volume ----
    double InternationalQuarterInchVolume(float bottom, float top, float deduction);
    double ScribnerByTable(float smallEndDib, float length);
    void CubicVolumeBetweenHeights(float bottom, float top, double& outsideBark, double& insideBark,
                                   float barkFactor, float deduction);
    void ComputeSawlogCubic(float bottom, float top);
    void ComputeTopwoodCubic(float bottom, float top, float barkFactor);
    void ComputeSectionCubicForPlugIn(float bottom, float top);

    // ---- Log cutting ----
    void CutLogsByNominalLength(double volumeFactor, int graded, int productClass, float bottom, float top,
                                double& international, double& cubicOb, double& cubicIb, double& logLength,
                                int& logCount, double& trimCubicOb, double& trimCubicIb, double& trimLength,
                                int gradeCode, int segmentNumber, double defectValue, int defectType,
                                int sortCode);
    void CutLogsByLengthTable(double volumeFactor, int graded, int productClass, float bottom, float top,
                              double& international, double& cubicOb, double& cubicIb, double& logLength,
                              int& logCount, double& trimCubicOb, double& trimCubicIb, double& trimLength,
                              int gradeCode, int segmentNumber);

    // ---- Defect, product class, weight factors, category ----
    void ApplyProductDefect(int pieces);
    int SawlogProductClass(int productCategory, int group);
    int GetProductWeightFactors(int productCategory, float& weightPerCubic, float& weightPerCord);
    int DefaultProductCategory(float pulpwood, float small, float medium, float large);
    int AssignProductCategory(int recorded, int mode);
    int IsProductDisabled(int category);
    float TreeStumpHeight();
    int ReadQuickGradePattern(float& merchHeight, float& top, float& stump);

    // ---- Height solvers ----
    float HeightToTopDiameter(float topDiameter, float lower, float upper);
    float BisectHeightToDiameter(float topDiameter, float lower, float upper);
    float FindHeightOfDiameterByBisection(float topDiameter, float lower, float upper);
    float SolveTotalHeight(float top, float merchHeight);
    float SolveProfileHeight(float top, float merchHeight);
    float SolveTotalHeightFromFormClass(float formClass, float formClassHeight, float merchHeight);
    float SolveProfileHeightFromFormClass(float formClass, float formClassHeight, float merchHeight);
    float SolveBoundedTotalHeight(float top, float height);

    // ---- Bucking ----
    void BuckStandard(int heightsOnly);
    void SetProductLimits(float pulpwoodTop, float smallTop, float mediumTop, float largeTop);
    void BuckBySegmentPattern(int patternKind, int heightsOnly);
    // Patterns built for trees without one (special convention 22); both set
    // patternKind to 3 (the merchandizer pattern only when not empty).
    std::string BuildProductStepPattern(int& patternKind);
    std::string BuildMerchandizerPattern(int& patternKind);

    // ---- User volume functions (numbers 2000 and above) ----
    // The run's store files (engine/profiles/VolumeFunctions.h); not owned, may be null.
    struct VolumeFunctionStores* VolumeStores = nullptr;
    // The numbers whose records the fields below hold, one per store (the
    // volume equation's also names a volume table or the plug-in fallback);
    // -1 none. Each is read again only when a tree names another number.
    int LoadedVolumeFunction = -1;
    int LoadedRatioEquation = -1;
    int LoadedTariff = -1;
    // Volume equation: per slot form (0 power, other Honer), enabled, a-e.
    unsigned short VolumeEquationForm[9] = {};
    unsigned short VolumeEquationEnabled[9] = {};
    double VolumeEquationCoefficients[9][5] = {};
    // Ratio equation: per slot base form, ratio model, enabled, bark
    // conversion (slot 0's applies to all), base a-e and ratio a-c.
    unsigned short RatioBaseForm[6] = {};
    unsigned short RatioModel[6] = {};
    unsigned short RatioEnabled[6] = {};
    unsigned short RatioBarkConversion[6] = {};
    double RatioBaseCoefficients[6][5] = {};
    double RatioCoefficients[6][3] = {};
    double RatioBarkRatio = 1.075;
    // Tariff: switch, numbers by tariff row, tops by product category 1-4.
    unsigned short TariffEnabled = 0;
    double TariffPulpNumbers[25] = {};
    double TariffSawNumbers[25] = {};
    double TariffPulpTops[4] = {};
    double TariffSawTops[4] = {};
    // The stem-profile plug-in's volume functions (numbers 3000-3999): fills
    // nine flags and values for function index; false when it cannot. Null
    // asks the bound plug-in (PlugInVolumeFunctionVolumes); a test may put a
    // stand-in here.
    bool (*PlugInVolumeFunction)(CCruiseCalc& calc, int index, short flags[9], double values[9]) = nullptr;

    // Reads the record of number (2000-2099, 5000-5099, 6000-6099) from the
    // run's stores into the fields above. On failure the fields are cleared,
    // an error is logged and 0 is returned.
    int LoadVolumeFunction(int number);
    // Whether the record of the number is the one its store's fields hold.
    bool VolumeFunctionLoaded(int number) const;
    // The current tree's volumes from its volume function.
    void ComputeVolumeFunctionVolumes(double& merchCubicOb, double& merchCubicIb);
    double UserVolumeEquationValue(double height, const double coefficients[5], unsigned short form);
    double MerchantableRatio(double top, const double coefficients[3], unsigned short model,
                             unsigned short barkConversion);
    void RatioEquationVolumes(double& pulpwood, double& sawlog, const double baseCoefficients[5],
                              const double ratioCoefficients[3], unsigned short baseForm,
                              unsigned short ratioModel, int split, unsigned short barkConversion);

    // ---- Plot, cruise and run settings of the current tree ----
    int CruiseType = 0;                  // 0 plot, 1 point, 2 double point, 3 stump plot
    int PlotKind = 0;                    // 0 fixed area, 1 point, 2 volume point, 3 count-only point
    double PlotSize = 1.0;               // acres, or a basal-area factor
    unsigned char PlotSizeMode = 0;      // 2 by dbh range, 3 by product category, else the plot's own
    unsigned char ClassPlotKind[8] = {}; // 0 fixed area, else point
    double ClassPlotSize[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    float ClassPlotDbhLimit[7] = {};
    unsigned short PulpwoodPlotKind = 2; // 0 fixed area, 1 point, 2 none
    double PulpwoodPlotSize = 1.0;
    double SubMerchPlotSize = 1.0;       // acres when at most 1/3, else a basal-area factor
    float ReproPlotSize = 1.0f;
    int PlotReproductionCount = 0;
    unsigned char ZeroCountAsOne = 0;
    int DoubleSampleTotalBa = 0;
    unsigned short DefaultTreeCount = 0;
    // Dbh classes.
    unsigned short DbhClassWidthIndex = 0;
    unsigned char DbhClassAdvanceCode = 0;   // the odd-class roundup index
    unsigned char EvenClassRoundup = 0;      // the even-class roundup index
    unsigned short OddClassesForEvenWidth = 0;
    // The tree average procedure's class settings, handed over by the run
    // driver; while TreeAverageClassOverride is set each compilation takes
    // them in place of the document's class width, roundups and midpoints.
    int TreeAverageClassOverride = 0;
    unsigned char TreeAverageOddRoundup = 0;
    unsigned char TreeAverageEvenRoundup = 0;
    unsigned short TreeAverageClassWidthIndex = 0;
    unsigned short TreeAverageOddMidpoints = 0;
    int DbhClassLimit = 50;
    int ReproClassLimit = 10;
    int SubMerchClassLimit = 25;
    int MinDbhClassSeen = 1 << 30;
    int MaxDbhClassSeen = -1;
    // Projection runs.
    int ProjectionRun = 0;
    int ProjectBackward = 0;
    int ProjectionClassSpread = 0;
    unsigned short ProjectionYears = 0;
    unsigned short GrowthPeriod = 0;

    // ---- More of the current tree ----
    char TreeSpeciesCode[8] = {};
    unsigned short SawlogEquationNumber = 65535;  // 65535 none
    unsigned short TreeCount = 0;
    unsigned short TreeAge = 0;
    int IsReproduction = 0;
    int IsOffPlot = 0;
    float RadialGrowth = 0.0f;
    float BarkThickness = 0.0f;
    float StumpDiameter = 0.0f;
    float MeasuredDbh = 0.0f;
    float ProjectedDbh = 0.0f;
    float PredictedFormClass = 0.0f;
    unsigned short DefaultFormClass[5] = {};  // group default, then categories 1-4
    unsigned char TreeCustomFlag2 = 0;        // second flag byte of the tree's custom values (convention 11)
    int TreeIsCull = 0;
    int TreeIsSubMerch = 0;
    double ExpansionFactor = 0.0;

    // ---- Models: per group (fitted after the check pass) and per species code ----
    static constexpr int kGroups = 200;
    float HeightModel[kGroups][2] = {};          // (a, b) of H = a exp(b / D)
    float PulpwoodHeightModel[kGroups][2] = {};
    float SawlogHeightModel[kGroups][2] = {};
    float GrowthModel[kGroups][2] = {};          // growth over the projection = a + b dbhib
    float BarkModel[kGroups][4] = {};            // dbh = a + b dbhib; dbhib = c + d dbh
    float FormClassModelOb[kGroups][2] = {};     // (ln a, b)
    float FormClassModelIb[kGroups][2] = {};
    float StumpDbhModel[kGroups][2] = {};        // (intercept, slope)
    unsigned char HeightModelState[kGroups] = {};
    unsigned char PulpwoodHeightModelState[kGroups] = {};
    unsigned char SawlogHeightModelState[kGroups] = {};
    unsigned char GrowthModelState[kGroups] = {};
    unsigned char FormClassModelStateOb[kGroups] = {};
    unsigned char FormClassModelStateIb[kGroups] = {};
    unsigned char StumpDbhModelState[kGroups] = {};
    unsigned char GroupUsesProductHeights[kGroups] = {};
    unsigned char GroupHasDbhTrees[kGroups] = {};
    unsigned char GroupHasReproduction[kGroups] = {};
    unsigned char GroupHasTrees[kGroups + 1] = {};
    double SpeciesStumpDbhModel[3] = {};   // intercept, slope, power
    double SpeciesFormClassModel[3] = {};  // a, b, power
    double SpeciesGrowthModel[3] = {};     // a, b, power (per year)
    double SpeciesHeightModel[3] = {};     // a, b, power
    // Sets the models of groups without a fit to their defaults (height
    // a = 100, b = -4; stump slope 0.875; growth b = 0.0125 x GrowthPeriod).
    void SetDefaultGroupModels();

    // The document's local model tables: a row by species code and a row by
    // group; rows not present are passed over. Not owned.
    struct LocalModelRow {
        unsigned char Present = 0;
        double A = 0.0, B = 0.0, Power = 1.0;
        unsigned char Polynomial = 0;  // height rows
        float Top = 0.0f;              // height rows
        unsigned char Period = 0;      // growth rows, years
    };
    struct LocalModelTable {
        const LocalModelRow* BySpecies = nullptr;
        int SpeciesRows = 0;
        const LocalModelRow* ByGroup = nullptr;
        int GroupRows = 0;
        // The species row when present, else the group row when present.
        const LocalModelRow* Find(int species, int group) const;
    };
    LocalModelTable LocalHeightModelTables, LocalGrowthModelTables, LocalStumpDbhModelTables,
        LocalFormClassModelTables;
    // The rows the tables above point into when the compilation built them
    // from the document's local equations.
    std::shared_ptr<const std::vector<LocalModelRow>> LocalModelRowStore;
    int LocalModelOverrides = 0;
    int StumpModelOverrides = 0;

    // ---- Biomass settings by product category 1-4 ----
    unsigned char WeightSystem[4] = {};
    float WeightPerCubicFoot[4] = {};
    unsigned char WeightPerCubicIsInsideBark[4] = {};
    float RootPercent[4] = {};
    float StumpPercent[4] = {};
    float BranchPercent[4] = {};
    float FoliagePercent[4] = {};
    float StemBarkPercent[4] = {};

    // ---- Check-pass sums ----
    double MeanAge = 0.0, MeanAgeCount = 0.0, MeanTotalHeight = 0.0, MeanTotalHeightCount = 0.0;
    float StandAgeSum = 0.0f, StandAgeCount = 0.0f, StandTotalHeightSum = 0.0f, StandTotalHeightCount = 0.0f;
    float SiteTreeHeightSum = 0.0f, SiteTreeAgeSum = 0.0f, SiteTreeCount = 0.0f;
    unsigned char SiteTreesFound = 0;
    // Stand values after the check pass (per unit area), read into the height request.
    double StandMerchMeanDbh = 0.0, StandMerchQmd = 0.0, StandMerchTrees = 0.0, StandMerchBasalArea = 0.0;
    double StandAllMeanDbh = 0.0, StandAllQmd = 0.0, StandAllTrees = 0.0, StandAllBasalArea = 0.0;
    double StandSiteIndex = 0.0;

    // ---- Compute-pass counters and tallies ----
    int ComputedTreeCount = 0;
    int ProductTreeCount[4] = {};
    double ClassProductCounts[130][5][2] = {};
    double ReproClassTally[25] = {};
    double SubMerchClassTally[65][2] = {};

    // ---- Modules the tree engine calls (bound by the main frame; may be null) ----
    float (*CustomProcedureHTEntry)(int id, int convention, void* request) = nullptr;
    int (*GrowthProcedureEntry)(int mode, int convention, void* request, void* reply) = nullptr;
    unsigned char GrowthProcedureRequest[48] = {};  // 28 TreeGroup, 32 TreeSpeciesIndex, 40 Dbh
    unsigned char GrowthProcedureReply[48] = {};    // 1/8 projected dbh, 5/40 weight factor
    const void* ExportGroupMerSpecsRecord = nullptr;

    // ---- Expansion factor and dbh class ----
    double TreeExpansionFactor(int category, int subMerch);
    double ExpansionFactorByProductSlot(int slot, int useCurrentDbh);
    double ExpansionFactorByDbhSlot(int useCurrentDbh);
    int DbhClass(int width);
    // ---- Stump-plot dbh and projected dbh ----
    float PredictDbhFromStump();
    float ProjectDbh(float supplied);
    // ---- Weights and biomass ----
    void ComputeTreeWeights(int mode);
    // ---- Missing heights ----
    float PredictTreeHeight(float top, float& topOut, int& notFitted);
    float PredictFormClass(int category);
    void ReconcileTreeHeights(int first);
    void SolveHeightsFromTop();
    void SolveHeightsFromFormClass();
    // ---- Check pass and tree driver ----
    void CheckTree();
    void ComputeTree();
    void ComputeTreeVolumes();
    void TallySubMerchantableTree(float dbh, double weight);
    // The passes of the last merchandized tree (two when a projection
    // spreads it over two dbh classes).
    int PassCount = 0;
    float PassDbh[2] = {};
    double PassWeight[2] = {};
    // Form-class basis of the loaded volume function: outside- to inside-bark
    // ratio and the inside-bark flag of a user volume equation, and the flag
    // of a ratio equation (whose ratio is RatioBarkRatio). The loader fills
    // them; 1.0 and 0 leave the form class as it is.
    double VolumeEquationBarkRatio = 1.0;
    unsigned short VolumeEquationInsideBark = 0;
    unsigned short RatioInsideBark = 0;

    // ---- What the tree engine needs of the compilation (engine/TreeHandOffs.h) ----
    struct RegressionSums {
        double N = 0.0, SumX = 0.0, SumY = 0.0, SumXX = 0.0, SumXY = 0.0, SumYY = 0.0;
        double SumRaw = 0.0;  // the untransformed values (the fallback mean of a fit)
        void Add(double x, double y, double raw);
        void Add(double x, double y) { Add(x, y, y); }
    };
    // Per group, created on the first addition.
    std::vector<RegressionSums> HeightSums, PulpwoodHeightSums, SawlogHeightSums, FormClassSumsOb,
        FormClassSumsIb, GrowthSums, InsideBarkDbhSums, StumpDbhSums, StumpHeightSums;
    // Stand density sums: [0] sub-merchantable, [1] merchantable.
    double DensityTrees[2] = {}, DensityBasalArea[2] = {}, DensityDbhSum[2] = {};
    void AddHeightRegressionSums();
    void AddFormClassRegressionSums();
    void AddDiameterGrowthSums();
    void AddInsideBarkDbhSums();
    void AddStumpDbhRegressionSums();
    void AddStumpHeightRegressionSums();
    void AddStandDensitySums();
    // Tally and export of the current tree; the totals below stand for the
    // stand tables of the compilation.
    void TallyTree(double weight, double volumeCubicOb, double volumeCubicIb, int graded, int ingrowth,
                   int patternResult);
    void ExportTreeVolume(double expansionFactor, double weight, int graded, int dbhClass, int noVolume);
    int TallyCount = 0;
    double TalliedTrees = 0.0, TalliedBasalArea = 0.0, TalliedCubicOb = 0.0, TalliedBoardFeet = 0.0;
    double TalliedBoleTons = 0.0;
    double LastTallyWeight = 0.0;
    int LastTallyGraded = 0, LastTallyPattern = 0, LastTallyCategory = 0;
    int ExportCount = 0;
    double LastExportFactor = 0.0, LastExportWeight = 0.0;
    int LastExportClass = 0, LastExportNoVolume = 0;
    // Called with every export when set (the export module's tree entry).
    void (*TreeExportHook)(CCruiseCalc& calc, double factor, double weight, int dbhClass, int noVolume) = nullptr;

    // ---- Stratum and run settings copied from the document ----
    int NumberOfPlots = 0;                // plots or points of the stratum that hold data
    int CumulativeTallyPlotCount = 0;     // plots a one-plot cumulative tally stands for
    unsigned short DataEntryFormIndex = 0;
    unsigned short CumulativeFormIndex = 5;
    unsigned short VolumePointTotal = 0;  // double point: volume points
    unsigned short CountPointTotal = 0;   // double point: count-only points
    // The main plot sizes (basal-area factors of points) of the plots the
    // check pass read: the first four distinct ones, increasing;
    // PlotSizesSeen counts the distinct ones, and the smallest and largest
    // are kept whatever their number.
    double PlotSizesRead[4] = {};
    int PlotSizesSeen = 0;
    double SmallestPlotSizeRead = 0.0, LargestPlotSizeRead = 0.0;
    void NotePlotSizeRead(double size);
    double LandArea = 0.0;                // acres, or hectares in a metric run
    unsigned short ConfidencePercent = 95;
    double AllowableErrorPercent = 10.0;
    double VolumePointCost = 5.0;
    double CountPointCost = 1.0;
    unsigned short ReproPlotCount = 0;    // 0 = the plot count
    unsigned short SubMerchPlotCount = 0;
    short KeepDoublePointMarginals = 0;
    int StratumIndex = 0;
    unsigned char TractRunStratum = 0;
    int TractReportMode = 0;
    int PostStratification = 0;
    int SmallestStratumSampleCount = 5;
    int TractPlotCount = 0;
    double TractArea = 0.0;
    int TractSamplingMethod = 0;
    int MixedCruiseMethods = 0;
    unsigned short TractDataEntryFormIndex = 0;
    // Class capacities (English 50, 10, 30, 25, 24, 32; metric 130, 25, 75, 64, 24, 32).
    int DbhClassCount = 50, ReproClassCount = 10, CullClassCount = 30, SubMerchClassCount = 25;
    int LogDiameterClassCount = 24, LogLengthClassCount = 32;
    // The program settings this computation runs under, taken when it is made.
    RunSettings Settings = RunSettings::Current();
    int MetricRun = 0;                    // measurement system at construction

    // ---- Run files and error state ----
    std::FILE* ReportFile = nullptr;      // not owned
    std::FILE* SharedTempFile = nullptr;  // the composite stand table scratch file; owned
    std::string SharedTempFileName;
    // ErrorEntryCount (above) is the run's error count: tree and run entries
    // alike; the compilation continues it from the document's count.
    unsigned short PagesPerPlot = 0;      // tree entries beyond this page are dropped; 0 = no limit
    // Writes "Error @\n      : %s\n"; never dropped; a form feed after every
    // 29th entry unless noPageBreak.
    void LogRunError(const std::string& text, int noPageBreak);
    // Writes kept entries into file as LogRunError and LogTreeErrorText
    // would have, count being the run's entries so far (and after).
    static void WriteRunErrorEntries(const std::vector<RunErrorEntry>& entries, std::FILE* file, int& count);
    // The first write to a scratch file of the calc's own (the composite stand
    // table file, the tract records) that failed: the file and the errno.
    std::string WriteFailureFile;
    int WriteFailureError = 0;
    // Keeps the first failure only.
    void NoteWriteFailure(const std::string& file, int error);
    // A run file can no longer be trusted: a write of the calc's own failed,
    // or the error or report stream has its error indicator set. The
    // compilation stops at the end of the pass.
    bool RunFilesFailed() const;

    // ---- Tallies and statistics ----
    FreshOnCopy<struct StandTallyTables, 0, KeptTallyTables> Tally;  // made by the constructor
    double (*LogTally)[33][16][11][5] = nullptr;     // log distribution; owned; may be null
    void AllocateLogTally();
    double PlotCount = 0.0;               // n of the statistics
    double PopulationSize = 0.0;          // N
    double SeFactor = 1.0;
    double ReproTallyDivisor = 0.0, SubMerchTallyDivisor = 0.0;
    double TValue = 0.0;                  // t of the last group's statistics
    int CountPulpwoodLogs = 1;
    float TreeLengthClassWidth = 16.0f;
    int TreeLengthClassRounding = -1;
    std::string SpeciesGroupName;
    std::string GroupProductNames[4];     // the group's product names (empty: the default)
    std::string DefaultProductNames[4];

    void ClearGroupTallies();
    void ClearPlotTallies();
    void ResetStratumAccumulators();
    // The counters of one run through the plots, zeroed at its start: the
    // volume and count points and the running tree number of a plot.
    void ResetRunCounters();
    void AddPlotTotals();
    void SetSampleCounts(double& allPoints, double& volumePoints, int finish);
    void FinishDoubleSampleRegression();
    void ComputeStratumStatistics();
    void MergeStratumDescriptors();
    int ReconcileProductRow(int cruiseVariable);
    void ReconcileProductColumns();
    int ReconcileDbhClassTotals(int productRow, int cruiseVariable);
    int ReconcileDbhClassProducts(int dbhClass, int cruiseVariable);
    void ReconcileDbhClassTables();
    int ReconcileGradeColumn(int gradeVariable, int cruiseVariable, int productRow);
    void ReconcileGradeTables(int productRow);
    static int StratumSummaryRecordSize() { return 1803; }
    // ---- Tract run: the stratum's results added into the tract's scratch records ----
    std::FILE* GroupAccumulationFile = nullptr;  // not owned
    std::FILE* StratumSummaryFile = nullptr;     // not owned
    // The accumulation records in memory, read in place of
    // GroupAccumulationFile when set; not owned.
    const class TractAccumulationRecords* TractAccumulation = nullptr;
    // Bytes of the accumulation records, from wherever they are kept.
    bool ReadTractAccumulation(std::uint64_t offset, void* into, std::size_t size) const;
    // Where a stratum compiled on a computation of its own keeps its
    // accumulation records, in place of GroupAccumulationFile, when set; not
    // owned.
    class GroupAccumulationStore* AccumulationStore = nullptr;
    // Room for a record's class tables, added to a group at a time and read
    // for the tract's tables: kept from group to group, so that its pages
    // are made once and a 2 MB block is not taken and given back for every
    // group, and left at the end for the next computation (the strata of a
    // tract run each have one) with the stand tally tables (KeptTallyTables).
    // A copy of the computation starts without it.
    struct RecordRoom {
        RecordRoom() = default;
        RecordRoom(const RecordRoom&) {}
        RecordRoom& operator=(const RecordRoom&) { return *this; }
        ~RecordRoom();
        // size bytes of room; what they hold is left from before (every user
        // reads a record over them first).
        std::vector<unsigned char>& Sized(std::size_t size);

    private:
        std::vector<unsigned char> Bytes;
    } TractRecordRoom;
    // Their names for a failure message; the tract run puts in the paths.
    std::string GroupAccumulationFileName = "DataForAllStrata.tmp";
    std::string StratumSummaryFileName = "DataForAllStrataByGroup.tmp";
    int AccumulationRecordNumber = -1;
    int StratumSummaryRecordNumber = -1;
    int KeepDbhGradeTallyForTract = 0;
    std::string StratumName;
    int GroupAccumulationRecordSize() const;
    // Zero-fills record AccumulationRecordNumber, smallest dbh class DbhClassCount, largest 0.
    void ClearGroupAccumulationRecord();
    // Adds the statistics of the current group (before the percent
    // conversion) to its accumulation record and writes the stratum summary.
    void AccumulateTractRecords();
    // Bytes of the accumulation records at offset, in AccumulationStore or
    // GroupAccumulationFile.
    bool ReadAccumulationRecord(long offset, std::vector<unsigned char>& into) const;
    bool WriteAccumulationRecord(long offset, const std::vector<unsigned char>& from);
    void WriteCompositeStandRecord();
    // A stratum compiled on a computation of its own writes its group records
    // into files of its own, each accumulation record from a cleared one; the
    // run carries them into its files in stratum order. Writes such a stratum
    // summary record as record StratumSummaryRecordNumber.
    void WriteStratumSummaryBytes(const std::vector<unsigned char>& bytes);

    // ---- Local regressions, stand density and site index ----
    std::string GroupNames[kGroups];
    float StumpHeightModel[kGroups][2] = {};       // (a, b) of stump height = a exp(b / Ds)
    unsigned char StumpHeightModelState[kGroups] = {};
    // Per group: [0] sub-merchantable, [1] merchantable; trees, basal area, trees x dbh.
    double GroupDensitySums[kGroups][2][3] = {};
    double SubTrees = 0.0, SubBasalArea = 0.0, SubQuadraticMeanDbh = 0.0, SubMeanDbh = 0.0;
    // Site index settings of the document.
    std::string SiteIndexSpeciesCode, SiteIndexSpeciesName;
    int SiteIndexFunctionCode = -1;
    int SiteIndexEquation = 0;
    float SiteIndexC1 = 0.0f, SiteIndexC2 = 0.0f, SiteIndexC3 = 0.0f;
    float ChapmanRichardsB1 = 0.0f, ChapmanRichardsB2 = 0.0f, ChapmanRichardsB3 = 0.0f;
    float ChapmanRichardsB4 = 0.0f, ChapmanRichardsB5 = 0.0f, ChapmanRichardsB6 = 0.0f;
    int UseChapmanRichards = 0;
    unsigned short ChapmanRichardsForm = 0;
    signed char SiteIndexStatus = 0;    // 1 site trees found, 2 not estimable
    float SiteIndex = 0.0f;
    std::string CruiseDateText;
    // Convention 10: the stand's numeric id and code of the tract custom fields.
    unsigned char PlotGrowthInterval = 0;  // years, of the current plot header
    int Convention10StandId = 0;
    int Convention10Code = 0;
    // Growth-and-yield records (201 group summaries, descriptor, reply).
    FreshOnCopy<struct GroupSummaryRecord[], kGroups + 1> GroupSummaries;
    unsigned char GrowthYieldDescriptor[72] = {};
    unsigned char GrowthYieldReply[48] = {};

    void FitHeightRegressions();
    void FitStumpHeightRegressions();
    void FitStumpToDbhRegressions();
    void FitDiameterGrowthRegressions();
    void FitBarkRegressions();
    void FitFormClassRegressions();
    float EstimateSiteIndex();
    float SummarizeSiteTrees();
    float SiteIndexFromHeightAndAge(int equation, float age, float height, float baseAge);
    double SolveSiteIndexByBisection(double height, double age, double low, double high, double tolerance);
    double SiteHeightResidual(double height, double age, double siteIndex);
    void SetConvention10IdsForSiteIndexRequest(struct SiteIndexRequest* request);
    void ClearGrowthYieldRecords();

    // ---- Tree expansion and tallies: prices and weights of the group ----
    float PulpwoodPrice = 0.0f, TopPulpwoodPrice = 0.0f, SawlogPrice[3] = {};
    short PulpwoodPriceUnit = 0, TopPulpwoodPriceUnit = 0, SawlogPriceUnit[3] = {};
    float GradePrice[10] = {};
    short GradePriceUnit[10] = {};
    float ProductGradePrice[3][10] = {};     // sawlog products 2-4
    short ProductGradePriceUnit[3][10] = {};
    int GradePricesByProduct = 0;
    float TopsWeightPerCubicUnit = 58.5f;    // pulpwood in tops
    float TopsWeightPerCord = 5450.0f;
    unsigned char PulpwoodProductWholeTree = 0;  // a pulpwood tree counts whole as pulpwood
    int LogDiameterClassWidth = 1;           // inches (centimetres in a metric run)
    int LogLengthClassWidth = 2;             // feet (decimetres in a metric run)
    int CordWeightMissingReported = 0;       // the group's zero weight per cord was reported
    // The inside-bark fits among its species' functions that the run has
    // noted (function numbers from 0, ascending): each is noted once a run.
    std::vector<int> InsideBarkFitsNoted;
    // Expands the current tree to per-acre values and adds it to the plot,
    // group and class tallies, then exports it (the full tally that the
    // tree driver's TallyTree hands over to).
    void TallyStandTables(double treeShare, double totalCvobOverride, double totalCvibOverride, int graded,
                          int subMerchantable, int patternKind);
    double PriceTreeUnits(float price, short unit, int productIndex, int part);
    void ComputeTreeValues(int productIndex, double& pulpwoodValue, double& solidwoodValue, double& totalValue);
    double PriceLogUnits(float price, short unit, int productIndex, int part, TreeLogDataDistribution& log);
    void ComputeLogValues(int productIndex, double& pulpwoodValue, double& sawlogValue, double& sum,
                          TreeLogDataDistribution& log);
    double PriceGradeRow(float price, short unit, int part, int gradeRow);
    double PriceGradedLogUnits(float price, short unit, int part, TreeLogDataDistribution& log);

    // ---- Stratum compilation (engine/compilation/StratumCompilation.h) ----
    int PassIndex = 0;
    int ComputedGroupSequence = -1;
    // Computed groups that make each product class (classes 1 to 4; the
    // fifth is not counted): the composite stand tables leave out a class no
    // group makes. Index 0 counts over the object's life (a whole tract run),
    // index 1 over the stratum compiled last.
    static constexpr int kLifeProductCounts = 0, kStratumProductCounts = 1;
    std::int32_t EnabledProductClassCounts[2][5] = {};
    int PlotSequence = 0;
    unsigned PlotRecordCount = 0;
    unsigned char TreeCategoryA = 0;
    unsigned char TreeCategoryB = 0;
    unsigned char TreeRecordType = 0;  // the row's record type (4 bits)
    std::string TractName;
    // Special conventions 22 and 23: product of the current tree by its
    // first tree category (and a pulpwood height under 23).
    void ApplyConventionProductRules();
    // Growth to a target year (stratification options 49-51): the projection
    // interval becomes the years from the cruise (the year before when
    // cruised in January to June) to the target year, at least 1.
    int GrowToYear = 0;
    unsigned short TargetYear = 0;
    void ComputeGrowthYears();

    // ---- Combined runs: all groups and species as one group ----
    // Copied from the document by the compilation; the selection number
    // picks one of the document's named group or species selections.
    unsigned char CombineGroupsRun = 0;
    unsigned char CombineSelectedGroups = 0;
    unsigned char CombineSelectedSpecies = 0;
    int CombinedRunIndex = 0;

    // ---- Report switches of the run (copies of the document's settings,
    // which the run may turn off without touching the document) ----
    struct VolumeUnitTableEntry {
        int Print = 0;
        short SawlogUnit = 0;
        short PulpwoodUnit = 0;
    };
    int CreateTreeAverageFile = 0;
    unsigned char CustomReportsOn = 0, CustomValueColumns = 0, CustomErrorReport = 0;
    unsigned char CustomDbhTableScope = 0, CustomDbhTablesOn = 0, CustomReportOption5 = 0;
    unsigned short PrintTreeLengthTables = 0, PrintReproductionReport = 0, PrintSubMerchantableReport = 0;
    unsigned short PrintCullTreeTables = 0, PrintSiteIndexReport = 0, PrintHeightRegressionTable = 0;
    // The eight dbh class table switches.
    int PrintUnitAreaVolumeRows = 0, PrintUnitAreaValueRows = 0, PrintTotalVolumeRows = 0, PrintTotalValueRows = 0;
    int PrintUnitAreaProductClassTables = 0, PrintTotalProductClassTables = 0;
    int PrintUnitAreaValueTable = 0, PrintTotalValueTable = 0;
    VolumeUnitTableEntry VolumeUnitTable[4] = {};
    unsigned short PrintUnitAreaGradeReport = 0, PrintTotalTractGradeReport = 0, PrintGradeVolumeByProduct = 0;
    unsigned short GradeReportsByDbhClass = 0, GradeReportsByProductAndDbhClass = 0, GradeReportWord = 0;
    int SampErrorSuppression = 0, SampSizeSuppression = 0, RawStatsSuppression = 0;
    int ExecSumSuppression = 0, OnePageExecSum = 0;
    int PrintEachStratum = 0;
    // A run that only feeds the growth simulator or a batch export prints
    // nothing optional: every optional table off, the statistics tables'
    // suppressions on.
    void SuppressOptionalReports();
    bool OptionalReportsSuppressed = false;  // SuppressOptionalReports ran for this stratum

    // The current group's merchandising-specifications record: the group
    // setup fills it, ExportGroupMerSpecsRecord points at it, and the
    // stem-profile plug-in and the export module read it.
    ExportGroupMerSpecsBlock GroupMerSpecs;
    // While a stratum compiles: the groups' records as the document fills
    // them, so that a group set up again copies its record (null outside a
    // compilation).
    GroupMerSpecsCache* GroupSpecsCache = nullptr;
    // Special convention 10: the stand's numeric id and code go into the
    // stem-profile plug-in's requests; under any other convention the
    // record is left as it is.
    void SetConvention10IdsForProfileTree(struct ProfileTreeData* record) const;
    void SetConvention10IdsForHeightRequest(struct ProfileHeightRequest* request) const;
    void SetConvention10IdsForProfileVolumes(struct ProfileVolumeRequest* request) const;
    void SetConvention10IdsForWeightRequest(struct WeightFactorRequest* request) const;

    // The report-workbook module's binding and records (engine/ExportClient.h).
    FreshOnCopy<struct ExportClientState> Export;
    // Product category of the current tree as the compilation set it, before
    // the tree computation may change it.
    int CompiledProductCategory = 0;

    // ---- Stratified tract: the strata's scratch records combined into tract
    // estimates after the last stratum (engine/compilation/TractStatistics.cpp) ----
    struct TractGroupLists* TractGroups = nullptr;  // the tract run's group lists; not owned
    int GroupNamesDiffer = 0;        // a later stratum brought a group the earlier ones lacked
    double TractLandAreaSum = 0.0;   // the stratum documents' land areas as they hold them (acres)
    int DoNotPrintCombinedReport = 0;
    // t at ConfidencePercent with 200 degrees of freedom, however few the strata.
    double TractTValue() const;
    // The tract's sampling method, form and area back in the stratum members,
    // which a stratum summary record read for a sample size table overwrites.
    void RestoreTractSamplingSettings();
    // Reads stratum summary record `record` into the stratum members
    // (StratumName, CruiseType, DataEntryFormIndex, counts, costs, StratumSd,
    // DoublePointR2); false when it cannot be read.
    bool ReadStratumSummaryRecord(int record);
    // Turns the accumulation record AccumulationRecordNumber into tract means,
    // sampling errors and tables in the stratum members, then sends the end
    // of the stratum group to the export module.
    void CombineStrataForGroup();

    // ==== growth-simulator build ====
    // Position of the current tree among the plot's rows that hold data,
    // over all its pages (restarting with each plot in each pass).
    int TreeSequenceInPlot = 0;
    // The current plot's own coordinates (degrees; 0 when not recorded).
    double PlotLatitude = 0.0;
    double PlotLongitude = 0.0;

    // The message of a group whose weight per cord is 0, once per group.
    void ReportCordWeightMissing();

private:
    CCruiseCalc(const CCruiseCalc&);
    CCruiseCalc& operator=(const CCruiseCalc&);
    // A tree worker's LogTally is its main computation's, never freed here.
    bool LogTallyShared_ = false;
    // An error entry of the current tree: written, journaled or deferred.
    void EmitErrorEntry(RunErrorEntry&& entry, const std::string& text);
    // The deferred forms of the tally additions.
    void DeferCell(const void* cell, unsigned char& base, std::size_t& offset) const;
    void DeferAddRun(double* cells, const double* values, int count, int stride);
    // Keeps a step of one cell in the deferred record (value, or the
    // value's place), among the spread steps when the cell lies in a spread
    // table.
    void DeferCellStep(int op, const void* cell, std::int32_t value, std::uint32_t first);
    // Makes the record's steps: owner's spread steps, or (spread false) its
    // others.
    void ApplySteps(const TreeRecord& record, bool spread, std::uint32_t owner);
    // The last tree (plot, page, record, function number) whose missing
    // coefficients were logged, so that a solver's many calls log once.
    unsigned RefusedPlot_ = ~0u;
    unsigned RefusedPage_ = ~0u;
    unsigned RefusedRecord_ = ~0u;
    int RefusedNumber_ = -1;

    // The current tree's profile: diameters by height, and the arctangent
    // families' height-free constants (outside and inside bark).
    // A diameter along the stem. For the tree the memory holds, a kept
    // diameter is returned at once and a new one comes from the tree's
    // routine and is kept; the switch of the user equations is cleared as
    // an evaluation clears it. Any other tree goes the long way.
    float ProfileAlongStem(bool insideBark, float height, bool withOtherSide = false)
    {
        if (!StemMemo_.IsCurrent(StemProfileInputs{ProfileEquationNumber, Dbh, TotalHeight, FormClass}))
            return MemoizedProfileDiameter(insideBark, height);
        StemDiameterMemo::Slot& s = StemMemo_.At(insideBark, height);
        UserSwitches.SquareRoot = 0;
        if (StemMemo_.Holds(s, height))
            return s.diameter;
        return KeepNewDiameter(insideBark, height, s, withOtherSide);
    }
    // The arctangent routines' own steps for a tree that is not degenerate,
    // with the tree's constants at hand: 0 at and above the tip, the
    // routine itself at and below the ground.
    float ArctangentAlongStem(bool insideBark, float height)
    {
        if (height >= TotalHeight)
            return 0.0f;
        if (height <= 0.0f)
            return (insideBark ? TreeDibRoutine_ : TreeDobRoutine_)(*this, TreeRoutineRow_, height);
        const int side = insideBark ? 1 : 0;
        if (!TreeArctangent_.ready[side])
            PrepareArctangentSide(side);
        return profile_math::Finite0(profile_math::ArctangentAtHeight(TreeArctangent_.constants[side],
                                                                      TreeArctangent_.exponent[side], TotalHeight,
                                                                      height));
    }
    // Makes the current tree an arctangent one (row of the family with the
    // power-law bark when powerBark); each side's constants are taken, as
    // its routine computes them, when the side is first asked for: a height
    // search that changes the total height at every trial asks one side.
    void PrepareArctangentStem(int row, bool powerBark);
    void PrepareArctangentSide(int side);
    float MemoizedProfileDiameter(bool insideBark, float height);
    // A diameter of the kept tree not yet kept: from the tree's routine, into
    // its slot; withOtherSide: the other side's diameter at the height will
    // be asked for too, and is kept with it where the stem evaluates both at
    // once.
    float KeepNewDiameter(bool insideBark, float height, StemDiameterMemo::Slot& slot, bool withOtherSide = false);
    // The height at which the current tree's profile is d thick outside
    // bark, where its family can be solved for the height.
    bool ClosedFormHeightOfDob(float d, double& height);
    float BisectForDob(float d, float lower, float upper, float tolerance);
    bool ArctangentHeightOfDob(int row, bool powerBark, float d, double& height);
    const profile_math::ArctangentTreeConstants& ArctangentObConstants(int row, bool powerBark);
    const profile_math::ArctangentTreeConstants& ArctangentIbConstants(int row, bool powerBark);
    float OverriddenDob(float h);
    float OverriddenDib(float h);
    StemDiameterMemo StemMemo_;
    // The current tree's routines (outside, inside bark) and their row,
    // chosen once when the tree's inputs change.
    using StemRoutine = float (*)(CCruiseCalc&, int row, float height);
    StemRoutine TreeDobRoutine_ = nullptr;
    StemRoutine TreeDibRoutine_ = nullptr;
    int TreeRoutineRow_ = 0;
    profile_math::ArctangentConstantsCache ArctangentOb_;
    profile_math::ArctangentConstantsCache ArctangentIb_;
    // The current tree's arctangent constants and exponents (outside, then
    // inside bark), copied when the tree's routines are chosen: routines of
    // other rows may meanwhile refill the caches above.
    struct ArctangentStem {
        bool on = false;
        bool powerBark = false;
        int row = 0;
        bool ready[2]{};
        profile_math::ArctangentTreeConstants constants[2]{};
        double exponent[2]{};
    } TreeArctangent_;
};

// Splits a growth-simulator fuel text at TABs into its 23 fields: fuel model
// and photo reference (unsigned), photo code, litter and duff loads, nine
// hard and nine soft fuel loads. All outputs are cleared first; 1 when the
// text has exactly 23 fields, else 0 with the outputs left cleared.
int ParseFvsFuelSettings(const std::string& text, unsigned& fuelModel, unsigned& photoRef, std::string& photoCode,
                         double& litter, double& duff, double hardFuels[9], double softFuels[9]);
// Line feeds and carriage returns become TABs, and runs of TABs one TAB.
void CollapseLineBreaksToTabs(std::string& text);

inline void CCruiseCalc::TallyAdd(double& cell, double value)
{
    if (Deferred)
        DeferAddRun(&cell, &value, 1, 1);
    else
        cell += value;
}

inline void CCruiseCalc::TallyAddRun(double* cells, const double* values, int count, int stride)
{
    if (Deferred) {
        DeferAddRun(cells, values, count, stride);
        return;
    }
    for (int i = 0; i < count; ++i)
        cells[static_cast<std::ptrdiff_t>(i) * stride] += values[i];
}
