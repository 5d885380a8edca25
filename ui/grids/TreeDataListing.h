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

// What the user chose for one listing; a refill after an edit keeps it.
struct TreeListingChoices {
    // 1: grade columns; -1: none; 0: "Print tree grade data?" is asked at
    // the first tree with a segment string, and the answer kept.
    int grades = 0;
    // A line with the plot's identity, position and number (page and tree
    // 0) before each plot's trees.
    bool headerLines = false;
};

// Asks "Insert plot header lines?" (No the default answer).
bool AskPlotHeaderLines();

// Makes the hidden listing form for the plots (0-based record numbers) and
// fills it; the caller shows it and owns it. The current plot and its page
// are read back afterwards, and the document's modified state is kept.
// Each row carries its plot's identity, its position as packed degrees,
// minutes and seconds (DDMMSS.sss, DDDMMSS.sss for a longitude, "-" ahead
// of a south or west one), its plot number (negative for a deleted plot),
// page and tree.
std::unique_ptr<CHtInFeetInput> CreateTreeDataListing(CQuorvelDoc& doc, const std::vector<int>& plots,
                                                      const TreeListingChoices& choices, QWidget* parent = nullptr);
// The same with grade columns or none, and no header lines.
std::unique_ptr<CHtInFeetInput> CreateTreeDataListing(CQuorvelDoc& doc, const std::vector<int>& plots, bool grades,
                                                      QWidget* parent = nullptr);

// Fills an open listing again (after the entry form changed a plot);
// returns the number of rows.
int FillTreeDataListing(CQuorvelDoc& doc, CHtInFeetInput& form, const std::vector<int>& plots,
                        TreeListingChoices& choices);
int FillTreeDataListing(CQuorvelDoc& doc, CHtInFeetInput& form, const std::vector<int>& plots, bool grades);

// The stump cruise's listing: the stump form in listing mode, one row per
// stump of the listed plots, the plot columns first.
std::unique_ptr<CStumpHtInFeetInput> CreateStumpDataListing(CQuorvelDoc& doc, const std::vector<int>& plots,
                                                            QWidget* parent = nullptr);
// The same with header lines when the choices ask for them (a stump cruise
// has no grades).
std::unique_ptr<CStumpHtInFeetInput> CreateStumpDataListing(CQuorvelDoc& doc, const std::vector<int>& plots,
                                                            const TreeListingChoices& choices,
                                                            QWidget* parent = nullptr);
int FillTreeDataListing(CQuorvelDoc& doc, CStumpHtInFeetInput& form, const std::vector<int>& plots,
                        TreeListingChoices& choices);
int FillTreeDataListing(CQuorvelDoc& doc, CStumpHtInFeetInput& form, const std::vector<int>& plots, bool grades);
