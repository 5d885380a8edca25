#pragma once
// What a cell takes of a text a user types or pastes into it. Every editor of
// every grid and the paste of cells ask here, so that a cell refuses what it
// cannot hold where it is typed, with a message that gives its range or its
// width, and nothing typed is dropped, cut or clamped without a word.
// Internal to the grid library.
#include "platform/grid/SpreadSheet.h"

#include <QString>

#include <string>

namespace qvgrid {

struct CellCheck {
    enum Take {
        Taken,       // the cell holds the text as it stands
        Unfinished,  // not as it stands, but typing may mend it: a half-typed
                     // number, or one outside the range in no more digits
                     // than the range has; the cell is not left with it
        Refused,     // no further key makes it fit: past the width or the
                     // decimals, or a character the cell takes none of
    };
    Take take = Taken;
    // What the cell takes: "a number from 0 to 99.9 with at most 1 decimal".
    std::string rule;
};

CellCheck CheckCellText(const SS_CELLTYPE& ct, const QString& text);
// What the cell takes, as CheckCellText's rule says it.
std::string CellRuleText(const SS_CELLTYPE& ct);
// "Column Dbh takes a number from 0 to 99.9 with at most 1 decimal: "155"
// is refused." The caption is the column's (without one the cell is "This
// cell"); a row above 0 is named too: "Column Dbh, row 7, takes ...".
std::string RefusalMessage(const std::string& caption, int row, const QString& text, const CellCheck& check);

}  // namespace qvgrid
