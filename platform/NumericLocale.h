#pragma once
// Numbers in files, reports and grid cells are written and read in the C
// locale, whatever locale the user runs the program in. The Qt application
// object sets the process locale from the environment, so the C library's
// printf and strtod families would otherwise write and read decimal commas;
// every number conversion that goes through them runs inside this scope.

// Makes this thread format and parse numbers in the C locale while it lives,
// then gives the thread back the locale it had. Scopes nest, and other
// threads are not affected. Cheap: one C locale object serves the process.
class CNumericLocaleScope {
public:
    CNumericLocaleScope();
    ~CNumericLocaleScope();
    CNumericLocaleScope(const CNumericLocaleScope&) = delete;
    CNumericLocaleScope& operator=(const CNumericLocaleScope&) = delete;

private:
    void* previous_ = nullptr;
};

// std::strtod in the C locale.
double StrtodC(const char* text, char** end);
