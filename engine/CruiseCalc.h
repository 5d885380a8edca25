#pragma once
// The computation object of one compilation run. The compilation loads the
// current tree (and its plot header) into the fields below before each call;
// the engine's operations take almost no arguments, read those fields and
// leave their results there. English units throughout: inches, feet.
//
// Several engine parts grow this class at the same time: each keeps its own
// declarations inside its marked block and touches nothing else here.
#include <cstdio>
#include <string>

class CCruiseCalc {
public:
    CCruiseCalc() = default;
    CCruiseCalc(const CCruiseCalc&) = delete;
    CCruiseCalc& operator=(const CCruiseCalc&) = delete;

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

    // Writes "Error @ Plot %u, Page %u, Record %u\n      : %s\n" for the
    // current row when suppress is 0, fewer than 500 entries were written and
    // the tree passes the page condition; a form feed after every 28th entry.
    void LogTreeError(int stringId, int suppress);
    void LogTreeErrorText(const std::string& text, int suppress);

    // ---------------------------------------------------------------------
    // Stem profiles: dispatch (numbering of function numbers in StemProfile.h)
    // ---------------------------------------------------------------------
    float ProfileDob(float height);
    float ProfileDib(float height);
    float ProfileDbhib();
    int ProfileSpeciesIndex();
    float FormClassToInsideBarkBasis(float formClass);
    float FormClassToOutsideBarkBasis(float formClass);

    // Sets row 100 of BarkRatioTable from BarkPercent (0.0875 when not positive).
    void RefreshBarkRatioRow100();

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
    double UserProfileDob(int row, float h);
    double UserProfileDib(int row, float h);
    float UserProfileDbhib(int row);

    // ==== BEGIN profiles-b declarations ====
    // ==== END profiles-b declarations ====

    // ==== BEGIN logrules declarations ====
    // ==== END logrules declarations ====

    // ==== BEGIN volstores declarations ====
    // ==== END volstores declarations ====

private:
    // The last tree (plot, page, record, function number) whose missing
    // coefficients were logged, so that a solver's many calls log once.
    unsigned RefusedPlot_ = ~0u;
    unsigned RefusedPage_ = ~0u;
    unsigned RefusedRecord_ = ~0u;
    int RefusedNumber_ = -1;
};
