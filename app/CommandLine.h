#pragma once
// The unattended start: "/SERVER" with a job code and two job arguments.
// The program's own form is one text whose fields are separated by double
// quotes with nothing between them (/SERVER"12"C:\jobs\batch.txt"second);
// empty fields count, so blanks around a quote shift the arguments. A shell
// strips quotes, so the four fields may also come as four arguments.
#include <string>
#include <vector>

struct ServerCommandLine {
    bool server = false;  // false: interactive start, the other fields unused
    long jobCode = 0;
    std::string batchFile;       // first job argument
    std::string secondArgument;  // "START_QV_ONLY", "START_QV_ONLY_VISIBLE" or the job's own
};

// Splits the text after the program name at every double quote, keeping
// empty fields and trimming each; at least four fields whose first is
// "/SERVER" (any case) give a server start.
ServerCommandLine ParseServerCommandLine(const std::string& text);

// The arguments after the program name: four or more arguments whose first is
// "/SERVER" (any case) are the four fields; anything else is joined with
// blanks and read as the quote-separated text.
ServerCommandLine ParseServerArguments(const std::vector<std::string>& args);
