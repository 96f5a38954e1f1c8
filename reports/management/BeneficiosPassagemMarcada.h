#pragma once

// The benefit pages of the booked-ticket report: the elderly ("11"), disabled ("06"), young ("10")
// and partial-student ("18") tickets the common filter selects, with the passenger, the fare paid
// and the real fare (the manual-table fare when the parts add up to nothing), their free and
// half-price totals, and the elderly-by-agency summary its print takes. Widget-free.

#include "PassagemMarcada.h"

#include "Currency.h"

#include <functional>

class SqlConnection;
class TKyClientDataSet;

enum class TBeneficio { Idoso, Deficiente, Jovem, EstudanteParcial };

// The statement of one list with its values.
TConsultaRel SqlBeneficios(const TParametrosPassagemMarcada& P, TBeneficio Beneficio);

// The totals below a list: free tickets (fare paid 0) and half-price ones; the disabled and the
// partial-student pages count every ticket in one group (the disabled in Gratuito, the students
// in Meia).
struct TTotaisBeneficio {
    int QtdGratuito = 0;
    Currency AdicionaisGratuito;
    int QtdMeia = 0;
    Currency TarifaMeia;
    Currency AdicionaisMeia;
};

// The list into Lista (its fields made afresh, the personal-data columns visible only with
// DadosPessoais) and its totals; returns the number of rows, or -1 when Continuar, asked before
// each row, answers false (the list then left as it was).
int CarregarBeneficios(SqlConnection& Conexao, const TParametrosPassagemMarcada& P, TBeneficio Beneficio,
                       bool DadosPessoais, TKyClientDataSet& Lista, TTotaisBeneficio& Totais,
                       const std::function<bool()>& Continuar = {});

// The elderly-by-agency summary: Quebra, Linha_Tipo, Viagem_Sentido, Agencia, QtdPassagem,
// TotalPassagem, grouped by line type when "Tipo da linha" is chosen, else by agency.
void CarregarIdososPorAgencia(SqlConnection& Conexao, const TParametrosPassagemMarcada& P, TKyClientDataSet& Resumo);
