// Special convention 10: the stand's numeric id and its code travel with
// every stem-profile plug-in request, so the plug-in can pick the stand's
// own equations.
#include "engine/Convention10Ids.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/CruiseCodes.h"
#include "document/model/QuorvelDoc.h"
#include "engine/CruiseCalc.h"
#include "engine/MissingHeights.h"
#include "engine/profiles/ProfilePlugin.h"

namespace {

template <typename T>
void PutAt(unsigned char* bytes, std::size_t offset, T value)
{
    std::memcpy(bytes + offset, &value, sizeof value);
}

}  // namespace

void LoadConvention10Ids(const CQuorvelDoc& doc, CCruiseCalc& calc)
{
    // Text that is no number gives 0, as a stand without an id.
    const long long id = std::strtoll(doc.CustomTractTexts[0].c_str(), nullptr, 10);
    calc.Convention10StandId = static_cast<int>(id < INT_MIN ? INT_MIN : id > INT_MAX ? INT_MAX : id);
    calc.Convention10Code = doc.CustomTractBytes[2];
}

void CCruiseCalc::SetConvention10IdsForProfileTree(ProfileTreeData* record) const
{
    if (!record || SpecialConvention != SpecialConvention10)
        return;
    record->Convention10Code = static_cast<std::uint16_t>(Convention10Code);
    record->Convention10StandId = static_cast<std::uint16_t>(Convention10StandId);
}

void CCruiseCalc::SetConvention10IdsForHeightRequest(ProfileHeightRequest* request) const
{
    if (!request || SpecialConvention != SpecialConvention10)
        return;
    // 32-bit fields here; the id is its low half, zero-extended.
    PutAt<std::int32_t>(request->Bytes, 328, Convention10Code);
    PutAt<std::uint32_t>(request->Bytes, 332, static_cast<std::uint16_t>(Convention10StandId));
}

void CCruiseCalc::SetConvention10IdsForProfileVolumes(ProfileVolumeRequest* request) const
{
    if (!request || SpecialConvention != SpecialConvention10)
        return;
    request->Convention10Code = static_cast<std::uint16_t>(Convention10Code);
    request->Convention10StandId = static_cast<std::uint16_t>(Convention10StandId);
}

void CCruiseCalc::SetConvention10IdsForWeightRequest(WeightFactorRequest* request) const
{
    if (!request || SpecialConvention != SpecialConvention10)
        return;
    request->Convention10Code = static_cast<std::uint16_t>(Convention10Code);
    request->Convention10StandId = static_cast<std::uint16_t>(Convention10StandId);
}
