// A stand-in growth-simulator merchandizer for the engine tests. It records
// the arguments of its last diameter call and answers with values that show
// which argument went where. FVS_PARTIAL builds a module with DOBtoDIB only.
#include <cstring>

#define QV_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
double lastArgs[8];
int lastSpecies = 0;
int lastFlag = 0;
}  // namespace

// Copies the last call's species, flag and the six doubles into out[0..7].
QV_EXPORT void FvsTestLastCall(double* out) {
    out[0] = lastSpecies;
    out[1] = lastFlag;
    std::memcpy(out + 2, lastArgs, 6 * sizeof(double));
}

QV_EXPORT double DOBtoDIB(int species, double dob) { return 1000.0 * species + dob; }

#ifndef FVS_PARTIAL
namespace {
double Record(int species, int flag, double d, double h, double z1, double z2, double at, double* unused) {
    lastSpecies = species;
    lastFlag = flag;
    const double args[6] = {d, h, z1, z2, at, 0.0};
    std::memcpy(lastArgs, args, sizeof args);
    if (unused) *unused = -7.0;
    return d;
}
}  // namespace

// Outside bark: the dbh in centimetres; inside bark: half of it.
QV_EXPORT double calcWeiskittelDOB(int s, int f, double d, double h, double z1, double z2, double at, double* u) {
    return Record(s, f, d, h, z1, z2, at, u);
}
QV_EXPORT double calcWeiskittelDIB(int s, int f, double d, double h, double z1, double z2, double at, double* u) {
    return Record(s, f, d, h, z1, z2, at, u) / 2.0;
}
QV_EXPORT void calcWeiskittelHeight(int, double dbhCm, double, double, double, double, double* heightM, int* status) {
    *heightM = dbhCm;
    *status = 0;
}
QV_EXPORT double calcDiameter() { return 0.0; }
QV_EXPORT void MerchandizeTree_v3() {}
#endif
