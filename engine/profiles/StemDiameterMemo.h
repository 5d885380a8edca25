#pragma once
// The current tree's stem diameters by height, outside and inside bark. A
// bucked tree asks for the same heights many times over (section ends, log
// ends, the log rules, the searches for the tops); a pure profile gives the
// same diameter each time, so it is evaluated once. The memory belongs to
// one set of profile inputs and is forgotten as soon as any of them changes.
#include <array>
#include <cstdint>
#include <cstring>

struct StemProfileInputs {
    int number = -1;  // profile function number
    float dbh = 0.0f;
    float totalHeight = 0.0f;
    float formClass = 0.0f;

    // Bit for bit, so that a changed NaN or a signed zero also counts as a
    // new tree. Field by field: a comparison of the whole record would read
    // back in wide words what was just stored field by field, which stalls.
    bool operator==(const StemProfileInputs& o) const
    {
        return number == o.number && BitsOf(dbh) == BitsOf(o.dbh) && BitsOf(totalHeight) == BitsOf(o.totalHeight) &&
               BitsOf(formClass) == BitsOf(o.formClass);
    }

private:
    static std::uint32_t BitsOf(float x)
    {
        std::uint32_t b;
        std::memcpy(&b, &x, sizeof b);
        return b;
    }
};

class StemDiameterMemo {
public:
    // Makes inputs the current tree; other inputs than the last forget every
    // diameter kept.
    void Use(const StemProfileInputs& inputs)
    {
        if (inputs == inputs_)
            return;
        inputs_ = inputs;
        if (++generation_ == 0) {  // after 2^32 trees the stale stamps could match again
            slots_.fill(Slot{});
            generation_ = 1;
        }
    }

    // Whether inputs are those of the current tree.
    bool IsCurrent(const StemProfileInputs& inputs) const { return inputs == inputs_; }

    struct Slot {
        std::uint32_t height = 0;
        std::uint32_t generation = 0;
        float diameter = 0.0f;
    };

    // The one place a diameter at this height can be kept; it holds the
    // height's diameter when Holds says so, else Fill puts it there.
    Slot& At(bool insideBark, float height) { return slots_[Index(insideBark, height)]; }
    // The places of both sides' diameters at this height.
    void AtBoth(float height, Slot* places[2])
    {
        const std::size_t i = Index(false, height);
        places[0] = &slots_[i];
        places[1] = &slots_[i + kSlotsPerSide];
    }
    bool Holds(const Slot& s, float height) const { return s.generation == generation_ && s.height == Bits(height); }
    void Fill(Slot& s, float height, float diameter) const { s = Slot{Bits(height), generation_, diameter}; }

private:
    static constexpr std::size_t kSlotsPerSide = 256;

    static std::uint32_t Bits(float x)
    {
        std::uint32_t b;
        std::memcpy(&b, &x, sizeof b);
        return b;
    }

    // Heights a tree asks for differ in their high mantissa bits; a
    // multiplicative hash spreads them over the slots.
    static std::size_t Index(bool insideBark, float height)
    {
        const std::uint32_t h = Bits(height) * 2654435761u;
        return (insideBark ? kSlotsPerSide : 0) + (h >> 24);
    }

    std::array<Slot, 2 * kSlotsPerSide> slots_{};
    std::uint32_t generation_ = 1;
    StemProfileInputs inputs_{};
};
