#pragma once
// The report options the output options and the report settings dialogs
// share, copied between the document (and the main window's settings) and
// either dialog: both interfaces name these members alike.
#include <cstdint>

#include "core/KeptValues.h"
#include "document/model/MainFrameLink.h"
#include "document/model/QuorvelDoc.h"

template <typename Dialog>
void CopyReportOptionsIn(const CQuorvelDoc& doc, const MainFrameDocumentSettings& f, Dialog& d) {
    d.evenDbhMidpointsOdd = doc.OddDbhClassMidpoints;
    d.standTableDbhClassWidth = doc.DbhClassWidthIndex;
    d.spreadsheetStandTableOptions = doc.SheetStyleDbhTables;
    d.classicStandTableOptions = doc.ClassicStyleDbhTables;
    d.classicTablePrint = doc.PrintTable;
    d.classicTableSawtimberUnits = doc.TableSawVolumeUnit;
    d.classicTablePulpwoodUnits = doc.TablePulpVolumeUnit;
    d.printCompositeStandTables = doc.PrintCompositeStandTables;
    // The dialogs edit whole dbh classes, kept to 16 bits.
    d.standTableMinDbh = static_cast<std::int16_t>(static_cast<int>(doc.CompositeTableMinDbh));
    d.standTableMaxDbh = static_cast<std::int16_t>(static_cast<int>(doc.CompositeTableMaxDbh));
    d.printUnitAreaGradeReport = doc.PrintUnitAreaGradeReport;
    d.printReproductionReport = doc.PrintReproductionReport;
    d.printTotalTractGradeReport = doc.PrintTotalTractGradeReport;
    d.printSubmerchReport = doc.PrintSubmerchReport;
    d.printCullTreeStandTables = doc.PrintCullTreeStandTables;
    d.printSiteIndexReport = doc.PrintSiteIndexReport;
    d.printTreeLengthsByProductAndDbh = doc.PrintTreeLengthsByProduct;
    d.volumeSuppressionMask = static_cast<std::uint32_t>(doc.MeasurementOption);
    d.dispCharPerInch = f.DispCharPerInch;
    d.onePageExecSum = f.OnePageExecSum;
    d.execSumSuppression = f.ExecSumSuppression;
    d.errorSuppression = f.ErrorSuppression;
    d.sampErrorSuppression = f.SampErrorSuppression;
    d.sampSizeSuppression = f.SampSizeSuppression;
    d.rawStatsSuppression = f.RawStatsSuppression;
    d.merSpecSuppression = f.MerSpecSuppression;
    d.emptyDbhClsSuppression = f.EmptyDbhClsSuppression;
}

// Each value goes back with its field's own width.
template <typename Dialog>
void CopyReportOptionsBack(const Dialog& d, CQuorvelDoc& doc, MainFrameDocumentSettings& f) {
    doc.OddDbhClassMidpoints = static_cast<std::int16_t>(d.evenDbhMidpointsOdd);
    doc.DbhClassWidthIndex = static_cast<std::uint8_t>(d.standTableDbhClassWidth);
    doc.SheetStyleDbhTables = d.spreadsheetStandTableOptions;
    doc.ClassicStyleDbhTables = d.classicStandTableOptions;
    doc.PrintTable = d.classicTablePrint;
    doc.TableSawVolumeUnit = d.classicTableSawtimberUnits;
    doc.TablePulpVolumeUnit = d.classicTablePulpwoodUnits;
    doc.PrintCompositeStandTables = static_cast<std::uint8_t>(d.printCompositeStandTables);
    // A whole class given back as shown keeps the stored limit.
    auto limit = [](float stored, int shown) {
        return KeptOrRead(shown, static_cast<int>(stored), stored, [](int typed) { return static_cast<float>(typed); });
    };
    doc.CompositeTableMinDbh = limit(doc.CompositeTableMinDbh, d.standTableMinDbh);
    doc.CompositeTableMaxDbh = limit(doc.CompositeTableMaxDbh, d.standTableMaxDbh);
    doc.PrintUnitAreaGradeReport = static_cast<std::uint16_t>(d.printUnitAreaGradeReport);
    doc.PrintReproductionReport = static_cast<std::uint16_t>(d.printReproductionReport);
    doc.PrintTotalTractGradeReport = static_cast<std::uint16_t>(d.printTotalTractGradeReport);
    doc.PrintSubmerchReport = static_cast<std::uint16_t>(d.printSubmerchReport);
    doc.PrintCullTreeStandTables = static_cast<std::uint8_t>(d.printCullTreeStandTables);
    doc.PrintSiteIndexReport = static_cast<std::uint16_t>(d.printSiteIndexReport);
    doc.PrintTreeLengthsByProduct = static_cast<std::uint8_t>(d.printTreeLengthsByProductAndDbh);
    doc.MeasurementOption = static_cast<std::int32_t>(d.volumeSuppressionMask);
    f.DispCharPerInch = d.dispCharPerInch;
    f.OnePageExecSum = d.onePageExecSum;
    f.ExecSumSuppression = d.execSumSuppression;
    f.ErrorSuppression = d.errorSuppression;
    f.SampErrorSuppression = d.sampErrorSuppression;
    f.SampSizeSuppression = d.sampSizeSuppression;
    f.RawStatsSuppression = d.rawStatsSuppression;
    f.MerSpecSuppression = d.merSpecSuppression;
    f.EmptyDbhClsSuppression = d.emptyDbhClsSuppression;
}
