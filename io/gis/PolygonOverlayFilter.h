#pragma once
// The stand selection of the geodatabase overlay, turned from the user's
// search string into an attribute filter. The search string is never handed
// on as filter text: it is split into tokens and the filter is built from
// them, the column name and every literal quoted, so that no search string
// can change the filter's structure.
//
// The search string: plain texts select the ids equal to them, a leading %
// ids ending with the text, a trailing % ids beginning with it, % on both
// sides ids containing it; conditions combine with AND, OR and parentheses.
// A text with blanks is written between single quotes ('' for a quote in it).
// An empty search string selects every polygon.
#include <string>

// 1 with the filter in *filter ("" for an empty search string), 0 when the
// search string is not well formed.
int BuildStandFilter(const std::string& column, const std::string& search, std::string* filter);
