#pragma once

// The commission rules without their registry: their place in the rule life cycle, the agencies
// added at once by a state, some poles or a section group (the rule's freeze checked once, all of
// it one transaction), the duplicates a rule's lists refuse and the texts their columns take.

#include "CicloRegra.h"
#include "SecoesLote.h"

#include <QString>
#include <QStringList>

class Field;
class SqlConnection;

const TVariacaoRegra& VariacaoComissao();
// The rule's agencies as the section lists of the administration take them.
const TListaSecoes& ListaSecoesComissao();

// The sections of the selection the pending rule lacks, added with their audit rows; a confirmed
// rule is refused ("Este registro já foi confirmado.") before anything is written.
TResultadoSecoes AdicionarAgenciasComissao(SqlConnection& Conexao, int Comissao_Id,
                                           const TFiltroSeccionamentos& Selecao,
                                           const std::function<void(int, int)>& Progresso = {});

// One of the rule's lists, its columns that may not repeat within a rule, and the name its
// message gives the repetition ("Duplicação de agência.").
struct TUnicidadeComissao {
    const char* Tabela;
    QStringList Colunas;
    const char* Nome;
};
const TUnicidadeComissao& UnicidadeAgencia();
const TUnicidadeComissao& UnicidadePassagem();
const TUnicidadeComissao& UnicidadeServico();
// Raises "Duplicação de %s." when another row of the rule (not Linha_Id) holds those values.
void VerificarDuplicacaoComissao(SqlConnection& Conexao, const TUnicidadeComissao& U, int Comissao_Id, int Linha_Id,
                                 const QList<Variant>& Valores);
// The same message for a unique key the server refused.
[[noreturn]] void RaiseDuplicacaoComissao(const TUnicidadeComissao& U);

// "Porcentagem"/"Valor" and "Embarque"/"Desembarque": a text equal to one of them ignoring case
// is stored as typed, a blank clears, anything else "Valor inválido no campo '%s'".
void TipoValorSetText(Field& Sender, const QString& Text);
void ServicoSetText(Field& Sender, const QString& Text);
// "O campo '%s' não pode ficar em branco." for a value missing or not above 0.
void VerificarValorComissao(Field& Valor);
