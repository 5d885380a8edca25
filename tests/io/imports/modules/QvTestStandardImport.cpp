// A standard-import module for the import tests, with all three entries.
// Each appends one line to QV_TEST_STD_CALLS naming the entry and what it
// was handed; it answers QV_TEST_STD_RESULT (1 when unset) and puts
// QV_TEST_STD_LIST (a file list the test wrote, with its .qvr beside it) in
// the output buffer.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/PluginRecords.h"

namespace {

int Entry(const char* name, char* input, char* output, char* connection, std::int32_t options,
          PluginFileInfo* info) {
    if (const char* calls = std::getenv("QV_TEST_STD_CALLS")) {
        if (std::FILE* f = std::fopen(calls, "ab")) {
            const auto* job = static_cast<const BatchJobRecord*>(info->BatchJob);
            const char* jobText = job != nullptr && job->ConnectionText != nullptr && job->ConnectionText->Text != nullptr
                                      ? job->ConnectionText->Text
                                      : "";
            std::fprintf(f, "%s|%s|%s|%d|%s|%d\n", name, input, connection, options, jobText,
                         output[0] == '\0' ? 1 : 0);
            std::fclose(f);
        }
    }
    const char* list = std::getenv("QV_TEST_STD_LIST");
    if (list != nullptr) {
        std::strncpy(output, list, 260);
        output[260] = '\0';
    }
    const char* result = std::getenv("QV_TEST_STD_RESULT");
    return result != nullptr ? std::atoi(result) : 1;
}

}  // namespace

#define QV_EXPORT extern "C" __attribute__((visibility("default")))

QV_EXPORT int QVStandardImport(char* input, char* output, char* connection, std::int32_t options, PluginFileInfo* info,
                               PluginCruiseParams*, PluginRunOptions*) {
    return Entry("QVStandardImport", input, output, connection, options, info);
}
QV_EXPORT int QVStandardImportBrackwell(char* input, char* output, char* connection, std::int32_t options,
                                        PluginFileInfo* info, PluginCruiseParams*, PluginRunOptions*) {
    return Entry("QVStandardImportBrackwell", input, output, connection, options, info);
}
QV_EXPORT int QVStandardImport_Tallyvane(char* input, char* output, char* connection, std::int32_t options,
                                         PluginFileInfo* info, PluginCruiseParams*, PluginRunOptions*) {
    return Entry("QVStandardImport_Tallyvane", input, output, connection, options, info);
}
