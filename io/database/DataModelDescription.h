#pragma once
// The self-description of a SQLite exchange database: the DataModel rows
// (one per described column of Meta, Tract, Plots and Trees, and of every
// defined tract, plot and tree custom field) and the Domain rows of the value
// domains they name.
#include "io/database/ExchangeWriters.h"

class CQuorvelDoc;

// Stores the rows in the output's database (tables DataModel and Domain must
// exist); false at the first row that fails, with out.error set.
bool WriteDataModelDescription(const CQuorvelDoc& doc, ExchangeOutput& out);
