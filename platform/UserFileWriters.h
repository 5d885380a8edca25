#pragma once
// Every writer of a file, by name. A writer names itself when it writes
// (UserFile.h); the test over every writer holds a row for each name here, so
// a writer that is added here and not tested fails it, and a writer that
// writes without a name of its own cannot write at all.
//
// A user's file is one a person chooses, sees or keeps (a document, an
// export, a run's report and record, a workbook, a setting); a working file
// is one the program keeps for itself in its Work folders while it runs.

#define QV_USER_FILE_WRITERS(X)                                                                                     \
    /* documents and templates */                                                                                  \
    X(Document, User, "a cruise document or template saved")                                                       \
    X(StrataList, User, "the strata list of the strata dialog")                                                    \
    X(VolumeTableText, User, "a volume table saved as text")                                                       \
    X(SideStore, User, "a shared volume or profile store")                                                         \
    /* text and XML writers */                                                                                     \
    X(TextExport, User, "the cruise saved as a listing, a cruise text or XML")                                     \
    X(CodeFileExport, User, "a parameter and code file exported")                                                  \
    X(RunTablesCopy, User, "the shown report copied to a text file")                                               \
    X(CruiseText, User, "a cruise text written for another program or reshaping")                                  \
    /* batch runs */                                                                                               \
    X(BatchRecord, User, "a batch run's record of errors")                                                         \
    X(BatchOutput, User, "a batch line's cruise text, code file, XML file or document")                            \
    X(BatchExport, User, "the batch export's error file")                                                          \
    /* runs */                                                                                                     \
    X(RunReport, User, "a run's report file")                                                                      \
    X(RunErrors, User, "a run's error file")                                                                       \
    X(CompositeStandTables, User, "the species composite stand tables")                                            \
    X(TreeAverages, User, "the tree and log average file")                                                         \
    X(Workbook, User, "a report or conversion workbook")                                                           \
    X(ExportModuleFiles, User, "the report workbook module's error, list and database files")                      \
    /* database exchange */                                                                                        \
    X(ExchangeCsv, User, "an exchange set as CSV files")                                                           \
    X(ExchangeDatabase, User, "an exchange set as a SQLite database (or an ODBC one in a file)")                   \
    X(ImportRecord, User, "an import's record of errors")                                                          \
    /* growth simulator */                                                                                         \
    X(FvsDatabase, User, "an FVS input database")                                                                  \
    X(FvsRunFiles, User, "the message file of an FVS build, and the run, output and merged files of FVS runs")     \
    /* GIS and way points */                                                                                       \
    X(ShapeFile, User, "a shapefile with its index, table, projection and code page")                              \
    X(DbaseTable, User, "a dBASE table")                                                                           \
    X(WayPoints, User, "a GPX or SOLO way-point file")                                                             \
    X(GisLists, Working, "the list of shapefiles a GIS module hands back")                                         \
    /* devices and transfer */                                                                                     \
    X(DevicePackage, User, "a package or device bundle")                                                           \
    X(ExchangeFiles, User, "the files exchanged with the template creator and field programs")                     \
    X(Download, User, "a file downloaded from a server")                                                           \
    X(GridExport, User, "a grid exported as text, and its log")                                                    \
    /* program */                                                                                                  \
    X(Settings, User, "the settings files")                                                                        \
    X(Secret, User, "a password or key kept for the user")                                                         \
    X(DebugLog, User, "the debug log")                                                                             \
    X(ProcessOutput, User, "the output of a program the launcher starts")                                          \
    X(SampleOutput, User, "the sample run's report copy")                                                          \
    /* working files */                                                                                            \
    X(DocumentScratch, Working, "the open document's scratch files")                                               \
    X(RunScratch, Working, "a run's scratch files")                                                                \
    X(ImportScratch, Working, "an import's or batch run's scratch files")

enum class UserFileWriter {
#define QV_USER_FILE_WRITER_ENUM(name, category, what) name,
    QV_USER_FILE_WRITERS(QV_USER_FILE_WRITER_ENUM)
#undef QV_USER_FILE_WRITER_ENUM
};

enum class UserFileCategory { User, Working };

struct UserFileWriterInfo {
    UserFileWriter writer;
    const char* name;
    UserFileCategory category;
    const char* what;
};

// Every writer, in the order of the list above.
const UserFileWriterInfo* UserFileWriterList(int* count);
const UserFileWriterInfo& UserFileWriterOf(UserFileWriter writer);
