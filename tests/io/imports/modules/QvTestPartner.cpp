// The partner program's utility and import modules for the batch tests (one
// source, built twice under the two module names). Every call is logged, one
// line each, to QV_TEST_PARTNER_LOG:
//   "ID <identifier>"         a template looked up: found (0) unless it is
//                             "UNKNOWN"; its path is QV_TEST_PARTNER_TEMPLATE
//   "DELETE"                  all templates deleted
//   "CONVERT <lines> system=<byte 673> batch=<flag> keyword=<keyword>"
//                             the partner text converted: the cruise text
//                             QV_TEST_PARTNER_QVR is copied to the output;
//                             QV_TEST_PARTNER_RESULT is the result (default 1)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/PluginRecords.h"

#define QV_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
void Log(const std::string& line) {
    const char* path = std::getenv("QV_TEST_PARTNER_LOG");
    if (path == nullptr) return;
    if (std::FILE* f = std::fopen(path, "ab")) {
        std::fprintf(f, "%s\n", line.c_str());
        std::fclose(f);
    }
}
}  // namespace

#ifdef QV_PARTNER_UTILITY
QV_EXPORT int UL_GetTemplatePathFromId(const char* id, char* path, void* value) {
    Log(std::string("ID ") + id);
    std::memset(value, 0xAB, 8);
    if (std::strcmp(id, "UNKNOWN") == 0) return 3;
    const char* templ = std::getenv("QV_TEST_PARTNER_TEMPLATE");
    std::snprintf(path, 256, "%s", templ != nullptr ? templ : "");
    return 0;
}

QV_EXPORT void UL_DeleteAllTemplates() { Log("DELETE"); }
#else
namespace {
std::string ReadAll(const char* path) {
    std::string text;
    if (std::FILE* f = std::fopen(path, "rb")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
        std::fclose(f);
    }
    return text;
}
}  // namespace

QV_EXPORT int QVImportFileConvert(QvString* input, QvString* output, PluginFileInfo* info,
                                  PluginCruiseParams*, PluginRunOptions*, void*) {
    const std::string text = ReadAll(input->Text);
    int lines = 0;
    for (char c : text) lines += c == '\n' ? 1 : 0;
    const auto* job = static_cast<const BatchJobRecord*>(info->BatchJob);
    char line[512];
    std::snprintf(line, sizeof line, "CONVERT %d system=%d batch=%d keyword=%s", lines,
                  reinterpret_cast<const unsigned char*>(info)[673], job->BatchFlag, job->OptionKeyword->Text);
    Log(line);
    const char* source = std::getenv("QV_TEST_PARTNER_QVR");
    if (source != nullptr)
        if (std::FILE* f = std::fopen(output->Text, "wb")) {
            const std::string qvr = ReadAll(source);
            std::fwrite(qvr.data(), 1, qvr.size(), f);
            std::fclose(f);
        }
    const char* result = std::getenv("QV_TEST_PARTNER_RESULT");
    return result != nullptr ? std::atoi(result) : 1;
}
#endif
