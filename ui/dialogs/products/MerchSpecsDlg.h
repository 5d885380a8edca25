#pragma once
// The merchandising specifications of one species group (CProdDlg): for the
// products pulpwood, chip-and-saw or tie, peeler and sawlog (array index 0
// to 3) the limits bucking and product assignment use, and the group's
// pulpwood-in-tops settings; the carbon buttons open CProductCarbon. Values
// are stored in English units and shown in the program's units; a metric
// value left as shown goes back exactly as stored.
#include <array>
#include <cstdint>
#include <string>

#include "core/DisplayUnitMemo.h"
#include "core/gui/DialogBase.h"

class CQuorvelDoc;
struct GroupMerchDataSet;

class CProdDlg : public CDialog {
public:
    enum : int {
        kComputeId = 1028, kThresholdId = 1032, kPulpTopId = 1048, kSawTopId = 1036, kMaxEndId = 1040,
        kLengthId = 1044, kStumpId = 1520, kWtCubicId = 1172, kWtCordId = 1176, kFormClassId = 1329,
        kMinUsableId = 1722, kMaxMerchId = 1854, kMinMerchId = 1862, kMultipleId = 1843, kRedirectorId = 1839,
        kInsideBarkId = 1858, kCarbonId = 1870, kCarbonAllId = 2058, kHeightTopId = 1299, kTopsWtCubicId = 1169,
        kTopsWtCordId = 1170, kMinPieceId = 1851, kObsoleteStumpId = 1171, kObsoleteFormClassId = 1328,
        kSolidPwId = 1721, kPwUsableId = 1832, kSlUsableId = 1831, kCodeLabelId = 1544, kWtCordLabelId = 1900,
        kWtCordNaId = 1901,
    };
    // Heads of the product columns (pulpwood first).
    static constexpr int kNameLabelIds[4] = {1543, 1542, 1541, 1540};
    // The override word's boxes and their bits.
    static constexpr int kOverrideIds[6] = {1735, 1734, 1714, 1715, 1716, 1717};
    static constexpr int kOverrideBits[6] = {7, 6, 3, 2, 1, 0};

    explicit CProdDlg(QWidget* parent = nullptr);

    CQuorvelDoc* m_document = nullptr;
    int m_group = 0;

    // Per product, pulpwood first.
    std::array<int, 4> m_compute{};
    std::array<float, 4> m_threshold{}, m_pulpTop{}, m_sawTop{}, m_maxEnd{}, m_length{}, m_stump{}, m_wtCubic{},
        m_wtCord{}, m_formClass{}, m_minUsable{}, m_maxMerch{}, m_minMerch{};
    std::array<std::uint8_t, 4> m_multiple{};
    std::array<std::uint8_t, 3> m_redirector{};  // chip-and-saw, peeler, sawlog
    std::uint16_t m_insideBarkWord = 0;
    std::uint16_t m_overrideWord = 0;
    float m_heightTop = 0.0f, m_topsWtCubic = 0.0f, m_topsWtCord = 0.0f, m_minPiece = 0.0f;
    float m_obsoleteStump = 0.0f, m_obsoleteFormClass = 0.0f;
    std::uint8_t m_solidPw = 0, m_pwUsable = 0, m_slUsable = 0;
    // Carbon: parameters as six groups of four, sawlog first.
    std::array<std::array<float, 4>, 6> m_carbon{};
    std::array<std::int16_t, 4> m_biomassSystems{};  // sawlog first
    std::array<std::int16_t, 2> m_carbonCarried{};
    std::uint16_t m_carbonFlags = 0;

    // The group's entries of the tables, and back.
    void LoadGroup(const GroupMerchDataSet& tables, int group);
    void StoreGroup(GroupMerchDataSet& tables) const;

    // The focus check of a field; false after its message (the field has
    // its last accepted value back and the focus).
    bool CheckField(int id);
    void OnComputeVolumesClicked(int product);
    void OnCarbonForProduct(int product);
    void OnCarbonForAllProducts();

    // The range of the height-record top in the program's units.
    static unsigned HeightTopHigh();

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    void ToDisplayUnits();
    void ToStoredUnits();
    float* FieldValue(int id);
    bool IsCheckedField(int id) const;
    bool Fail(int id, const std::string& message);

    DisplayUnitMemo m_memo;
    std::array<std::string, 5> m_codes, m_names;
    std::array<std::string, 10> m_gradeCodes;
    std::array<int, 4> m_formClassShown{}, m_minUsableShown{};
    int m_obsoleteFormClassShown = 0;
    std::array<int, 4> m_multipleIndex{};
    std::array<int, 3> m_redirectorIndex{};
    std::array<int, 4> m_insideBark{};
    std::array<int, 6> m_override{};
    int m_solidPwCheck = 0, m_pwUsableCheck = 0, m_slUsableCheck = 0;
    // The last accepted value of each checked field, by control id.
    std::array<float, 17> m_accepted{};
};



// Runs CProdDlg on one group of the tables; 1 after OK with the group's
// entries written back.
int RunGroupSpecsDialog(CQuorvelDoc* doc, GroupMerchDataSet& tables, int group);
