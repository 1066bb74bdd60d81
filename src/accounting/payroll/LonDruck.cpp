/*
 * Defines the dialog hook, which stays empty until a dialog is registered.
 */
#include "accounting/payroll/LonDruck.h"

std::function<void(QWidget*, const LonDruckAuftrag&)> LonDruck::Dialog;
