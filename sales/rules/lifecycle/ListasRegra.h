#pragma once

// The checks and bulk writes that the scope lists of every rule registry share, without a screen:
// a list holding either "Regra" rows or "Exceção" rows, the same item twice in one rule, and the
// sections added to a list by a condition (a state, a section group, a CEEM's poles) or all taken
// out of it. Each runs in the caller's write, or in its own transaction under the rule's lock.

#include "CicloRegra.h"
#include "SqlConnection.h"

#include <QList>
#include <QString>

#include <utility>
#include <vector>

// The text without its accents, in upper case: how "Regra" and "Exceção" are told apart whatever
// was typed.
QString SemAcentosMaiusculo(const QString& Texto);

// The first type stored for the rule in Tabela against Tipo, ignoring case and accents: Mensagem
// when they differ. The stored rows include the row being edited.
void VerificarRegraExcecaoLista(SqlConnection& Conexao, const TVariacaoRegra& V, const char* Tabela, int Regra_Id,
                                const QString& Tipo, const QString& Mensagem);
// Another row of the rule in Tabela (its Id differs from Id, a new row's being 0) with the same
// values in the key columns: Mensagem ("Registro duplicado." unless named).
void VerificarDuplicadoLista(SqlConnection& Conexao, const TVariacaoRegra& V, const char* Tabela, int Regra_Id, int Id,
                             const std::vector<std::pair<const char*, Variant>>& Chave,
                             const QString& Mensagem = QString());

// A condition on the sections (Seccionamento joined to its Localidade, UF, PaisRegiao and Pais),
// its values bound, never written into the text.
struct TCondicaoSeccionamentos {
    QString Sql;
    SqlBinds Binds;
};
// Every section of the state of that abbreviation.
TCondicaoSeccionamentos SeccionamentosDaUF(const QString& Sigla);
// Every section of the group.
TCondicaoSeccionamentos SeccionamentosDoGrupo(int GrupoSeccionamento_Id);
// Every section of those poles (none: no condition to run).
TCondicaoSeccionamentos SeccionamentosDosPolos(const QList<int>& Polos);

// A list of sections of a rule: its table and the column naming the section; whether the rule's
// freeze covers it ("Este registro já foi confirmado." on a confirmed rule).
struct TListaSeccionamentos {
    const char* Tabela = nullptr;
    const char* Coluna = nullptr;
    bool Congelada = true;
};
// Adds to the rule's list the sections of the condition that it does not hold yet, by one
// statement in one transaction under the rule's lock, in the order of country, state, locality and
// name; audited as the list's posts would be. A frozen list of a confirmed rule is refused only when
// a section would be added. The rows added.
int AdicionarSeccionamentosLista(SqlConnection& Conexao, const TVariacaoRegra& V, const TListaSeccionamentos& L,
                                 int Regra_Id, const TCondicaoSeccionamentos& Condicao);
// Takes every row out of the rule's list in one transaction under the rule's lock (a frozen list
// of a confirmed rule refused when it holds a row). The rows taken out.
int ExcluirTodosLista(SqlConnection& Conexao, const TVariacaoRegra& V, const TListaSeccionamentos& L, int Regra_Id);
