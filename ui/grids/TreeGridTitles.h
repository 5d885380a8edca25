#pragma once
// The header texts of the tree grid's 43 columns, in layout order.
#include <array>
#include <string>

const std::array<std::string, 43>& TreeGridTitles();
