#pragma once
// The default template a new user's first New finds.
class CQuorvelDoc;

inline constexpr const char* kDefaultTemplateName = "Quorvel.qvt";

// On the first start: writes the document's settings and tables (no plots)
// as the default template in the template folder, so that the first New has
// a template to offer. Nothing when the file is there; 1 when written.
int MakeDefaultTemplate(CQuorvelDoc& doc);
