#pragma once
// The two rules by which a position's surcharge (`PPO_HWSATZ`, a whole per cent) is put on its
// external costs. They differ on purpose and must not be mixed up:
// - added: (1 + s/100) · x, the cost structure, the pickers and the invoices;
// - asShareOfPrice: x / (1 − s/100), the cost overview and its chart, where the surcharge is a
//   share of the price that is charged.
#include "platform/Decimal.h"

namespace Surcharge {
// (1 + s/100) · x, exact: two more places than the amount has.
Decimal added(const Decimal& amount, int percent);
// x / (1 − s/100) to ten-thousandths, half away from zero. From 100 % on, where the share would
// leave nothing of the price, the surcharge is added as by `added`.
Decimal asShareOfPrice(const Decimal& amount, int percent);
}
