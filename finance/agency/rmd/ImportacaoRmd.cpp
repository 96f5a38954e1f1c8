/*
 * Copies generated RMDs into the typed tables RMDTmp and RMDTmpItem. The selection condition comes
 * from CondicaoRmd plus a date filter of its own, and the selected RMDs are read into memory with
 * their ranges and cancelled numbers. A second loop then splits the ranges of an RMD between an
 * "Estadual" and a "Federal" target, finds or creates the typed RMD for that company, day and
 * target, and queues the rows. Reading and writing share one body under KyRetryOnDeadlock, so a
 * repeated attempt starts again from the selection.
 */
#include "ImportacaoRmd.h"

#include "Exception.h"
#include "ImpressaoRmd.h"
#include "KyMessages.h"
#include "KyMultiInsert.h"
#include "KyQuery.h"
#include "SqlConnection.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace {

struct Faixa {
    int Tipo; // 1 to 3
    QString Modelo, Serie;
    qint64 Inicial, Final;
    bool Cancelada;
};

struct RmdLido {
    int Id, Empresa_Id;
    QDate Venda;
    std::vector<Faixa> Faixas;
};

} // namespace

TResultadoImportacaoRmd ImportarRmds(SqlConnection& Conexao, const TImportarRmd& Opcoes,
                                     const std::function<bool(int Feitos, int Total)>& Continuar)
{
    TRelRmd selecao;
    // The dates are left out of this selection on purpose: CondicaoRmd treats a single date as an
    // open-ended bound, while here a single date has to match nothing.
    selecao.Empresa = Opcoes.Empresa;
    selecao.UF = Opcoes.UF;
    selecao.Agencia = Opcoes.Agencia;
    QString condicao = CondicaoRmd(Conexao, selecao);
    const bool datas = Opcoes.DataInicial.isValid() || Opcoes.DataFinal.isValid();
    if (datas) // an empty date against a given one matches nothing
        condicao += Opcoes.DataInicial.isValid() && Opcoes.DataFinal.isValid()
                        ? QStringLiteral(" AND RMD.DataVenda BETWEEN %1 AND %2")
                              .arg(Conexao.QuotedString(Opcoes.DataInicial.toString(QStringLiteral("yyyy-MM-dd"))),
                                   Conexao.QuotedString(Opcoes.DataFinal.toString(QStringLiteral("yyyy-MM-dd"))))
                        : QStringLiteral(" AND FALSE");
    // With no line type chosen the list stays empty: the RMDs are still counted in Rmds, but no
    // item is read and nothing is written.
    QList<Variant> tipos;
    if (Opcoes.Municipal || Opcoes.Todos)
        tipos << Variant(1);
    if (Opcoes.Estadual || Opcoes.Todos)
        tipos << Variant(2);
    if (Opcoes.Federal || Opcoes.Todos)
        tipos << Variant(3);

    TResultadoImportacaoRmd r;
    KyRetryOnDeadlock(Conexao, [&] {
        // The body may run again after a deadlock, so the result is cleared here and the working
        // containers live inside the lambda. Without this, counts and Ids of a failed attempt
        // would add up with those of the next.
        r = {};
        std::vector<RmdLido> rmds;
        // Maps an RMD id to its index in rmds; an index stays valid while the vector grows, which
        // a pointer would not.
        QHash<int, std::size_t> posicao;
        {
            auto q = KyOpenQuery(
                Conexao, QStringLiteral("SELECT RMD.Id, RMD.Pessoa_Id_Empresa, RMD.DataVenda FROM RMD"
                                        " LEFT JOIN PessoaEmpresa Empresa ON Empresa.Pessoa_Id = RMD.Pessoa_Id_Empresa"
                                        " LEFT JOIN Seccionamento Agencia ON Agencia.Id = RMD.Seccionamento_Id_Agencia"
                                        " LEFT JOIN Localidade ON Localidade.Id = Agencia.Localidade_Id"
                                        " LEFT JOIN UF ON UF.Id = Localidade.UF_Id WHERE %1 ORDER BY RMD.Id")
                             .arg(condicao));
            for (q->First(); !q->Eof(); q->Next()) {
                posicao.insert(q->FieldAt(0).AsInteger(), rmds.size());
                rmds.push_back(
                    {q->FieldAt(0).AsInteger(), q->FieldAt(1).AsInteger(), q->FieldAt(2).AsDateTime().toQDate(), {}});
            }
        }
        if (rmds.empty())
            RaiseError(QStringLiteral("Nenhum registro encontrado."));
        r.Rmds = int(rmds.size());
        if (!tipos.isEmpty()) {
            // The items of the chosen line types and their cancelled numbers, each cancelled number
            // after the ranges of its RMD, in two statements for all the RMDs.
            QList<Variant> ids;
            for (const RmdLido& l : rmds)
                ids << Variant(l.Id);
            SqlBinds binds;
            const QString lista = KyBindList("Rmd", ids, binds);
            const QString listaTipos = KyBindList("Tipo", tipos, binds);
            // The order of the two passes matters: whole ranges are appended first, so the
            // cancelled numbers of an RMD land behind them.
            for (bool canceladas : {false, true}) {
                auto q = KyOpenQuery(
                    Conexao,
                    canceladas
                        ? QStringLiteral("SELECT i.RMD_Id, i.TipoLinha + 0, i.Modelo, i.Serie, c.Numero, c.Numero"
                                         " FROM RMDCancel c JOIN RMDItem i ON i.Id = c.RMDItem_Id"
                                         " WHERE i.RMD_Id IN (%1) AND i.TipoLinha + 0 IN (%2) ORDER BY i.Id, c.Numero")
                              .arg(lista, listaTipos)
                        : QStringLiteral("SELECT RMD_Id, TipoLinha + 0, Modelo, Serie, NumeroInicial, NumeroFinal"
                                         " FROM RMDItem WHERE RMD_Id IN (%1) AND TipoLinha + 0 IN (%2) ORDER BY Id")
                              .arg(lista, listaTipos),
                    binds);
                // Both statements return the same six columns. The cancelled one selects its
                // number twice, so a cancelled 57 becomes a range from 57 to 57. The lookup in
                // posicao finds its id because the query is limited to the ids in rmds.
                for (q->First(); !q->Eof(); q->Next())
                    rmds[posicao.value(q->FieldAt(0).AsInteger())].Faixas.push_back(
                        {q->FieldAt(1).AsInteger(), q->FieldAt(2).AsString(), q->FieldAt(3).AsString(),
                         q->FieldAt(4).AsString().toLongLong(), q->FieldAt(5).AsString().toLongLong(), canceladas});
            }
        }

        KyMultiInsert faixas(
            Conexao, QStringLiteral("INSERT INTO RMDTmpItem (RMDTmp_Id, Modelo, Serie, Inicial, Final, Situacao)"));
        // Remembers the typed RMD already found or created for a company, day and target, so that
        // several source RMDs with the same key share it and the table is asked once per key.
        QHash<QString, int> digitados;
        int feitos = 0;
        for (const RmdLido& l : rmds) {
            // Asked before an RMD is handled, so with three RMDs it receives 0, 1 and 2 of 3. The
            // exception leaves the transaction body before Send.
            if (Continuar && !Continuar(feitos, r.Rmds))
                throw EAbort();
            ++feitos;
            for (const char* alvo : {"Estadual", "Federal"}) {
                const bool estadual = alvo[0] == 'E';
                std::vector<const Faixa*> doAlvo;
                // Type 3 goes to "Federal" and types 1 and 2 to "Estadual". An RMD holding both
                // kinds therefore feeds two typed RMDs, and a target without ranges creates none.
                for (const Faixa& f : l.Faixas)
                    if (estadual ? f.Tipo != 3 : f.Tipo == 3)
                        doAlvo.push_back(&f);
                if (doAlvo.empty())
                    continue;
                const QString chave =
                    QStringLiteral("%1|%2|%3").arg(l.Empresa_Id).arg(l.Venda.toJulianDay()).arg(QLatin1String(alvo));
                int id = digitados.value(chave);
                // A missing key yields 0, which stands for "not reached yet".
                if (!id) {
                    // An existing typed RMD is reused, the lowest Id when there are several, and
                    // FOR UPDATE keeps its row locked until the transaction ends.
                    const Variant existente = KyScalar(
                        Conexao,
                        QStringLiteral("SELECT Id FROM RMDTmp WHERE Pessoa_Id_Empresa = :Empresa AND DataEmissao = :Dia"
                                       " AND TipoLinha = :Tipo ORDER BY Id LIMIT 1 FOR UPDATE"),
                        {{"Empresa", l.Empresa_Id},
                         {"Dia", l.Venda.toString(QStringLiteral("yyyy-MM-dd"))},
                         {"Tipo", QString::fromLatin1(alvo)}});
                    if (existente.isNullOrUnassigned()) {
                        // A new typed RMD takes the Id of the first source RMD that reached it as
                        // its Numero and starts with zero amounts.
                        KyExecSQL(
                            Conexao,
                            QStringLiteral("INSERT INTO RMDTmp (Numero, DataEmissao, ValorContabil, BaseCalculo,"
                                           " Aliquota, Pessoa_Id_Empresa, TipoLinha) VALUES (:Numero, :Dia, 0, 0, 0,"
                                           " :Empresa, :Tipo)"),
                            {{"Numero", QString::number(l.Id)},
                             {"Dia", l.Venda.toString(QStringLiteral("yyyy-MM-dd"))},
                             {"Empresa", l.Empresa_Id},
                             {"Tipo", QString::fromLatin1(alvo)}});
                        id = int(Conexao.LastInsertId());
                        ++r.RmdsDigitados;
                    } else
                        id = existente.toInt();
                    digitados.insert(chave, id);
                    if (std::find(r.Ids.begin(), r.Ids.end(), id) == r.Ids.end())
                        r.Ids.push_back(id);
                }
                for (const Faixa* f : doAlvo) {
                    // Municipal ranges are marked by an asterisk after the model, since they share
                    // the "Estadual" target with the state ones: model "X" of type 1 is written as
                    // "X*".
                    faixas.Add({id, f->Tipo == 1 ? f->Modelo + QLatin1Char('*') : f->Modelo, f->Serie, f->Inicial,
                                f->Final, QString::fromLatin1(f->Cancelada ? "Cancelado" : "Normal")});
                    ++(f->Cancelada ? r.Canceladas : r.Faixas);
                }
            }
        }
        // Has to follow the last Add and stay inside the body, so that the queued rows belong to
        // the same transaction as their RMDTmp rows.
        faixas.Send();
    });
    return r;
}
