#include "ui/dialogs/ProductGradeDialogs.h"

#include "document/DocumentDialogs.h"
#include "ui/dialogs/CodeEditorDlgs.h"
#include "ui/dialogs/GradeDlgs.h"
#include "ui/dialogs/GroupTableDlgs.h"
#include "ui/dialogs/SpcCodeSSDlg.h"

void InstallProductGradeDialogs() {
    DocumentDialogFactories& f = DialogFactories();
    f.CGradeOptions = MakeGradeOptions;
    f.CEditProductCodes = MakeEditProductCodes;
    f.CEditTreeCatCodes = MakeEditTreeCatCodes;
    f.CTreeCatSelect = MakeTreeCatSelect;
    f.CEditCell = MakeEditCell;
    f.CEditStringGeneral = MakeEditStringGeneral;
    f.CGradeNamesCodes = MakeGradeNamesCodes;
    f.CPrdNamesByGrpNames = MakePrdNamesByGrpNames;
    f.CDupMerSpecs = MakeDupMerSpecs;
    f.CSpcCodeSS = MakeSpcCodeSS;
}
