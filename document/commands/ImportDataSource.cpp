#include "document/commands/ImportDataSource.h"

std::function<std::unique_ptr<IImportDataSource>()>& ImportDataSourceFactory() {
    static std::function<std::unique_ptr<IImportDataSource>()> factory;
    return factory;
}
