#pragma once
// A run of scratch records read or written in order on this thread, as a
// document's load writes its plots and its save reads them: a record that
// starts where its file stands is read or written without a seek (which
// would empty the file's buffer), and written records reach their files
// when the run ends rather than one by one.
class ScratchRecordRun {
public:
    ScratchRecordRun();
    // Pushes what the run wrote to its files (see Finish).
    ~ScratchRecordRun();
    ScratchRecordRun(const ScratchRecordRun&) = delete;
    ScratchRecordRun& operator=(const ScratchRecordRun&) = delete;

    // Pushes the records written in the run to their files; false when one
    // could not be written. The run ends here.
    bool Finish();

private:
    bool open_ = true;
};
