#include "platform/XlsxWorkbook.h"

#include <xlsxwriter.h>

struct XlsxWorkbook::Impl {
    lxw_workbook* workbook = nullptr;
    lxw_worksheet* sheet = nullptr;
};

XlsxWorkbook::XlsxWorkbook(const std::string& path) : impl_(new Impl) {
    lxw_workbook_options options{};
    // Large exports keep one row in memory at a time.
    options.constant_memory = LXW_TRUE;
    impl_->workbook = workbook_new_opt(path.c_str(), &options);
    if (!impl_->workbook) error_ = "The workbook could not be created.";
}

XlsxWorkbook::~XlsxWorkbook() {
    Close();
    delete impl_;
}

bool XlsxWorkbook::AddSheet(const std::string& name) {
    if (!impl_->workbook) return false;
    if (workbook_validate_sheet_name(impl_->workbook, name.c_str()) != LXW_NO_ERROR) {
        error_ = "The sheet name is not allowed: " + name;
        return false;
    }
    impl_->sheet = workbook_add_worksheet(impl_->workbook, name.c_str());
    return impl_->sheet != nullptr;
}

void XlsxWorkbook::WriteNumber(int row, int col, double value) {
    if (impl_->sheet) worksheet_write_number(impl_->sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col), value, nullptr);
}

void XlsxWorkbook::WriteText(int row, int col, const std::string& utf8) {
    if (impl_->sheet && !utf8.empty())
        worksheet_write_string(impl_->sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col), utf8.c_str(), nullptr);
}

bool XlsxWorkbook::Close() {
    if (!impl_->workbook) return error_.empty();
    const lxw_error result = workbook_close(impl_->workbook);
    impl_->workbook = nullptr;
    impl_->sheet = nullptr;
    if (result != LXW_NO_ERROR) {
        error_ = std::string("The workbook could not be written: ") + lxw_strerror(result);
        return false;
    }
    return true;
}
