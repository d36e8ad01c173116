#include "Tables.h"

#include "FixedPoint.h"

#include <cmath>

namespace kavorex
{
namespace
{
void buildEprom (int8_t* table)
{
    // A "recorded" noise: low-passed random steps, softly saturated, with a faint
    // echo 37 samples back so that it has the grainy colour of an old sample chip.
    uint32_t s = 49577;
    double f = 0.0;
    for (int k = 0; k < kEpromTableSize; ++k)
    {
        s = xorshift (s);
        const double d = static_cast<double> (static_cast<int32_t> (s)) * (1.0 / 2147483648.0);
        const double next = f + 0.55 * (d - f);
        double u = next - f;
        if (k >= 37)
            u += 0.35 * table[k - 37] / 127.0;
        table[k] = static_cast<int8_t> (std::llround (127.0 * std::tanh (2.2 * u)));
        f = next;
    }
}

SharedTables* buildTables()
{
    static SharedTables tables;
    const double twoPi = 6.283185307179586476925286766559;
    for (int k = 0; k <= kSineTableSize; ++k)
        tables.sine[k] = static_cast<int32_t> (std::llround (std::sin (twoPi * k / kSineTableSize) * 16777216.0));
    for (int k = 0; k <= kExp2TableSize; ++k)
        tables.exp2[k] = static_cast<uint32_t> (std::llround (std::exp2 (k / double (kExp2TableSize)) * 1073741824.0));
    for (int i = 0; i <= kLog2TableSize; ++i)
        tables.log2[i] = static_cast<int32_t> (std::llround (std::log2 (1.0 + i / double (kLog2TableSize)) * 65536.0));
    buildEprom (tables.eprom);
    return &tables;
}
} // namespace

const SharedTables& sharedTables()
{
    static const SharedTables* const tables = buildTables();
    return *tables;
}

uint32_t gainFromLog2 (int32_t level) noexcept
{
    return gainFromLog2 (sharedTables().exp2, level);
}
} // namespace kavorex
