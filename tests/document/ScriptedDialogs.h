#pragma once
// Scripted stand-ins for the document commands' dialogs and for the plot
// entry driver: a script plays the user (reads the preset members, edits
// them, answers OK or Cancel); the factory counts the dialogs it opened and
// takes itself out of the registry on destruction.
#include <functional>
#include <memory>
#include <vector>

#include "document/commands/DocumentDialogs.h"

namespace qvtest {

template <class I>
class ScriptedDialog : public I {
public:
    explicit ScriptedDialog(std::function<int(I&)> script) : script_(std::move(script)) {}
    int DoModal() override { return script_(*this); }

private:
    std::function<int(I&)> script_;
};

template <class I>
class ScriptedFactory {
public:
    using Slot = std::function<std::unique_ptr<I>()>;
    ScriptedFactory(Slot& slot, std::function<int(I&)> script) : script(std::move(script)), slot_(slot) {
        slot_ = [this] {
            ++opened;
            return std::make_unique<ScriptedDialog<I>>([this](I& d) { return this->script(d); });
        };
    }
    ~ScriptedFactory() { slot_ = nullptr; }
    ScriptedFactory(const ScriptedFactory&) = delete;
    ScriptedFactory& operator=(const ScriptedFactory&) = delete;

    int opened = 0;
    std::function<int(I&)> script;

private:
    Slot& slot_;
};

// A plot entry driver that answers each form step from a queue (0 once it is
// empty), moves CurrentPlot to the plot it was asked for and records the calls.
class ScriptedPlotEntry : public IPlotEntryDriver {
public:
    struct Call {
        int mode, plot, flag, page, record;
    };
    ScriptedPlotEntry() { SetPlotEntryDriver(this); }
    ~ScriptedPlotEntry() override { SetPlotEntryDriver(nullptr); }

    int EditExistingPlot(CQuorvelDoc& doc, int mode, int plot, int flag, int page, int record) override;
    int AddNewPlots(CQuorvelDoc& doc) override;

    std::vector<int> steps;      // answers of the edit steps, in order
    int addResult = 0;           // answer of AddNewPlots
    int plotsAdded = 0;          // plots AddNewPlots appends
    std::vector<Call> calls;
    std::function<void(CQuorvelDoc&)> duringEdit;  // runs inside each edit step
    int addCalls = 0;
};

}  // namespace qvtest
