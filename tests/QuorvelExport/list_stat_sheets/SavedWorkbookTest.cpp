// The sheets saved as a workbook and read back with openpyxl: texts, numbers
// and the "n/a" placeholders land in the cells a reader sees.
#include "QuorvelExport/list_stat_sheets/ListStatSheets.h"
#include "tests/QuorvelExport/volume_value_sheets/SheetFixture.h"
#include "tests/support/TestSupport.h"

namespace vvtest {
namespace {

using namespace qx;

TEST_F(SheetTest, ListAndStatisticsSheetsReadBackFromTheSavedWorkbook) {
    StandTractInventorySummaryGeneral& st = *s().StandInventorySummary;
    st.SampleUnitCount = 1;
    st.Mean = 12.5;
    st.SamplesRequired[0] = -1;
    std::snprintf(s().StandHeader.StandName, sizeof s().StandHeader.StandName, "%s", "Creek.qvd");
    int r = WriteCruiseInfoHeader(s(), 0);
    WriteStandCruiseInfoBlock(s(), r, 0);
    s().StandRollup->AcreValues[kAllGroups][15][0] = 250;
    WriteStandListerSheet(s(), 2);
    for (int g : {0, kAllGroups}) {
        (*s().StandGradeTable)[0][g][0] = 3;
        (*s().StandGradeTable)[0][g][3] = 900;
    }
    WriteStandGradeSheet(s(), 0);
    const std::filesystem::path path = qvtest::MakeTempDir("saved") / "Report.xlsx";
    ExcelSaveWorkbookAs(path.string());
    const std::string out = qvtest::RunPython(R"(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
info, grade, lister = wb.worksheets[1], wb.worksheets[8], wb.worksheets[15]
print(info['B12'].value, info['J12'].value, info['O12'].value, info['H6'].value)
print(grade['A12'].value, grade['E12'].value, grade['A13'].value)
print(lister['O2'].value, lister['P2'].value, lister['V2'].value, lister['A1'].value)
)", path);
    EXPECT_EQ(out,
              "Creek 12.5 n/a 0\n"
              "SG0 900 All Groups\n"
              "Combined -1 250 Tract\n");

    // Every sheet's stated used range is the range of the cells it holds,
    // as openpyxl finds them.
    const std::string ranges = qvtest::RunPython(R"py(
import sys, re, zipfile, openpyxl
z = zipfile.ZipFile(sys.argv[1])
wb = openpyxl.load_workbook(sys.argv[1])
for i, ws in enumerate(wb.worksheets, 1):
    ref = re.search(rb'<dimension ref="([A-Z0-9:]+)"', z.read('xl/worksheets/sheet%d.xml' % i)).group(1).decode()
    stated = ref if ':' in ref else ref + ':' + ref
    if stated != ws.calculate_dimension():
        print(ws.title, stated, ws.calculate_dimension())
)py", path);
    EXPECT_EQ(ranges, "");
}

}  // namespace
}  // namespace vvtest
