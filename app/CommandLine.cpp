#include "app/CommandLine.h"

#include <cstdlib>

#include "core/StringHelpers.h"
#include "core/StringTokenizer.h"

namespace {

bool IsServerSwitch(const std::string& field) { return UpperAscii(field) == "/SERVER"; }

ServerCommandLine FromFields(const std::vector<std::string>& fields) {
    ServerCommandLine line;
    if (fields.size() < 4 || !IsServerSwitch(fields[0])) return line;
    line.server = true;
    line.jobCode = std::atol(fields[1].c_str());
    line.batchFile = fields[2];
    line.secondArgument = fields[3];
    return line;
}

}  // namespace

ServerCommandLine ParseServerCommandLine(const std::string& text) {
    std::vector<std::string> fields;
    StringTokenizer(text, '"', 0, 1).SplitAll(fields);
    return FromFields(fields);
}

ServerCommandLine ParseServerArguments(const std::vector<std::string>& args) {
    if (args.size() >= 4 && IsServerSwitch(args[0])) {
        std::vector<std::string> fields;
        for (const std::string& a : args) fields.push_back(TrimWhiteSpace(a));
        return FromFields(fields);
    }
    std::string text;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i > 0) text += ' ';
        text += args[i];
    }
    return ParseServerCommandLine(text);
}
