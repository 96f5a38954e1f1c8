#pragma once

// The free and partially discounted tickets of a sale or trip period without widgets: the ticket
// table read through the index of the period's date, each ticket with the granting authority of
// its stretch, its issuing agency and agent, passenger and document, pass institution, the
// courtesy's requesting cell, area and department, its line and its paid and full fares; the
// count and the two sums.

#include "Currency.h"
#include "DateTime.h"
#include "KyZQuery.h"
#include "Params.h"

#include <QList>
#include <QString>

#include <array>
#include <memory>

class SqlConnection;

// The boxes of the free and of the partial kinds, in the order of the parameters page.
enum class TGratuita {
    Cortesia,
    PasseMilitar,
    IdosoGratuito,
    JovemGratuito,
    PasseAuditor,
    PasseCrianca,
    PasseDeficiente,
    PasseLivre
};
enum class TParcial { Estudante, Idoso, Jovem, IdosoMelhorIdade, DeficienteParcial };
inline constexpr int QtdGratuitas = 8;
inline constexpr int QtdParciais = 5;

enum class TSituacaoEmbarque { Todas, Embarcadas, NaoEmbarcadas };

struct TParametrosGratuitasParciais {
    // A zero date is an empty one.
    TDateTime VendaInicial{}, VendaFinal{}, ViagemInicial{}, ViagemFinal{};
    QString NomeComecando{}, NomeContendo{};
    QString Agencia_Codigo{}, Agente_Codigo{}, Empresa_Codigo{}, UF_Sigla{};
    int PoderConcedente_Id = 0;
    // Empty, "Estadual" or "Federal".
    QString TipoTrecho{};
    TSituacaoEmbarque Situacao = TSituacaoEmbarque::Todas;
    std::array<bool, QtdGratuitas> Gratuitas{true, true, true, true, true, true, true, true};
    std::array<bool, QtdParciais> Parciais{true, true, true, true, true};
    // "Considerar nova forma de emissão ( voucher emitido )".
    bool NovaEmissao = true;
    // The agency list's section ids, used when no agency code is given.
    QList<int> Agencias{};
};

// The period and type checks, in their order ("Período inválido para a data de venda.", ...).
void VerificarParametrosGratuitasParciais(const TParametrosGratuitasParciais& P);

// The name of the setting holding the person whose institution's passes are ignored.
inline constexpr const char* SParametroInstituicaoIgnorada = "PassePessoaInstituicaoIgnorada";

struct TSqlGratuitasParciais {
    QString Sql;
    SqlBinds Binds;
};
// The statement and its values; Instituicao_Ignorada is the setting's person (0: none).
TSqlGratuitasParciais SqlGratuitasParciais(const TParametrosGratuitasParciais& P, int Instituicao_Ignorada);

struct TResultadoGratuitasParciais {
    // The result row of the statement, fields as the grid shows them (captions and widths), Id and
    // the ticket's type code hidden; "Instituição" shown only with "Passe livre" ticked.
    std::unique_ptr<TKyZReadOnlyQuery> Passagens;
    int Quantidade = 0;
    Currency TotalPaga{}, TotalReal{};
};

// Checks the parameters and reads the tickets; none: "Nenhum registro disponível para esta operação.".
TResultadoGratuitasParciais CarregarGratuitasParciais(SqlConnection& Conexao, const TParametrosGratuitasParciais& P);
