#pragma once
// One species group's merchandising values moved between groups and between
// the per-group arrays and the price dialogs' values. Works on the document
// and on an editor's copy (GroupMerchDataSet) alike.
#include "document/model/StumpagePrices.h"

class CQuorvelDoc;
struct GroupMerchDataSet;

// The group's stumpage prices as the price dialogs take them (pulpwood units
// as positions in the pulpwood list).
template <class Holder>
StumpagePrices GroupStumpagePrices(const Holder& holder, int group);
// Stores the prices; the tops price and unit go to every product's entry,
// as confirming a group's prices always does.
template <class Holder>
void SetGroupStumpagePrices(Holder& holder, int group, const StumpagePrices& prices);

// Copies every merchandising specification (everything of the group arrays
// but the prices and the height calculation options) or every price of group
// `from` to group `to`. Only the pulpwood product's tops price travels with
// the prices.
template <class Holder>
void CopyGroupSpecifications(Holder& holder, int from, int to);
template <class Holder>
void CopyGroupPrices(Holder& holder, int from, int to);
