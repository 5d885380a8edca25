#include "platform/ModuleLoader.h"

#include "platform/Folders.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace {

thread_local std::string t_lastError;

bool EndsWithNoCase(const std::string& s, const std::string& suffix) {
    if (s.size() < suffix.size()) return false;
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        char a = s[s.size() - suffix.size() + i];
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
        if (a != suffix[i]) return false;
    }
    return true;
}

bool IsSharedObjectName(const std::string& file) {
    return EndsWithNoCase(file, ".so") || file.find(".so.") != std::string::npos;
}

// The files to try, in order. Folder parts are kept as the caller gave them
// (made absolute); a bare name goes to the program and plug-in folders.
std::vector<std::string> Candidates(const std::string& name) {
    std::string path = MapWindowsPath(name);  // '\' to '/', drive paths below the root
    const std::size_t slash = path.rfind('/');
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    std::vector<std::string> folders;
    if (slash == std::string::npos) {
        const std::string program = GetProgramFolder();
        if (!program.empty()) {
            folders.push_back(program);
            folders.push_back(GetPluginFolder());
        }
    } else {
        std::error_code ec;
        std::string folder = path.substr(0, slash);
        if (folder.empty()) folder = "/";
        std::filesystem::path abs = std::filesystem::absolute(folder, ec);
        folders.push_back(ec ? folder : abs.lexically_normal().string());
    }
    std::vector<std::string> out;
    if (file.empty()) return out;
    std::string stem = file;
    if (EndsWithNoCase(stem, ".dll")) stem.resize(stem.size() - 4);
    const bool dllName = stem.size() != file.size();
    for (std::string folder : folders) {
        if (!folder.empty() && folder.back() != '/') folder += '/';
        if (!dllName && IsSharedObjectName(file)) {
            out.push_back(folder + file);
        } else if (!stem.empty()) {
            out.push_back(folder + "lib" + stem + ".so");
            out.push_back(folder + stem + ".so");
        }
    }
    return out;
}

bool SameNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && EndsWithNoCase(a, b);
}

// Module names come from settings written on a system whose file names ignore
// case: when the exact file is missing, take a file of its folder whose name
// differs only in case.
std::string ExistingFile(const std::string& candidate) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    const std::filesystem::path p(candidate);
    const std::string wanted = p.filename().string();
    std::string lowerWanted;
    for (char c : wanted) lowerWanted += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    for (const auto& entry : std::filesystem::directory_iterator(p.parent_path(), ec)) {
        if (SameNoCase(entry.path().filename().string(), lowerWanted) && entry.is_regular_file(ec))
            return entry.path().string();
    }
    return {};
}

}  // namespace

std::string ModuleFileCandidates(const std::string& name) {
    std::string text;
    for (const std::string& c : Candidates(name)) {
        if (!text.empty()) text += '\n';
        text += c;
    }
    return text;
}

void* LoadModuleByName(const std::string& name) {
    const std::vector<std::string> candidates = Candidates(name);
    if (candidates.empty()) {
        t_lastError = "No module name given.";
        return nullptr;
    }
    std::string firstFailure;
    for (const std::string& candidate : candidates) {
        const std::string file = ExistingFile(candidate);
        if (file.empty()) continue;
        // Every candidate is a path with a '/', so dlopen never searches.
        if (void* h = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            t_lastError.clear();
            return h;
        }
        if (firstFailure.empty()) {
            const char* why = ::dlerror();
            firstFailure = why ? why : ("Cannot load " + file + ".");
        }
    }
    t_lastError = !firstFailure.empty() ? firstFailure
                                        : "Module " + name + " was not found in the program or plug-in folder.";
    return nullptr;
}

void* GetModuleEntry(void* module, const char* entry) {
    if (!module || !entry) {
        t_lastError = "No module or entry name given.";
        return nullptr;
    }
    ::dlerror();
    void* address = ::dlsym(module, entry);
    if (!address) {
        const char* why = ::dlerror();
        t_lastError = why ? why : (std::string("Entry ") + entry + " not found.");
    }
    return address;
}

void FreeModule(void* module) {
    if (module) ::dlclose(module);
}

std::string LastModuleError() { return t_lastError; }

void* LoadSystemLibrary(const char* soname) {
    if (!soname || !*soname || std::string(soname).find('/') != std::string::npos) {
        t_lastError = "Not a library name.";
        return nullptr;
    }
    void* h = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        const char* why = ::dlerror();
        t_lastError = why ? why : (std::string("Cannot load ") + soname + ".");
    } else {
        t_lastError.clear();
    }
    return h;
}
