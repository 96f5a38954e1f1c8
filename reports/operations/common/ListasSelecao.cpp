/*
 * Fills and reads the in-memory lists behind the choice of lines, vehicles, schedules and RMD
 * types, and turns them into SQL conditions with bound values. A Preparar method comes first,
 * since it creates the fields and indexes the adding methods rely on. Line and vehicle picks go
 * through acrescentar, which skips rows already listed; schedules ticked in the dialog's list
 * leave HorariosMarcados as THorarios, the form AdicionarHorariosLinha takes to place them under a
 * line. For the query, IdsLista and HorariosLista read the lists back and CondicaoLinhas merges
 * both into one condition.
 */
#include "ListasSelecao.h"

#include "KyDBClient.h"
#include "KyQuery.h"
#include "SqlConnection.h"
#include "uEvento.h"

#include <QScopeGuard>

namespace {

// Appends each row of the query not yet listed: the list's order put back and its first row made
// current afterwards, also when an error ends the loop.
template <typename F> int acrescentar(TKyClientDataSet& Lista, DataSet& Consulta, const char* CampoId, F&& Preencher)
{
    Lista.CheckBrowseMode();
    const QString ordem = Lista.IndexFieldNames();
    // Declared before the guard below, so it is destroyed after it: the display order is back by
    // the time the first record is chosen, which makes it the first row the user sees and not the
    // lowest Id.
    const DisabledControls quieto(Lista, DisabledControls::FirstRecord);
    auto restaurar = qScopeGuard([&] { Lista.setIndexFieldNames(ordem); });
    // FindKey searches by the current index, so the list has to be ordered by Id during the loop.
    Lista.setIndexFieldNames(QStringLiteral("Id"));
    int n = 0;
    const Field& id = Consulta.FieldByName(CampoId);
    for (Consulta.First(); !Consulta.Eof(); Consulta.Next()) {
        // With 3 and 5 listed and a query giving 5 and 7, only 7 is appended and the result is 1;
        // row 5 keeps all its values. A row repeated within the query is skipped the same way, as
        // its first copy is already posted.
        if (Lista.FindKey({id.Value()}))
            continue;
        Lista.Append();
        Lista.ForceValue(QStringLiteral("Id"), id.Value());
        Preencher(Consulta);
        Lista.Post();
        ++n;
    }
    return n;
}

// Ends at WHERE, so each caller must append a condition. The left joins keep a line whose origin
// or destination is missing; CONCAT then gives NULL for its description.
const char* const SqlLinhas = R"(SELECT Linha.Id AS Linha_Id, Linha.Codigo AS Linha_Codigo,
       CONCAT(Origem.Nome, ' x ', Destino.Nome) AS Linha_Descricao
  FROM Linha
  LEFT JOIN Seccionamento AS Origem ON Origem.Id = Linha.SeccionamentoOrigem_Id
  LEFT JOIN Seccionamento AS Destino ON Destino.Id = Linha.SeccionamentoDestino_Id
 WHERE )";

} // namespace

void PrepararListaLinhas(TKyClientDataSet& Lista)
{
    Lista.Criar({{"Id", ftInteger, 0, nullptr, 0, coOculto},
                 {"Codigo", ftString, 7, "Código", 10},
                 {"Descricao", ftString, 148, "Descrição", 140, coSomenteLeitura},
                 {"Grupo_Id", ftInteger, 0, nullptr, 0, coOculto},
                 {"Grupo_Descricao", ftString, 50, nullptr, 0, coOculto},
                 {"Grupo_EmpresaCodigo", ftString, 10, nullptr, 0, coOculto},
                 {"Grupo_EmpresaNomeUsual", ftString, 30, nullptr, 0, coOculto}});
    // The unique index backs the rule that acrescentar keeps by its search: one row per line,
    // whichever group brought it.
    Lista.AddIndex(QStringLiteral("IX_Id"), QStringLiteral("Id"), true);
    Lista.setIndexFieldNames(QStringLiteral("Grupo_EmpresaCodigo;Grupo_Descricao;Codigo"));
}

// The group's own fields are copied from Grupo, not read from the query, so the caller must pass
// them filled; they also decide where the new rows sort. The result can be 0 for a group with
// lines, when all of them were listed before.
int AdicionarLinhasGrupo(TKyClientDataSet& Lista, SqlConnection& Conexao, const TGrupoLinhaLista& Grupo)
{
    // The subquery with IN returns a line once even if the group holds it twice. The order here
    // only sets the order of appending; what the list shows follows its own index.
    auto q = KyOpenQuery(Conexao,
                         QString::fromUtf8(SqlLinhas)
                             + QStringLiteral("Linha.Id IN (SELECT Linha_Id FROM GrupoLinhaItem WHERE GrupoLinha_Id = "
                                              ":Grupo_Id) ORDER BY Linha.Codigo"),
                         {{"Grupo_Id", Grupo.Id}});
    return acrescentar(Lista, *q, "Linha_Id", [&](DataSet& c) {
        Lista.ForceValue(QStringLiteral("Codigo"), c.FieldByName("Linha_Codigo").Value());
        // The cuts in these assignments match the field sizes given in PrepararListaLinhas; a size
        // changed there must be changed here too.
        Lista.ForceValue(QStringLiteral("Descricao"), c.FieldByName("Linha_Descricao").AsString().left(148));
        Lista.ForceValue(QStringLiteral("Grupo_Id"), Grupo.Id);
        Lista.ForceValue(QStringLiteral("Grupo_Descricao"), Grupo.Descricao.left(50));
        Lista.ForceValue(QStringLiteral("Grupo_EmpresaCodigo"), Grupo.Empresa_Codigo.left(10));
        Lista.ForceValue(QStringLiteral("Grupo_EmpresaNomeUsual"), Grupo.Empresa_NomeUsual.left(30));
    });
}

// False also comes back when no line has this id, as the query is then empty and nothing is added;
// a caller can't take false alone as proof that the line is listed.
bool AdicionarLinha(TKyClientDataSet& Lista, SqlConnection& Conexao, int Linha_Id)
{
    Lista.CheckBrowseMode();
    // Looking before the query saves a trip to the server and leaves the cursor on the row found,
    // which acrescentar would not do, since it ends on the first row.
    if (Lista.Locate(QStringLiteral("Id"), Variant(Linha_Id)))
        return false;
    auto q = KyOpenQuery(Conexao, QString::fromUtf8(SqlLinhas) + QStringLiteral("Linha.Id = :Id"), {{"Id", Linha_Id}});
    // The group fields are left unset, which is what sorts single lines ahead of the grouped ones.
    return acrescentar(Lista, *q, "Linha_Id",
                       [&](DataSet& c) {
                           Lista.ForceValue(QStringLiteral("Codigo"), c.FieldByName("Linha_Codigo").Value());
                           Lista.ForceValue(QStringLiteral("Descricao"),
                                            c.FieldByName("Linha_Descricao").AsString().left(148));
                       })
           > 0;
}

void PrepararListaVeiculos(TKyClientDataSet& Lista)
{
    Lista.Criar({{"Id", ftInteger, 0, nullptr, 0, coOculto},
                 {"Codigo", ftString, 7, "Código", 10},
                 {"Placa", ftString, 10, "Placa", 10, coSomenteLeitura},
                 {"Grupo_Id", ftInteger, 0, nullptr, 0, coOculto},
                 {"Grupo_Descricao", ftString, 50, nullptr, 0, coOculto},
                 {"Veiculo_EmpresaCodigo", ftString, 10, "Empresa", 10, coSomenteLeitura},
                 {"Veiculo_EmpresaNomeUsual", ftString, 40, "Empresa nome", 45, coSomenteLeitura}});
    Lista.AddIndex(QStringLiteral("IX_Id"), QStringLiteral("Id"), true);
    Lista.setIndexFieldNames(QStringLiteral("Grupo_Descricao;Codigo;Placa"));
}

// The inner join with Pessoa leaves out a vehicle without a company, while the left join with
// PessoaEmpresa keeps one whose company has no code there. As with the lines, a vehicle already
// listed under another group stays in that group.
int AdicionarVeiculosGrupo(TKyClientDataSet& Lista, SqlConnection& Conexao, int Grupo_Id, const QString& Descricao)
{
    auto q = KyOpenQuery(Conexao, QStringLiteral(R"(SELECT Veiculo.Id AS Veiculo_Id, Veiculo.Codigo AS Veiculo_Codigo,
       Veiculo.Placa AS Veiculo_Placa, Pessoa.NomeUsual AS Veiculo_EmpresaNomeUsual,
       PessoaEmpresa.Codigo AS Veiculo_EmpresaCodigo
  FROM Veiculo
  JOIN Pessoa ON Pessoa.Id = Veiculo.Pessoa_Id_Empresa
  LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Pessoa.Id
 WHERE Veiculo.Id IN (SELECT Veiculo_Id FROM GrupoVeiculoItem WHERE GrupoVeiculo_Id = :Grupo_Id)
 ORDER BY Veiculo.Codigo)"),
                         {{"Grupo_Id", Grupo_Id}});
    return acrescentar(Lista, *q, "Veiculo_Id", [&](DataSet& c) {
        Lista.ForceValue(QStringLiteral("Codigo"), c.FieldByName("Veiculo_Codigo").AsString().left(7));
        Lista.ForceValue(QStringLiteral("Placa"), c.FieldByName("Veiculo_Placa").AsString().left(10));
        Lista.ForceValue(QStringLiteral("Grupo_Id"), Grupo_Id);
        Lista.ForceValue(QStringLiteral("Grupo_Descricao"), Descricao.left(50));
        Lista.ForceValue(QStringLiteral("Veiculo_EmpresaCodigo"),
                         c.FieldByName("Veiculo_EmpresaCodigo").AsString().left(10));
        Lista.ForceValue(QStringLiteral("Veiculo_EmpresaNomeUsual"),
                         c.FieldByName("Veiculo_EmpresaNomeUsual").AsString().left(40));
    });
}

// A list not yet created counts as empty. The ids come in the list's current order, and the user's
// row is current again afterwards.
QList<int> IdsLista(TKyClientDataSet& Lista)
{
    QList<int> ids;
    if (!Lista.Active())
        return ids;
    Lista.CheckBrowseMode();
    const DisabledControls quieto(Lista, DisabledControls::RestoreCursor);
    for (Lista.First(); !Lista.Eof(); Lista.Next())
        ids << Lista.FieldByName("Id").AsInteger();
    return ids;
}

void PrepararListaHorariosPorLinha(TKyClientDataSet& Lista)
{
    Lista.Criar({{"Linha_Id", ftInteger, 0, nullptr, 0, coOculto},
                 {"Linha_Codigo", ftString, 5, nullptr, 0, coOculto},
                 {"Horario_Id", ftInteger, 0, nullptr, 0, coOculto},
                 {"Horario_HoraSaida", ftTime, 0, "Hora de saída", 10, coSomenteLeitura},
                 {"Horario_Descricao", ftString, 100, "Descrição do horário", 77, coSomenteLeitura},
                 {"Horario_Sentido", ftString, 5, "Sentido", 10, coSomenteLeitura},
                 {"Horario_CategCodigo", ftString, 10, "Categoria", 10, coSomenteLeitura},
                 {"Horario_CategDescricao", ftString, 40, "Descrição", 40, coSomenteLeitura}});
    Lista.FieldByName("Horario_HoraSaida").setDisplayFormat(QStringLiteral("hh:nn"));
    Lista.AddIndex(QStringLiteral("IX_LinhaHorario"), QStringLiteral("Linha_Id;Horario_Id"), true);
    // The list is ordered by the line so that it can be limited to the rows of one line by a range
    // on Linha_Id.
    Lista.setIndexFieldNames(QStringLiteral("Linha_Id"));
}

int AdicionarHorariosLinha(TKyClientDataSet& Lista, int Linha_Id, const QString& Linha_Codigo,
                           const std::vector<THorarios>& Horarios)
{
    Lista.CheckBrowseMode();
    int n = 0;
    for (const THorarios& h : Horarios) {
        if (Lista.Locate(QStringLiteral("Linha_Id;Horario_Id"), {Variant(Linha_Id), Variant(h.Id)}))
            continue;
        Lista.Append();
        Lista.ForceValue(QStringLiteral("Linha_Id"), Linha_Id);
        Lista.ForceValue(QStringLiteral("Linha_Codigo"), Linha_Codigo.left(5));
        Lista.ForceValue(QStringLiteral("Horario_Id"), h.Id);
        Lista.ForceValue(QStringLiteral("Horario_HoraSaida"), h.HoraSaida);
        Lista.ForceValue(QStringLiteral("Horario_Descricao"), h.Descricao.left(100));
        Lista.ForceValue(QStringLiteral("Horario_Sentido"), h.Sentido.left(5));
        Lista.ForceValue(QStringLiteral("Horario_CategCodigo"), h.Categoria_Codigo.left(10));
        Lista.ForceValue(QStringLiteral("Horario_CategDescricao"), h.Categoria_Descricao.left(40));
        Lista.Post();
        ++n;
    }
    Lista.First();
    return n;
}

void ExcluirHorariosLinha(TKyClientDataSet& Lista, int Linha_Id)
{
    Lista.CheckBrowseMode();
    const DisabledControls quieto(Lista);
    // The range a scroll of the lines set would hide other lines' rows: walk the whole list.
    const bool faixa = Lista.RangeActive();
    // The range is not set again here, so the list is left showing all the lines' rows until the
    // caller limits it.
    if (faixa)
        Lista.CancelRange();
    Lista.First();
    // Delete already brings the following row under the cursor, so Next runs only for a row that
    // is kept; moving after a delete as well would skip a row.
    while (!Lista.Eof()) {
        if (Lista.FieldByName("Linha_Id").AsInteger() == Linha_Id)
            Lista.Delete();
        else
            Lista.Next();
    }
}

QString CondicaoLinhas(const QList<int>& Linhas, const std::vector<std::pair<int, int>>& Horarios, SqlBinds& Binds)
{
    if (Linhas.isEmpty())
        return QString();
    QList<Variant> livres, horarios;
    for (int id : Linhas) {
        bool com = false;
        for (const auto& [linha, horario] : Horarios)
            if (linha == id) {
                // No break here: the loop must go on to collect the line's other schedules.
                com = true;
                horarios << Variant(horario);
            }
        if (!com)
            livres << Variant(id);
    }
    // At least one part exists from here on, as each line put either itself or its schedules in a
    // list; the parentheses below can't end up empty.
    QStringList partes;
    if (!livres.isEmpty())
        partes << QStringLiteral("Linha.Id IN (") + KyBindList("ListaLinha", livres, Binds) + QLatin1Char(')');
    if (!horarios.isEmpty())
        partes << QStringLiteral("Horario.Id IN (") + KyBindList("ListaHorario", horarios, Binds) + QLatin1Char(')');
    // The outer parentheses keep the OR together when the caller joins this condition to others
    // with AND.
    return QLatin1Char('(') + partes.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

std::vector<std::pair<int, int>> HorariosLista(TKyClientDataSet& Horarios)
{
    std::vector<std::pair<int, int>> r;
    if (!Horarios.Active())
        return r;
    Horarios.CheckBrowseMode();
    // Every line's rows, whatever line the list shows now.
    if (Horarios.RangeActive())
        Horarios.CancelRange();
    for (Horarios.First(); !Horarios.Eof(); Horarios.Next())
        r.emplace_back(Horarios.FieldByName("Linha_Id").AsInteger(), Horarios.FieldByName("Horario_Id").AsInteger());
    return r;
}

// The lines decide: with none listed the condition is empty, whatever schedules the second list
// holds.
QString CondicaoLinhasHorarios(TKyClientDataSet& Linhas, TKyClientDataSet& Horarios, SqlBinds& Binds)
{
    return CondicaoLinhas(IdsLista(Linhas), HorariosLista(Horarios), Binds);
}

void PrepararListaHorarioDlg(TKyClientDataSet& Lista)
{
    Lista.Criar({{"Marcada", ftBoolean, 0, " ", 3},
                 {"Linha_Id", ftInteger, 0, nullptr, 0, coOculto},
                 {"Linha_Codigo", ftString, 5, nullptr, 0, coOculto},
                 {"Linha_Descricao", ftString, 50, nullptr, 0, coOculto},
                 {"Horario_Id", ftInteger, 0, nullptr, 0, coOculto},
                 {"Horario_HoraSaida", ftTime, 0, "Horário", 5},
                 {"Horario_Descricao", ftString, 50, "Descrição", 45},
                 {"Horario_Sentido", ftString, 7, "Sentido", 7},
                 {"Categoria_Codigo", ftString, 5, "Categoria", 7},
                 {"Categoria_Descricao", ftString, 40, "Descrição", 25}});
    Lista.FieldByName("Horario_HoraSaida").setDisplayFormat(QStringLiteral("hh:nn"));
    // The id after the time gives schedules leaving at the same time a fixed order.
    // HorariosMarcados relies on this index for its departure order.
    Lista.setIndexFieldNames(QStringLiteral("Horario_HoraSaida;Horario_Id"));
}

int CarregarHorariosDlg(TKyClientDataSet& Lista, SqlConnection& Conexao, const QString& Linha_Codigo,
                        std::optional<TDateTime> HoraSaida, const QString& Sentido)
{
    // Emptied before the code is checked, so a blank code also clears the schedules of the
    // previous line.
    Lista.EmptyDataSet();
    if (Linha_Codigo.trimmed().isEmpty())
        return 0;
    // A time or direction not given is bound as NULL, which makes its condition true for every
    // row. The inner joins are filters too: a schedule without a vehicle type or reference section
    // is left out, though Referencia supplies no column.
    auto q = KyOpenQuery(Conexao, QStringLiteral(R"(SELECT Horario.Id AS Horario_Id, Linha.Id AS Linha_Id,
       Linha.Codigo AS Linha_Codigo, CONCAT(Origem.Nome, ' x ', Destino.Nome) AS Linha_Descricao,
       Horario.HoraSaida, Horario.Sentido, Func_HorarioDescricao(Horario.Id) AS Horario_Descricao,
       TipoVeiculo.CategoriaZVD AS Categoria_Codigo, TipoVeiculo.Descricao_Reduzida AS Categoria_Descricao
  FROM Horario
  JOIN Linha ON Linha.Id = Horario.Linha_Id
  JOIN Seccionamento AS Origem ON Origem.Id = Linha.SeccionamentoOrigem_Id
  JOIN Seccionamento AS Destino ON Destino.Id = Linha.SeccionamentoDestino_Id
  JOIN TipoVeiculo ON TipoVeiculo.Id = Horario.TipoVeiculo_Id
  JOIN Seccionamento AS Referencia ON Referencia.Id = Horario.Seccionamento_Id_Referencia
 WHERE Horario.Confirmado
   AND Linha.Codigo = :Linha_Codigo
   AND (:Horario_HoraSaida IS NULL OR Horario.HoraSaida = :Horario_HoraSaida)
   AND (:Horario_Sentido IS NULL OR Horario.Sentido = :Horario_Sentido)
 ORDER BY Horario.HoraSaida, Horario.Id)"),
                         {{"Linha_Codigo", Linha_Codigo.trimmed()},
                          {"Horario_HoraSaida",
                           HoraSaida ? Variant(HoraSaida->toQTime().toString(QStringLiteral("hh:mm:ss"))) : Variant()},
                          {"Horario_Sentido", Sentido.isEmpty() ? Variant() : Variant(Sentido)}});
    const DisabledControls quieto(Lista, DisabledControls::FirstRecord);
    int n = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        Lista.Append();
        Lista.ForceValue(QStringLiteral("Marcada"), false);
        for (const char* f : {"Linha_Id", "Linha_Codigo", "Horario_Id", "Categoria_Codigo"})
            Lista.ForceValue(QString::fromLatin1(f), q->FieldByName(f).Value());
        Lista.ForceValue(QStringLiteral("Linha_Descricao"), q->FieldByName("Linha_Descricao").AsString().left(50));
        // Only the time of day is kept, so that a date part can't affect the sort by departure.
        Lista.ForceValue(QStringLiteral("Horario_HoraSaida"), q->FieldByName("HoraSaida").AsDateTime().timePart());
        Lista.ForceValue(QStringLiteral("Horario_Descricao"), q->FieldByName("Horario_Descricao").AsString().left(50));
        Lista.ForceValue(QStringLiteral("Horario_Sentido"), q->FieldByName("Sentido").Value());
        Lista.ForceValue(QStringLiteral("Categoria_Descricao"),
                         q->FieldByName("Categoria_Descricao").AsString().left(40));
        Lista.Post();
        ++n;
    }
    return n;
}

std::vector<THorarios> HorariosMarcados(TKyClientDataSet& Lista)
{
    std::vector<THorarios> r;
    // Posts a tick still being edited, so the last box the user marked is counted.
    Lista.CheckBrowseMode();
    const DisabledControls quieto(Lista, DisabledControls::RestoreCursor);
    for (Lista.First(); !Lista.Eof(); Lista.Next())
        if (Lista.FieldByName("Marcada").AsBoolean())
            r.push_back({.Id = Lista.FieldByName("Horario_Id").AsInteger(),
                         .Descricao = Lista.FieldByName("Horario_Descricao").AsString(),
                         .HoraSaida = Lista.FieldByName("Horario_HoraSaida").AsDateTime(),
                         .Sentido = Lista.FieldByName("Horario_Sentido").AsString(),
                         .Categoria_Codigo = Lista.FieldByName("Categoria_Codigo").AsString(),
                         .Categoria_Descricao = Lista.FieldByName("Categoria_Descricao").AsString()});
    return r;
}

void PrepararListaTipoRmd(TKyClientDataSet& Lista)
{
    Lista.Criar(
        {{"Codigo", ftString, 4, "Código", 10}, {"Descricao", ftString, 25, "Descrição", 50, coSomenteLeitura}});
    Lista.FieldByName("Codigo").setRequired(true);
    Lista.AddIndex(QStringLiteral("IX_Codigo"), QStringLiteral("Codigo"), true);
    // The handler takes the list from the field it receives and captures nothing, so it doesn't
    // depend on the Lista reference outliving this call.
    Lista.FieldByName("Codigo").OnSetText = [](Field& f, const QString& t) {
        GetEvento().TipoRmdSetText(*f.dataSet(), QStringLiteral("Codigo"), QStringLiteral("Descricao"), t);
    };
}

// Campo goes into the SQL as text, unlike the codes, which are bound; it must be a column name
// fixed in the program and never typed input.
QString CondicaoTiposRmd(TKyClientDataSet& Lista, SqlBinds& Binds, const QString& Campo)
{
    if (!Lista.Active())
        return QString();
    Lista.CheckBrowseMode();
    QList<Variant> codigos;
    // The walk moves the cursor to the end, so the user's row is remembered here and restored
    // afterwards if the bookmark still holds.
    const TBookmark b = Lista.GetBookmark();
    for (Lista.First(); !Lista.Eof(); Lista.Next())
        codigos << Lista.FieldByName("Codigo").Value();
    if (Lista.BookmarkValid(b))
        Lista.GotoBookmark(b);
    // Without this an empty list would give "IN ()", which MySQL rejects; the empty text tells the
    // caller to add no condition.
    if (codigos.isEmpty())
        return QString();
    return Campo + QStringLiteral(" IN (") + KyBindList("TipoRmd", codigos, Binds) + QLatin1Char(')');
}
