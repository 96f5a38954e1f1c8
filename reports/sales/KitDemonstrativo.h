#pragma once

// The statement kit, widget-free: what every sales and ticket statement puts in its query from
// its parameter page and its selection lists. Each value reaches the SQL bound, never pasted:
//   SqlBinds binds;
//   const QString filtro = JuntarCondicoes({
//       CondicaoAgencia(edtAgencia_Codigo->Text(), FAgencias->Ids(), binds),   // a code wins over the list
//       CondicaoLinhasLista(IdsLista(*cdsGrupoLinha), binds),
//   });                                                // " AND ... AND ..." or empty
//   KyOpenQuery(DM->ConnectionLeitura, QStringLiteral("SELECT ... WHERE TRUE") + filtro, binds);
// The widget part of the kit (the page check, the coupled code edits, the loader and the result
// grid) is uKitDemonstrativo.h.

#include "Currency.h"
#include "DateTime.h"
#include "Params.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The non-empty conditions joined with " AND ", the whole led by " AND " so that it follows a
// fixed WHERE; empty when there is none.
QString JuntarCondicoes(const QStringList& Condicoes);

// The agency of the query: the single agency's code when typed (the list then ignored), else the
// listed agencies' ids, else none (empty). The code is bound as text: "0012" is not "12".
QString CondicaoAgencia(const QString& Agencia_Codigo, const QList<int>& Agencias, SqlBinds& Binds,
                        const QString& ColunaCodigo = QStringLiteral("Seccionamento.Codigo"),
                        const QString& ColunaId = QStringLiteral("Seccionamento.Id"));
// The listed lines ("Linha.Id IN (...)"), none when the list is empty.
QString CondicaoLinhasLista(const QList<int>& Linhas, SqlBinds& Binds,
                            const QString& ColunaId = QStringLiteral("Linha.Id"));
// A typed code equal to the column, bound; none for an empty code.
QString CondicaoCodigo(const QString& Coluna, const QString& Codigo, const char* Nome, SqlBinds& Binds);

// The ticket types the statements count ("01", "02", "03", "07", "10" to "23", "26"), as the
// items of an IN list.
extern const char* const SqlTiposPassagemContados;
// The sum of the ticket's discount items (0 without any), for the legacy ticket under Alias: one
// look-up on the items' ticket key, no grouping of the whole item table. Condicao, when given,
// keeps only the items it admits (over DescontoItem).
QString SqlDescontosPassagem(const QString& Alias, const QString& Condicao = {});

// Parte / Total × 100 − Menos, exactly, rounded to two decimals: halves to the even digit when
// ParaPar, else away from zero; none when Total is 0.
std::optional<Currency> PercentualExato(Currency Parte, Currency Total, bool ParaPar, int Menos = 0);

// What the parameter page holds when the user moves forward, for the page check. An entity the
// form does not have stays absent; a description is what its look-up found (empty: unknown).
struct TCodigoVerificado {
    QString Rotulo;
    QString Codigo;
    QString Descricao;
    bool Exigido = false;
};
struct TParametrosVerificados {
    std::optional<TCodigoVerificado> Linha, Empresa, PoderConcedente, Agencia, UF;
    // The agency may be left empty by the user who holds actNaoRestringirSetor.
    bool NaoRestringirSetor = false;
    bool TemPeriodo = false;
    TDateTime DataInicial, DataFinal;
};
// Which control the first failure names and its message.
enum class TCampoParametro { Nenhum, Linha, Empresa, PoderConcedente, Agencia, UF, DataInicial, DataFinal };
struct TFalhaParametros {
    TCampoParametro Campo = TCampoParametro::Nenhum;
    QString Mensagem;
};
// The checks in their order: line, company, granting authority, agency, state, period; the first
// failure, none when all pass.
std::optional<TFalhaParametros> VerificarParametros(const TParametrosVerificados& P);
