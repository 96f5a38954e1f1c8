/*
 * Builds the contents of a trip's movement sheet: its stretches, the lines of who drives at which
 * stop, the crew, the vehicles, the trip summary and the header texts. ConsMotoristaDupla finds
 * the stretches; for one of them ConsParadas reads the stops and drivers and hands them to the
 * alternation by hour or by section, while CarregarMotoristas gives the crew that belongs to it.
 * The alternation is a walk over a driver list in which `proximo` marks who holds the wheel, and
 * ProximoMotorista moves that mark, so the list is changed as lines are made. TextosFicha then
 * works only on results already read, without the database.
 */
#include "FichaMovimentacao.h"

#include "Exception.h"
#include "Formats.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "SqlConnection.h"
#include "TrechosTemposViagem.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace fichaMovimentacao {

// Moments are compared in whole minutes: a change instant must meet a stop's departure exactly.
using Minutos = std::int64_t;

// A moment is a count of days, so times 1440 gives minutes: 0.5 becomes 720. Rounding instead of
// truncating matters because a fraction such as 08:20 may come out a hair under 500, and would
// then miss an equal moment by one minute.
Minutos EmMinutos(TDateTime t)
{
    return std::llround(t.value() * 1440.0);
}

// The inverse of EmMinutos at whole-minute precision: 720 gives 0.5. Seconds lost on the way in do
// not come back, so lines by hour show whole minutes.
TDateTime DeMinutos(Minutos m)
{
    return TDateTime(double(m) / 1440.0);
}

// Keeps a null column apart from a stored 0, which AsInteger alone could not tell the caller.
std::optional<int> OpcionalInt(const Field& f)
{
    return f.IsNull() ? std::nullopt : std::optional<int>(f.AsInteger());
}

// Runs a read with the sheet's message before the server's.
template <class F> auto Consultar(const char* mensagem, F ler)
{
    // Only ESqlError gets the prefix; other exceptions pass through unchanged. The try covers just
    // what `ler` runs, so callers that open the query in it and walk the rows afterwards have that
    // walk outside it.
    try {
        return ler();
    } catch (const ESqlError& e) {
        RaiseError(QString::fromUtf8(mensagem) + e.message());
    }
}

// Types, situations and alternations are compared through this, so " Dupla" and "DUPLA" count as
// the same value. An empty text stays empty and matches none of the words tested.
QString Maiusculo(const QString& s)
{
    return s.trimmed().toUpper();
}

// The trip's assignments that were not cancelled, with their stops' sections and the driver;
// `juncoes` joins what a reading adds.
QString Atribuicoes(const QString& juncoes = QString())
{
    // The text runs from FROM to the end of the WHERE, so a caller puts its SELECT list before it
    // and may add only further AND conditions or an ORDER BY after it. `juncoes` lands after the
    // fixed joins, which lets it refer to aliases such as ItemOrigem, and before the WHERE, where
    // a join is still allowed. The caller must bind :Viagem_Id.
    return QStringLiteral(R"(
      FROM ViagemMotorista
      JOIN ViagemItem AS ItemOrigem ON ItemOrigem.Id = ViagemMotorista.ViagemItem_Id_Origem
      JOIN ViagemItem AS ItemDestino ON ItemDestino.Id = ViagemMotorista.ViagemItem_Id_Destino
      JOIN ComplementoRota AS ComplOrigem ON ComplOrigem.Id = ItemOrigem.ComplementoRota_Id
      JOIN Seccionamento AS SeccOrigem ON SeccOrigem.Id = ComplOrigem.Seccionamento_Id
      JOIN ComplementoRota AS ComplDestino ON ComplDestino.Id = ItemDestino.ComplementoRota_Id
      JOIN Seccionamento AS SeccDestino ON SeccDestino.Id = ComplDestino.Seccionamento_Id
      JOIN Pessoa ON Pessoa.Id = ViagemMotorista.Pessoa_Id_Motorista
      LEFT JOIN PessoaFuncionario ON PessoaFuncionario.Pessoa_Id = Pessoa.Id
)") + juncoes
           + QStringLiteral(R"(
     WHERE ItemOrigem.Viagem_Id = :Viagem_Id
       AND NOT EXISTS(SELECT 1 FROM ViagemMotoristaCancel
                       WHERE ViagemMotoristaCancel.ViagemMotorista_Id = ViagemMotorista.Id))");
}

bool Ponte(const TMotoristaFicha& m)
{
    return Maiusculo(m.Tipo) == QLatin1String("PONTE");
}

// The stretch's active stops, from its first to its last by their places in km order.
std::vector<const TParadaViagemFicha*> DoTrecho(const std::vector<TParadaViagemFicha>& paradas, int origem, int destino)
{
    // Looks among the inactive stops too: a stretch may be bounded by a stop that is no longer
    // active and still have a place to measure from.
    const auto posicao = [&](int id) -> std::optional<int> {
        for (const TParadaViagemFicha& p : paradas)
            if (p.Id == id)
                return p.Posicao;
        return std::nullopt;
    };
    const std::optional<int> de = posicao(origem);
    const std::optional<int> ate = posicao(destino);
    std::vector<const TParadaViagemFicha*> r;
    if (!de || !ate)
        return r;
    // Both ends are included. With places 0 to 5, a stretch from 1 to 4 and stop 2 inactive, the
    // result is the stops at 1, 3 and 4. An unknown end, or an origin placed after the
    // destination, gives an empty list. The pointers lead into `paradas`, which must outlive the
    // result and not be resized meanwhile.
    for (const TParadaViagemFicha& p : paradas)
        if (p.Ativa && p.Posicao >= *de && p.Posicao <= *ate)
            r.push_back(&p);
    return r;
}

// Gives the first driver marked with proximo 1, or null when nobody is. The pointer is into the
// list itself, so it is good only until the list is resized or reordered.
TMotoristaFicha* Atual(std::vector<TMotoristaFicha>& motoristas)
{
    for (TMotoristaFicha& m : motoristas)
        if (m.proximo == 1)
            return &m;
    return nullptr;
}

// A line of the sheet at a stop, for the driver at the wheel (no names for a bridge driver).
TParadaFicha Linha(std::vector<TMotoristaFicha>& motoristas, const TParadaViagemFicha* parada)
{
    // Reads the wheel as it stands at the call, so a line must be made before ProximoMotorista
    // passes the wheel on. A null `parada` leaves the stop's fields at their defaults, for
    // AlternarPorHora to fill in later. With nobody at the wheel, or a bridge driver, the driver's
    // order stays unset along with the names.
    TParadaFicha l;
    if (parada) {
        l.id = parada->Id;
        l.CodigoSecc = parada->Codigo;
        l.NomeSecc = parada->Nome;
    }
    if (const TMotoristaFicha* m = Atual(motoristas); m && !Ponte(*m)) {
        l.MatriculaMotoristaDirigindo = m->CodigoZVD;
        l.NomeMotoristaDirigindo = m->Motorista;
        l.OrdemMotorista = m->Ordem;
    }
    return l;
}

} // namespace fichaMovimentacao

using namespace fichaMovimentacao;

// Joins the ids with commas in the order of Motoristas, so 7 and 9 give "7,9"; no drivers give an
// empty text. Codigo and Motorista walk the same list, so the n-th item of each of the three
// belongs to the same driver.
QString TTrechoFicha::Pessoa_id_Motorista() const
{
    QStringList l;
    for (const TMotoristaTrechoFicha& m : Motoristas)
        l << QString::number(m.Pessoa_Id);
    return l.join(QLatin1Char(','));
}

// A driver without a code still adds an empty item, which keeps the places in step with the ids: a
// blank first code and then 31 give ",31".
QString TTrechoFicha::Codigo() const
{
    QStringList l;
    for (const TMotoristaTrechoFicha& m : Motoristas)
        l << m.Codigo;
    return l.join(QLatin1Char(','));
}

QString TTrechoFicha::Motorista() const
{
    QStringList l;
    for (const TMotoristaTrechoFicha& m : Motoristas)
        l << m.Motorista;
    return l.join(QLatin1Char(','));
}

// Passes the wheel to the next driver in list order, going round at the end. Of two drivers, the
// second at place 1 gives (1 + 1) % 2 = 0, the first; a driver alone gives (0 + 1) % 1 = 0 and
// keeps the wheel. When nobody has it, the first driver takes it, which ConsParadas relies on to
// start a stretch. The new holder's driving time starts again from 0. An empty list is left alone,
// since the remainder and back() need at least one driver.
void ProximoMotorista(std::vector<TMotoristaFicha>& Motoristas)
{
    if (Motoristas.empty())
        return;
    std::size_t proximo = 0;
    const auto atual = std::find_if(Motoristas.begin(), Motoristas.end(), [](const auto& m) { return m.proximo == 1; });
    if (atual == Motoristas.end()) {
        Motoristas.back().proximo = 0;
    } else {
        atual->proximo = 0;
        proximo = (std::size_t(atual - Motoristas.begin()) + 1) % Motoristas.size();
    }
    Motoristas[proximo].proximo = 1;
    Motoristas[proximo].tempoDirigindo = 0;
}

// One line for each active stop of the stretch, with the wheel passing after each line. With
// drivers A and B, A starting, four stops show A, B, A, B. The order of Motoristas therefore
// decides the turns, and the marks in it are left changed on return. An empty stretch gives no
// lines and moves nothing.
std::vector<TParadaFicha> AlternarPorSeccionamento(const std::vector<TParadaViagemFicha>& Paradas,
                                                   std::vector<TMotoristaFicha>& Motoristas, int Origem, int Destino)
{
    std::vector<TParadaFicha> linhas;
    for (const TParadaViagemFicha* p : DoTrecho(Paradas, Origem, Destino)) {
        TParadaFicha l = Linha(Motoristas, p);
        l.ChegadaLocal = p->ChegadaLocal;
        l.SaidaLocal = p->SaidaLocal;
        l.tempoParada = p->TempoParada;
        // The sheet shows no arrival where the stretch begins and no departure where it ends, and
        // a stay makes sense only with both, so it is cleared at either end.
        if (p->Id == Origem) {
            l.ChegadaLocal.reset();
            l.tempoParada.reset();
        }
        if (p->Id == Destino) {
            l.SaidaLocal.reset();
            l.tempoParada.reset();
        }
        linhas.push_back(std::move(l));
        ProximoMotorista(Motoristas);
    }
    return linhas;
}

// The wheel passes every Intervalo minutes from the origin's departure, wherever the coach is, so
// lines come from change instants as well as from stops. It first lays out the instants, then
// marks the lines with the driver of each, then ties marks to stops, and only at the end turns
// minutes back into moments. Intervalo must be above zero, which getIntervaloMotorista ensures for
// ConsParadas. The wheel marks in Motoristas are changed on the way.
std::vector<TParadaFicha> AlternarPorHora(const std::vector<TParadaViagemFicha>& Paradas,
                                          std::vector<TMotoristaFicha>& Motoristas, int Origem, int Destino,
                                          int Intervalo)
{
    const std::vector<const TParadaViagemFicha*> trecho = DoTrecho(Paradas, Origem, Destino);
    const auto achar = [&](int id) {
        const auto i = std::find_if(trecho.begin(), trecho.end(), [id](const auto* p) { return p->Id == id; });
        return i == trecho.end() ? nullptr : *i;
    };
    // Searched in the stretch and not in the whole trip, so an inactive end stop counts as not
    // found and raises. After both checks the stretch holds at least one stop, and the pointers
    // can be used freely below.
    const TParadaViagemFicha* ultima = achar(Destino);
    if (!ultima)
        RaiseError(QStringLiteral("Erro, não foi possível encontrar seccionamento final"));
    const TParadaViagemFicha* primeira = achar(Origem);
    if (!primeira)
        RaiseError(QStringLiteral("Erro, não foi possível encontrar seccionamento inicial"));
    // The destination's departure, not its arrival, closes the timeline, because marks are tied to
    // stops by equal departure minutes. With the arrival here, the last mark could miss the
    // destination.
    const Minutos fim = EmMinutos(ultima->SaidaLocal);

    std::vector<Minutos> instantes{EmMinutos(primeira->SaidaLocal)};
    // Leaving at 08:00 (480), ending at 12:00 (720) with an interval of 120: 600 is below 720 and
    // is added, the next 720 is not, and the end is then added once by itself, giving 480, 600,
    // 720. The strict comparison is what keeps the end from appearing twice. An interval of zero
    // would never reach `fim` and the loop would not finish.
    while (instantes.back() + Intervalo < fim)
        instantes.push_back(instantes.back() + Intervalo);
    instantes.push_back(fim);

    // A line still in whole minutes. An empty `chegada` means that no stop has been tied to it
    // yet; the passes below read that as a change on the road and fill it, so each mark has an
    // arrival by the time the lines are written out.
    struct Marca {
        TParadaFicha linha;
        std::optional<Minutos> chegada;
        Minutos saida = 0;
    };
    std::vector<Marca> marcas;
    for (std::size_t i = 0; i < instantes.size(); ++i) {
        const Minutos t = instantes[i];
        // The last instant has no successor and uses itself, which leaves an empty span: no stop
        // can be added after the end.
        const Minutos seguinte = i + 1 < instantes.size() ? instantes[i + 1] : t;
        marcas.push_back({Linha(Motoristas, nullptr), std::nullopt, t});
        for (const TParadaViagemFicha* p : trecho) {
            const Minutos saida = EmMinutos(p->SaidaLocal);
            // Strict on both sides, since a stop leaving exactly at an instant is already covered
            // by that instant's own mark. Going on with 480, 600, 720 and a stop leaving at 09:30
            // (570), the marks are 480, 570, 600 and 720.
            if (saida > t && saida < seguinte)
                marcas.push_back({Linha(Motoristas, nullptr), std::nullopt, saida});
        }
        // Moved only after the instant's mark and the stops up to the next one are made, so they
        // all carry the same driver. With A and B in the example, A has 480 and 570, B has 600,
        // and A comes up again at 720.
        ProximoMotorista(Motoristas);
    }
    // A line that leaves as a stop leaves is that stop's line; the others are changes of driver
    // on the road, under the last stop passed, a minute long.
    for (Marca& m : marcas) {
        m.linha.tempoParada = 1;
        const auto parada = std::find_if(trecho.begin(), trecho.end(),
                                         [&](const auto* p) { return EmMinutos(p->SaidaLocal) == m.saida; });
        if (parada == trecho.end())
            continue;
        m.linha.id = (*parada)->Id;
        m.linha.CodigoSecc = (*parada)->Codigo;
        m.linha.NomeSecc = (*parada)->Nome;
        m.chegada = EmMinutos((*parada)->ChegadaLocal);
        m.linha.tempoParada = (*parada)->TempoParada;
    }
    // Goes forward, so a change that follows another change finds the earlier one already filled
    // and takes over the same stop from it. The backward search does find one: the first mark
    // leaves as the origin does and so was tied to a stop in the pass above.
    for (std::size_t i = 0; i < marcas.size(); ++i) {
        if (marcas[i].chegada)
            continue;
        for (std::size_t j = i; j-- > 0;)
            if (marcas[j].chegada) {
                marcas[i].linha.id = marcas[j].linha.id;
                marcas[i].linha.CodigoSecc = marcas[j].linha.CodigoSecc;
                marcas[i].linha.NomeSecc = marcas[j].linha.NomeSecc;
                break;
            }
        // One minute before the departure, to agree with the stay of 1 set above: a change at
        // 10:00 reads as arriving 09:59 and leaving 10:00.
        marcas[i].chegada = marcas[i].saida - 1;
    }
    // A driver who took the wheel less than an interval before the arrival brings the coach in.
    Marca& ultimaMarca = marcas.back();
    if (instantes.size() >= 2) {
        const Minutos antes = instantes[instantes.size() - 2];
        // In the example, the last change was at 600; an arrival at 11:55 (715) is 115 minutes
        // later, within the 120, so B, who took over at 600, replaces A on the last line. Had the
        // coach arrived more than an interval after that change, the driver whose turn came up
        // would stay.
        if (ultimaMarca.chegada && std::abs(*ultimaMarca.chegada - antes) <= Intervalo) {
            const auto partida =
                std::find_if(marcas.begin(), marcas.end(), [antes](const Marca& m) { return m.saida == antes; });
            const QString codigo = partida == marcas.end() ? QString() : partida->linha.MatriculaMotoristaDirigindo;
            // The driver is found again through the code on the line where he took the wheel. A
            // bridge driver's line carries no code, and the test for an empty one keeps it from
            // matching some driver whose CodigoZVD is blank; the last line is then left as it was.
            const auto motorista = std::find_if(Motoristas.begin(), Motoristas.end(), [&](const TMotoristaFicha& m) {
                return !codigo.isEmpty() && m.CodigoZVD == codigo;
            });
            if (motorista != Motoristas.end()) {
                ultimaMarca.linha.MatriculaMotoristaDirigindo = motorista->CodigoZVD;
                ultimaMarca.linha.NomeMotoristaDirigindo = motorista->Motorista;
                ultimaMarca.linha.OrdemMotorista = motorista->Ordem;
            }
        }
    }
    std::vector<TParadaFicha> linhas;
    linhas.reserve(marcas.size());
    for (Marca& m : marcas) {
        m.linha.SaidaLocal = DeMinutos(m.saida);
        m.linha.ChegadaLocal = DeMinutos(*m.chegada);
        linhas.push_back(std::move(m.linha));
    }
    // There are at least two lines, from the first instant and from the end, so these are
    // different ones. As by section, the first line shows no arrival, the last no departure, and
    // neither a stay. TextosFicha depends on the first line keeping its departure.
    linhas.back().SaidaLocal.reset();
    linhas.back().tempoParada.reset();
    linhas.front().ChegadaLocal.reset();
    linhas.front().tempoParada.reset();
    return linhas;
}

// One entry for each pair of origin and destination among the pair and bridge assignments, with
// its drivers gathered under it. Rows come by the time of the stops along the trip, so stretches
// keep the order in which they are driven, and the drivers of one stretch go by assignment Id. A
// trip without such assignments gives an empty list.
std::vector<TTrechoFicha> TFichaMovimentacao::ConsMotoristaDupla(int Viagem_Id)
{
    auto q = Consultar("Erro ao consultar motoristas!\rFunção: ConsMotoristaDupla()\r", [&] {
        return KyOpenQuery(m_conexao,
                           QStringLiteral(R"(
            SELECT ViagemMotorista.ViagemItem_Id_Origem, ViagemMotorista.ViagemItem_Id_Destino,
                   CONCAT(SeccOrigem.Nome, ' X ', SeccDestino.Nome) AS itinerario,
                   CONCAT(Linha.Codigo, ' - ', IFNULL(LinhaOrigem.Nome, ''), ' x ', IFNULL(LinhaDestino.Nome, ''))
                       AS Linha,
                   Horario.Sentido, ViagemMotorista.Pessoa_Id_Motorista, PessoaFuncionario.Codigo,
                   Pessoa.NomeUsual AS Motorista, ViagemMotorista.Tipo, ViagemMotorista.Alternancia
            )") + Atribuicoes(QStringLiteral(R"(
      JOIN Viagem ON Viagem.Id = ItemOrigem.Viagem_Id
      JOIN Horario ON Horario.Id = Viagem.Horario_Id
      JOIN Linha ON Linha.Id = Horario.Linha_Id
      LEFT JOIN Seccionamento AS LinhaOrigem ON LinhaOrigem.Id = Linha.SeccionamentoOrigem_Id
      LEFT JOIN Seccionamento AS LinhaDestino ON LinhaDestino.Id = Linha.SeccionamentoDestino_Id)"))
                               + QStringLiteral(R"(
               AND UPPER(ViagemMotorista.Tipo) IN ('DUPLA', 'PONTE')
             ORDER BY ItemOrigem.TempoTotal, ItemDestino.TempoTotal, ViagemMotorista.ViagemItem_Id_Origem,
                      ViagemMotorista.ViagemItem_Id_Destino, ViagemMotorista.Id)"),
                           {{"Viagem_Id", Viagem_Id}});
    });
    std::vector<TTrechoFicha> trechos;
    QHash<QPair<int, int>, std::size_t> indice;
    for (q->First(); !q->Eof(); q->Next()) {
        const auto v = [&q](const char* f) -> const Field& { return q->FieldByName(QLatin1String(f)); };
        const QPair<int, int> chave(v("ViagemItem_Id_Origem").AsInteger(), v("ViagemItem_Id_Destino").AsInteger());
        if (!indice.contains(chave)) {
            // Holds the place the stretch is about to take, not a pointer to it, because a later
            // push_back may move the vector's elements. The size must be read before the push.
            indice.insert(chave, trechos.size());
            TTrechoFicha t;
            t.itinerario = v("itinerario").AsString();
            t.Linha = v("Linha").AsString();
            t.Sentido = v("Sentido").AsString();
            // Type and alternation come from the stretch's first row; later rows with the same two
            // stops add only their driver. CarregarMotoristas later filters by this type.
            t.Tipo = v("Tipo").AsString();
            t.Alternancia = v("Alternancia").AsString();
            t.ViagemItem_id_Origem = chave.first;
            t.ViagemItem_id_Destino = chave.second;
            trechos.push_back(std::move(t));
        }
        trechos[indice.value(chave)].Motoristas.push_back(
            {v("Pessoa_Id_Motorista").AsInteger(), v("Codigo").AsString(), v("Motorista").AsString()});
    }
    return trechos;
}

// The stops of the trip in route order, inactive ones included, since ConsParadas and
// CarregarMotoristas compare places and need one for each stop. The query wraps the text of
// TrechosTemposViagemSql as a derived table, so the columns named here must be among those it
// yields. Errors are not given the sheet's prefix.
std::vector<TParadaViagemFicha> TFichaMovimentacao::ParadasViagem(int Viagem_Id)
{
    auto q = KyOpenQuery(m_conexao,
                         QStringLiteral("SELECT ItemId, Codigo, Nome, Chegada, Saida, Parada, Ativa FROM (")
                             + TrechosTemposViagemSql() + QStringLiteral(") AS Trechos ORDER BY Ordem, ItemId"),
                         {{"Viagem_Id", Viagem_Id}});
    std::vector<TParadaViagemFicha> paradas;
    for (q->First(); !q->Eof(); q->Next()) {
        const auto v = [&q](const char* f) -> const Field& { return q->FieldByName(QLatin1String(f)); };
        // The size before the push is the stop's place, so places run 0, 1, 2 without gaps, even
        // where Ordem repeats or skips. The fields are named in the order of the struct's
        // declaration, as the language requires.
        paradas.push_back({.Id = v("ItemId").AsInteger(),
                           .Posicao = int(paradas.size()),
                           .Ativa = v("Ativa").AsInteger() == 1,
                           .Codigo = v("Codigo").AsString(),
                           .Nome = v("Nome").AsString(),
                           .ChegadaLocal = v("Chegada").AsDateTime(),
                           .SaidaLocal = v("Saida").AsDateTime(),
                           .TempoParada = v("Parada").AsInteger()});
    }
    return paradas;
}

namespace fichaMovimentacao {

// Every assignment of the trip in the order of its stops, with the pair's first driver before the
// second; repositioning drivers still at 0.
std::vector<TMotoristaFicha> Atribuicoes(SqlConnection& conexao, int viagem)
{
    // Ordem is worked out in the query: 0 for a repositioning driver, 1 for a bridge, and for the
    // rest 1 if the assignment stands first in a ViagemMotoristaDupla row, otherwise 2.
    // ConsMotoristas later replaces the zeros; ConsParadas sorts by these numbers to decide who
    // starts. The call without arguments below picks the overload that gives the SQL text.
    auto q = Consultar("Erro ao consultar Motorista!\rFunção: ConsResumoViagem()\r", [&] {
        return KyOpenQuery(conexao,
                           QStringLiteral(R"(
            SELECT CASE UPPER(ViagemMotorista.Tipo) WHEN 'DESLOCAMENTO' THEN 0 WHEN 'PONTE' THEN 1
                        ELSE IF(EXISTS(SELECT 1 FROM ViagemMotoristaDupla
                                        WHERE ViagemMotoristaDupla.ViagemMotorista1_Id = ViagemMotorista.Id), 1, 2)
                   END AS Ordem,
                   SeccOrigem.Codigo AS SeccCodigoOrigem, SeccOrigem.Nome AS SeccOrigem,
                   SeccDestino.Codigo AS SeccCodigoDestino, SeccDestino.Nome AS SeccDestino,
                   ViagemMotorista.Pessoa_Id_Motorista, PessoaFuncionario.Codigo, PessoaFuncionario.CodigoZVD,
                   Pessoa.NomeUsual AS Motorista, ViagemMotorista.Tipo, ViagemMotorista.Situacao,
                   ViagemMotorista.Alternancia, ViagemMotorista.ViagemItem_Id_Origem,
                   ViagemMotorista.ViagemItem_Id_Destino)")
                               + Atribuicoes()
                               + QStringLiteral(" ORDER BY ItemOrigem.TempoTotal, ItemDestino.TempoTotal,"
                                                " ViagemMotorista.Id"),
                           {{"Viagem_Id", viagem}});
    });
    std::vector<TMotoristaFicha> r;
    for (q->First(); !q->Eof(); q->Next()) {
        const auto v = [&q](const char* f) -> const Field& { return q->FieldByName(QLatin1String(f)); };
        TMotoristaFicha m;
        m.Ordem = v("Ordem").AsInteger();
        m.SeccCodigoOrigem = v("SeccCodigoOrigem").AsString();
        m.SeccOrigem = v("SeccOrigem").AsString();
        m.SeccCodigoDestino = v("SeccCodigoDestino").AsString();
        m.SeccDestino = v("SeccDestino").AsString();
        m.Pessoa_id_Motorista = v("Pessoa_Id_Motorista").AsInteger();
        m.Codigo = v("Codigo").AsString();
        m.CodigoZVD = v("CodigoZVD").AsString();
        m.Motorista = v("Motorista").AsString();
        m.Tipo = v("Tipo").AsString();
        m.Situacao = v("Situacao").AsString();
        m.Alternancia = v("Alternancia").AsString();
        m.ViagemItem_id_Origem = v("ViagemItem_Id_Origem").AsInteger();
        m.ViagemItem_id_Destino = v("ViagemItem_Id_Destino").AsInteger();
        const QString tipo = Maiusculo(m.Tipo);
        // Being marked as driving counts only for a pair or bridge driver, so someone riding along
        // never starts with the wheel. These marks are the starting point of the alternation.
        m.proximo = Maiusculo(m.Situacao) == QLatin1String("DIRIGINDO")
                            && (tipo == QLatin1String("DUPLA") || tipo == QLatin1String("PONTE"))
                        ? 1
                        : 0;
        r.push_back(std::move(m));
    }
    return r;
}

} // namespace fichaMovimentacao

// Gives the sheet's lines for one stretch, identified by its exact origin and destination items.
// It narrows the trip's assignments to those drivers, puts them in turn order, makes sure one
// holds the wheel, and lets that driver's alternation choose the method. No drivers, or an
// alternation that is neither by hour nor by section, gives an empty list and not an error.
std::vector<TParadaFicha> TFichaMovimentacao::ConsParadas(int Viagem_Id, int ViagemItem_id_Origem,
                                                          int ViagemItem_id_Destino)
{
    const std::vector<TParadaViagemFicha> paradas = ParadasViagem(Viagem_Id);
    std::vector<TMotoristaFicha> motoristas = Atribuicoes(m_conexao, Viagem_Id);
    // Only the stretch's pair or bridge take the wheel: a repositioning driver on the same stops
    // rides as a passenger.
    std::erase_if(motoristas, [&](const TMotoristaFicha& m) {
        const QString tipo = Maiusculo(m.Tipo);
        return m.ViagemItem_id_Origem != ViagemItem_id_Origem || m.ViagemItem_id_Destino != ViagemItem_id_Destino
               || (tipo != QLatin1String("DUPLA") && tipo != QLatin1String("PONTE"));
    });
    // Must come before the wheel is handed out: with nobody driving, ProximoMotorista picks place
    // 0, which has to be the pair's first driver. Being stable, it leaves drivers of equal order
    // as the query gave them.
    std::stable_sort(motoristas.begin(), motoristas.end(),
                     [](const TMotoristaFicha& a, const TMotoristaFicha& b) { return a.Ordem < b.Ordem; });
    // Read before the drivers are looked at, so a missing parameter raises even for a stretch with
    // no drivers or one that alternates by section.
    const int intervalo = getIntervaloMotorista();
    if (motoristas.empty())
        return {};
    // Nobody at the wheel: the first of the stretch starts, as the passing of the wheel would have it.
    if (!Atual(motoristas))
        ProximoMotorista(motoristas);
    // Cannot be null here: the list is not empty, and the step above gave the wheel to its first
    // driver if nobody had it.
    const QString alternancia = Maiusculo(Atual(motoristas)->Alternancia);
    if (alternancia == QLatin1String("HORA"))
        return AlternarPorHora(paradas, motoristas, ViagemItem_id_Origem, ViagemItem_id_Destino, intervalo);
    if (alternancia == QLatin1String("SECCIONAMENTO"))
        return AlternarPorSeccionamento(paradas, motoristas, ViagemItem_id_Origem, ViagemItem_id_Destino);
    return {};
}

// Turns the parameter's time of day into minutes, so "02:30" gives 2 * 60 + 30 = 150. If the name
// is stored more than once, the lowest Id is the one used. The result is above zero or the call
// raises, the guarantee AlternarPorHora needs for its loop to end.
int TFichaMovimentacao::getIntervaloMotorista()
{
    // Hours and minutes of the time of day; seconds do not count.
    const Variant minutos =
        KyScalar(m_conexao,
                 QStringLiteral("SELECT HOUR(TIME(Valor)) * 60 + MINUTE(TIME(Valor)) FROM Parametro WHERE Nome = :Nome"
                                " ORDER BY Id LIMIT 1"),
                 {{"Nome", QStringLiteral("intervaloFichaMovimentacaoMotorista")}});
    // "00:00" would never move the clock on: refused like a missing parameter.
    if (minutos.isNullOrUnassigned() || minutos.toInt() <= 0)
        RaiseError(QStringLiteral("Parâmetro: intervaloFichaMovimentacaoMotorista não informado!"));
    return minutos.toInt();
}

// At most one entry for each driver; one with no earlier trip has none, so the caller must match
// by Pessoa_Id and not by place. ROW_NUMBER ranks a driver's earlier assignments by departure,
// newest first, with the higher assignment Id deciding a tie, and only rank 1 is kept. A trip
// without a time counts as leaving at 00:00, and one leaving at the very same moment as this trip
// is not earlier.
std::vector<TJornadaAnterior> TFichaMovimentacao::getDataHoraJornadaAnterior(const QList<int>& Pessoas, int Viagem_Id)
{
    // An empty list would leave `IN ()` in the query, which is not valid SQL.
    if (Pessoas.isEmpty())
        return {};
    SqlBinds binds{{"Viagem_Id", Viagem_Id}};
    QList<Variant> ids;
    for (int p : Pessoas)
        ids << Variant(p);
    // The list's text goes between the parentheses of the IN below, and the query must be opened
    // with this same `binds`, so this call has to come first.
    const QString lista = KyBindList("Pessoa", ids, binds);
    auto q = Consultar("Erro ao consultar jornada anterior do Motorista!\rFunção: getDataHoraJornadaAnterior()\r", [&] {
        // Each driver's newest earlier assignment that was not cancelled, on a trip that left
        // before this one and before now; its departure and arrival are of that same assignment.
        return KyOpenQuery(m_conexao,
                           QStringLiteral(R"(
            SELECT Jornada.Pessoa_Id_Motorista AS Pessoa_Id,
                   Func_ViagemPrevSaida(Jornada.Viagem_Id, ComplOrigem.Seccionamento_Id, ItemOrigem.TempoTotal,
                                        ItemOrigem.TempoParada) AS dataHoraOrigem,
                   Func_ViagemPrevChegada(Jornada.Viagem_Id, ComplDestino.Seccionamento_Id, ItemDestino.TempoTotal)
                       AS dataHoraDestino
              FROM (SELECT ViagemMotorista.Pessoa_Id_Motorista, Anterior.Id AS Viagem_Id,
                           ViagemMotorista.ViagemItem_Id_Origem, ViagemMotorista.ViagemItem_Id_Destino,
                           ROW_NUMBER() OVER (PARTITION BY ViagemMotorista.Pessoa_Id_Motorista
                                              ORDER BY Anterior.DataSaida DESC, Anterior.HoraSaida DESC,
                                                       ViagemMotorista.Id DESC) AS Recente
                      FROM ViagemMotorista
                      JOIN ViagemItem AS Item ON Item.Id = ViagemMotorista.ViagemItem_Id_Origem
                      JOIN Viagem AS Anterior ON Anterior.Id = Item.Viagem_Id
                      JOIN Viagem AS Esta ON Esta.Id = :Viagem_Id
                     WHERE ViagemMotorista.Pessoa_Id_Motorista IN ()")
                               + lista + QStringLiteral(R"()
                       AND UPPER(ViagemMotorista.Tipo) IN ('DUPLA', 'PONTE', 'DESLOCAMENTO')
                       AND Anterior.Id <> Esta.Id
                       AND Anterior.DataSaida <= Esta.DataSaida
                       AND TIMESTAMP(Anterior.DataSaida, IFNULL(Anterior.HoraSaida, '00:00'))
                           < TIMESTAMP(Esta.DataSaida, IFNULL(Esta.HoraSaida, '00:00'))
                       AND TIMESTAMP(Anterior.DataSaida, IFNULL(Anterior.HoraSaida, '00:00')) < NOW()
                       AND NOT EXISTS(SELECT 1 FROM ViagemMotoristaCancel
                                       WHERE ViagemMotoristaCancel.ViagemMotorista_Id = ViagemMotorista.Id))
                   AS Jornada
              JOIN ViagemItem AS ItemOrigem ON ItemOrigem.Id = Jornada.ViagemItem_Id_Origem
              JOIN ComplementoRota AS ComplOrigem ON ComplOrigem.Id = ItemOrigem.ComplementoRota_Id
              JOIN ViagemItem AS ItemDestino ON ItemDestino.Id = Jornada.ViagemItem_Id_Destino
              JOIN ComplementoRota AS ComplDestino ON ComplDestino.Id = ItemDestino.ComplementoRota_Id
             WHERE Jornada.Recente = 1)"),
                           binds);
    });
    std::vector<TJornadaAnterior> r;
    for (q->First(); !q->Eof(); q->Next())
        r.push_back({q->FieldByName("Pessoa_Id").AsInteger(), q->FieldByName("dataHoraOrigem").AsDateTime(),
                     q->FieldByName("dataHoraDestino").AsDateTime()});
    return r;
}

// The trip's conductors that were not cancelled, in the order of the stops where they are
// assigned, followed by blanks up to two lines. One conductor gives one filled line and one blank;
// three give three lines and no blank. The result is thus never empty, and ConsMotoristas makes a
// line from each entry.
std::vector<TCobradorFicha> TFichaMovimentacao::getCobrador(int Viagem_Id)
{
    auto q = Consultar("Erro ao consultar Cobrador!\rFunção: getCobrador()\r", [&] {
        return KyOpenQuery(m_conexao, QStringLiteral(R"(
            SELECT Seccionamento.Nome AS Seccionamento, PessoaFuncionario.Codigo, PessoaFuncionario.CodigoZVD,
                   Pessoa.NomeUsual
              FROM ViagemCobrador
              JOIN ViagemItem ON ViagemItem.Id = ViagemCobrador.ViagemItem_Id
              JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
              JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
              JOIN Pessoa ON Pessoa.Id = ViagemCobrador.Pessoa_Id_Cobrador
              LEFT JOIN PessoaFuncionario ON PessoaFuncionario.Pessoa_Id = Pessoa.Id
             WHERE ViagemItem.Viagem_Id = :Viagem_Id
               AND NOT EXISTS(SELECT 1 FROM ViagemCobradorCancel
                               WHERE ViagemCobradorCancel.ViagemCobrador_Id = ViagemCobrador.Id)
             ORDER BY ViagemItem.TempoTotal, ViagemCobrador.Id)"),
                           {{"Viagem_Id", Viagem_Id}});
    });
    std::vector<TCobradorFicha> r;
    for (q->First(); !q->Eof(); q->Next()) {
        TCobradorFicha c;
        c.Seccionamento = q->FieldByName("Seccionamento").AsString();
        c.Codigo = q->FieldByName("Codigo").AsString();
        c.CodigoZVD = q->FieldByName("CodigoZVD").AsString();
        c.NomeUsual = q->FieldByName("NomeUsual").AsString();
        r.push_back(std::move(c));
    }
    // Blank lines for the conductors the crew writes in by hand.
    while (r.size() < 2)
        r.emplace_back();
    return r;
}

// The trip's whole crew in sheet order: drivers with their previous journey, and conductors. The
// filtering to one stretch is left to CarregarMotoristas, so the numbers given here are over the
// trip.
std::vector<TMotoristaFicha> TFichaMovimentacao::ConsMotoristas(int Viagem_Id)
{
    std::vector<TMotoristaFicha> r = Atribuicoes(m_conexao, Viagem_Id);
    QList<int> pessoas;
    // Each person is asked for once, even when assigned to several stretches; the loop below then
    // writes the journey found to each of his lines. Drivers without one keep those fields unset.
    for (const TMotoristaFicha& m : r)
        if (m.Pessoa_id_Motorista && !pessoas.contains(*m.Pessoa_id_Motorista))
            pessoas << *m.Pessoa_id_Motorista;
    for (const TJornadaAnterior& j : getDataHoraJornadaAnterior(pessoas, Viagem_Id))
        for (TMotoristaFicha& m : r)
            if (m.Pessoa_id_Motorista == j.Pessoa_Id) {
                m.dtJornadaAnterior = j.dataHoraOrigem;
                m.hrEntradaJornadaAnterior = j.dataHoraOrigem;
                m.hrSaidaJornadaAnterior = j.dataHoraDestino;
            }
    int maior = 0;
    for (const TMotoristaFicha& m : r)
        maior = std::max(maior, m.Ordem);
    // Repositioning drivers are numbered after the highest order in use, in the order they board:
    // orders 1, 2, 0, 0 become 1, 2, 3, 4. The maximum must be complete before this loop, or a
    // number could repeat one held by a driver further on.
    for (TMotoristaFicha& m : r)
        if (m.Ordem == 0)
            m.Ordem = ++maior;
    int n = 0;
    for (const TCobradorFicha& c : getCobrador(Viagem_Id)) {
        TMotoristaFicha m;
        // Conductors count from 1 on their own, apart from the drivers. A blank one still gets its
        // number and type, so that its line appears on the sheet for writing in.
        m.Ordem = ++n;
        m.Tipo = QStringLiteral("COBRADOR");
        if (!c.Codigo.isEmpty()) {
            m.Codigo = c.Codigo;
            m.CodigoZVD = c.CodigoZVD;
            m.Motorista = c.NomeUsual;
        }
        r.push_back(std::move(m));
    }
    // Drivers were put in before conductors and the sort is stable, so on equal numbers the driver
    // comes first: driver 1, conductor 1, driver 2, conductor 2, then the repositioning drivers.
    std::stable_sort(r.begin(), r.end(),
                     [](const TMotoristaFicha& a, const TMotoristaFicha& b) { return a.Ordem < b.Ordem; });
    return r;
}

// Narrows the trip's crew to one stretch. Pair and bridge drivers must have exactly its two stops
// and not be of the other of those two types, repositioning drivers are judged by where they ride,
// and lines of another type, such as conductors, stay. The order numbers are not given again, so
// the result may have gaps in them.
std::vector<TMotoristaFicha> TFichaMovimentacao::CarregarMotoristas(int Viagem_Id, const TTrechoFicha& Trecho)
{
    std::vector<TMotoristaFicha> r = ConsMotoristas(Viagem_Id);
    // Ids say nothing about order along the route, so stops are turned into places before they are
    // compared; -1 stands for a stop that the trip's list does not have.
    QHash<int, int> posicao;
    for (const TParadaViagemFicha& p : ParadasViagem(Viagem_Id))
        posicao.insert(p.Id, p.Posicao);
    const int de = posicao.value(Trecho.ViagemItem_id_Origem, -1);
    const int ate = posicao.value(Trecho.ViagemItem_id_Destino, -1);
    const QString tipoTrecho = Maiusculo(Trecho.Tipo);
    std::erase_if(r, [&](const TMotoristaFicha& m) {
        const QString tipo = Maiusculo(m.Tipo);
        if (tipo == QLatin1String("PONTE") || tipo == QLatin1String("DUPLA")) {
            if (m.ViagemItem_id_Origem != Trecho.ViagemItem_id_Origem
                || m.ViagemItem_id_Destino != Trecho.ViagemItem_id_Destino)
                return true;
            return (tipoTrecho == QLatin1String("PONTE") && tipo == QLatin1String("DUPLA"))
                   || (tipoTrecho == QLatin1String("DUPLA") && tipo == QLatin1String("PONTE"));
        }
        if (tipo == QLatin1String("DESLOCAMENTO")) {
            // Kept while he rides over any part of the stretch, by the stops' places on the route.
            const int inicio = posicao.value(m.ViagemItem_id_Origem.value_or(0), -1);
            const int fim = posicao.value(m.ViagemItem_id_Destino.value_or(0), -1);
            // Boards within it, gets off within it, or rides across the whole of it. For a stretch
            // from 2 to 5, a ride from 0 to 3 is kept by the second test and one from 0 to 6 by
            // the third, while one from 0 to 2 is dropped, as it ends where the stretch begins.
            const bool toca =
                (inicio >= de && inicio <= ate) || (fim > de && fim <= ate) || (inicio <= de && fim >= ate);
            // The unknown place -1 is below any real one and could pass `inicio <= de`, so a ride
            // with an unknown stop is ruled out explicitly.
            return !toca || inicio < 0 || fim < 0;
        }
        return false;
    });
    return r;
}

// Reads the trip's header data as a single row. The joins on company and prefix may match several
// rows, so the ORDER BY with LIMIT 1 makes the choice steady instead of arbitrary. A prefix with
// an empty PrefixoANTT falls back to Prefixo: NULLIF turns the empty text into null, which IFNULL
// then replaces. A trip that does not exist gives a summary with its defaults, not an error.
TResumoViagemFicha TFichaMovimentacao::ConsResumoViagem(int Viagem_Id)
{
    auto q = Consultar("Erro ao consultar viagem!\rFunção: ConsResumoViagem()\r", [&] {
        return KyOpenQuery(m_conexao, QStringLiteral(R"(
            SELECT CONCAT(Linha.Codigo, ' - ', IFNULL(LinhaOrigem.Nome, ''), ' x ', IFNULL(LinhaDestino.Nome, ''))
                       AS Linha,
                   Horario.Sentido, Empresa.NomeUsual AS Empresa, Empresa.Nome AS EmpresaRazao,
                   PessoaEmpresa.Codigo AS empresaCodigo, PoderConcedente.Descricao AS PoderConcedente,
                   TipoVeiculo.Descricao_Empresa AS TipoVeiculo,
                   IFNULL(NULLIF(PrefixoLinha.PrefixoANTT, ''), PrefixoLinha.Prefixo) AS Prefixo,
                   Func_ViagemDescricao(Viagem.Id) AS Descricao,
                   CONCAT(SeccRef.Codigo, ' - ', SeccRef.Nome) AS SeccRef, Viagem.Tipo, Viagem.DataSaida,
                   Viagem.HoraSaida, Viagem.VizoViagem, Viagem.VizoEletronico,
                   IF(Viagem.Intermediaria = 1, 'Sim', 'Não') AS Intermediaria
              FROM Viagem
              JOIN Horario ON Horario.Id = Viagem.Horario_Id
              JOIN Linha ON Linha.Id = Horario.Linha_Id
              LEFT JOIN Seccionamento AS LinhaOrigem ON LinhaOrigem.Id = Linha.SeccionamentoOrigem_Id
              LEFT JOIN Seccionamento AS LinhaDestino ON LinhaDestino.Id = Linha.SeccionamentoDestino_Id
              LEFT JOIN Pessoa AS Empresa ON Empresa.Id = Linha.Pessoa_Id
              LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Linha.Pessoa_Id
              LEFT JOIN PoderConcedente ON PoderConcedente.Id = Linha.PoderConcedente_Id
              LEFT JOIN TipoVeiculo ON TipoVeiculo.Id = Viagem.TipoVeiculo_Id
              LEFT JOIN VeiculoPoderConcedente
                ON VeiculoPoderConcedente.PoderConcedente_Id = Linha.PoderConcedente_Id
               AND VeiculoPoderConcedente.TipoVeiculo_Id = Viagem.TipoVeiculo_Id
              LEFT JOIN PrefixoLinha
                ON PrefixoLinha.Linha_Id = Linha.Id
               AND PrefixoLinha.VeiculoPoderConcedente_Id = VeiculoPoderConcedente.Id
              LEFT JOIN Seccionamento AS SeccRef ON SeccRef.Id = Horario.Seccionamento_Id_Referencia
             WHERE Viagem.Id = :Viagem_Id
             ORDER BY PessoaEmpresa.Id, PrefixoLinha.Id
             LIMIT 1)"),
                           {{"Viagem_Id", Viagem_Id}});
    });
    TResumoViagemFicha r;
    if (q->IsEmpty())
        return r;
    const auto v = [&q](const char* f) -> const Field& { return q->FieldByName(QLatin1String(f)); };
    r.Linha = v("Linha").AsString();
    r.Sentido = v("Sentido").AsString();
    r.Empresa = v("Empresa").AsString();
    r.EmpresaRazao = v("EmpresaRazao").AsString();
    r.empresaCodigo = v("empresaCodigo").AsString();
    r.PoderConcedente = v("PoderConcedente").AsString();
    r.TipoVeiculo = v("TipoVeiculo").AsString();
    r.Prefixo = v("Prefixo").AsString();
    r.Descricao = v("Descricao").AsString();
    r.SeccRef = v("SeccRef").AsString();
    r.Tipo = v("Tipo").AsString();
    r.Intermediaria = v("Intermediaria").AsString();
    r.DataSaida = v("DataSaida").AsDateTime();
    r.HoraSaida = v("HoraSaida").AsDateTime();
    r.VizoViagem = OpcionalInt(v("VizoViagem"));
    r.VizoEletronico = OpcionalInt(v("VizoEletronico"));
    return r;
}

// The vehicles assigned to the trip and not cancelled, in the order of the stops where they are
// assigned, so the first is the one TextosFicha prints. Seats are counted from the vehicle's seat
// map, and one without a map counts 0. For the fittings, any value other than 0 means the vehicle
// has it.
std::vector<TVeiculoFicha> TFichaMovimentacao::ConsVeiculo(int Viagem_Id)
{
    auto q = Consultar("Erro ao consultar veiculo!\rFunção: ConsVeiculo()\r", [&] {
        return KyOpenQuery(m_conexao, QStringLiteral(R"(
            SELECT Seccionamento.Nome AS Seccionamento, Veiculo.Codigo AS Veiculo_Codigo,
                   Veiculo.Placa AS Veiculo_Placa,
                   (SELECT COUNT(*) FROM VizoPoltronaItem
                     WHERE VizoPoltronaItem.VizoPoltrona_Id = Veiculo.VizoPoltrona_Id) AS Veiculo_Poltronas,
                   Veiculo.ArCondicionado, Veiculo.Frigobar, Veiculo.Sanitario, Veiculo.Som, Veiculo.Video
              FROM ViagemVeiculo
              JOIN ViagemItem ON ViagemItem.Id = ViagemVeiculo.ViagemItem_Id
              JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
              JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
              JOIN Veiculo ON Veiculo.Id = ViagemVeiculo.Veiculo_Id
             WHERE ViagemItem.Viagem_Id = :Viagem_Id
               AND NOT EXISTS(SELECT 1 FROM ViagemVeiculoCancel
                               WHERE ViagemVeiculoCancel.ViagemVeiculo_Id = ViagemVeiculo.Id)
             ORDER BY ViagemItem.TempoTotal, ViagemVeiculo.Id)"),
                           {{"Viagem_Id", Viagem_Id}});
    });
    std::vector<TVeiculoFicha> r;
    for (q->First(); !q->Eof(); q->Next()) {
        const auto v = [&q](const char* f) -> const Field& { return q->FieldByName(QLatin1String(f)); };
        r.push_back({.Seccionamento = v("Seccionamento").AsString(),
                     .Veiculo_Codigo = v("Veiculo_Codigo").AsInteger(),
                     .Veiculo_Placa = v("Veiculo_Placa").AsString(),
                     .Veiculo_Poltronas = v("Veiculo_Poltronas").AsInteger(),
                     .Veiculo_ArCondicionado = v("ArCondicionado").AsInteger() != 0,
                     .Veiculo_Frigobar = v("Frigobar").AsInteger() != 0,
                     .Veiculo_Sanitario = v("Sanitario").AsInteger() != 0,
                     .Veiculo_Som = v("Som").AsInteger() != 0,
                     .Veiculo_Video = v("Video").AsInteger() != 0});
    }
    return r;
}

// Gives the header texts by field name. Paradas must be the lines as the alternation returned
// them, since the service start and the end stops are taken from the first and last. Without lines
// those three fields are present but empty.
QHash<QString, QString> TextosFicha(const TResumoViagemFicha& Resumo, const std::vector<TVeiculoFicha>& Veiculos,
                                    const std::vector<TParadaFicha>& Paradas, const QString& Funcionario_CodigoZVD,
                                    const QString& Funcionario_Nome)
{
    const QString traco = QStringLiteral(" - ");
    QHash<QString, QString> t;
    t.insert(QStringLiteral("mmNomeEmpresa"), Resumo.empresaCodigo + traco + Resumo.EmpresaRazao);
    t.insert(QStringLiteral("mmDataViagem"), FormatDateTime(QStringLiteral("dd-mm-yyyy"), Resumo.DataSaida)
                                                 + QLatin1Char(' ')
                                                 + FormatDateTime(QStringLiteral("hh:nn"), Resumo.HoraSaida));
    // Unlike the other fields, mmVeiculo is left out altogether when there is no vehicle or its
    // plate is blank, so whoever reads the texts must allow for the key being absent.
    if (!Veiculos.empty() && !Veiculos.front().Veiculo_Placa.isEmpty())
        t.insert(QStringLiteral("mmVeiculo"),
                 QString::number(Veiculos.front().Veiculo_Codigo) + traco + Veiculos.front().Veiculo_Placa);
    t.insert(QStringLiteral("mmLinha"), Resumo.Linha);
    // front() may not be called on an empty list, hence the test first. The departure may itself
    // be unset, which gives an empty text as well. In the formats, "nn" is the minutes, "mm" being
    // the month.
    const auto saida = Paradas.empty() ? std::nullopt : Paradas.front().SaidaLocal;
    t.insert(QStringLiteral("mmDataInicioServico"),
             saida ? FormatDateTime(QStringLiteral("dd-mm-yyyy hh:nn"), *saida) : QString());
    t.insert(QStringLiteral("mmSeccInicial"), Resumo.SeccRef);
    t.insert(QStringLiteral("mmSeccOrigem"), Paradas.empty() ? QString() : Paradas.front().NomeSecc);
    t.insert(QStringLiteral("mmSeccDestino"), Paradas.empty() ? QString() : Paradas.back().NomeSecc);
    t.insert(QStringLiteral("mmNomeEmissor"), Funcionario_CodigoZVD + traco + Funcionario_Nome);
    return t;
}
