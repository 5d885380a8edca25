#pragma once
// Pieces the standard tree form and the stump-cruise form share: the row's
// product names by species group, the species and category lists, the row
// colours by tree state, heights between stored feet and the shown unit,
// plot sizes that go back exactly as stored when unchanged, the caption,
// the page-move checks and the identity texts of the plot information step.
#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "ui/grids/TreeFormEditors.h"

class CDialog;
class CQuorvelDoc;
class SpreadOCX_To_DLL;
struct PlotEntryFormFields;

// The title of the tree data listing (the form in its listing use).
inline constexpr const char* kTreeListingTitle = "Plot Tree Data";
// A tree row keeps five characters of its species code: the species cell
// refuses a sixth where it is typed.
inline constexpr int kTreeSpeciesCodeWidth = 5;

// The five product names of the species code's group (0 the default name 0;
// 1-4 the group's names, a default name where the group has none); the five
// default names when the code is not in the species list.
std::array<std::string, 5> GroupProductNames(const CQuorvelDoc& doc, const std::string& code);
// The document's species codes without commas and blanks, empty ones
// skipped, joined with tabs.
std::string SpeciesComboList(const CQuorvelDoc& doc);
// The document's species codes as the species combo lists them (commas and
// blanks removed, empty ones skipped).
std::vector<std::string> SpeciesListCodes(const CQuorvelDoc& doc);
// Names up to the first empty one, each followed by a tab; count receives
// how many.
std::string CategoryComboList(const std::string* names, std::size_t capacity, int& count);

// Border and background of a row by its tree's state when the form's
// colouring switch is on; state 2 rows of an audit are locked.
void ColourTreeRow(SpreadOCX_To_DLL& grid, const CQuorvelDoc& doc, bool colouring, std::size_t tree, int firstCol,
                   int lastCol, int gridRow);

// Heights are shown in feet, decimetres or (metric with MeterOrDM 0) metres.
double TreeHeightDivisor();
// The shown text "%.1f" of a stored height in feet.
std::string ShownTreeHeight(float feet);
// A typed height in feet, from whole feet or whole decimetres.
float StoredTreeHeight(const std::string& text);

// A cell's value in stored units: the stored value itself, to the bit, while
// the cell still holds the text `shown` that value was filled in as (rounded
// and, in metric, converted, so reading it back would move the value); a
// typed text is read by `typed`.
template <typename T, typename Typed>
T KeptOrTyped(const std::string& cell, const std::string& shown, T stored, Typed typed) {
    return cell == shown ? stored : static_cast<T>(typed(cell));
}

// A plot size shown in display units: an unchanged size goes back exactly
// as stored, since the display rounds it.
struct PlotSizeMemory {
    double stored = 0.0, shown = 0.0;
    int typeIndex = 0;
    bool isArea = true;
    bool valid = false;
    void Remember(double storedValue, double shownValue, int type, bool area) {
        *this = {storedValue, shownValue, type, area, true};
    }
    // The stored value of a shown size of the given type.
    double Restore(double shownValue, int type, bool area) const;
};

// "Multiple Plot Cruise Data Entry Form. Plot ..." or the single-plot caption.
std::string EntryFormCaption(const PlotEntryFormFields& f);
// Prints one page of an entry form's grid through the print dialog, with
// the page's title "Plot n, Page p of m."
void PrintEntryPage(SpreadOCX_To_DLL& grid, const PlotEntryFormFields& f);
// Whether a previous or next page move may go ahead; the refusal's message
// when not.
bool PageMoveAllowed(const PlotEntryFormFields& f, int action);

// Connects the entry forms' page and plot buttons ("New plot" 1314, "Next
// page" 1200, "Previous page" 1298, "Edit next" 1602, "Edit prev" 1600):
// page moves go through movePage after the page checks, plot steps set the
// step and go through ok.
void ConnectEntryNavigation(CDialog& form, PlotEntryFormFields& f, const std::function<void(int action)>& movePage,
                            const std::function<void()>& ok);

// The plot information request for the form's plot: its identity ("Unknown"
// handed over empty), position and the document's current plot sizes.
// Asked when Cancel would drop trees typed on the open page: true to drop
// them; the question's default keeps them (and the form open).
bool DiscardTypedTrees();

PlotInfoRequest BeginPlotInfoRequest(CQuorvelDoc* doc, const PlotEntryFormFields& f, int firstRun);
// Takes the confirmed identity and position back: blanks, commas and bars
// removed, an empty text "Unknown".
void TakePlotInfoIdentity(const PlotInfoRequest& request, PlotEntryFormFields& f);
