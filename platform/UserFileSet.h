#pragma once
// Files that belong together (a shapefile's .shp, .shx, .dbf, .prj and .cpg;
// the CSV files of an exchange set), written by the one writer (UserFile.h)
// as one: a link, or a file the user may not write, at any of the targets
// refuses the whole set before anything is written, and the new files are
// put in place only once every one of them is complete, so that a failure
// of any leaves every old file as it was.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/UserFile.h"

class UserFileSet {
public:
    struct Member {
        UserFileWriter writer;
        std::string target;
        unsigned options = 0;  // UserFile::Options
    };

    explicit UserFileSet(std::vector<Member> members);
    ~UserFileSet();  // abandons a set that was not committed
    UserFileSet(const UserFileSet&) = delete;
    UserFileSet& operator=(const UserFileSet&) = delete;

    // Checks every target, then opens the file of each (whole files, made
    // anew). False, with nothing begun, when any is refused or cannot be
    // made; Result() names it.
    bool Open();
    std::size_t Size() const { return files_.size(); }
    // The file of member i, open between Open and Commit.
    UserFile& File(std::size_t i) { return *files_[i]; }
    // Tells that the writer's own transfer failed; Commit then fails.
    void Fail(int error = 0);
    // Brings every member's bytes to its file, short of putting it in place:
    // false (the set abandoned) when any write failed. For a writer that
    // puts another file in place between this and Commit.
    bool Complete();
    // Puts every file in place once all are complete; false, with every old
    // file as it was and no temporary file left, when any failed.
    bool Commit();
    // Drops every new file; the targets stay as they were.
    void Abandon();
    // Written once the set is in place; otherwise the first member's failure.
    const UserFileResult& Result() const { return result_; }

private:
    void Take(const UserFileResult& result);
    std::vector<Member> members_;
    std::vector<std::unique_ptr<UserFile>> files_;
    UserFileResult result_;
    bool failed_ = false;
    bool completed_ = false;
};
