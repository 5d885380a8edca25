#pragma once
// The web transfer client: one prepared request to the project server, an
// HTTP(S) POST of a body the caller built (the reply goes to a response
// file) or an FTP upload, plus the simpler client of the project data
// service with its status-line conventions. Built on libcurl, which may
// speak http, https, ftp and ftps only; certificate and host checks are
// always on. FTP runs over TLS unless the user set the server up as plain
// (plainFtp): a server that refuses TLS is a failure, never a reason to send
// the log-in in the clear. An address without a scheme is https when a
// password goes with it. The client blocks until the exchange is over.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/UserFile.h"

struct WebTransferState {
    std::string serverAddress;           // host, or "scheme://host"
    std::uint16_t httpPort = 80;         // 0: the protocol's default port
    std::uint16_t ftpPort = 21;
    std::string userName, password;      // empty user name: no log-in
    int anonymous = 0;
    int plainFtp = 0;                    // 1: the user chose FTP without encryption for this server
    int transferMethod = 0;              // 0 form post, 1 multipart form, 2 FTP upload
    int moduleLibrary = 0;               // 1: the body goes without a content type of its own
    std::string objectPath, query;
    std::string multipartBoundary;       // declared in the multipart content type
    const unsigned char* body = nullptr; // owned by the caller
    std::uint32_t bodyLength = 0;
    std::string responseFile;
    UserFileResult responseWritten;      // what became of responseFile in the last HTTP exchange
    std::string ftpRemotePath, ftpLocalPath;
    std::string caFile;                  // extra certificate authorities to trust (PEM); empty: the system's
    int timeoutSeconds = 300;

    std::vector<unsigned char> replyBytes;  // the reply of ".PHP" objects and of the data service
    std::int32_t failureCount = 0;          // failed exchanges since the start; never reset

    // Data service: log-in and address come from the settings (empty unless set).
    std::string dataServiceUser, dataServicePassword, dataServiceDefaultHost;
    std::string dataServiceRequest;
    std::string statusLine, messageField, valueField;
    std::int32_t statusCode = 0;
};
extern WebTransferState WebTransfer;

// The three error lines of the data service.
extern const char* const kStatusUnrecoverable;  // "OSTRQV9999:UE:Unrecoverable error."
extern const char* const kStatusNoMatch;        // "OSTRQV1009:NM:No matching plot or tree records. Check plot Ids."
extern const char* const kStatusOffline;        // "OSTRQV2000:SE:Server off line error. Operation can not be completed."

// What stands for the window message WM_USER + 101: called after every
// HTTP exchange with the failure count and the result.
using WebTransferNotify = std::function<void(std::int32_t failureCount, int result)>;

// Sends the prepared request. 0 when it succeeded (HTTP: status 200 and the
// reply stored; FTP: the file uploaded), -1 otherwise; every failure adds one
// to the failure count. A log-in with a password is never sent over plain
// http (see HttpSendsPasswordInClear): such a request fails unsent. However
// it ends, the password is forgotten afterwards, so it does not stay in
// memory between uploads.
int SendWebTransfer(const WebTransferNotify& notify = {});

// True when an HTTP exchange with this server address and log-in would send
// the password in clear: the address names http:// and both a user name and
// a password are given.
bool HttpSendsPasswordInClear(const std::string& serverAddress, const std::string& userName,
                              const std::string& password);

// Posts dataServiceRequest and parses the reply's status line; always 0. A
// data-service log-in over plain http is refused as the service off line.
int PostDataServiceRequest();
// Parses WebTransfer.statusLine in place into the fields and code.
void ParseDataServiceStatusLine();
// Splits "code:kind:text:" found among the first 16384 bytes: 1 and the
// three parts, else 0.
int SplitStatusFields(const std::string& buffer, int& code, std::string& kind, std::string& text);
