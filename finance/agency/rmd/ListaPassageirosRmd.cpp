/*
 * Turns the legacy tickets behind an RMD's item ranges into passenger lists, in two steps that
 * meet in client data sets. The load reads the tickets with one query and splits them by its
 * Considerada column into a set to list and a set to show as ignored. The write then takes the
 * considered set, walks it in order, opens a list where the departure changes and adds the tickets
 * as items. It depends on the order the load gives, since it compares a row's departure with that
 * of the row before it. Both steps and the item grid's listed mark find tickets by the item's
 * model, series and number range.
 */
#include "ListaPassageirosRmd.h"

#include "Exception.h"
#include "ItemRmd.h"
#include "KyDBClient.h"
#include "KyMessages.h"
#include "KyMultiInsert.h"
#include "KyQuery.h"
#include "KyZQuery.h"
#include "SqlConnection.h"

#include <QHash>
#include <QSet>

// A passenger-list item (alias l) holding a ticket of the RMD item's range; the list keeps the
// legacy record's model and series as they come, filled with blanks.
#define RMD_TICKET_LISTADO                                                                                             \
    "TRIM(l.Modelo) = RMDItem.Modelo AND TRIM(l.Serie) = RMDItem.Serie"                                                \
    " AND CAST(TRIM(l.Bilhete) AS UNSIGNED) BETWEEN CAST(RMDItem.NumeroInicial AS UNSIGNED)"                           \
    " AND CAST(RMDItem.NumeroFinal AS UNSIGNED)"
// Meant to be embedded in a statement that has RMDItem in scope, as the item grid does for its
// hidden EmListaPas column. The numbers are cast before BETWEEN because they are text of differing
// width: compared as text, "99" would sort after "0000000150", while as numbers 99 lies inside 1
// to 150.
const char* const SEmListaPasRmd = "EXISTS (SELECT 1 FROM ListaPasTmpItem l WHERE " RMD_TICKET_LISTADO ")";

namespace {

// The fields in the order the load's statement gives them.
const std::vector<TKyCampoMemoria> kCampos = {
    {.Nome = "DataViagem", .Tipo = ftDate, .Rotulo = "Data viagem", .Largura = 10},
    {.Nome = "Horario", .Tipo = ftTime, .Rotulo = "Horário", .Largura = 7},
    {.Nome = "Categoria", .Tamanho = 5, .Rotulo = "Categoria", .Largura = 2},
    {.Nome = "Linha_Id", .Tipo = ftInteger, .Opcoes = coOculto},
    {.Nome = "Linha_Codigo", .Tamanho = 10, .Rotulo = "Linha", .Largura = 6},
    {.Nome = "Sentido", .Tamanho = 10, .Rotulo = "Sentido", .Largura = 6},
    {.Nome = "Serie", .Tamanho = 5, .Rotulo = "Série"},
    {.Nome = "Modelo", .Tamanho = 10, .Rotulo = "Modelo"},
    {.Nome = "Bilhete", .Tamanho = 10, .Rotulo = "Nº Bilhete", .Largura = 11},
    {.Nome = "Valor", .Tipo = ftCurrency, .Rotulo = "Valor", .Largura = 10},
    {.Nome = "SeccionamentoEmitente_Id", .Tipo = ftInteger, .Opcoes = coOculto},
    {.Nome = "SeccionamentoEmitente_Codigo", .Tamanho = 10, .Rotulo = "Código", .Largura = 6},
    {.Nome = "SeccionamentoEmitente_Nome", .Tamanho = 100, .Rotulo = "Emitente", .Largura = 25},
    {.Nome = "SeccionamentoDestino_Id", .Tipo = ftInteger, .Opcoes = coOculto},
    {.Nome = "SeccionamentoDestino_Codigo", .Tamanho = 10, .Rotulo = "Código", .Largura = 6},
    {.Nome = "SeccionamentoDestino_Nome", .Tamanho = 100, .Rotulo = "Destino", .Largura = 25},
};

// Makes one comparable text of a ticket whatever its padding: the blanks go and the number loses
// its leading zeros, so "0000000123" and " 123" both end in 123. The 0x1f separator keeps model
// "1" with series "23" apart from model "12" with series "3". A number that does not parse becomes
// 0.
QString chaveBilhete(const QString& Modelo, const QString& Serie, const QString& Bilhete)
{
    return Modelo.trimmed() + QChar(0x1f) + Serie.trimmed() + QChar(0x1f)
           + QString::number(Bilhete.trimmed().toLongLong());
}

} // namespace

// Gives a set its columns before there are rows, so that a grid can be bound to it. The index has
// the same leading fields as the load's ORDER BY, which keeps the tickets of one departure next to
// each other.
void CriarCamposListaPassageiros(TKyClientDataSet& Dados)
{
    // The fields must exist before the two calls below can refer to them by name.
    Dados.Criar(kCampos);
    Dados.FieldByName(QStringLiteral("Valor")).setDisplayFormat(QStringLiteral("#,##0.00##"));
    Dados.setIndexFieldNames(QStringLiteral("DataViagem;Horario;Linha_Codigo;Categoria;Bilhete"));
}

// A ticket counts as considered when it has a trip date, leaves from the RMD's agency and its line
// code is found in Linha. The LEFT JOINs keep tickets with an unknown line or destination in the
// result, so that they turn up as ignored instead of vanishing. The statement pads model and
// series on the RMDItem side, which leaves the legacy columns bare in the join.
void CarregarPassagensLista(SqlConnection& Conexao, int Rmd_Id, const QStringList& TiposLinha,
                            TKyClientDataSet& Consideradas, TKyClientDataSet& Ignoradas,
                            const std::function<bool()>& Continuar)
{
    // With no line type given this is empty and the statement gets no extra condition; otherwise
    // the condition is prefixed with the RMDItem alias.
    QString tipos = FiltroTiposLinhaRmd(TiposLinha);
    // The legacy record keeps model and series filled with blanks on the left.
    auto q = KyOpenQuery(
        Conexao,
        QStringLiteral(
            "SELECT p.Viagem AS DataViagem, p.HorInic AS Horario, p.Categ AS Categoria, Linha.Id AS Linha_Id,"
            " p.CodLin AS Linha_Codigo, p.Sentido, p.Serie, p.Modelo, p.Bilhete, p.Tarifa AS Valor,"
            " Emitente.Id AS SeccionamentoEmitente_Id, p.CodAgExt AS SeccionamentoEmitente_Codigo,"
            " Emitente.Nome AS SeccionamentoEmitente_Nome, Destino.Id AS SeccionamentoDestino_Id,"
            " p.CodDes AS SeccionamentoDestino_Codigo, Destino.Nome AS SeccionamentoDestino_Nome,"
            " p.Viagem IS NOT NULL AND p.CodOrig = Agencia.Codigo AND Linha.Id IS NOT NULL AS Considerada"
            " FROM RMD JOIN RMDItem ON RMDItem.RMD_Id = RMD.Id"
            " JOIN PessoaEmpresa Empresa ON Empresa.Pessoa_Id = RMD.Pessoa_Id_Empresa"
            " JOIN Seccionamento Agencia ON Agencia.Id = RMD.Seccionamento_Id_Agencia"
            " JOIN RoDaz.MVDQA50 p ON p.Codigo = Empresa.Codigo AND p.Modelo = LPAD(RMDItem.Modelo, 10, ' ')"
            " AND p.Serie = LPAD(RMDItem.Serie, 5, ' ') AND p.Bilhete BETWEEN RMDItem.NumeroInicial"
            " AND RMDItem.NumeroFinal AND p.Venda = RMD.DataVenda AND p.CodAgExt = Agencia.Codigo"
            " LEFT JOIN Linha ON Linha.Codigo = p.CodLin"
            " LEFT JOIN Seccionamento Emitente ON Emitente.Codigo = p.CodAgExt"
            " LEFT JOIN Seccionamento Destino ON Destino.Codigo = p.CodDes"
            " WHERE RMD.Id = :Rmd%1"
            " ORDER BY p.Viagem, p.HorInic, p.CodLin, p.Categ, p.Bilhete")
            .arg(tipos.isEmpty() ? QString() : QStringLiteral(" AND RMDItem.") + tipos),
        {{"Rmd", Rmd_Id}});
    // The rows are gathered here first, so a cancel or an error in the loop leaves the caller's
    // two sets as they were.
    std::vector<std::vector<Variant>> consideradas, ignoradas;
    const int n = int(kCampos.size());
    // Fetched once before the loop, since the field object serves for every row.
    Field& considerada = q->FieldByName(QStringLiteral("Considerada"));
    for (q->First(); !q->Eof(); q->Next()) {
        if (Continuar && !Continuar())
            throw EAbort();
        std::vector<Variant> linha;
        linha.reserve(std::size_t(n));
        // Values are taken by position, so the SELECT must list its columns in the order of
        // kCampos. Considerada comes after them and is not copied. A new field has to be added at
        // the same place in both.
        for (int i = 0; i < n; ++i)
            linha.push_back(q->FieldAt(i).Value());
        (considerada.AsInteger() != 0 ? consideradas : ignoradas).push_back(std::move(linha));
    }
    // The sets receive the rows in query order, which the write relies on.
    Consideradas.Criar(kCampos, std::move(consideradas));
    Ignoradas.Criar(kCampos, std::move(ignoradas));
    for (TKyClientDataSet* d : {&Consideradas, &Ignoradas}) {
        // The display format is not part of kCampos, so it is set again once the fields have been
        // created with the rows.
        d->FieldByName(QStringLiteral("Valor")).setDisplayFormat(QStringLiteral("#,##0.00##"));
        // Both sets are left on their first ticket for whoever shows them.
        d->First();
    }
}

// Tickets 101 and 102 at 08:00 and 103 at 10:00 on one line give 2 lists and 3 items. If 101 is
// already in a list, 102 is skipped with it and the result is 1 list and 1 item. The result counts
// what was written, not what was skipped.
TResultadoListasPassageiros GravarListasPassageiros(SqlConnection& Conexao, int Rmd_Id, TKyClientDataSet& Consideradas)
{
    TResultadoListasPassageiros r;
    KyRetryOnDeadlock(Conexao, [&] {
        // The body can run again after a deadlock, so the counts restart here; otherwise the
        // rolled back attempt would be counted too.
        r = {};
        auto rmd = KyOpenQuery(
            Conexao,
            QStringLiteral("SELECT Pessoa_Id_Empresa, Seccionamento_Id_Agencia, DataVenda FROM RMD WHERE Id = :Rmd"
                           " FOR UPDATE"),
            {{"Rmd", Rmd_Id}});
        // The RMD may have been deleted between the load and this write.
        if (rmd->IsEmpty())
            RaiseError(QStringLiteral("Nenhum registro encontrado."));
        const Variant empresa = rmd->FieldAt(0).Value();
        const Variant agencia = rmd->FieldAt(1).Value();
        const Variant venda = rmd->FieldAt(2).Value();
        // The tickets of the RMD's ranges already in a list, and the lines' ends, in one go each.
        QSet<QString> listadas;
        {
            auto q = KyOpenQuery(Conexao,
                                 QStringLiteral("SELECT l.Modelo, l.Serie, l.Bilhete FROM ListaPasTmpItem l"
                                                " JOIN RMDItem ON RMDItem.RMD_Id = :Rmd AND " RMD_TICKET_LISTADO),
                                 {{"Rmd", Rmd_Id}});
            // A ticket covered by two item ranges comes back twice from the join; the set keeps it
            // once.
            for (q->First(); !q->Eof(); q->Next())
                listadas.insert(
                    chaveBilhete(q->FieldAt(0).AsString(), q->FieldAt(1).AsString(), q->FieldAt(2).AsString()));
        }
        // Line id to its origin and destination sections, read beforehand so that opening a list
        // costs no query of its own.
        QHash<int, std::pair<Variant, Variant>> linhas;
        {
            QList<Variant> ids;
            for (Consideradas.First(); !Consideradas.Eof(); Consideradas.Next())
                if (!ids.contains(Consideradas.FieldByName(QStringLiteral("Linha_Id")).Value()))
                    ids << Consideradas.FieldByName(QStringLiteral("Linha_Id")).Value();
            // Without this test an empty set would produce "IN ()", which is not valid SQL.
            if (!ids.isEmpty()) {
                SqlBinds binds;
                auto q = KyOpenQuery(Conexao,
                                     QStringLiteral("SELECT Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id"
                                                    " FROM Linha WHERE Id IN (")
                                         + KyBindList("Linha", ids, binds) + QStringLiteral(")"),
                                     binds);
                for (q->First(); !q->Eof(); q->Next())
                    linhas.insert(q->FieldAt(0).AsInteger(), {q->FieldAt(1).Value(), q->FieldAt(2).Value()});
            }
        }
        // The column order here is the order of the values given to Add further down.
        KyMultiInsert itens(Conexao,
                            QStringLiteral("INSERT INTO ListaPasTmpItem (ListaPasTmp_Id, Seccionamento_Id_Destino,"
                                           " Seccionamento_Id_Origem, Seccionamento_Id_Emitente, Bilhete, Serie,"
                                           " Modelo, Valor, DataVenda)"));
        // A departure key contains separators, so it differs from this empty start and the first
        // ticket opens a group.
        QString grupo;
        bool pular = false;
        int lista = 0;
        for (Consideradas.First(); !Consideradas.Eof(); Consideradas.Next()) {
            const auto campo = [&](const char* n) -> Field& {
                return Consideradas.FieldByName(QString::fromLatin1(n));
            };
            // The four values that identify a departure. The line goes in by id, the value that
            // the list row stores.
            const QString chave = QStringList{campo("DataViagem").AsString(), campo("Horario").AsString(),
                                              campo("Linha_Id").AsString(), campo("Categoria").AsString()}
                                      .join(QChar(0x1f));
            if (chave != grupo) {
                grupo = chave;
                // Decided by the first ticket of the departure and kept for the others.
                pular = listadas.contains(
                    chaveBilhete(campo("Modelo").AsString(), campo("Serie").AsString(), campo("Bilhete").AsString()));
                // Zero means that the departure has no list row yet; the first ticket that is not
                // skipped creates it.
                lista = 0;
            }
            if (pular)
                continue;
            if (lista == 0) {
                // A line id that the query did not return gets 0 for both ends.
                const auto fim = linhas.value(campo("Linha_Id").AsInteger(), {Variant(0), Variant(0)});
                KyExecSQL(Conexao,
                          QStringLiteral("INSERT INTO ListaPasTmp (Seccionamento_Id_Destino, Seccionamento_Id_Origem,"
                                         " Linha_Id, Seccionamento_Id_Agencia, Pessoa_Id_Empresa, DataViagem, Horario,"
                                         " Categoria) VALUES (:Destino, :Origem, :Linha, :Agencia, :Empresa, :Dia,"
                                         " :Hora, :Categoria)"),
                          {{"Destino", fim.second},
                           {"Origem", fim.first},
                           {"Linha", campo("Linha_Id").Value()},
                           {"Agencia", agencia},
                           {"Empresa", empresa},
                           {"Dia", campo("DataViagem").Value()},
                           {"Hora", campo("Horario").Value()},
                           {"Categoria", campo("Categoria").Value()}});
                // Read straight after the list's INSERT, before another insert on this connection
                // can change it.
                lista = int(Conexao.LastInsertId());
                ++r.Listas;
            }
            // The issuing section also serves as origin: the load accepts a ticket only when both
            // its origin and its issuer are the RMD's agency. The sale date is that of the RMD,
            // which the load's join required of the ticket.
            itens.Add({lista, campo("SeccionamentoDestino_Id").Value(), campo("SeccionamentoEmitente_Id").Value(),
                       campo("SeccionamentoEmitente_Id").Value(), campo("Bilhete").Value(), campo("Serie").Value(),
                       campo("Modelo").Value(), campo("Valor").Value(), venda});
            ++r.Itens;
        }
        // Sends the rows still waiting. It has to stay inside the retried body, so that lists and
        // items are committed or rolled back together.
        itens.Send();
    });
    return r;
}
