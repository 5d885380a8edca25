#pragma once
// "Imported tree profile function manager" (template 167): the profiles of
// the shared profile store in store order, with Add, Replace and Delete. A
// delete that would renumber later profiles (and so change what species
// codes using them get) asks first; a replacement is parsed before the store
// is touched and put in place of the selected profile.
#include <memory>
#include <string>
#include <vector>

#include "core/gui/DialogBase.h"

class CQuorvelDoc;
class IEditProfileList;

class CEditProfileList : public CDialog {
public:
    static constexpr int kListId = 1117;
    static constexpr int kReplaceId = 1410;
    static constexpr int kAddId = 1411;
    static constexpr int kDeleteId = 1412;

    explicit CEditProfileList(QWidget* parent = nullptr);

    CQuorvelDoc* document = nullptr;
    int selection = -1;
    int listedCount = 0;

    void FillProfileList();
    void OnAdd();
    void OnReplace();
    void OnDelete();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    void Select(int index);
};

std::unique_ptr<IEditProfileList> MakeEditProfileList();
