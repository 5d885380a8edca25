#include "io/imports/PartnerModules.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "core/ProgramGlobals.h"
#include "document/model/QuorvelDoc.h"
#include "io/imports/BatchImport.h"
#include "platform/ModuleLoader.h"

namespace {
constexpr std::size_t kMeasurementSystemByte = 673;

// Clears every byte of a record outside the given ranges (offset, width).
template <typename Record>
void KeepOnly(Record& record, std::initializer_list<std::pair<std::size_t, std::size_t>> ranges) {
    unsigned char kept[sizeof(Record)] = {};
    const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
    for (const auto& [offset, width] : ranges) std::memcpy(kept + offset, bytes + offset, width);
    std::memcpy(reinterpret_cast<unsigned char*>(&record), kept, sizeof(Record));
}
}  // namespace

void FillImportPluginRecords(CQuorvelDoc& doc, PartnerPluginRecords& set) {
    PluginRecordSet& r = set.records;
    r.Fill(doc, 0);
    r.FileInfo.TractArea = doc.TractArea;
    r.CruiseParams.MainPlotSize = doc.DefaultPlotSize;
    r.CruiseParams.PulpwoodPlotSize = doc.DefaultPwPlotSize;
    r.CruiseParams.ReproPlotSize = doc.DefaultReproPlotSize;
    r.CruiseParams.SubMerchPlotSize = doc.DefaultSubmerchPlotSize;
    r.CruiseParams.PlotCount = static_cast<std::int32_t>(static_cast<std::uint16_t>(doc.PlotCount));
    // The partner's conversion gets a narrower set than the import driver's:
    // the path, tract values, job record, name tables, per-group product
    // names, stratum lists, descriptor and polygon, the default product;
    // the plot parameters and three run options. Every other byte is 0.
    KeepOnly(r.FileInfo, {{8, 8}, {24, 56}, {352, 8}, {384, 8}, {424, 48}, {480, 32}, {560, 32}, {608, 40}, {674, 1}});
    KeepOnly(r.CruiseParams, {{0, 84}, {104, 1}, {160, 4}});
    KeepOnly(r.RunOptions, {{12, 12}});
    const std::uint8_t metric = MeasurementSystem == 1 ? 1 : 0;
    std::memcpy(reinterpret_cast<unsigned char*>(&r.FileInfo) + kMeasurementSystemByte, &metric, 1);

    const std::string* sources[5] = {&doc.BatchJobText1, &doc.BatchJobText2, &doc.BatchJobText3, &doc.BatchJobText4,
                                      &doc.BatchJobText5};
    for (std::size_t i = 0; i < set.texts.size(); ++i) set.texts[i].Text = r.Keep(*sources[i]);
    BatchJobRecord& job = r.BatchJob;
    job.ConnectionText = &set.texts[0];
    job.ModuleText = &set.texts[1];
    job.DatabaseNumber = doc.BatchJobNumber;
    job.TextA = &set.texts[2];
    job.OptionKeyword = &set.texts[3];
    job.OutputOption = &set.texts[4];
    job.OptionCode = doc.BatchJobWord;
    job.BatchFlag = BatchRunActive() ? 1 : 0;
}

bool PartnerModules::Load() {
    Free();
    utility_ = LoadModuleByName(kPartnerUtilityModule);
    import_ = LoadModuleByName(kPartnerImportModule);
    if (utility_ != nullptr) {
        templatePath_ = reinterpret_cast<TemplatePathEntry>(GetModuleEntry(utility_, "UL_GetTemplatePathFromId"));
        deleteTemplates_ = reinterpret_cast<DeleteTemplatesEntry>(GetModuleEntry(utility_, "UL_DeleteAllTemplates"));
    }
    if (import_ != nullptr) convert_ = reinterpret_cast<ConvertEntry>(GetModuleEntry(import_, "QVImportFileConvert"));
    if (templatePath_ == nullptr || deleteTemplates_ == nullptr || convert_ == nullptr) {
        Free();
        return false;
    }
    return true;
}

void PartnerModules::Free() {
    FreeModule(utility_);
    FreeModule(import_);
    utility_ = import_ = nullptr;
    templatePath_ = nullptr;
    deleteTemplates_ = nullptr;
    convert_ = nullptr;
}

int PartnerModules::GetTemplatePathFromId(const std::string& id, std::string* path) const {
    if (templatePath_ == nullptr) return -1;
    const std::string bounded = id.substr(0, kPartnerTemplateIdLimit);
    char buffer[kPartnerPathBufferSize] = {};
    std::int64_t value = 0;
    const int r = templatePath_(bounded.c_str(), buffer, &value);
    // The module's answer is read no further than its buffer.
    buffer[kPartnerPathBufferSize - 1] = '\0';
    if (path != nullptr) *path = buffer;
    return r;
}

void PartnerModules::DeleteAllTemplates() const {
    if (deleteTemplates_ != nullptr) deleteTemplates_();
}

int PartnerModules::Convert(const std::string& partnerText, const std::string& cruiseText,
                            PartnerPluginRecords& set) const {
    if (convert_ == nullptr) return 0;
    PluginRecordSet& r = set.records;
    QvString input{r.Keep(partnerText)};
    QvString output{r.Keep(cruiseText)};
    return convert_(&input, &output, &r.FileInfo, &r.CruiseParams, &r.RunOptions, ApplicationObject);
}
