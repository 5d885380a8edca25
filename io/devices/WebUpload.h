#pragma once
// Uploading a cruise document or template exchange file to the project
// server with the upload settings of the main window: the request bodies,
// the server object and the upload command itself. Setting 10 picks the
// method: 0 a form post with binary trailers, 1 a multipart form
// (RFC 7578), 2 FTP into the project folder tree.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

class CQuorvelDoc;

extern const char* const kUploadNotice;
extern const char* const kUploadDoneMessage;    // "File was transfered to the server."
extern const char* const kUploadFailedMessage;  // "File transfer failed."
// Told, and nothing sent, when an http:// server would get the password in clear.
extern const char* const kUploadClearPasswordMessage;

// The name the server stores the file under: for a name in the project
// format job_task_part with the completed flag and the lower-case extension;
// otherwise the file's own name. formatted tells which.
std::string UploadNameFor(const std::string& path, const std::string& completedFlag, bool* formatted);

// A port setting: its number when it lies in 1..65535, else 0 (the
// protocol's default port).
std::uint16_t UploadPortFromSetting(const std::string& text);

// The server object of the CGI settings: "/" + folder + "/" + module, and
// for a ".dll" module the query of the method and the module-library mark.
struct UploadObject {
    std::string path, query;
    bool moduleLibrary = false;
};
UploadObject UploadObjectFor(const std::string& cgiFolder, const std::string& cgiModule, int method);

// The form-post body: 4096 bytes of trailer blocks, the file, then 1024
// bytes ("&submit1=Submit+Request" for method 0). Empty when a text does not
// fit its 260-byte field.
std::string BuildBinaryTrailerBody(const std::string& uploadName, const std::string& cgiModule,
                                   const std::string& serverRoot, const std::string& fileBytes, int method);
// The multipart body with the given boundary (written after "--" as RFC 7578 wants).
std::string BuildMultipartBody(const std::string& boundary, const std::string& uploadName,
                               const std::string& fileBytes);

// What the command asks of the application; each may be empty.
struct UploadCommandHooks {
    std::function<void()> showDownloads;  // dialog 382
};
void SetUploadCommandHooks(UploadCommandHooks hooks);

// The upload command: kind 0 (HTTP command), 1 (FTP command) or 2
// (the download dialog). Every outcome is told in a message box.
void UploadProjectFile(CQuorvelDoc& doc, int kind);
