#pragma once
// Rows that a caller writes beside the cruise text while the text writer
// walks the document: the writer calls back after the tract block, after the
// strata, for every plot it has read and for every tree record it has
// written. A false answer stops the writer, which then reports failure.
class CQuorvelDoc;

class CruiseTextSideRows {
public:
    virtual ~CruiseTextSideRows() = default;
    // After the tract block.
    virtual bool TractEnd(CQuorvelDoc& doc) = 0;
    // After the stratum blocks and the stratum area list.
    virtual bool Strata(CQuorvelDoc& doc) = 0;
    // The plot whose header was just read; number counts the plots from 1.
    virtual bool Plot(CQuorvelDoc& doc, int number) = 0;
    // A row of the current tree page that was written.
    virtual bool Tree(CQuorvelDoc& doc, int row) = 0;
};
