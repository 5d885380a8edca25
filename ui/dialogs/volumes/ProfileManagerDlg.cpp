#include "ui/dialogs/volumes/ProfileManagerDlg.h"

#include <QComboBox>

#include "core/QuietMessageBox.h"
#include "document/commands/dialogs/VolumeDialogs.h"
#include "document/stores/ProfileStore.h"

namespace {

const char* const kImportTitle = "Ostrand Solutions Tree Profile Function Import";
const char* const kLimitMessage = "The Maximum number of profiles allowed has been exceeded.";

QComboBox* Combo(const CDialog& dialog, int id) { return static_cast<QComboBox*>(dialog.GetDlgItem(id)); }

}  // namespace

CEditProfileList::CEditProfileList(QWidget* parent) : CDialog(167, parent) {
    setWindowTitle("Imported tree profile function manager");
    AddLabel(-1, "User Defined Profile Function to Manage  ", 7, 7, 170, 9);
    AddCombo(kListId, 7, 18, 230, 120);
    AddButton(kAddId, "Add", 7, 38, 50, 14);
    AddButton(kReplaceId, "Replace", 62, 38, 50, 14);
    AddButton(kDeleteId, "Delete", 117, 38, 50, 14);
    AddButton(1, "Done", 187, 38, 50, 14, true);
    OnClicked(kAddId, [this] { OnAdd(); });
    OnClicked(kReplaceId, [this] { OnReplace(); });
    OnClicked(kDeleteId, [this] { OnDelete(); });
}

void CEditProfileList::DoDataExchange(CDataExchange& dx) { dx.ComboIndex(kListId, selection); }

void CEditProfileList::FillProfileList() {
    std::vector<std::string> names;
    if (!ReadStoredProfileNames(names)) return;  // the list keeps what it had
    listedCount = static_cast<int>(names.size());
    for (int i = 0; i < listedCount && i < kImportedProfileCapacity; ++i) ImportedProfileNames[i] = names[i];
    SetListItems(kListId, names);
}

void CEditProfileList::Select(int index) {
    selection = index;
    Combo(*this, kListId)->setCurrentIndex(index);
}

bool CEditProfileList::OnInitDialog() {
    FillProfileList();
    Select(listedCount > 0 ? 0 : -1);
    return true;
}

void CEditProfileList::OnAdd() {
    if (listedCount >= kMaxImportedProfiles) {
        QuietMessageBox(kLimitMessage, MB_OK);
        return;
    }
    if (document != nullptr) ReadProfileFunctionFile(*document, kImportTitle);
    FillProfileList();
    Select(listedCount - 1);
}

void CEditProfileList::OnReplace() {
    const int index = Combo(*this, kListId)->currentIndex();
    selection = index;
    if (index < 0 || document == nullptr) return;
    std::string path;
    if (!ChooseProfileTextFile(*document, kImportTitle, &path)) return;
    // The new profile is read before the store is touched, then takes the
    // selected profile's place (and number) directly.
    ImportedProfileRecord record;
    if (ReadProfileTextFile(path, record) != 0) return;
    if (!ReplaceStoredProfile(index, record)) QuietMessageBox("The profile store could not be written.", MB_OK);
    FillProfileList();
    Select(index);
}

void CEditProfileList::OnDelete() {
    const int index = Combo(*this, kListId)->currentIndex();
    selection = index;
    if (index < 0) return;
    const int later = listedCount - 1 - index;
    std::string question = "Delete the profile function " + std::to_string(1000 + index) + "?";
    if (later > 0)
        question += "\nThe " + std::to_string(later) +
                    " profile functions after it each move down one number, so species codes that use functions " +
                    std::to_string(1001 + index) + " and up will get the profile that came before theirs.";
    if (QuietMessageBox(question, MB_YESNO) != static_cast<int>(IDYES)) return;
    if (!DeleteStoredProfile(index)) QuietMessageBox("The profile store could not be written.", MB_OK);
    FillProfileList();
    int next = index - 1;
    if (next < 0 && listedCount > 0) next = 0;
    Select(next);
}

namespace {

class EditProfileListCommand : public IEditProfileList {
public:
    int DoModal() override {
        CEditProfileList dialog;
        dialog.document = document;
        return dialog.DoModal();
    }
};

}  // namespace

std::unique_ptr<IEditProfileList> MakeEditProfileList() { return std::make_unique<EditProfileListCommand>(); }
