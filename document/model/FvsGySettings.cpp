#include "document/model/FvsGySettings.h"

#include "core/ProgramGlobals.h"
#include "core/UnitConversion.h"
#include "platform/Archive.h"

FvsGySettings::FvsGySettings() { SetDefaults(); }

void FvsGySettings::SetDefaults() {
    // Every field back to its initial value, then the defaults that depend on
    // the measurement system.
    *this = FvsGySettings(std::nullptr_t{});
    if (MeasurementSystem == 1) {
        plantedRowSpacing = ConvertUnits(2.6, -1, UnitFootMetre, ToEnglish);
        plantedTreeSpacing = ConvertUnits(2.3, -1, UnitFootMetre, ToEnglish);
    }
}

void FvsGySettings::Serialize(CArchive& ar, std::uint16_t& formatWord, std::int32_t& extraInt,
                              bool withCodes, bool withGroupTexts) {
    const bool storing = ar.IsStoring();
    if (storing) {
        ar << headerByte0;
    } else {
        // The first byte of a stored record is read and dropped: the owner of
        // the record decides headerByte0.
        std::uint8_t dropped = 0;
        ar >> dropped;
    }
    Transfer(ar, headerByte1);

    for (std::int32_t* v : {&gyModel, &fillInGyModel, &survivalModel, &siHdModel})
        Transfer(ar, *v);
    Transfer(ar, gyExtraInts);
    for (std::int32_t* v : {&applyThinnedModel, &switchToNoThinModel, &calcSurvivalProbability,
                            &fillMissingDbhGrowth, &fillMissingHm, &useCurrentStandAfterThin,
                            &defaultCurrentAge, &ageOfLastThin, &yearsAfterThinningAge})
        Transfer(ar, *v);
    for (double* v : {&defaultPercentHardwood, &defaultSiteIndex, &plantedRowSpacing,
                      &plantedTreeSpacing, &baBeforeThin, &treesBeforeThin, &baAfterThin,
                      &treesAfterThin, &meanDbhBeforeThin, &meanDbhAfterThin})
        Transfer(ar, *v);
    Transfer(ar, gyExtraDoubles);

    Transfer(ar, formatWord);

    // Format word 0 marks a record of the growth-and-yield block alone.
    if (formatWord != 0) {
        for (std::string* t : {&text0, &siteSpecies, &plotKeywords, &plotAddFiles, &text4, &text5, &text6,
                               &ecoRegion, &variant, &standGroups, &plotGroups, &standId,
                               &fuelData})
            Transfer(ar, *t);
        for (std::int32_t* v : {&invYear, &region, &age, &variantIndex, &intValue4}) Transfer(ar, *v);
        for (float* v : {&siteIndex, &slope, &aspect, &elevation}) Transfer(ar, *v);
        Transfer(ar, latitude);
        Transfer(ar, longitude);

        if (storing) {
            ar << static_cast<std::int32_t>(keywordLines.size());
            for (const std::string& line : keywordLines) ar << line;
        } else {
            std::int32_t count = 0;
            ar >> count;
            if (count < 0)
                throw CArchiveException(CArchiveException::badSchema, "negative keyword line count");
            // Grow line by line: a damaged count runs into the end of the
            // stream instead of a huge allocation.
            std::vector<std::string> lines;
            for (std::int32_t i = 0; i < count; ++i) {
                std::string line;
                ar >> line;
                lines.push_back(std::move(line));
            }
            keywordLines = std::move(lines);
        }

        for (std::string* t : {&addFiles, &pvCode, &fvsKeywords, &text13, &text14, &text15,
                               &text16, &text17, &text18, &text19})
            Transfer(ar, *t);
        for (std::int32_t* v : {&pvRefCode, &modelType, &physioRegion, &state, &county,
                                &compartment, &forest, &district, &forestType, &location, &samWt,
                                &maxBa, &maxSdi, &intValue16, &brkDbh, &intValue18})
            Transfer(ar, *v);
        Transfer(ar, extraInt);

        if (withGroupTexts) {
            std::int32_t count = GroupCount;
            Transfer(ar, count);
            // More texts than groups cannot belong to this record: the stream
            // is damaged, and the reader treats the document as corrupt.
            if (count < 0 || count > GroupCount)
                throw CArchiveException(CArchiveException::badSchema, "group text count out of range");
            for (std::int32_t i = 0; i < count; ++i) Transfer(ar, groupTexts[i]);
        }
    }

    if (withCodes) {
        std::uint16_t rows = GroupCount;
        std::uint16_t columns = GroupCodeCount;
        Transfer(ar, rows);
        Transfer(ar, columns);
        if (rows > GroupCount || columns > GroupCodeCount)
            throw CArchiveException(CArchiveException::badSchema, "group code table out of range");
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) Transfer(ar, groupCodes[r][c]);
    }
}

FvsGyStratumData::FvsGyStratumData() { Reset(); }

void FvsGyStratumData::Reset() {
    settings.SetDefaults();
    stratumFlag = 0;
    settingsFlag = settings.headerByte0;
}

void FvsGyStratumData::Serialize(CArchive& ar) {
    Transfer(ar, stratumFlag);
    Transfer(ar, settingsFlag);
    Transfer(ar, stratumName);
    std::uint16_t formatWord = 1;
    std::int32_t extraInt = 0;
    settings.Serialize(ar, formatWord, extraInt, true, true);
}

void GyMgtRegime::Init() {
    reserved1 = apply = hardwoodRemoval = age = kind = reserved2 = reserved3 = 0;
    otherDiameter = diameterLimit = rowRemoval = residualBasalArea = treesPerAcre = reserved4 =
        reserved5 = 0.0f;
}
