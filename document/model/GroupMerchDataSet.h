#pragma once
// The per-group merchandising and price arrays that the group editor and the
// species editor work on: a copy of the document's arrays, member for member.
#include "document/model/QuorvelDoc.h"

// Arrays of the species editor and of the group editor.
#define QV_GROUP_MERCH_SHARED_ARRAYS(X) \
    X(GroupVolumeFlags) X(GroupLengthLimits1) X(GroupLengthLimits2) X(GroupLengthLimits3) \
    X(GroupLengthLimits4) X(GroupFloats1) X(GroupFloats2) X(GroupFloats3) X(GroupFloats4) \
    X(GroupBytes1) X(GroupBytes2) X(GroupBytes3) X(GroupBytes4) X(GroupMissingHeightProcedure) \
    X(GroupMerchHeightAdjustment) X(GroupLength) X(CsOrTieSubCode) X(PeelerSubCode) \
    X(SawlogSubCode) X(PulpwoodHeightUsable) X(SawlogHeightUsable) X(GroupWord) X(GroupLengths1) \
    X(GroupLengths2) X(GroupLengths3) X(GroupLengths4) X(GroupByte) X(SawlogPrice) \
    X(PeelerPrice) X(CsOrTiePrice) X(PulpwoodPrice) X(ProductPrices2) X(SawlogPriceUnit) \
    X(PeelerPriceUnit) X(CsOrTiePriceUnit) X(PulpwoodPriceUnit) X(ProductPriceUnits2) \
    X(CalculatePulpwood) X(CalculateCsOrTie) X(CalculatePeeler) X(CalculateSawlog) \
    X(ProductIntegers1) X(ProductIntegers2) X(SawlogThresholdDbh) X(SawlogMinTopDiameter) \
    X(SawlogMaxEndDiameter) X(SawlogLogLength) X(PeelerThresholdDbh) X(PeelerMinTopDiameter) \
    X(PeelerMaxEndDiameter) X(PeelerLogLength) X(CsOrTieThresholdDbh) X(CsOrTieMinTopDiameter) \
    X(CsOrTieMaxEndDiameter) X(CsOrTieLogLength) X(PulpwoodThresholdDbh) \
    X(PulpwoodMinTopDiameter) X(PulpwoodMaxEndDiameter) X(PulpwoodBoltLength) \
    X(WeightPerCubicUnit) X(WeightPerCord) X(StumpHeight) X(GroupDiameters3) X(GroupDiameters4) \
    X(GroupDiameters5) X(GroupDiameters1) X(GroupDiameters2) X(ProductTopLimits) \
    X(ProductWeightPerCord) X(ProductWeightPerCubicUnit) X(HeightRecordTopDiameter) \
    X(GroupGirardFormClass) X(ProductGirardFormClass) X(ProductHeightRecordTopDiameter) \
    X(PriceTableAUnits) X(PriceTableA) X(PriceTableBUnits) X(PriceTableB) X(ProductStumpHeight)

// Arrays only the group editor carries.
#define QV_GROUP_MERCH_EDITOR_ONLY_ARRAYS(X) \
    X(GroupTenths1) X(GroupTenths2) X(GroupTenths3) X(GroupTenths4) X(GroupSmallValues1) \
    X(GroupSmallValues2) X(GroupSmallValues3) X(GroupSmallValues4) X(GroupSmallValues5) \
    X(GroupSmallValues6) X(GroupSmallValues7) X(GroupSmallValues8) X(GroupSmallValues9) \
    X(GroupSmallValues10) X(GroupSmallValues11) X(GroupSmallValues12) X(GroupValues1) \
    X(GroupValues2) X(GroupValues3) X(GroupValues4) X(GroupValues5) X(GroupValues6) \
    X(GroupValues7) X(GroupValues8) X(GroupCodes1) X(GroupCodes2) X(GroupCodes3) X(GroupCodes4) \
    X(GroupCodes5) X(GroupCodes6) X(GroupCodes7)


struct GroupMerchDataSet {
#define QV_DECLARE_GROUP_ARRAY(name) decltype(CQuorvelDoc::name) name{};
    QV_GROUP_MERCH_SHARED_ARRAYS(QV_DECLARE_GROUP_ARRAY)
    QV_GROUP_MERCH_EDITOR_ONLY_ARRAYS(QV_DECLARE_GROUP_ARRAY)
#undef QV_DECLARE_GROUP_ARRAY
};

// Copies between the document and an editor's copy; withEditorOnly adds the
// arrays only the group editor carries.
void CopyGroupMerchToEditor(const CQuorvelDoc& doc, GroupMerchDataSet& set, bool withEditorOnly);
void CopyGroupMerchFromEditor(const GroupMerchDataSet& set, CQuorvelDoc& doc, bool withEditorOnly);
