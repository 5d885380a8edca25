#include "document/commands/DocumentDialogs.h"

#include "document/model/GroupMerchDataSet.h"

namespace {
IPlotEntryDriver* g_plotEntryDriver = nullptr;
}

DocumentDialogFactories& DialogFactories() {
    static DocumentDialogFactories factories;
    return factories;
}

void SetPlotEntryDriver(IPlotEntryDriver* driver) { g_plotEntryDriver = driver; }
IPlotEntryDriver* GetPlotEntryDriver() { return g_plotEntryDriver; }

std::function<void()> OutputViewDensityChanged;

IGroupCodeSS::IGroupCodeSS() : data(std::make_unique<GroupMerchDataSet>()) {}
IGroupCodeSS::~IGroupCodeSS() = default;
ISpcCodeSS::ISpcCodeSS() : data(std::make_unique<GroupMerchDataSet>()) {}
ISpcCodeSS::~ISpcCodeSS() = default;

void CopyGroupMerchToEditor(const CQuorvelDoc& doc, GroupMerchDataSet& set, bool withEditorOnly) {
#define QV_COPY_IN(name) set.name = doc.name;
    QV_GROUP_MERCH_SHARED_ARRAYS(QV_COPY_IN)
    if (withEditorOnly) {
        QV_GROUP_MERCH_EDITOR_ONLY_ARRAYS(QV_COPY_IN)
    }
#undef QV_COPY_IN
}

void CopyGroupMerchFromEditor(const GroupMerchDataSet& set, CQuorvelDoc& doc, bool withEditorOnly) {
#define QV_COPY_OUT(name) doc.name = set.name;
    QV_GROUP_MERCH_SHARED_ARRAYS(QV_COPY_OUT)
    if (withEditorOnly) {
        QV_GROUP_MERCH_EDITOR_ONLY_ARRAYS(QV_COPY_OUT)
    }
#undef QV_COPY_OUT
}
