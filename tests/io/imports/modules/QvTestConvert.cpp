// A conversion module for the import tests. Its path text names what to do:
//   ".multi" ending: the file list and data file the test prepared beside it
//     (same name, ".fls" and ".qvr"), result 2;
//   any other: the cruise text named by QV_TEST_CONVERT_SOURCE is copied to
//     the path, which becomes the output text, result 1; without it, 0.
// It writes what it read of the plug-in records to QV_TEST_CONVERT_RECORDS,
// and presets the file dialog when QV_TEST_CONVERT_FOLDER is set.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/PluginRecords.h"

namespace {
std::string g_list, g_data;

bool CopyFile(const char* from, const std::string& to) {
    std::FILE* in = std::fopen(from, "rb");
    if (in == nullptr) return false;
    std::FILE* out = std::fopen(to.c_str(), "wb");
    if (out == nullptr) {
        std::fclose(in);
        return false;
    }
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) std::fwrite(buffer, 1, n, out);
    std::fclose(in);
    return std::fclose(out) == 0;
}
}  // namespace

extern "C" __attribute__((visibility("default"))) int QVImportFileConvert(QvString* path, QvString* output,
                                                                           PluginFileInfo* info,
                                                                           PluginCruiseParams* cruise,
                                                                           PluginRunOptions* run, void* app) {
    if (const char* records = std::getenv("QV_TEST_CONVERT_RECORDS")) {
        if (std::FILE* f = std::fopen(records, "wb")) {
            const auto* job = static_cast<const BatchJobRecord*>(info->BatchJob);
            std::fprintf(f, "system=%d main=%.4f point=%d area=%.4f batch=%d module=%s projection=%d core=%d app=%p\n",
                         cruise->MeasurementSystem, cruise->MainPlotSize, cruise->MainIsPoint, info->TractArea,
                         job != nullptr ? job->BatchFlag : -1,
                         job != nullptr && job->ModuleText != nullptr && job->ModuleText->Text != nullptr
                             ? job->ModuleText->Text
                             : "",
                         run->GrowthInterval, cruise->GrowthInterval, app);
            std::fclose(f);
        }
    }
    const std::string in = path->Text != nullptr ? path->Text : "";
    if (in.size() > 6 && in.compare(in.size() - 6, 6, ".multi") == 0) {
        const std::string base = in.substr(0, in.size() - 6);
        g_list = base + ".fls";
        g_data = base + ".qvr";
        path->Text = g_list.c_str();
        output->Text = g_data.c_str();
        return 2;
    }
    const char* source = std::getenv("QV_TEST_CONVERT_SOURCE");
    if (source == nullptr || !CopyFile(source, in)) return 0;
    g_data = in;
    output->Text = g_data.c_str();
    return 1;
}

// The file dialog's folder, filter and name, when QV_TEST_CONVERT_FOLDER is
// set; otherwise the program's own (result 0).
extern "C" __attribute__((visibility("default"))) int QVImportFileGetDirectoryAndFilter(QvString* folder,
                                                                                         QvString* filter,
                                                                                         QvString* name, void* app) {
    static const char kFilter[] = "Cruise(*.cru)\0*.cru\0All(*.*)\0*.*\0\0";
    const char* chosen = std::getenv("QV_TEST_CONVERT_FOLDER");
    if (chosen == nullptr) return 0;
    folder->Text = chosen;
    filter->Text = kFilter;
    // The program's application object comes with the call.
    name->Text = app != nullptr ? "field.cru" : "without-application.cru";
    return 1;
}
