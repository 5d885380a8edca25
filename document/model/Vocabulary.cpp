#include "document/model/Vocabulary.h"

const std::array<const char*, TreeCategoryBVocabularyCount> TreeCategoryBVocabulary = {
    "TBA", "PlpMl", "SawMl"};
const std::array<const char*, TreeCategoryAVocabularyCount> TreeCategoryAVocabulary = {"Leav",
                                                                                       "Cut"};
const std::array<const char*, TreeCategoryAVocabularyCount> StumpTreeCategoryAVocabulary = {
    "Cut", "Resid"};
const std::array<const char*, SiteIndexFormVocabularyCount> SiteIndexFormVocabulary = {
    "Reciprocal age",         "Reciprocal 1/2 power age", "Reciprocal 3/2 power age",
    "Reciprocal p power age", "Chapman - Richards",       "2nd order reciprocal age polynomial"};
const std::array<const char*, SpeciesNameVocabularyCount> SpeciesNameVocabulary = {
    "Natural Loblolly", "Natural Slash", "Natural Longleaf", "Natural Shortleaf", "White Oak",
    "Red Oak",          "Hickory",       "Sweetgum",         "Misc. Pine",        "Misc. Hardwood"};
const std::array<const char*, GroupNameVocabularyCount> GroupNameVocabulary = {
    "Pine", "Oak", "Hickory", "Gum", "Misc. Pine", "Misc. Hardwood"};
const VocabularyTable1 CombinedGroupVocabulary = {"~Combined~"};

const std::array<const char*, ProductVocabularyCount> ProductNameVocabulary = {
    "AutoAssign", "Pulpwood", "CSorTie", "Peeler", "Sawlog", "Cull",
    "Submerch",   "Repro",    "OffPlot", "UA",     "UA"};
const std::array<const char*, ProductVocabularyCount> ProductNameSpacedVocabulary = {
    "AutoAssign", "Pulpwood", "CS or Tie", "Peeler", "Sawlog", "Cull",
    "Submerch",   "Repro",    "OffPlot",   "UA",     "UA"};
const std::array<const char*, ProductVocabularyCount> ProductSizeClassVocabulary = {
    "AutoAssign", "RoundWood", "SmSawlog", "MedSawlog", "LgSawlog", "Cull",
    "Submerch",   "Repro",     "OffPlot",  "UA",        "UA"};
const std::array<const char*, ProductVocabularyCount> ProductCodeVocabulary = {
    "AA", "PW", "CT", "PL", "SL", "CL", "SM", "RP", "OP", "UA", "UA"};
const std::array<const char*, ProductVocabularyCount> ProductSizeClassCodeVocabulary = {
    "AA", "RW", "SSL", "MSL", "LSL", "CL", "SM", "RP", "OP", "UA", "UA"};

const std::array<const char*, PriceUnitVocabularyCount> PriceUnitVocabulary = {
    "Mbf International-1/4", "Mbf Doyle", "Mbf Scribner",       "Green ton",
    "Weight cord",           "Cunit",     "Cubic volume(i.b.)", "Cubic volume(o.b.)"};

const VocabularyTable1 GradeWord = {"Grade"};
const VocabularyTable1 GradeCodePrefix = {"LG"};
const VocabularyTable1 DefinedStateWord = {"Defined"};
const VocabularyTable1 GroupWord = {"Group"};

const std::array<const char*, FieldVocabularyCount> TractFieldVocabulary = {
    "Name.....", "Cruiser....", "Location", "Owner....", "OtherInfo"};
const std::array<const char*, FieldVocabularyCount> PlotFieldVocabulary = {
    "Stratum....", "Plot ID.....", "Cruiser.....", "Lat", "Lng"};
