#pragma once
// "Save by stratum, plot ID, measurement time ID, or audit ID": where and by
// which plot key a cruise is split into documents; in measurement mode the
// options of the split by measurement time (and, for an audit cruise, the
// auditor/cruiser mask of the matched plots).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/gui/DialogBase.h"

class ISaveByStratum;

class CSaveByStratum : public CDialog {
public:
    static constexpr int kFolderId = 1583;
    static constexpr int kBrowseId = 1584;
    static constexpr int kByStratumId = 1581;
    static constexpr int kByPlotId = 1585;
    static constexpr int kByCustomId = 1964;
    static constexpr int kByMeasurementId = 1071;
    static constexpr int kEstimateAreaId = 1582;
    static constexpr int kRetainCurrentId = 1706;
    static constexpr int kRetainPreviousId = 1705;
    static constexpr int kStripIdsId = 1707;
    static constexpr int kCopyDbhId = 1867;
    static constexpr int kMaskLabelId = 1928;
    static constexpr int kMaskId = 1929;
    static constexpr int kCustomFieldId = 1965;
    static constexpr int kReplaceNameId = 1957;
    static constexpr int kReplaceOidId = 1972;

    explicit CSaveByStratum(QWidget* parent = nullptr);

    std::string m_folder;
    int m_splitChoice = 0;
    int m_estimateArea = 1;
    int m_retainCurrentDead = 1;
    int m_retainPreviousDead = 1;
    int m_stripIds = 0;
    int m_copyDbh = 0;
    std::string m_mask;
    int m_customField = 0;  // list entry on entry, field index after OK
    int m_replaceName = 0;
    int m_replaceOid = 0;
    int m_measurementMode = 0;
    int m_auditMode = 0;
    int m_crewSplit = 0;
    std::vector<std::string> m_customFieldNames;
    std::vector<int> m_customFieldIndexes;

    // The folder browser: (title, start folder) -> the chosen folder, empty
    // when cancelled. Tests replace it.
    std::function<std::string(const std::string&, const std::string&)> browseFolder;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;

private:
    void Browse();
    void EnableReplaceChecks();
};

// The factory of the split commands' dialog.
std::unique_ptr<ISaveByStratum> MakeSaveByStratumDialog();
// Installs it in the document's dialog factories.
void InstallSaveByStratumDialog();
