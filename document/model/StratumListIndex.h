#pragma once
// A hash index kept beside the document's stratum list, for the operations
// that look up one name per record or plot: a linear search there makes a
// long list quadratic.
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

class StratumListIndex {
public:
    // Indexes the lists as they are (areas made parallel to names); of equal
    // names the first is the one found.
    StratumListIndex(std::vector<std::string>& names, std::vector<double>& areas);

    // CQuorvelDoc::FindOrAddStratum on the indexed lists, with its results.
    // The lists must only grow through this index while it is in use; a
    // change of their length made elsewhere is noticed and indexed anew.
    int FindOrAdd(const std::string& name, double area);
    // The index of the name (empty standing for "Unknown"), or -1.
    int Find(const std::string& name);
    // Whether FindOrAdd refused a name because the list was full.
    bool Refused() const { return refused_; }

private:
    void IndexFrom(std::size_t first);

    std::vector<std::string>& names_;
    std::vector<double>& areas_;
    std::unordered_map<std::string, std::size_t> positions_;
    std::size_t indexed_ = 0;
    bool refused_ = false;
};

// Appends a stratum the lists do not hold yet (a negative area gives 1.0);
// its index, or -1 when the lists already hold kStratumListCapacity names.
int AppendStratum(std::vector<std::string>& names, std::vector<double>& areas, const std::string& name,
                  double area);
