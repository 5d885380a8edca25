#include "ui/dialogs/products/ProductGradeDialogs.h"

#include "document/commands/DocumentDialogs.h"
#include "ui/dialogs/products/CodeEditorDlgs.h"
#include "ui/dialogs/products/GradeDlgs.h"
#include "ui/dialogs/products/GroupTableDlgs.h"
#include "ui/dialogs/products/SpcCodeSSDlg.h"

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
