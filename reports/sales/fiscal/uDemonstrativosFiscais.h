#pragma once

// The fiscal bookkeeping statements' openers, registered once at the program's start: the fiscal
// bookkeeping export, the voucher statement, the sales by ticket type (opened by name only) and
// the sales with instalment exceptions.
void RegistrarDemonstrativosFiscais();
