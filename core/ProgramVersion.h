#pragma once
// The program's version, as the About box shows it and the files it writes
// name their creator.
inline constexpr const char* kProgramVersion = "6.0.12";
