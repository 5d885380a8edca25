#pragma once
// The bundled sample cruise: the part of it that a template document brings
// (the cruise file itself names species codes only).
class CQuorvelDoc;

// Species list of the sample (loblolly pine in group "Pines"; sweetgum, red
// maple and white oak in group "Hardwoods") with their stem-profile functions,
// loblolly pine as the site index species and the default species of new
// trees, the sample's cruise method (point sampling, basal-area factor 10),
// the custom fields its records carry and the names of its tree categories.
void ApplySampleCruiseTemplate(CQuorvelDoc& doc);
