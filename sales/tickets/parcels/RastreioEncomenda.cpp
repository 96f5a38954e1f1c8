/*
 * Finds parcels by whatever filters are filled in, works out where each one stands and loads them
 * into an in-memory result; it also sets the parameters of the express parcels report. The
 * statement is put together piece by piece, with values travelling as binds. Its yes/no columns on
 * dispatch, arrival, delivery and return are turned into one history text per parcel. The result's
 * fields must be created before it is filled, because the filling looks them up by name and uses
 * the presence of the delivery columns to decide whether to load them.
 */
#include "RastreioEncomenda.h"

#include "Field.h"
#include "KyDBClient.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStrUtils.h"
#include "uRSClientZeos.h"

#include <algorithm>
#include <vector>

namespace rastreioEncomenda {

// Every leg and section of the parcel's route, the issuing agency and the sender must exist. The
// delivery is at most one row per parcel (its unique key), so the statement gives each parcel once.
// The first and last legs, the movements and the returns come each from one grouping by parcel, not
// from subqueries the server runs again for every parcel; a date or sender narrows each grouping to
// the parcels it keeps, and %1 narrows them to the number's. The kinds of movement are written in,
// so that without a filter the statement has no marker and goes as text.
const char* const SRastreio = R"(
    SELECT e.Id AS Encomenda, CONCAT(si.Nome, ' X ', sf.Nome) AS Itinerario, p.Nome AS Remetente,
           e.Pessoa_Nome_Destinatario AS Destinatario, e.DataRegistro AS DataSaida, e.HoraRegistro AS HoraSaida,
           IFNULL(m.Saidas, 0) > 0 AS TemSaida, IFNULL(m.Entradas, 0) > 0 AS TemEntrada,
           r.Id IS NOT NULL AS TemRetirada, d.Encomenda_Id IS NOT NULL AS Devolvida,
           IF(e.Confirmada = 1, 'SIM', 'NÃO') AS Confirmada, IF(e.Cortesia = 1, 'SIM', 'NÃO') AS Cortesia,
           u.Nome AS Agente, r.DataRegistro AS DataEntrega, r.HoraRegistro AS HoraEntrega
      FROM Encomenda AS e
      JOIN (SELECT Encomenda_Id, MIN(Id) AS Primeira, MAX(Id) AS Ultima FROM EncomendaExpedicao%1
             GROUP BY Encomenda_Id) AS t ON t.Encomenda_Id = e.Id
      JOIN EncomendaExpedicao AS xi ON xi.Id = t.Primeira
      JOIN EncomendaExpedicao AS xf ON xf.Id = t.Ultima
      JOIN Seccionamento AS si ON si.Id = xi.Seccionamento_Id_Inicial
      JOIN Seccionamento AS sf ON sf.Id = xf.Seccionamento_Id_Final
      JOIN Seccionamento AS ae ON ae.Id = e.Seccionamento_Id_AgenciaEmitente
      JOIN Pessoa AS p ON p.Id = e.Pessoa_Id_Remetente
      LEFT JOIN (SELECT Encomenda_Id, SUM(Tipo = 'Saída') AS Saidas, SUM(Tipo = 'Entrada') AS Entradas
                   FROM EncomendaMovimento%1 GROUP BY Encomenda_Id) AS m ON m.Encomenda_Id = e.Id
      LEFT JOIN (SELECT Encomenda_Id FROM EncomendaDevolucao%1 GROUP BY Encomenda_Id) AS d
           ON d.Encomenda_Id = e.Id
      LEFT JOIN EncomendaRetirada AS r ON r.Encomenda_Id = e.Id
      LEFT JOIN Usuarios AS u ON u.IdUser = r.Usuario_Id
     WHERE 1 = 1)";

// LIKE reads the percent sign as any run of characters and the underscore as exactly one.
bool temCuringa(const QString& t)
{
    return t.contains(QLatin1Char('%')) || t.contains(QLatin1Char('_'));
}

// Each filter that is filled in appends its condition and its bind together; an empty one adds
// neither, so the markers in the text and the binds stay matched. With no filter at all, every
// parcel that passes the joins is returned.
QString sql(const TFiltroRastreio& f, SqlBinds& binds)
{
    const QString numero = f.Encomenda.trimmed();
    QString teste;
    // Nine digits at most keep toInt within range, as 999999999 fits a 32-bit int and ten digits
    // may not. So 1234 is compared as a number, while 12% or a ten-digit text goes to LIKE.
    if (!numero.isEmpty()) {
        // A plain number finds its parcel by the key; a pattern keeps LIKE.
        if (!temCuringa(numero) && OnlyDigits(numero) == numero && numero.size() <= 9) {
            teste = QStringLiteral(" = :Encomenda");
            binds.push_back({"Encomenda", numero.toInt()});
        } else {
            teste = QStringLiteral(" LIKE :Encomenda");
            binds.push_back({"Encomenda", numero});
        }
    }
    // The server carries neither a bound pattern nor a parcel it reads first by its key into the
    // groupings by itself: without the test there it would group every parcel's rows.
    QString s =
        QString::fromUtf8(SRastreio).arg(teste.isEmpty() ? QString() : QStringLiteral(" WHERE Encomenda_Id") + teste);
    // The same test is applied to the parcel itself, since the groupings of movements and returns
    // are left joins and cannot drop a parcel. The marker appears several times under one name and
    // is bound once.
    if (!teste.isEmpty())
        s += QStringLiteral(" AND e.Id") + teste;
    if (!f.DataRegistro.isZero()) {
        s += QStringLiteral(" AND e.DataRegistro = :Data");
        // The time of day is cut off and the type given as a date, so that the equality compares
        // days only.
        binds.push_back({"Data", f.DataRegistro.datePart(), ftDate});
    }
    // Any leg may match, not just the first: a parcel sent from A to B and on to C is found by
    // origin A or B. The destination is tested the same way on its own, so the two codes may be
    // met by different legs.
    if (!f.Origem_Codigo.trimmed().isEmpty()) {
        s += QStringLiteral(" AND EXISTS (SELECT 1 FROM EncomendaExpedicao AS xo"
                            " JOIN Seccionamento AS so ON so.Id = xo.Seccionamento_Id_Inicial"
                            " WHERE xo.Encomenda_Id = e.Id AND so.Codigo = :Origem)");
        binds.push_back({"Origem", f.Origem_Codigo.trimmed()});
    }
    if (!f.Destino_Codigo.trimmed().isEmpty()) {
        s += QStringLiteral(" AND EXISTS (SELECT 1 FROM EncomendaExpedicao AS xd"
                            " JOIN Seccionamento AS sd ON sd.Id = xd.Seccionamento_Id_Final"
                            " WHERE xd.Encomenda_Id = e.Id AND sd.Codigo = :Destino)");
        binds.push_back({"Destino", f.Destino_Codigo.trimmed()});
    }
    if (f.Remetente_Id > 0) {
        s += QStringLiteral(" AND e.Pessoa_Id_Remetente = :Remetente");
        binds.push_back({"Remetente", f.Remetente_Id});
    }
    // The id breaks ties within a date and keeps the rows of one parcel next to each other, which
    // the removal of repeated rows relies on.
    s += QStringLiteral(" ORDER BY e.DataRegistro DESC, e.Id DESC");
    return s;
}

} // namespace rastreioEncomenda

// The caller owns the returned query. Finding nothing is not an error here; it gives an empty
// query.
std::unique_ptr<TKyZReadOnlyQuery> AbrirRastreioEncomendas(SqlConnection& Conexao, const TFiltroRastreio& Filtro)
{
    SqlBinds binds;
    const QString s = rastreioEncomenda::sql(Filtro, binds);
    return KyOpenQuery(Conexao, s, binds);
}

// Must run before RastrearEncomendas on the same dataset, which looks these fields up by name. The
// text sizes set here, 50 and 35, are the lengths the values are cut to when loaded.
void PrepararRastreioEncomendas(TKyClientDataSet& Resultado, bool MostrarRetiradas)
{
    std::vector<TKyCampoMemoria> c = {
        {.Nome = "Encomenda", .Tipo = ftInteger, .Rotulo = "Encomenda", .Largura = 8},
        {.Nome = "Movimento", .Tipo = ftString, .Tamanho = 50, .Rotulo = "Histórico", .Largura = 30},
        {.Nome = "Itinerario", .Tipo = ftString, .Tamanho = 50, .Rotulo = "Itinerário", .Largura = 30},
        {.Nome = "Remetente", .Tipo = ftString, .Tamanho = 50, .Rotulo = "Remetente", .Largura = 25},
        {.Nome = "Destinatario", .Tipo = ftString, .Tamanho = 50, .Rotulo = "Destinatario", .Largura = 25},
        {.Nome = "DataSaida", .Tipo = ftDate, .Rotulo = "Data registro", .Largura = 13},
        {.Nome = "HoraSaida", .Tipo = ftTime, .Rotulo = "Hora registro", .Largura = 13},
        {.Nome = "Cortesia", .Tipo = ftString, .Tamanho = 8, .Rotulo = "Cortesia", .Largura = 8},
    };
    // The three delivery columns are added together or not at all, and the loading treats them as
    // one group.
    if (MostrarRetiradas) {
        c.push_back({.Nome = "Agente", .Tipo = ftString, .Tamanho = 35, .Rotulo = "Agente", .Largura = 30});
        c.push_back({.Nome = "DataEntrega", .Tipo = ftDate, .Rotulo = "Data da entrega", .Largura = 14});
        c.push_back({.Nome = "HoraEntrega", .Tipo = ftTime, .Rotulo = "Hora da entrega", .Largura = 14});
    }
    Resultado.Criar(c);
}

// The tests run from weakest to strongest and a later match overwrites an earlier one, so their
// order matters. A parcel dispatched, received, delivered and also returned first gets the
// delivered text and then the cancelled one; if it is not confirmed, that text replaces both. A
// combination the first four tests do not cover, such as an arrival without a dispatch, leaves the
// text empty unless one of the last two applies.
QString HistoricoEncomenda(bool Saida, bool Entrada, bool Retirada, bool Devolvida, bool Confirmada)
{
    QString h;
    if (!Saida && !Entrada && !Retirada)
        h = QStringLiteral("AGÊNCIA ORIGEM");
    // Dispatched and not yet received: nothing tells its arrival, so it is still on its way.
    if (Saida && !Entrada && !Retirada)
        h = QStringLiteral("EM TRANSITO");
    if (Saida && Entrada && !Retirada)
        h = QStringLiteral("DISPONIVEL PARA ENTREGA");
    if (Saida && Entrada && Retirada)
        h = QStringLiteral("ENTREGUE AO DESTINATÁRIO");
    if (Devolvida)
        h = SHistoricoCancelada;
    if (!Confirmada)
        h = QStringLiteral("ENCOMENDA NÃO CONFIRMADA");
    return h;
}

void RastrearEncomendas(SqlConnection& Conexao, const TFiltroRastreio& Filtro, TKyClientDataSet& Resultado)
{
    const DisabledControls quieto(Resultado);
    // Emptied before the search, so a search that fails or finds nothing does not leave the
    // previous parcels on show.
    Resultado.EmptyDataSet();
    auto q = AbrirRastreioEncomendas(Conexao, Filtro);
    if (q->IsEmpty())
        RaiseError(QStringLiteral("Nenhuma encomenda encontrada!"));
    const auto campo = [&q](const char* nome) -> const Field& { return q->FieldByName(QLatin1String(nome)); };
    // The fields are looked up once, outside the loop; each read then gives the value of the
    // query's current row.
    const Field& encomenda = campo("Encomenda");
    const Field& itinerario = campo("Itinerario");
    const Field& remetente = campo("Remetente");
    const Field& destinatario = campo("Destinatario");
    const Field& data = campo("DataSaida");
    const Field& hora = campo("HoraSaida");
    const Field& saida = campo("TemSaida");
    const Field& entrada = campo("TemEntrada");
    const Field& retirada = campo("TemRetirada");
    const Field& devolvida = campo("Devolvida");
    const Field& confirmada = campo("Confirmada");
    const Field& cortesia = campo("Cortesia");
    const Field& agente = campo("Agente");
    const Field& dataEntrega = campo("DataEntrega");
    const Field& horaEntrega = campo("HoraEntrega");

    // The statement runs newest first; the result lists the parcels in the reverse order, one row
    // for the consecutive rows of one parcel (the first of them), appended at once.
    const int nEncomenda = Resultado.FieldByName(QStringLiteral("Encomenda")).index();
    const int nMovimento = Resultado.FieldByName(QStringLiteral("Movimento")).index();
    const int nItinerario = Resultado.FieldByName(QStringLiteral("Itinerario")).index();
    const int nRemetente = Resultado.FieldByName(QStringLiteral("Remetente")).index();
    const int nDestinatario = Resultado.FieldByName(QStringLiteral("Destinatario")).index();
    const int nData = Resultado.FieldByName(QStringLiteral("DataSaida")).index();
    const int nHora = Resultado.FieldByName(QStringLiteral("HoraSaida")).index();
    const int nCortesia = Resultado.FieldByName(QStringLiteral("Cortesia")).index();
    // FindField is used here because these columns are optional: a missing one gives null instead
    // of an error.
    const Field* rAgente = Resultado.FindField(QStringLiteral("Agente"));
    const Field* rDataEntrega = Resultado.FindField(QStringLiteral("DataEntrega"));
    const Field* rHoraEntrega = Resultado.FindField(QStringLiteral("HoraEntrega"));
    const bool entregas = rAgente && rDataEntrega && rHoraEntrega;
    // Cuts a text to the size of its field; an itinerary joins two section names and can be longer
    // than 50 characters.
    const auto texto = [](const Field& f, int tamanho) { return Variant(f.AsString().left(tamanho)); };
    const std::size_t campos = std::size_t(Resultado.FieldCount());
    std::vector<std::vector<Variant>> registros;
    registros.reserve(std::size_t(q->RecordCount()));
    int anterior = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        const int id = encomenda.AsInteger();
        // The emptiness test keeps the starting 0 in anterior from being taken for a parcel
        // already loaded.
        if (!registros.empty() && id == anterior)
            continue;
        anterior = id;
        // Each record has one slot per field of the result, placed by field index and null until
        // filled. The reference r holds only until the next emplace_back.
        std::vector<Variant>& r = registros.emplace_back(campos, Variant::null());
        r[nEncomenda] = Variant(id);
        // The flags arrive as 0 or 1, but the confirmation comes as the text the statement wrote,
        // so it is compared with SIM.
        r[nMovimento] =
            Variant(HistoricoEncomenda(saida.AsInteger() != 0, entrada.AsInteger() != 0, retirada.AsInteger() != 0,
                                       devolvida.AsInteger() != 0, confirmada.AsString() == QLatin1String("SIM")));
        r[nItinerario] = texto(itinerario, 50);
        r[nRemetente] = texto(remetente, 50);
        r[nDestinatario] = texto(destinatario, 50);
        // Dates and times are passed on as values, not as text, to suit the date and time fields
        // that receive them.
        r[nData] = data.Value();
        r[nHora] = hora.Value();
        r[nCortesia] = Variant(cortesia.AsString());
        if (entregas) {
            r[rAgente->index()] = texto(agente, 35);
            r[rDataEntrega->index()] = dataEntrega.Value();
            r[rHoraEntrega->index()] = horaEntrega.Value();
        }
    }
    // Query rows for parcels 30, 20, 20, 10 have become 30, 20, 10 and now turn into 10, 20, 30,
    // oldest first.
    std::reverse(registros.begin(), registros.end());
    // The records are moved out, so registros must not be used after this.
    Resultado.AppendRecords(std::move(registros));
    Resultado.First();
}

// Only selects the report and fills its parameters; running it is left to the caller. The dates,
// the user and the issuer's code are set on every call.
void DefinirRelEncomendasExpress(TRSClientZeos& Relatorio, const TParametrosRelEncomendas& p)
{
    Relatorio.setRelatorio(RelatorioEncomendasExpress);
    Relatorio.ParamByName("DataIni").setAsDate(p.DataInicial);
    Relatorio.ParamByName("DataFim").setAsDate(p.DataFinal);
    Relatorio.ParamByName("Usuario").setAsInteger(p.Usuario_Id);
    Relatorio.ParamByName("Emitente").setAsString(p.Emitente_Codigo);
    // With all sections wanted, the parameter is not set at all rather than given a special value.
    // The agent's code below follows the same rule when it is blank.
    if (!p.TodosSeccionamentos)
        Relatorio.ParamByName("AgEmitente").setAsInteger(p.Emitente_Id);
    if (!p.Agente_Codigo.trimmed().isEmpty())
        Relatorio.ParamByName("Agente").setAsString(p.Agente_Codigo.trimmed());
}
