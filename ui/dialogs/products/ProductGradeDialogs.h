#pragma once
// Puts the product, grade, species and code editors in the document's
// dialog registry.
void InstallProductGradeDialogs();
