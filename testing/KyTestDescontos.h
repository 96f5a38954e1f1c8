#pragma once

// The discount rules of a fixture as the sales read them: a confirmed rule applies only on the sale
// dates of one of its frequencies that has a period, so the fixtures that insert rules for other
// ends give them one here.

class SqlConnection;

// Gives every discount rule without a sale-date frequency one of every weekday (holidays by their
// weekday) in a period open at both ends; on a connection of its own without one.
void KyFrequenciaVendaDescontos(SqlConnection& Conexao);
void KyFrequenciaVendaDescontos();

// The same for the rules of any registry: every row of TabelaRegra without a frequency in the link
// table TabelaFrequencia (its rule column Coluna) gets one, as above. The ticket-sale
// configurations and the dynamic pricing rules are read by their routines the same way.
void KyFrequenciaVendaRegras(SqlConnection& Conexao, const char* TabelaRegra, const char* TabelaFrequencia,
                             const char* Coluna);
void KyFrequenciaVendaConfiguracoes();
void KyFrequenciaVendaPrecificacoes();
