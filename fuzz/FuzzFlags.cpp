// The flags a fuzz target starts with unless its command line gives them:
// inputs up to the target's own length (QV_FUZZ_MAX_LEN, from the build),
// taken at any length from the start, where libFuzzer would otherwise creep
// up from its largest seed.
#include "fuzz/FuzzFiles.h"

#define QV_FUZZ_TEXT(x) QV_FUZZ_TEXT2(x)
#define QV_FUZZ_TEXT2(x) #x

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    AddDefaultFuzzFlags(argc, argv, {"-max_len=" QV_FUZZ_TEXT(QV_FUZZ_MAX_LEN), "-len_control=0"});
    return 0;
}
