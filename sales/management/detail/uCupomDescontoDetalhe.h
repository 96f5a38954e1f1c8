#pragma once

// The discount coupon registry of the pricing rules, which the ticket detail opens on the coupon a
// ticket used. The rules register it at start; until they do, the detail shows the coupon read-only.

#include "uServicos.h"

class ICupomDesconto {
public:
    static constexpr const char* NaoRegistrado = "O cadastro de cupom de desconto não está disponível.";
    virtual ~ICupomDesconto() = default;
    // The registry on that coupon, modally (0: a registry of its own, modeless and unfiltered).
    virtual void AbrirCupomDesconto(int Id) = 0;
};
