#pragma once
// The dialogs of the document's commands on products and grades: group names,
// merchandising specifications, prices, species codes and their code lists.
// Each is a plain interface (see CommandDialog.h); the widget side installs its
// factory in ProductDialogs().
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "document/commands/dialogs/CommandDialog.h"
#include "document/model/DocumentCapacities.h"

class CQuorvelDoc;
// The per-group merchandising and price arrays the group editors carry
// (document/model/GroupMerchDataSet.h).
struct GroupMerchDataSet;

// "Group Names, Merchandising Specifications, and Stumpage Prices". Its
// sub-editors commit into `data` (and mark the document modified) on their OK;
// the command takes `data` back only when the editor itself ends with OK.
class IGroupCodeSS : public CommandDialog {
public:
    IGroupCodeSS();
    ~IGroupCodeSS() override;
    CQuorvelDoc* document = nullptr;
    int keepSeparateGradePricesByProduct = 0;
    std::array<std::string, kGroupCapacity> groupNames;
    std::unique_ptr<GroupMerchDataSet> data;
};

// Grade measure options (template 193).
class IGradeOptions : public CommandDialog {
public:
    int noPlots = 0;
    int defaultOptions = 0;  // 0: labelled "Current grade options:"
    int defaultSegmentType = 0;
    int defaultStopperHeight = 0;
    int gradeReportsByProduct = 0;
    int keepSeparateGradePricesByProduct = 0;
    int printUnitAreaGradeReport = 0;
    int printTotalTractGradeReport = 0;
    int gradeReportsByProductAndDbh = 0;
    int gradeReportsByDbh = 0;
    int useQuickGrade = 0;
    int autoGrade = 0;
    int quickGradeLengthEnglish = 0;  // whole feet
    int quickGradeLengthMetric = 0;   // whole decimetres
};

// "Group Name List" (template 305).
class IGroupNamesSS : public CommandDialog {
public:
    static constexpr std::size_t kGroupings = 5;
    std::array<std::string, kGroupCapacity> groupNames;
    std::array<std::array<std::int16_t, kGroupCapacity>, kGroupings> assignments{};
    std::array<std::int16_t, kGroupings> sizes{};
    std::string titles;  // tab-separated
    std::array<std::array<std::string, kGroupingNameCapacity>, kGroupings> groupingNames;
};

// "Species Code and Profile/Volume Function Association" (template 213).
class ISpcCodeSS : public CommandDialog {
public:
    ISpcCodeSS();
    ~ISpcCodeSS() override;
    CQuorvelDoc* document = nullptr;
    int keepSeparateGradePricesByProduct = 0;
    float minTopPulpwoodPieceLength = 0.0f;
    std::array<std::uint16_t, 5> defaultPulpwoodInTops{};
    std::array<std::string, kGroupCapacity> groupNames;
    std::unique_ptr<GroupMerchDataSet> data;
    // Per species code entry.
    std::array<std::string, kSpeciesCodeCapacity> codes;
    std::array<std::string, kSpeciesCodeCapacity> names;
    std::array<std::uint16_t, kSpeciesCodeCapacity> groupIndex{};
    std::array<int, kSpeciesCodeCapacity> primaryPosition{};
    std::array<int, kSpeciesCodeCapacity> secondaryPosition{};
    // The range of a stored code that names no listed function (0: valid).
    std::array<int, kSpeciesCodeCapacity> primaryInvalidKind{};
    std::array<int, kSpeciesCodeCapacity> secondaryInvalidKind{};
    std::array<float, kSpeciesCodeCapacity> value{};
    std::array<std::array<float, kSpeciesCodeCapacity>, 3> volumeParams{};
    std::array<std::array<std::uint8_t, kSpeciesCodeCapacity>, kLocalModelTypeCount> modelTypes{};
    std::array<std::array<double, kSpeciesCodeCapacity>, kLocalModelCoefficientCount> coefficients{};
    // Read only.
    const std::array<std::string, kFunctionCapacity>* functionNames = nullptr;
    int importedProfileCount = 0;
};

// "Product code edit" (template 104): the five product codes and descriptors.
class IEditProductCodes : public CommandDialog {
public:
    std::array<std::string, 5> codes;
    std::array<std::string, 5> descriptors;
};

// "Edit tree category codes" (template 238): both lists, packed on OK.
class IEditTreeCatCodes : public CommandDialog {
public:
    std::array<std::string, kTreeCategoryCapacity> listA;
    std::array<std::string, kTreeCategoryCapacity> listB;
    std::uint32_t plotCount = 0;
};

// "Tree Category  Selections" (template 240): picks categories of either
// list and a file suffix.
class ITreeCatSelect : public CommandDialog {
public:
    std::string suffix;
    int selectA = 1;
    int selectB = 1;
    const std::array<std::string, kTreeCategoryCapacity>* listA = nullptr;
    const std::array<std::string, kTreeCategoryCapacity>* listB = nullptr;
    // Out: the number of categories offered from each list and, per offered
    // row, 1 when it was picked.
    int countA = 0;
    int countB = 0;
    std::array<std::uint8_t, kTreeCategoryCapacity> pickedA{};
    std::array<std::uint8_t, kTreeCategoryCapacity> pickedB{};
};

// "Keyword Editor" (template 6010): a stand-level and a plot-level text;
// groups mode titles it "Groups Editor".
class IEditCell : public CommandDialog {
public:
    std::string standText;
    std::string plotText;
    int groupsMode = 0;
};

// "Edit database name or connection string" (template 383): one text of at
// most maxLength characters.
class IEditStringGeneral : public CommandDialog {
public:
    std::string text;
    int maxLength = 512;
};

// "Product names and codes by group name" (template 204): the defaults by
// copy, the groups' names and code lists edited in place on OK.
class IPrdNamesByGrpNames : public CommandDialog {
public:
    CQuorvelDoc* document = nullptr;
    std::array<std::string, 5> defaultNames;
    std::array<std::string, 5> defaultCodes;
};

// "Default and by species group grade names and codes" (template 211):
// edits the document's grade tables in place on OK.
class IGradeNamesCodes : public CommandDialog {
public:
    CQuorvelDoc* document = nullptr;
};

// "Duplicate merchandising specifications" (template 276): copies one
// group's specifications or prices to the checked groups at once. copies
// counts the copies made.
class IDupMerSpecs : public CommandDialog {
public:
    CQuorvelDoc* document = nullptr;
    int copies = 0;
};

// The factories of these dialogs (empty: not available).
struct ProductDialogFactories {
    std::function<std::unique_ptr<IGroupCodeSS>()> CGroupCodeSS;
    std::function<std::unique_ptr<IGradeOptions>()> CGradeOptions;
    std::function<std::unique_ptr<IGroupNamesSS>()> CGroupNamesSS;
    std::function<std::unique_ptr<ISpcCodeSS>()> CSpcCodeSS;
    std::function<std::unique_ptr<IEditProductCodes>()> CEditProductCodes;
    std::function<std::unique_ptr<IEditTreeCatCodes>()> CEditTreeCatCodes;
    std::function<std::unique_ptr<ITreeCatSelect>()> CTreeCatSelect;
    std::function<std::unique_ptr<IEditCell>()> CEditCell;
    std::function<std::unique_ptr<IEditStringGeneral>()> CEditStringGeneral;
    std::function<std::unique_ptr<IPrdNamesByGrpNames>()> CPrdNamesByGrpNames;
    std::function<std::unique_ptr<IGradeNamesCodes>()> CGradeNamesCodes;
    std::function<std::unique_ptr<IDupMerSpecs>()> CDupMerSpecs;
};
ProductDialogFactories& ProductDialogs();
