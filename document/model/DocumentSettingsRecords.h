#pragma once
// Plain member records of the cruise document: the database connection
// settings, the external stand id, the preserved settings block, the settings
// copies and the coefficient model slot. Plain values only; the document file
// and the dialogs that edit them store and fill them field by field.
#include <array>
#include <cstdint>
#include <string>

// One set of ODBC connection settings. The first four words are the options,
// the next four the numbers, then the eleven texts. A reset document has all
// words 0 and all texts empty: the connection is disabled, database system 0.
struct OdbcConnectionSettings {
    // Options.
    std::int32_t DatabaseSystem = 0;  // 0 Access .mdb, 1 Access .accdb, 2 MS SQL, 3 MySQL,
                                      // 4 PostgreSQL, 5 KXR; 11-13 geodatabase kinds (report db)
    std::int32_t Enabled = 0;         // non-zero: use this connection instead of the default
    std::int32_t FullString = 0;      // 1: Dsn holds a complete connection string
    std::int32_t UseDsn = 0;          // 1: Dsn names a registered data source
    // Numbers.
    std::uint32_t Port = 0;           // 0: none given
    std::int32_t LoginType = 0;       // 0 System, 1 Windows, 2 trusted, 3 system with SSL,
                                      // 4 system with SSL and the server verified
    std::int32_t Reserved1 = 0;
    std::int32_t Reserved2 = 0;
    // Texts. The password is held here as given, since the connection needs
    // it as text; the document file stores only a reference to the private
    // file that keeps it (PasswordReference).
    std::string ReservedText;
    std::string User;
    std::string Password;
    std::string Server;
    std::string Database;
    std::string Dsn;
    std::string Driver;
    std::array<std::string, 4> ReservedTexts;
    // ReservedTexts[kCaFileText]: the certificate authority file that verifies a PostgreSQL server (login type 4).
    static constexpr std::size_t kCaFileText = 0;
    // Not a stored field: the reference the document file holds in place of
    // the password, kept so that a save reuses the same private file.
    std::string PasswordReference;

    static constexpr std::size_t kOptionCount = 4;
    static constexpr std::size_t kNumberCount = 4;
    static constexpr std::size_t kTextCount = 11;
};

// True when the login type sets the connection's SSL: a PostgreSQL
// connection built from the record's fields. A full string or a data source
// carries its own, in the text the record keeps.
inline bool HasSslLevels(const OdbcConnectionSettings& r) {
    return r.DatabaseSystem == 4 && r.FullString != 1 && r.UseDsn != 1;
}
// The SSL such a connection asks of its server: 0 none, 1 encrypted with the
// server unchecked, 2 encrypted with the server verified; 0 without levels.
inline int SslLevelOf(const OdbcConnectionSettings& r) {
    if (!HasSslLevels(r)) return 0;
    return r.LoginType == 4 ? 2 : r.LoginType == 3 ? 1 : 0;
}

// The report-database connection carries four more reserved texts (15 in all).
struct ReportOdbcConnectionSettings : OdbcConnectionSettings {
    std::array<std::string, 4> MoreReservedTexts;

    static constexpr std::size_t kTextCount = 15;
};

// External stand identifier of the text cruise format's "ExtStandID" line.
struct ExtraStandIdRecord {
    std::int32_t Kind = 0;
    std::int32_t Count = 0;
    std::int64_t Value1 = 0;
    std::int64_t Value2 = 0;
};

// A block of settings that the document file stores and reloads unchanged.
struct PreservedSettingsRecord {
    std::int16_t Word = 0;
    std::array<std::string, 2> TextsA;
    std::array<std::int32_t, 4> NumbersA{};
    std::array<std::string, 2> TextsB;
    std::array<std::int32_t, 10> NumbersB{};
};

// One copy of the settings that new plots, edited plots and imports start
// from (the document copy and the session copy). Group numbers as used by the
// save and restore operations: 1 the entry-form column settings, 2 the nested
// plot sizes, 3 the option byte, 4 the plot parameters.
struct SettingsCopyBlock {
    // Group 1: column display settings of the data-entry forms.
    std::string QVColumnOrder;
    std::string QVSCColumnOrder;
    std::uint32_t QVColumns = 0;
    std::uint32_t QVSCColumns = 0;
    std::uint32_t QVColumns2 = 0;
    std::uint32_t QVSCColumns2 = 0;
    std::string QVColumnOrderSMPCYL;
    std::string QVColumnOrderDBLCYL;
    std::uint32_t QVColumnsSMPCYL = 0;
    std::uint32_t QVColumnsDBLCYL = 0;
    std::uint32_t QVColumnsSMPCYL2 = 0;
    std::uint32_t QVColumnsDBLCYL2 = 0;
    std::uint32_t QVSMPCYL = 0;
    std::uint32_t QVDBLCYL = 0;
    std::uint32_t QVDoSMPCYL = 0;
    std::uint32_t QVDoDBLCYL = 0;
    std::uint32_t FxColsRC = 0;
    std::uint32_t FxColsSC = 0;
    // Group 2: nested plot sizes.
    std::array<std::uint8_t, 8> NestedSizeIsBaf{};
    std::array<double, 8> NestedSizes{};
    std::array<float, 8> NestedSizeLimits{};
    std::uint8_t NestedSizeCount = 0;
    // Group 3.
    std::uint8_t NestedSizeOption = 0;
    // Group 4: plot parameters of new plots.
    std::uint16_t SubmerchPlotKind = 0;
    std::int16_t ReproSizeIsBaf = 0;
    double PlotSize = 0.0;
    double PwPlotSize = 0.0;
    double ReproPlotSize = 0.0;  // the current value is a float
    double SubmerchPlotSize = 0.0;
    std::uint16_t PwPlotKind = 0;
    std::uint16_t CruiseType = 0;
    std::uint16_t Product = 0;
    std::uint16_t TreeCount = 0;
    std::int32_t UseSeparatePwPlot = 0;
    std::string Species;
};

// One coefficient model of a species code or group: three coefficients, the
// model type and two further values. The first slot of a set holds a float
// and a byte there (SlotFloat, SlotByte1); the other slots two bytes
// (SlotByte1, SlotByte2).
struct ModelSlot {
    double A = 0.0;
    double B = 0.0;
    double C = 0.0;
    std::uint8_t ModelType = 0;
    float SlotFloat = 0.0f;
    std::uint8_t SlotByte1 = 0;
    std::uint8_t SlotByte2 = 0;
};
