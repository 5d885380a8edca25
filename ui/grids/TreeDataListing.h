#pragma once
// The tree data listing: the tree form in print mode, filled with every
// tree that holds data of the listed plots, one row per tree, with the
// plot columns first and, when asked for, the grade columns of each tree's
// segment string. From it the user prints or saves the trees, and a double
// click opens a tree's plot in the entry form.
#include <memory>
#include <vector>

class CHtInFeetInput;
class CStumpHtInFeetInput;
class CQuorvelDoc;
class QWidget;

// Makes the hidden listing form for the plots (0-based record numbers) and
// fills it; the caller shows it and owns it. The current plot and its page
// are read back afterwards, and the document's modified state is kept.
std::unique_ptr<CHtInFeetInput> CreateTreeDataListing(CQuorvelDoc& doc, const std::vector<int>& plots, bool grades,
                                                      QWidget* parent = nullptr);

// Fills an open listing again (after the entry form changed a plot);
// returns the number of tree rows.
int FillTreeDataListing(CQuorvelDoc& doc, CHtInFeetInput& form, const std::vector<int>& plots, bool grades);

// The stump cruise's listing: the stump form in listing mode, one row per
// stump of the listed plots, the plot columns first.
std::unique_ptr<CStumpHtInFeetInput> CreateStumpDataListing(CQuorvelDoc& doc, const std::vector<int>& plots,
                                                            QWidget* parent = nullptr);
int FillTreeDataListing(CQuorvelDoc& doc, CStumpHtInFeetInput& form, const std::vector<int>& plots, bool grades);
