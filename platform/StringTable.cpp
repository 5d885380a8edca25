#include "platform/StringTable.h"

#include <algorithm>


namespace {

// The string table. Add each numbered text here under its number, exactly as
// the program shows it (double blanks and trailing blanks included: many of
// these are used as formats), keeping the ids in ascending order; a test
// checks the order and that no id appears twice.
constexpr StringResourceEntry kStrings[] = {
    {129, "Quorvel Program"},
    {32975, "                   %11ld%11ld%11ld%11ld%11ld\n"},
    {32979, "Table %3d. Estimated number of count points for being within 5,10,15,and 20\n"
            "           percent of the true mean at the %2u percent confidence.\n"},
    {33005, "Reproduction cannot be assigned a merchantable height"},
    {33006, "Reproduction cannot be assigned an age"},
    {33007, "Selected site index species and tree species do not match."},
    {33008, "Selected site index species and tree species do not match."},
    {33009, "A site index tree must have a total height assigned."},
    {33010, "Merch heights must be less than or equal to total height."},
    {33011, "A height measurement tree must have a dbh."},
    {33012, "Pulpwood height must be equal to or less than measurement height."},
    {33013, "Sawlog height must be equal to or less than measurement height."},
    {33014, "Sawlog height must be equal to or less than pulpwood height."},
    {33015, "Do not record height to a top diam less than the record top diam."},
    {33016, "A height measurement tree must have a height entry."},
    {33017, "An off plot tree must have either a dbh or an age."},
    {33018, "A form class tree must have a dbh."},
    {33019, "Reproduction cannot be assigned a form class."},
    {33020, "Reproduction cannot be assigned a total (site index) height."},
    {33021, "Reproduction cannot be assigned a radial growth."},
    {33022, "Merchantable height must be entered for non-default top diameters."},
    {33023, "Reproduction cannot be assigned a bark thickness."},
    {33024, "Single bark thickness must be recorded on growth trees."},
    {33025, "A growth tree must have a dbh."},
    {33026, "Zero radial growth is not allowed on growth trees."},
    {33027, "On plot tree with an occurrence count (frequency) of 0."},
    {33036, "Site tree without an age or height."},
    {33037, "On plot tree with a non default top diameter and no merchantable height."},
    {33038, "Height record top must be <= to all pulpwood Min top diam.(ob)."},
    {33039, "Please enter a number between %5.1f and %5.1f."},
    {33040, "Please enter a number between %u and %u."},
    {33041, "On plot tree without a dbh."},
    {33059, "Pulpwood height with merch top less than group pulpwood top diam. limit."},
    {33060, "Sawlog height with merch top less than group sawlog top diam. limit."},
    {33061, "You should enter a pulpwood/merch  height if you enter only  a sawlog height."},
    {33062, "Assignment of a tree to product class higher than its default class."},
    {33063, "Override of pulpwood height and a top diameter is not recorded."},
    {33065, "Override of sawlog height and a top diameter is not recorded."},
    {33066, "Count only point with a dbh. "},
    {33067, "Errors were detected in the input. Review the errors and make the indicated corrections. "
            "You may view the current output by selecting menu selection Output from the View menu in main menu bar. "},
    {33068, "Could not open required error message  file."},
    {33069, "Illegal template file format. The internal  default document template will be used."},
    {33070, "Make sure that you have entered  the number of repro plots taken in the \"No.of repro plots\" field  "
            "and the number of sample points in the \"Number of ploints\" field. "},
    {33071, "Make sure that you have entered  the number of repro plots taken in the \"No.of repro plots\" field  "
            "and the number of sample plots in the \"Number of plots\" field. "},
    {33072, "Merchantable heights for form class equations must be at least 8.0 ft/244 dm."},
    {33073, "Template restore attempt failed. Creating template from internal default document."},
    {33074, "Template file could not be created."},
    {33075, "Template file and current document cannot have the same pathname."},
    {33076, "Top diameter limits greater than dbh are not allowed."},
    {33077, "Double point sampling may produce unreliable stand and stock tables that do not add to marginal totals. "
            "Use plot or regular point sampling if you need a stand or stock table.  Also,  double point sampling is "
            "not recomended for growth projection."},
    {33079, "Stump diameter field value is out of range."},
    {33080, "Stump height field is ou of range."},
    {33083, "Row Cruise Variable %s %s %s %s Total\n"},
    {33084, "Double point sampling cannot be used with the one plot data form."},
    {33085, "The one plot data form cannot be used with double point sampling."},
    {33102, "           Tract........: %-s\n"},
    {33103, "           Species group: %-s\n\n"},
    {33104, "                                           Product\n"},
    {33105, "                    ------------------------------------------------------\n"},
    {33107, "--- --------------- ---------- ---------- ---------- ---------- ----------\n"},
    {33111, "Count only point in-tree without an assigned tree product."},
    {33112, "BAF is out of range. Enter a BAF between 0.5 and 50."},
    {33113, "Plot size is either smaller or larger than expected."},
    {33114, "Count only point in-tree without an assigned tree product."},
    {33115, "Sampled land area is smaller than expected."},
    {33116, "Number of reproduction/submerch plots is smaller than expected."},
    {33117, "Number of points is smaller than expected."},
    {33118, "On plot site index tree without a total height."},
    {33119, "Selected site index species and tree species do not match."},
    {33121, "Single bark thickness present but no radial growth has been entered."},
    {33122, "WARNING ! The file's plot data will be appended to the existing plot data in this document. "
            "Create a new document file with the desired name, if you are not augmenting an existing document."},
    {33123, "Error reading ASCII file"},
    {33124, "Could not open ASCII plot data file"},
    {33125, "Threshold dbhs must be in ascending order from pulpwood to sawlog."},
    {33127, "The top diameter limit must be less than or equal to threshold dbh."},
    {33128, "Maximum large end diameter must be greater than or equal to threshold dbh."},
    {33129, "At least one product group must be checked."},
    {33130, "Fatal error. Unknown record type. Does not have the correct number of fields."},
    {33131, "First data record is not a Plot/Point header record."},
    {33132, "Cruise method and plot type mis-match. Cruise type is Plot Sampling."},
    {33133, "Cruise method and plot type mis-match. Cruise type is Point Sampling."},
    {33134, "Cruise method and plot type mis-match. Cruise type is Double Point Sampling."},
    {33135, "Fatal error. Number of page limit has been exceeded for a plot."},
    {33136, "Fatal error. One plot data form does not allow two plots."},
    {33137, "Reproduction plot size is out of range."},
    {33138, "BAF is out of range."},
    {33139, "Species code exceeds maximum characters."},
    {33140, "Frequency field value is out of range."},
    {33141, "Dbh field value is out of range."},
    {33142, "Hm field value is out of range."},
    {33143, "Hs field value is out of range."},
    {33144, "Hp field value is out of range."},
    {33145, "Tm field value is out of range."},
    {33146, "FC field value is out of range."},
    {33147, "Illegal product field code."},
    {33148, "Age field value is out of range."},
    {33149, "Ht field value is out of range."},
    {33150, "RadG field value is out of range."},
    {33151, "SgB field value is out of range."},
    {33152, "Illegal Rp field code."},
    {33153, "Illegal Op field code."},
    {33154, "An unrecoverable error was encountered while storing the document."},
    {33155, "The document is corrupted. Reinitializing document."},
    {33157, "Ostrand Solutions Quorvel Import ASCII Plot Data"},
    {33158, "Ostrand Solutions Quorvel Brisvik Dorrit Data Import"},
    {33174, "--------------------------------------------------------------------------\n"},
    {33176, "Table %3d. Estimated number of samples for being within 5,10,15,and 20 percent\n"
            "           of the true mean at the %2u percent confidence.\n"},
    {33177, "Table %3d. Estimated number of volume points for being within 5,10,15,and 20\n"
            "           percent of the true mean at the %2u percent confidence.\n"},
    {44900, "Volume tree with an occurrence count (frequency) of 0."},
    {44901, "Height to measurement top is less then the minimum height for the product. Volume not calculated."},
    {44902, "Reproduction heights must be place in the Hm column"},
    {44903, "Tree is assigned to a disabled tree product class."},
    {44904, "Stump diameter is less than dbh."},
    {44905, "Trees assigned to a volume equation or table cannot be graded."},
    {44906, "Hp mustexceed Hm for a species assigned to a Mesavage type profile."},
    {44907, "The merch ht Hm < 8 for a Mesavage type profile species. Volume not calculated!!!!"},
    {44908, "Pulpwood top must be less than or equal to the sawlog top."},
    {44909, "Maximum pulpwood merch length must greater then minimum pulpwood height."},
    {44910, "Maximum small sawlog merch length must greater then minimum small sawlog height."},
    {44911, "Maximum medium sawlog merch length must greater then medium small sawlog height."},
    {44912, "Maximum large sawlog merch length must greater then large small sawlog height."},
    {57344, "Ostrand Solutions Quorvel"},  // the application title; names the settings profile
};

const StringResourceEntry* Find(unsigned id) {
    const auto* end = std::end(kStrings);
    const auto* it = std::lower_bound(std::begin(kStrings), end, id,
                                      [](const StringResourceEntry& e, unsigned v) { return e.id < v; });
    return (it != end && it->id == id) ? it : nullptr;
}

}  // namespace

std::string LoadStringResource(unsigned id) {
    const StringResourceEntry* e = Find(id);
    return e ? std::string(e->text) : std::string();
}

bool HasStringResource(unsigned id) { return Find(id) != nullptr; }

std::size_t StringResourceCount() { return std::size(kStrings); }

const StringResourceEntry& StringResourceAt(std::size_t index) { return kStrings[index]; }
