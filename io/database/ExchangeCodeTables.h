#pragma once
// The code tables of an exchange export: species, species groups with their
// product and grade lists, the groupings A to C, the grouping names and the
// tree categories. Each goes to the Meta CSV file as a block and, with a
// database target, into its table; the product and grade lists of every
// group also become rows of their own (SQLite with the extended meta data).
#include "io/database/ExchangeWriters.h"

class CQuorvelDoc;

// Writes everything from the first Species line to "END_TABLE,TREE_CATS"
// (the caller has written the Species block's opening and header lines).
// productGradeRows adds the ProductList and GradeList rows. False at the
// first row that fails, with out.error set.
bool WriteExchangeCodeTables(const CQuorvelDoc& doc, ExchangeOutput& out, bool productGradeRows);
