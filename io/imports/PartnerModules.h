#pragma once
// The partner program's two modules that batch partner jobs call: a utility
// module that finds a template by its identifier and deletes all templates,
// and an import module that turns a partner text file into a cruise text
// file. Both are loaded by name for one job and freed when it ends.
#include <array>
#include <string>

#include "core/ExportInterface.h"
#include "io/writers/PluginRecordFill.h"

class CQuorvelDoc;

inline constexpr const char* kPartnerUtilityModule = "UlvarinUtility_x64.dll";
inline constexpr const char* kPartnerImportModule = "UlvarinQuorvelImport_x64.dll";
// The longest template identifier handed to the utility module.
inline constexpr std::size_t kPartnerTemplateIdLimit = 64;
// The buffer that receives a template's path.
inline constexpr std::size_t kPartnerPathBufferSize = 256;

// The plug-in records handed to the partner's conversion, with the batch
// context texts the batch job record points at.
struct PartnerPluginRecords {
    PluginRecordSet records;
    std::array<QvString, 5> texts{};
};

// Fills the records from the document for the partner's conversion: as the
// import driver fills them, but with the tract land area and the four plot
// sizes as the document stores them (English units), and the program-wide
// measurement system in byte 673 of the file information.
void FillImportPluginRecords(CQuorvelDoc& doc, PartnerPluginRecords& records);

class PartnerModules {
public:
    PartnerModules() = default;
    PartnerModules(const PartnerModules&) = delete;
    PartnerModules& operator=(const PartnerModules&) = delete;
    ~PartnerModules() { Free(); }

    // Loads both modules and finds their three entries; false (both freed)
    // when a module or an entry is missing.
    bool Load();
    void Free();

    // The template path of an identifier (cut to 64 characters); 0 when the
    // utility module found it.
    int GetTemplatePathFromId(const std::string& id, std::string* path) const;
    void DeleteAllTemplates() const;
    // Converts the partner text file into the cruise text file; the module's
    // result (0: failed).
    int Convert(const std::string& partnerText, const std::string& cruiseText, PartnerPluginRecords& records) const;

private:
    using TemplatePathEntry = int (*)(const char* id, char* path, void* value);
    using DeleteTemplatesEntry = void (*)();
    using ConvertEntry = int (*)(QvString* input, QvString* output, PluginFileInfo* info, PluginCruiseParams* cruise,
                                 PluginRunOptions* run, void* application);

    void* utility_ = nullptr;
    void* import_ = nullptr;
    TemplatePathEntry templatePath_ = nullptr;
    DeleteTemplatesEntry deleteTemplates_ = nullptr;
    ConvertEntry convert_ = nullptr;
};
