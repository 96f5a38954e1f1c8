#pragma once

// The free and benefit tickets of a sale period unmarked as not boarded, without widgets: the
// tickets whose history records the unmarking (with its kind, trip and situation texts) and one
// row of counts per kind.

#include "DateTime.h"
#include "Params.h"

#include <QString>

#include <array>
#include <memory>

class SqlConnection;
class TKyClientDataSet;

// The kinds in the order of the counters of the totals row.
enum class TGratuidade { IdosoGratuito, IdosoParcial, Deficiente, Militar, Crianca, PasseAuditor, Jovem, Estudante };
inline constexpr int QtdGratuidades = 8;

struct TParametrosGratuidades {
    TDateTime DataInicial{};
    TDateTime DataFinal{};
    // Empty: every agency.
    QString Agencia_Codigo{};
    // The kinds ticked, by TGratuidade.
    std::array<bool, QtdGratuidades> Tipos{true, true, true, true, true, true, true, true};
};

struct TResultadoGratuidades {
    // Tipo, PassageiroNome, Trecho, Emissao, Empresa, Modelo, Serie, Bilhete, BilheteSituacao.
    std::unique_ptr<TKyClientDataSet> Passagens;
    // One row: IdosoGratuidadeQtd, IdosoParcialQtd, DeficienteQtd, MilitarQtd, CriancaQtd,
    // PasseAuditorQtd, JovemQtd, EstudanteQtd and QtdTotal, zeros on an empty result.
    std::unique_ptr<TKyClientDataSet> Totais;
    std::array<int, QtdGratuidades> Contagem{};
};

// The kind's counter column of the totals row.
const char* ColunaTotalGratuidade(TGratuidade Tipo);

// The statement of the tickets, with its values; no kind ticked is refused as below.
struct TSqlGratuidades {
    QString Sql;
    SqlBinds Binds;
};
TSqlGratuidades SqlGratuidadesNaoEmbarcadas(const TParametrosGratuidades& P);

// No kind ticked: "É necessário escolher ao menos um tipo de gratuidade para gerar o relatório.".
// An unmarking is found in a history text whatever its case and accents.
TResultadoGratuidades CarregarGratuidadesNaoEmbarcadas(SqlConnection& Conexao, const TParametrosGratuidades& P);
