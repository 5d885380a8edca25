// A stand-in stem-profile plug-in for the engine tests. It records what the
// engine hands it and answers so that tests can tell which argument went
// where. Build variants leave out entries or fail their initialisation.
#include "engine/profiles/ProfilePlugin.h"

#include <cstring>

#define QV_EXPORT extern "C" __attribute__((visibility("default")))

#ifndef PLUGIN_PROFILE_COUNT
#define PLUGIN_PROFILE_COUNT 3
#endif
#ifndef PLUGIN_INIT_RESULT
#define PLUGIN_INIT_RESULT 1
#endif

namespace {
char names[3][16] = {"Taper A", "Taper B", "Taper C"};
char volumeNames[2][16] = {"Volume A", "Volume B"};
float lastDiameterArgs[4];
unsigned char treeDataCopies[2][sizeof(ProfileTreeData)];
int treeDataSends = 0;
int mode = 0;
float callbackResults[4];
const void* lastMerSpecs = nullptr;
const void* lastRequestMerSpecs = nullptr;
char lastSegment[200];
std::uint16_t lastVolumeIds[2];
unsigned char lastWeightRequest[sizeof(WeightFactorRequest)];
double lastWeightInputs[4];
int weightCalls = 0;
int weightResult = 1;
double weightOutputs[4];
int weightInsideBark = -1;  // -1 leaves the flag as sent
}  // namespace

QV_EXPORT int QVProfileInitialize(int* profileCount, char** profileNames, unsigned char* kinds,
                                  unsigned char* classBytes, int* volumeCount, char** volumeNamesOut) {
    *profileCount = PLUGIN_PROFILE_COUNT;
    for (int i = 0; i < 3; ++i) {
        profileNames[i] = names[i];
        kinds[i] = static_cast<unsigned char>(i + 1);
        classBytes[i] = static_cast<unsigned char>(i + 7);
    }
    *volumeCount = 2;
    for (int i = 0; i < 2; ++i) volumeNamesOut[i] = volumeNames[i];
    return PLUGIN_INIT_RESULT;
}

#ifndef PLUGIN_NO_DIAMETER
// Outside bark: dbh - height / 10 + index / 100; inside bark 0.9 of it.
QV_EXPORT float QVProfileDobx(int index, float dbh, float totalHeight, float height) {
    lastDiameterArgs[0] = static_cast<float>(index);
    lastDiameterArgs[1] = dbh;
    lastDiameterArgs[2] = totalHeight;
    lastDiameterArgs[3] = height;
    return dbh - height / 10.0f + index / 100.0f;
}
#ifndef PLUGIN_NO_DIB
QV_EXPORT float QVProfileDibx(int index, float dbh, float totalHeight, float height) {
    return 0.9f * QVProfileDobx(index, dbh, totalHeight, height);
}
#endif
#endif

#ifndef PLUGIN_NO_VOLUME_ENTRY
// Answers from the tree record sent last: the merchantable cubic foot
// value 40 + the function index + 10 x the second word, so a test can tell
// the record went out first; a negative sawlog value and, when the arrays
// came zeroed, nothing else.
QV_EXPORT void QVProfileVolumeEQTBLVolumes(std::int16_t* flags, double* values) {
    ProfileTreeData last;
    std::memcpy(&last, treeDataCopies[(treeDataSends + 1) % 2], sizeof last);
    bool zeroed = true;
    for (int s = 0; s < 9; ++s) zeroed = zeroed && flags[s] == 0 && values[s] == 0.0;
    flags[0] = 1;
    values[0] = zeroed ? 40.0 + last.FunctionIndex + 10.0 * last.Reserved4 : -1.0;
    flags[3] = 1;
    values[3] = -5.0;
}
#endif

QV_EXPORT void QVProfileSetTreeData(ProfileTreeData* data) {
    std::memcpy(treeDataCopies[treeDataSends % 2], data, sizeof *data);
    ++treeDataSends;
}

QV_EXPORT int QVProfileGetVolumes(ProfileTreeData*, const void* merSpecs, const char* segment,
                                  ProfileVolumeRequest* request) {
    lastMerSpecs = merSpecs;
    lastRequestMerSpecs = request->GroupMerSpecs;
    lastVolumeIds[0] = request->Convention10Code;
    lastVolumeIds[1] = request->Convention10StandId;
    std::memcpy(lastSegment, segment, sizeof lastSegment);
    // Use the engine through the callback table and write results back.
    auto dob = reinterpret_cast<ProfileDiameterCallback>(request->Callbacks[ProfileCallbackDob]);
    auto dib = reinterpret_cast<ProfileDiameterCallback>(request->Callbacks[ProfileCallbackDib]);
    auto species = reinterpret_cast<ProfileSpeciesIndexCallback>(request->Callbacks[ProfileCallbackSpeciesIndex]);
    auto unpack = reinterpret_cast<ProfileUnpackFloatCallback>(request->Callbacks[ProfileCallbackUnpackFloat]);
    callbackResults[0] = dob ? dob(4.5f) : -1.0f;
    callbackResults[1] = dib ? dib(4.5f) : -1.0f;
    callbackResults[2] = species ? static_cast<float>(species()) : -1.0f;
    float stump = -1.0f;
    if (unpack) unpack(10, &stump, &segment);
    callbackResults[3] = stump;
    *request->MerchHeight = 33.0f;
    *request->Results[4] = 123.0;   // sawlog cubic outside bark
    *request->Results[22] = 7.0;    // sawlog weight defect
    *request->TreeSawLength = 32.0;
    // Values of its own into the tree's export blocks: its cruise values and
    // the second grade table.
    if (auto* values = static_cast<double*>(request->ExportBlocks[0])) values[10] = 1234.5;
    if (auto* grades = static_cast<double(*)[11]>(request->ExportBlocks[1])) grades[3][4] = 67.0;
    if (mode == 0) {
        request->ResultFlag = 1;
        return 1;
    }
    if (mode == 1) return 1;  // claims success, flag left 0
    request->ResultFlag = 1;
    return 0;
}

QV_EXPORT float QVProfileHm(int, float, float, float, float, float, float, void*) { return 0.0f; }
#ifndef PLUGIN_NO_WT_FACTORS
// Records the request and the weights it was called with, then answers with
// the weights and result the test set.
QV_EXPORT int QVProfileWtFactors(WeightFactorRequest* request, double* pulpwoodPerCubic, double* productPerCubic,
                                 double* pulpwoodPerCord, double* productPerCord) {
    std::memcpy(lastWeightRequest, request, sizeof lastWeightRequest);
    double* const out[4] = {pulpwoodPerCubic, productPerCubic, pulpwoodPerCord, productPerCord};
    for (int i = 0; i < 4; ++i) {
        lastWeightInputs[i] = *out[i];
        *out[i] = weightOutputs[i];
    }
    if (weightInsideBark >= 0) request->WeightIsInsideBark = static_cast<std::uint8_t>(weightInsideBark);
    ++weightCalls;
    return weightResult;
}
#endif
QV_EXPORT void QVProfileSI() {}

// Test access.
QV_EXPORT void QvTestSetMode(int m) { mode = m; }
QV_EXPORT void QvTestLastDiameterCall(float* out) { std::memcpy(out, lastDiameterArgs, sizeof lastDiameterArgs); }
QV_EXPORT int QvTestTreeDataSends() { return treeDataSends; }
QV_EXPORT void QvTestTreeData(int which, unsigned char* out) {
    std::memcpy(out, treeDataCopies[which], sizeof(ProfileTreeData));
}
QV_EXPORT void QvTestCallbackResults(float* out) { std::memcpy(out, callbackResults, sizeof callbackResults); }
QV_EXPORT const void* QvTestLastMerSpecs() { return lastMerSpecs; }
QV_EXPORT const void* QvTestLastRequestMerSpecs() { return lastRequestMerSpecs; }
QV_EXPORT void QvTestLastSegment(char* out) { std::memcpy(out, lastSegment, sizeof lastSegment); }
QV_EXPORT void QvTestLastVolumeIds(std::uint16_t* out) { std::memcpy(out, lastVolumeIds, sizeof lastVolumeIds); }
QV_EXPORT void QvTestSetWeightAnswer(int result, const double* outputs, int insideBark) {
    weightResult = result;
    std::memcpy(weightOutputs, outputs, sizeof weightOutputs);
    weightInsideBark = insideBark;
}
QV_EXPORT int QvTestWeightCalls() { return weightCalls; }
QV_EXPORT void QvTestLastWeightRequest(unsigned char* out, double* inputs) {
    std::memcpy(out, lastWeightRequest, sizeof lastWeightRequest);
    std::memcpy(inputs, lastWeightInputs, sizeof lastWeightInputs);
}
