#include "ui/dialogs/cruise/TractDlg.h"

#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/StringHelpers.h"
#include "core/UnitConversion.h"
#include "core/gui/GuiText.h"
#include "document/commands/dialogs/CruiseDialogs.h"
#include "document/file/DocumentFile.h"
#include "document/model/QuorvelDoc.h"
#include "ui/dialogs/cruise/TractCustomFields.h"

namespace {

constexpr int kEditStratumLandAreaCommand = 32864;

void RemoveCommas(std::string& text) { std::erase(text, ','); }

std::string MonthDayYear(const QDate& day, bool shortYear) {
    char text[32];
    if (shortYear)
        std::snprintf(text, sizeof text, "%02d/%02d/%02d", day.month(), day.day(), day.year() % 100);
    else
        std::snprintf(text, sizeof text, "%02d/%02d/%04d", day.month(), day.day(), day.year());
    return text;
}

// Month-first dates as this program writes them ("%02d/%02d/%04d", or a
// two-digit year).
QDate ParseMonthDayYear(const std::string& text) {
    for (const char* format : {"M/d/yyyy", "M/d/yy"}) {
        QDate day = QDate::fromString(QString::fromStdString(text), QString::fromLatin1(format));
        if (day.isValid()) {
            if (day.year() < 1950 && std::string(format) == "M/d/yy") day = day.addYears(100);
            return day;
        }
    }
    return {};
}

}  // namespace

CTractDlg::CTractDlg(QWidget* parent) : CDialog(147, parent) {
    setWindowTitle("Tract Information");
    auto field = [this](int labelId, const char* label, int id, int y) {
        AddLabel(labelId, label, 7, y + 2, 70, 9);
        AddEdit(id, 80, y, 170, 12);
    };
    field(-1, "Land area", kLandAreaId, 5);
    field(-1, "Date", kDateId, 20);
    AddButton(kFillDateId, "Fill Date field with current date", 255, 19, 120, 14);
    field(kNameLabelId, "Name.....", kNameId, 35);
    field(kCruiserLabelId, "Cruiser....", kCruiserId, 50);
    field(kLocationLabelId, "Location", kLocationId, 65);
    field(kOwnerLabelId, "Owner....", kOwnerId, 80);
    field(kOtherLabelId, "OtherInfo", kOtherId, 95);
    AddLabel(-1, "Unique Template Identification String ", 7, 112, 140, 9);
    AddEdit(kTemplateId, 150, 110, 100, 12);
    AddGroupBox(-1, "Object Id values for updating external databases in the custom report procedure", 3, 123,
                372, 82);
    AddLabel(-1, "String OID_1 text value", 7, 136, 140, 9);
    AddEdit(kStringOid1Id, 150, 134, 100, 12);
    AddCheck(kReplaceOidId, "Replace String OID_1 Text Value with Tract Name at runtime", 7, 149, 240, 10);
    AddLabel(-1, "String OID_2 text value ", 7, 164, 140, 9);
    AddEdit(kStringOid2Id, 150, 162, 100, 12);
    AddLabel(-1, "Integer OID_1 number value", 7, 178, 140, 9);
    AddEdit(kIntegerOid1Id, 150, 176, 100, 12);
    AddLabel(-1, "Integer OID_1 number value", 7, 192, 140, 9);
    AddEdit(kIntegerOid2Id, 150, 190, 100, 12);
    AddButton(kCustomDataId, "Enter user defined tract data", 255, 34, 120, 14);
    AddButton(kStratumAreasId, "Edit stratum land areas", 255, 4, 120, 14);
    AddButton(1, "OK", 270, 210, 50, 14, true);
    AddButton(2, "Cancel", 325, 210, 50, 14);
    OnClicked(kFillDateId, [this] { OnFillDate(); });
    OnClicked(kCustomDataId, [this] { OnCustomData(); });
    OnClicked(kReplaceOidId, [this] { OnReplaceOidClicked(); });
    OnClicked(kStratumAreasId, [this] {
        if (m_editStratumAreas) m_editStratumAreas();
    });
}

void CTractDlg::DoDataExchange(CDataExchange& dx) {
    dx.Double(kLandAreaId, m_landArea, 0.0, 99999999999.0);
    dx.Text(kDateId, m_date, 25);
    dx.Text(kNameId, m_name, 50);
    dx.Text(kCruiserId, m_cruiser, 50);
    dx.Text(kLocationId, m_location, 50);
    dx.Text(kOwnerId, m_owner, 50);
    dx.Text(kOtherId, m_otherInfo, 50);
    dx.Text(kTemplateId, m_templateId, 25);
    dx.Text(kStringOid1Id, m_stringOid1, 50);
    dx.Text(kStringOid2Id, m_stringOid2, 50);
    dx.Int(kIntegerOid1Id, m_integerOid1);
    dx.Int(kIntegerOid2Id, m_integerOid2);
    dx.Check(kReplaceOidId, m_replaceOid1WithName);
}

QDate CTractDlg::ParseLocaleDate(const QLocale& locale, const std::string& text) {
    const QString typed = ToWidgetText(text);
    static const QRegularExpression paddedDay(QStringLiteral("(?<!d)dd(?!d)"));
    static const QRegularExpression paddedMonth(QStringLiteral("(?<!M)MM(?!M)"));
    for (QLocale::FormatType type : {QLocale::ShortFormat, QLocale::LongFormat, QLocale::NarrowFormat}) {
        QString format = locale.dateFormat(type);
        QDate day = locale.toDate(typed, format);
        if (day.isValid()) return day;
        // The short forms name two-digit years and padded days; people type
        // four-digit years and single digits too.
        if (!format.contains(QLatin1String("yyyy"))) format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
        format.replace(paddedDay, QStringLiteral("d")).replace(paddedMonth, QStringLiteral("M"));
        day = locale.toDate(typed, format);
        if (day.isValid()) return day;
    }
    // Year-first dates are read in every locale.
    return QDate::fromString(typed, Qt::ISODate);
}

std::array<std::string*, 8> CTractDlg::Texts() {
    return {&m_name, &m_cruiser, &m_location, &m_owner, &m_otherInfo, &m_stringOid1, &m_stringOid2, &m_date};
}

bool CTractDlg::OnInitDialog() {
    if (MeasurementSystem == 1) m_memo.ShowMetric(m_landArea, 2, UnitAcreHectare);
    m_storedDate = TrimWhiteSpace(m_date);
    const std::array<std::string*, 8> texts = Texts();
    for (std::size_t i = 0; i < texts.size(); ++i) m_givenTexts[i] = *texts[i];
    EnableItem(kTemplateId, m_locked == 0);
    EnableItem(kCustomDataId, m_customInUse != 0);
    const int labels[5] = {kNameLabelId, kCruiserLabelId, kLocationLabelId, kOwnerLabelId, kOtherLabelId};
    for (std::size_t i = 0; i < 5; ++i) {
        const bool required = (m_requiredMask >> i) & 1u;
        SetItemText(labels[i], (required ? "*" : "") + m_fieldLabels[i]);
    }
    EnableItem(kStringOid1Id, m_replaceOid1WithName == 0);
    if (m_readOnly != 0) {
        EnableItems({kDateId, kCruiserId, kLandAreaId, kOtherId, kLocationId, kNameId, kOwnerId, kFillDateId,
                     kStringOid1Id, kStringOid2Id, kIntegerOid1Id, kIntegerOid2Id, kReplaceOidId},
                    false);
    } else if (m_auditKind == 2) {
        SetItemText(kCruiserLabelId, "Auditor");
    }
    UpdateData(false);
    return true;
}

void CTractDlg::OnFillDate() {
    UpdateData(true);
    m_filledDay = m_today();
    m_filledDate = MonthDayYear(m_filledDay, false);
    m_date = m_filledDate;
    UpdateData(false);
}

void CTractDlg::OnReplaceOidClicked() {
    UpdateData(true);
    EnableItem(kStringOid1Id, m_replaceOid1WithName == 0);
}

void CTractDlg::OnCustomData() {
    m_customEntered = 1;
    if (m_editCustomFields) m_editCustomFields(m_readOnly != 0);
}

void CTractDlg::OnOK() {
    // Which texts the user changed, as the controls hold them.
    std::array<bool, 8> kept{};
    if (m_readOnly == 0) {
        if (!UpdateData(true)) return;
        const std::array<std::string*, 8> texts = Texts();
        for (std::size_t i = 0; i < texts.size(); ++i) kept[i] = *texts[i] == m_givenTexts[i];
        m_date = TrimWhiteSpace(m_date);
        if (!m_date.empty()) {
            // What the dialog wrote, or the stored text left alone, is this
            // program's own month-first form whatever the user's locale.
            // A stored text that is no month-first date is read as typed, so
            // an impossible date kept in the document is refused as well.
            QDate day;
            if (m_date == m_filledDate)
                day = m_filledDay;
            else if (m_date == m_storedDate)
                day = ParseMonthDayYear(m_date);
            if (!day.isValid()) day = ParseLocaleDate(m_locale, m_date);
            if (!day.isValid()) {
                QuietMessageBox("Illegal date");
                FocusItem(kDateId);
                return;
            }
            if (m_reformatDate != 0) m_date = MonthDayYear(day, true);
        } else if (QuietMessageBox("Blank dates are not permitted except for templates. Is this a template?",
                                   MB_YESNO) == static_cast<int>(IDNO)) {
            OnFillDate();
            FocusItem(kDateId);
            return;
        }
        for (std::string* text : {&m_name, &m_cruiser, &m_location, &m_owner, &m_otherInfo, &m_stringOid1,
                                  &m_stringOid2})
            *text = TrimWhiteSpace(*text);
        const std::string* required[5] = {&m_name, &m_cruiser, &m_location, &m_owner, &m_otherInfo};
        const int edits[5] = {kNameId, kCruiserId, kLocationId, kOwnerId, kOtherId};
        for (std::size_t i = 0; i < 5; ++i) {
            if (((m_requiredMask >> i) & 1u) != 0 && required[i]->empty()) {
                UpdateData(false);
                QuietMessageBox("Please complete all required fields.");
                FocusItem(edits[i]);
                return;
            }
        }
        StripSpecialCharacters(m_templateId, 1, 1);
        if (m_templateId.empty()) {
            UpdateData(false);
            QuietMessageBox("Template Ids cannot be blank or contain Quorvel special characters.");
            FocusItem(kTemplateId);
            return;
        }
    }
    if (m_customInUse != 0 && m_customEntered == 0 && m_autoCustomDialog == 1) OnCustomData();
    if (MeasurementSystem == 1) m_memo.StoreEnglish(m_landArea, UnitAcreHectare);
    // Commas go out of what was typed; a text left as it was shown keeps its
    // own. (A date left alone still takes the document's short form above.)
    const std::array<std::string*, 8> texts = Texts();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const bool date = texts[i] == &m_date;
        if (kept[i] && !date)
            *texts[i] = m_givenTexts[i];
        else if (!kept[i] && texts[i] != &m_stringOid1)
            RemoveCommas(*texts[i]);
    }
    EndDialog(static_cast<int>(IDOK));
}

// ---- the command's side --------------------------------------------------------

namespace {

std::function<void(int)> g_sendCommand;

class TractCommand : public ITractDlg {
public:
    int DoModal() override {
        CTractDlg dlg;
        dlg.m_landArea = landArea;
        dlg.m_date = date;
        dlg.m_name = name;
        dlg.m_cruiser = cruiser;
        dlg.m_location = location;
        dlg.m_owner = owner;
        dlg.m_otherInfo = otherInfo;
        dlg.m_templateId = templateId;
        dlg.m_stringOid1 = stringOid1;
        dlg.m_stringOid2 = stringOid2;
        dlg.m_integerOid1 = integerOid1;
        dlg.m_integerOid2 = integerOid2;
        dlg.m_replaceOid1WithName = replaceOidWithName;
        dlg.m_requiredMask = static_cast<std::uint32_t>(requiredFields);
        dlg.m_fieldLabels = fieldCaptions;
        dlg.m_customInUse = customTractFieldCount != 0 ? 1 : 0;
        dlg.m_autoCustomDialog = autoCustomDialogs;
        dlg.m_readOnly = previous;
        dlg.m_auditKind = alternateMeasurementMode;
        // A document under a special convention keeps its dates month-first
        // with a two-digit year.
        dlg.m_reformatDate = specialConvention != 0 ? 1 : 0;
        dlg.m_locked = SettingsLocked != 0 ? 1 : 0;
        CQuorvelDoc* doc = document;
        // Custom values are edited in the document itself; the tract
        // command keeps them and marks the document on the tract dialog's OK
        // and takes them back on its Cancel.
        dlg.m_editCustomFields = [doc](bool previousTract) {
            const auto& editor = TractCustomFieldsEditor();
            if (!editor || doc == nullptr) return 0;
            return editor(*doc, previousTract);
        };
        dlg.m_editStratumAreas = [] {
            if (g_sendCommand) g_sendCommand(kEditStratumLandAreaCommand);
        };
        const int result = dlg.DoModal();
        if (result != static_cast<int>(IDOK)) return result;
        landArea = dlg.m_landArea;
        date = dlg.m_date;
        name = dlg.m_name;
        cruiser = dlg.m_cruiser;
        location = dlg.m_location;
        owner = dlg.m_owner;
        otherInfo = dlg.m_otherInfo;
        templateId = dlg.m_templateId;
        stringOid1 = dlg.m_stringOid1;
        stringOid2 = dlg.m_stringOid2;
        integerOid1 = dlg.m_integerOid1;
        integerOid2 = dlg.m_integerOid2;
        replaceOidWithName = dlg.m_replaceOid1WithName;
        return result;
    }
};

}  // namespace

void InstallTractDialog(std::function<void(int)> sendCommand) {
    g_sendCommand = std::move(sendCommand);
    CruiseDialogs().CTractDlg = [] { return std::make_unique<TractCommand>(); };
}

TractCustomFieldsEditorFn& TractCustomFieldsEditor() {
    static TractCustomFieldsEditorFn editor;
    return editor;
}
