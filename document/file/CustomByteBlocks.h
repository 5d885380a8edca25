#pragma once
// Byte blocks of custom fields of type 5 inside the document file. While a
// document is open a block lives in the custom data scratch file and the
// field's value cell holds a reference to it; the document file carries the
// block inline, right after the value: WORD 0, WORD n, n bytes.
class CArchive;
class CQuorvelDoc;

inline constexpr int kCustomBlobFieldType = 5;

// Writes the block that `value` refers to, when the field is of type 5 and
// the reference is live and not empty. A scratch file error throws a
// CArchiveException.
void StoreCustomBlobField(CQuorvelDoc& doc, int fieldType, double value, CArchive& ar);

// After `value` was read: for type 5 reads its inline block, appends it to
// the custom data scratch file at CustomDataWritePos and makes `value` refer
// to the new place (a removed or empty reference becomes 0.0, nothing read).
// A short file, an inline length that differs from the reference's, or a
// scratch file error throws a CArchiveException.
void LoadCustomBlobField(CQuorvelDoc& doc, int fieldType, double& value, CArchive& ar);
