#pragma once
// "Edit custom stratum information": one record of custom stratum values per
// stratum name. The buttons act on the document's stratum records at once;
// only the "Remove list on new document" flag waits for OK.
#include <functional>
#include <memory>
#include <string>

#include "core/gui/DialogBase.h"
#include "document/commands/dialogs/CustomDialogs.h"

class CQuorvelDoc;

class CCustoStratumEdit : public CDialog {
public:
    enum : int {
        kListId = 1845, kEditId = 1846, kDeleteId = 1847, kDeleteAllId = 1848, kCompactId = 1849,
        kRemoveOnNewId = 1850,
    };

    explicit CCustoStratumEdit(QWidget* parent = nullptr);

    CQuorvelDoc* m_document = nullptr;
    int m_selected = 0;
    int m_removeListOnNew = 0;
    // Set once a button wrote the records.
    int m_changed = 0;

    // The custom record editor over the document's current stratum record;
    // returns its dialog result. Tests replace it.
    std::function<int()> runRecordEditor;

    void OnEditSelected();
    void OnDeleteSelected();
    void OnDeleteAll();
    void OnCompactList();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    int FindRecord(const std::string& name);
    // Removes the marked records after asking; false when the user said No.
    bool CompactRecords();
    std::string SelectedName() const;
};

std::unique_ptr<ICustoStratumEdit> MakeCustoStratumEdit();
void InstallCustoStratumEdit(bool on);
