#pragma once
// Fixed texts that name the default species, groups, products, price units,
// tree categories, site-index forms, grades and the standard tract and plot
// fields. A new document copies its defaults from them; a few loaders and
// dialogs use them directly to rebuild missing texts. Read-only.
#include <array>
#include <cstddef>

constexpr std::size_t TreeCategoryBVocabularyCount = 3;
constexpr std::size_t TreeCategoryAVocabularyCount = 2;
constexpr std::size_t SiteIndexFormVocabularyCount = 6;
constexpr std::size_t SpeciesNameVocabularyCount = 10;
constexpr std::size_t GroupNameVocabularyCount = 6;
constexpr std::size_t ProductVocabularyCount = 11;
constexpr std::size_t PriceUnitVocabularyCount = 8;
constexpr std::size_t FieldVocabularyCount = 5;

using VocabularyTable1 = std::array<const char*, 1>;

extern const std::array<const char*, TreeCategoryBVocabularyCount> TreeCategoryBVocabulary;
extern const std::array<const char*, TreeCategoryAVocabularyCount> TreeCategoryAVocabulary;
// In a stump cruise the first two categories are cut and residual trees.
extern const std::array<const char*, TreeCategoryAVocabularyCount> StumpTreeCategoryAVocabulary;
// Indexed by the document's site-index function number.
extern const std::array<const char*, SiteIndexFormVocabularyCount> SiteIndexFormVocabulary;
extern const std::array<const char*, SpeciesNameVocabularyCount> SpeciesNameVocabulary;
extern const std::array<const char*, GroupNameVocabularyCount> GroupNameVocabulary;
extern const VocabularyTable1 CombinedGroupVocabulary;

// Parallel product tables: 0 automatic assignment, 1-4 the merchandised
// products, 5 cull, 6 submerchantable, 7 reproduction, 8 off-plot, 9-10 "UA".
extern const std::array<const char*, ProductVocabularyCount> ProductNameVocabulary;
extern const std::array<const char*, ProductVocabularyCount> ProductNameSpacedVocabulary;
extern const std::array<const char*, ProductVocabularyCount> ProductSizeClassVocabulary;
extern const std::array<const char*, ProductVocabularyCount> ProductCodeVocabulary;
extern const std::array<const char*, ProductVocabularyCount> ProductSizeClassCodeVocabulary;

// Indexed by the price unit number of a stumpage value.
extern const std::array<const char*, PriceUnitVocabularyCount> PriceUnitVocabulary;

extern const VocabularyTable1 GradeWord;
extern const VocabularyTable1 GradeCodePrefix;
extern const VocabularyTable1 DefinedStateWord;
extern const VocabularyTable1 GroupWord;

// Standard names of the five tract information fields and the five plot
// fields; the dots belong to the texts.
extern const std::array<const char*, FieldVocabularyCount> TractFieldVocabulary;
extern const std::array<const char*, FieldVocabularyCount> PlotFieldVocabulary;
