#pragma once
// "Save Plots From A Listing": the plots the user picks from a list of every
// plot, saved as a new cruise document that holds only them, with the tally
// point and reproduction plot counts scaled to the subset. The open document
// is not changed.
#include <functional>
#include <string>

class CQuorvelDoc;

inline constexpr int kSavePlotsFromListingCommand = 32881;

// requireSavedDocument: the output view's check that the document is saved
// and named (0 ends the command); empty skips it.
void SavePlotsFromListing(CQuorvelDoc& doc, const std::function<int()>& requireSavedDocument = {});
