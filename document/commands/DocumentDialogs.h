#pragma once
// Every dialog interface of the document's commands, and all their factories
// as one record, for the code that installs or resets many of them at once
// (the widget side's registration, tests). A command includes only the
// subject header of the dialogs it runs.

#include "document/commands/dialogs/CruiseDialogs.h"
#include "document/commands/dialogs/PlotDialogs.h"
#include "document/commands/dialogs/ProductDialogs.h"
#include "document/commands/dialogs/VolumeDialogs.h"
#include "document/commands/dialogs/OptionDialogs.h"
#include "document/commands/dialogs/CustomDialogs.h"
#include "document/commands/dialogs/EntryDialogs.h"
#include "document/commands/dialogs/GrowthDialogs.h"
#include "document/commands/dialogs/DatabaseDialogs.h"

struct DocumentDialogFactories
    : CruiseDialogFactories,
      PlotDialogFactories,
      ProductDialogFactories,
      VolumeDialogFactories,
      OptionDialogFactories,
      CustomDialogFactories,
      EntryDialogFactories,
      GrowthDialogFactories,
      DatabaseDialogFactories {};
DocumentDialogFactories& DialogFactories();
