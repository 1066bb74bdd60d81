/*
 * Puts a surcharge on an amount by one of two rules.
 */
#include "core/data/Surcharge.h"

namespace Surcharge {

Decimal added(const Decimal& amount, int percent)
{
    return Decimal::fromInt(100 + percent) * amount * Decimal(1, 2);
}

Decimal asShareOfPrice(const Decimal& amount, int percent)
{
    if (percent == 0) return amount;
    const Decimal x = amount.rescaled(2);
    if (percent >= 100) return added(x, percent);
    // 100 at 20 % gives 10000 / 80 = 125, where `added` gives 120.
    return (x * Decimal::fromInt(100)).dividedBy(Decimal::fromInt(100 - percent), 4);
}

}
