#include "io/writers/StratumParameterBlock.h"

#include "core/UnitConversion.h"
#include "document/model/StratumPlotSizes.h"
#include "io/writers/TextOutput.h"
#include "platform/NumericLocale.h"

namespace {

// Kind byte 1 marks a basal-area factor; every other kind is an area.
double PlotSizeOut(double size, std::uint8_t kind) {
    return ConvertUnitsIfMetric(size, 8, kind == 1 ? UnitBasalAreaPerAcre : UnitAcreHectare, ToMetric);
}

double DbhLimitOut(float limit) {
    return ConvertUnitsFloatIfMetric(limit, 1, UnitInchCentimetre, ToMetric);
}

void Unsigned(TextOutput& out, unsigned value) { out.Printf("%u\n", value); }
// A text is one line of the block: a line break inside it would shift every
// value after it, so breaks go out as blanks.
void Text(TextOutput& out, std::string text) {
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    out.Printf("%s\n", text.c_str());
}

}  // namespace

void WriteTextBlock(const StratumPlotSizes& r, TextOutput& out) {
    out.Printf("@@ StratumPS\n");
    Unsigned(out, r.version);
    Text(out, r.stratumName);
    Unsigned(out, r.optionByte4);
    Unsigned(out, r.cruiseType);
    for (std::uint8_t kind : r.mainSlotKind) Unsigned(out, kind);
    Unsigned(out, r.useSeparatePwPlot);
    for (std::uint8_t kind : r.nestedSlotKind) Unsigned(out, kind);
    Unsigned(out, r.assignmentType);
    Text(out, r.auxTexts[0]);
    Text(out, r.auxTexts[1]);
    for (int i = 0; i < StratumPlotSizes::MainSlotCount; ++i)
        out.Printf("%.8f\n", PlotSizeOut(r.mainSlotSize[i], r.mainSlotKind[i]));
    for (int i = 0; i < StratumPlotSizes::SwitchedSlotCount; ++i)
        out.Printf("%.8f\n", PlotSizeOut(r.nestedSlotSize[i], r.nestedSlotKind[i]));
    for (float limit : r.nestedDbhLimit) out.Printf("%.2f\n", DbhLimitOut(limit));
    Text(out, r.defaultSpecies);
    Unsigned(out, r.defaultProduct);
    out.Printf("%d\n", r.plotFrequency);
    for (std::int32_t value : r.optionInts) Unsigned(out, static_cast<unsigned>(value));
    Text(out, r.auxTexts[2]);
    Text(out, r.auxTexts[3]);
    Unsigned(out, r.optionByte3);
    out.Printf("%.2f\n", static_cast<double>(r.optionFloatA));
    out.Printf("%.2f\n", static_cast<double>(r.optionFloatB));
    Unsigned(out, r.optionByte488);
    for (std::int32_t value : {r.codeA, r.codeE, r.codeF, r.codeI, r.codeJ, r.codeK, r.codeL, r.codeC,
                               r.codeD, r.codeG, r.codeH})
        Unsigned(out, static_cast<unsigned>(value));
    for (const std::string& text : r.codeTexts) Text(out, text);
    out.Printf("%d\n", r.codeM);
    out.Printf("%d\n", r.codeN);
    if (r.version < 1) return;

    for (const std::string* text :
         {&r.plotId, &r.cruiserId, &r.icon, &r.plotIdSolo, &r.cruiserIdSolo, &r.stratumIdSolo})
        Text(out, *text);
    out.Printf("%.10f\n", r.latitude);
    out.Printf("%0.10f\n", r.longitude);
    out.Printf("%0.3f\n", ConvertUnitsIfMetric(r.elevation, 3, UnitFootMetre, ToMetric));
    out.Printf("%d\n", r.WholeLogsToFeet());
    Unsigned(out, static_cast<unsigned>(r.codeB));
    if (r.version < 2) return;

    for (std::uint8_t kind : r.dbhLimitSlotKind) Unsigned(out, kind);
    for (std::uint8_t kind : r.enhancedSlotKind) Unsigned(out, kind);
    for (int i = 0; i < StratumPlotSizes::SwitchedSlotCount; ++i)
        out.Printf("%.8f\n", PlotSizeOut(r.dbhLimitSlotSize[i], r.dbhLimitSlotKind[i]));
    for (int i = 0; i < StratumPlotSizes::SwitchedSlotCount; ++i)
        out.Printf("%.8f\n", PlotSizeOut(r.enhancedSlotSize[i], r.enhancedSlotKind[i]));
    for (float limit : r.dbhLimitSlotLimit) out.Printf("%.2f\n", DbhLimitOut(limit));
    if (r.version < 3) return;

    Unsigned(out, r.plotType);
}

int WriteTextBlock(const StratumPlotSizes& record, std::FILE* file) {
    CNumericLocaleScope cLocale;
    TextOutput out(file);
    WriteTextBlock(record, out);
    out.Flush();
    return out.Failed() ? 0 : 1;
}
