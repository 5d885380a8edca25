#pragma once
// Product category, stump height, quick-grade pattern, sawlog product class
// and product weight factors of the current tree. The operations are members
// of CCruiseCalc (engine/CruiseCalc.h); the records passed to the custom
// procedure module are laid out here.
#include <cstddef>
#include <cstdint>

// Request handed to the custom procedure module (112 bytes, little-endian).
struct CustomProcedureTreeRequest {
    std::int32_t StratumCode;         // 0
    std::int32_t TreeGroup;           // 4
    std::int32_t TreeClassCode;       // 8
    std::int32_t Reserved;            // 12
    const char* CategoryNameA;        // 16: first name of tree category list A
    float Dbh;                        // 24
    float HeightRecordTop;            // 28
    std::int32_t ProductEnabled[4];   // 32
    float ProductThresholdDbh[4];     // 48
    float ProductTops[4];             // 64: pulpwood, small, medium, large
    float ProductPulpwoodTop[4];      // 80
    float ProductMinUsableMerchHeight[4];  // 96
};
static_assert(sizeof(CustomProcedureTreeRequest) == 112);
static_assert(offsetof(CustomProcedureTreeRequest, CategoryNameA) == 16);
static_assert(offsetof(CustomProcedureTreeRequest, ProductMinUsableMerchHeight) == 96);

// The module's reply (filled by the module, zeroed before the call).
struct CustomProcedureTreeReply {
    std::uint8_t StatusCode;          // 0
    std::uint8_t Pad[3];
    std::int32_t ProductCategory;     // 4: negative keeps the default
    float HeightRecordTop;            // 8
    std::int32_t ProductEnabled[4];   // 12
    float ProductThresholdDbh[4];     // 28
    float ProductTops[4];             // 44: pulpwood, small, medium, large
    float ProductPulpwoodTop[4];      // 60
    float ProductMinUsableMerchHeight[4];  // 76
    std::uint8_t Spare[20];
};
static_assert(offsetof(CustomProcedureTreeReply, ProductMinUsableMerchHeight) == 76);
