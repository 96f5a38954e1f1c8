/*
 * Lists the departures between two stops on a day and decides whether one of them can be sold.
 * TKyHorarioBusca::Executar has a stored procedure fill a result table, reads related data for all
 * departures at once and joins it in memory into FHorarios. TKyHorarioVerifica keeps a copy of the
 * request, finds its trip or schedule by travel date, through that search, or by departure date,
 * and then runs its checks in a fixed order. A failed check thrown as EKyHorarioVerifica inside
 * executar becomes a message and false, while errors raised outside its try block reach the
 * caller. FVerificado records a full pass, so that a change of seat repeats only the restriction
 * check.
 */
#include "KyHorarioTS.h"

#include "Formats.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStrUtils.h"
#include "KyVizoLugarTS.h"

#include <cmath>
#include <limits>
#include <map>
#include <utility>
#include <vector>

namespace {

const QString SValorInvalido = QStringLiteral("Valor inválido para a propriedade '%s'.");
const QString SDataRefIndefinida = QStringLiteral("Data de referência indefinida na verificação do horário.");
const QString SHorarioNaoDisponivel = QStringLiteral("Horário não disponível.");
const QString SHorarioNaoCadastrado = QStringLiteral("Horário não cadastrado.");
const QString SCategoriaDiferente =
    QStringLiteral("A categoria do horário é diferente da categoria no vizo de poltronas!");
const QString SViagemBloqueada = QStringLiteral("Viagem bloqueada.");
const QString SViagemCancelada = QStringLiteral("Viagem cancelada.");
const QString SViagemConcluida = QStringLiteral("Viagem concluída.");
const QString SHorarioBloqueado = QStringLiteral("Horário bloqueado.");
const QString SHorarioCancelado = QStringLiteral("Horário cancelado.");
const QString SHorarioParalisado = QStringLiteral("Horário paralisado.");
const QString SForaFrequencia = QStringLiteral("A data informada não está na frequência do horário.");
const QString SNaoEstaNaViagem = QStringLiteral("O seccionamento %s não está na viagem.");
const QString SNaoEstaNoHorario = QStringLiteral("O seccionamento %s não está no horário.");
const QString SItinerarioIndisponivel = QStringLiteral("O itinerário %s x %s não está disponível.");
// Takes four codes: first the origin and destination to enter, then the pair the caller had given,
// now named as boarding and alighting.
const QString SRecurso =
    QStringLiteral("Informe %s x %s para origem x destino e\r%s x %s para embarque x desembarque.");

// Only the empty text, "Ida" or "Volta" (ignoring case).
void verificarSentido(const QString& valor)
{
    if (!valor.isEmpty() && !TextEquals(valor, QStringLiteral("Ida")) && !TextEquals(valor, QStringLiteral("Volta")))
        RaiseErrorFmt(SValorInvalido, {QStringLiteral("Sentido")});
}

// Trips of these two types don't follow the regular schedule. For them executar skips the checks
// on the schedule, and the search doesn't pass a block of the schedule on to the trip.
bool foraDaGrade(const QString& tipo)
{
    return TextEquals(tipo, QStringLiteral("Extra")) || TextEquals(tipo, QStringLiteral("Deslocamento"));
}

// A block counts unless it is of the internet alone (compared exactly).
bool bloqueado(const QString& situacao, const QString& esperado, const QString& tipoBloqueio)
{
    // For example, "Bloqueada" with block type "Internet" gives false, and the same situation with
    // any other type, or an empty one, gives true.
    return TextEquals(situacao, esperado) && tipoBloqueio != QLatin1String("Internet");
}

// Throws the one type that executar catches, so inside its try block this ends the verification
// with a message in FMsgErro and a result of false.
[[noreturn]] void falhar(const QString& mensagem)
{
    throw EKyHorarioVerifica(mensagem);
}

// A seat number as the special-seat lists keep it: two characters, zeros on the left.
QString doisDigitos(const QString& poltrona)
{
    return StrZero(poltrona, 2);
}

} // namespace

// The text has a fixed width, filled with spaces when the time is undefined: 08:05:30 gives
// "0805", or "080530" with seconds, and an undefined time gives 4 or 6 spaces.
QString FormatarHora(bool ComSegundos, TDateTime Hora)
{
    if (!TKyHorarioBusca::Definida(Hora))
        return Spaces(ComSegundos ? 6 : 4);
    const TDateTime::Parts p = Hora.timePart().decode();
    QString texto = IntToStrZero(p.hour, 2) + IntToStrZero(p.minute, 2);
    if (ComSegundos)
        texto += IntToStrZero(p.second, 2);
    return texto;
}

// Returns quietly when the procedure leaves no row. Any row means that another pair of stops must
// be entered, and the method then ends in an exception whatever the direction.
void VerificarRecurso(SqlConnection& Connection, const QString& Linha, const QString& Sentido, const QString& Origem,
                      const QString& Destino)
{
    KyExecSQL(Connection,
              QStringLiteral("CALL Proc_VerificarRecurso(:Linha_Codigo, :Embarque_Codigo, :Desembarque_Codigo);"),
              {{"Linha_Codigo", Linha}, {"Embarque_Codigo", Origem}, {"Desembarque_Codigo", Destino}});
    auto q = KyOpenQuery(Connection, QStringLiteral("SELECT Origem, Destino FROM Proc_VerificarRecurso"));
    if (q->IsEmpty())
        return;
    const QString origem = q->FieldByName("Origem").AsString();
    const QString destino = q->FieldByName("Destino").AsString();
    // The pair is shown as stored for "Ida" and swapped for everything else, an empty direction
    // included. A row with A and B reads "A x B" going out and "B x A" coming back.
    if (TextEquals(Sentido, QStringLiteral("Ida")))
        RaiseErrorFmt(SRecurso, {origem, destino, Origem, Destino});
    RaiseErrorFmt(SRecurso, {destino, origem, Origem, Destino});
}

// ---- Items and lists ----

void TKyHorarioPoltronaEspecial::Assign(const TKyObjectListItem& source)
{
    // An item of another type fails the cast and leaves this one unchanged, without an error.
    if (const auto* s = dynamic_cast<const TKyHorarioPoltronaEspecial*>(&source)) {
        Tipo = s->Tipo;
        Quantidade = s->Quantidade;
    }
}

// Takes the first item whose type matches exactly, case included, and gives 0 when there is none.
int TKyHorarioPoltronaEspecialLista::BuscarQuantidade(const QString& Tipo) const
{
    const auto* e = FirstItem<TKyHorarioPoltronaEspecial>(*this, [&](const auto& x) { return x.Tipo == Tipo; });
    return e ? e->Quantidade : 0;
}

// Adds up every item of the type "Ação promocional", where BuscarQuantidade stops at the first:
// items of 2 and 3 seats give 5.
int TKyHorarioPoltronaEspecialLista::BuscarQuantidadeAcaoPromocional(const QString&) const
{
    int soma = 0;
    for (int i = 0; i < Count(); ++i)
        if (GetItem(i)->Tipo == QStringLiteral("Ação promocional"))
            soma += GetItem(i)->Quantidade;
    return soma;
}

// The value is checked before it is stored, so a refused direction leaves the previous one in
// place.
void TKyHorario::setSentido(const QString& Value)
{
    verificarSentido(Value);
    FSentido = Value;
}

// A source of another type is ignored. The direction is copied straight into the field because the
// source's own setter has already checked it.
void TKyHorario::Assign(const TKyObjectListItem& source)
{
    const auto* s = dynamic_cast<const TKyHorario*>(&source);
    if (!s)
        return;
    Id = s->Id;
    Viagem_Id = s->Viagem_Id;
    Conexao_Id = s->Conexao_Id;
    Tipo = s->Tipo;
    FSentido = s->FSentido;
    Descricao = s->Descricao;
    FLinha.Id = s->FLinha.Id;
    FLinha.Codigo = s->FLinha.Codigo;
    FLinha.Descricao = s->FLinha.Descricao;
    FLinha.Tipo = s->FLinha.Tipo;
    FEmpresa = s->FEmpresa;
    FTipoVeiculo.Id = s->FTipoVeiculo.Id;
    FTipoVeiculo.DescricaoEmpresa = s->FTipoVeiculo.DescricaoEmpresa;
    FTipoVeiculo.DescricaoReduzida = s->FTipoVeiculo.DescricaoReduzida;
    FTipoVeiculo.CategoriaZVD = s->FTipoVeiculo.CategoriaZVD;
    Via = s->Via;
    DataSaidaRef = s->DataSaidaRef;
    HoraSaidaRef = s->HoraSaidaRef;
    DataSaidaInicial = s->DataSaidaInicial;
    HoraSaidaInicial = s->HoraSaidaInicial;
    HoraViagem = s->HoraViagem;
    DataChegada = s->DataChegada;
    HoraChegada = s->HoraChegada;
    TempoViagem = s->TempoViagem;
    RecNo = s->RecNo;
}

// All four values must match exactly, so the times have to come from the same source as the list's
// to be equal. Gives null when no departure matches.
TKyHorario* TKyHorarioLista::BuscarHorario(const QString& ALinha, const QString& ASentido, TDateTime ADataSaida,
                                           TDateTime AHoraSaida) const
{
    return FirstItem<TKyHorario>(*this, [&](const TKyHorario& h) {
        return h.Linha().Codigo == ALinha && h.Sentido() == ASentido && h.DataSaidaRef == ADataSaida
               && h.HoraSaidaRef == AHoraSaida;
    });
}

// ---- The search ----

TKyHorarioBusca::TKyHorarioBusca() : HoraSaida(Indefinida()) {}

// A time of 0 is midnight, a valid departure, so "not set" needs a value of its own. NaN serves
// for that.
TDateTime TKyHorarioBusca::Indefinida()
{
    return TDateTime(std::numeric_limits<double>::quiet_NaN());
}

// The test must go through isnan, because a NaN compares unequal even to another NaN.
bool TKyHorarioBusca::Definida(TDateTime Valor)
{
    return !std::isnan(Valor.value());
}

void TKyHorarioBusca::setSentido(const QString& Value)
{
    verificarSentido(Value);
    FSentido = Value;
}

// Works in three stages: the procedure fills the result table, a fixed number of queries read that
// table with its related rows, and the loop over principal builds one item per departure from
// maps. The number of queries therefore doesn't grow with the number of departures. Returns
// whether at least one was found.
bool TKyHorarioBusca::Executar()
{
    // Emptied before anything can fail, so a search that raises an error never leaves the
    // departures of the previous one.
    FHorarios.Clear();
    SqlConnection& c = RequireConnection(Connection);
    // The name serves both as the procedure to call and as the table it fills, and it goes into
    // the SQL text below. It is always one of these two literals.
    const QString resultado = MostrarSomenteHorarioEncomenda ? QStringLiteral("Proc_ConsHorariosEncomenda")
                                                             : QStringLiteral("Proc_ConsHorarios");
    const Variant nulo = Variant::null();
    // The flags are the reverse of the validations: asking for a validation sends 0, which leaves
    // such departures out. With an empty Validacao all five flags are 1, so blocked, cancelled,
    // stopped and concluded departures are listed too.
    auto incluir = [this](TKyHorarioValidacao v) { return Validacao.contains(v) ? 0 : 1; };
    KyExecSQL(c, QStringLiteral("CALL ") + resultado + QStringLiteral(R"( (:DataViagem, :Origem, :Destino, :Embarque,
                :Desembarque, :IncluirParalisado, :IncluirBloqueado, :IncluirCancelado, :IncluirConcluido,
                :IncluirSemFreq, :Linha, :HoraSaida, :Sentido))"),
              {{"DataViagem", DataViagem, ftDate},
               {"Origem", Origem},
               {"Destino", Destino},
               {"Embarque", Embarque.isEmpty() ? Origem : Embarque},
               {"Desembarque", Desembarque.isEmpty() ? Destino : Desembarque},
               {"IncluirParalisado", incluir(hvParalisacao)},
               {"IncluirBloqueado", incluir(hvBloqueio)},
               {"IncluirCancelado", incluir(hvCancelamento)},
               {"IncluirConcluido", incluir(hvConclusao)},
               {"IncluirSemFreq", incluir(hvFrequencia)},
               {"Linha", Linha.isEmpty() ? nulo : Variant(Linha), ftString},
               {"HoraSaida", Definida(HoraSaida) ? Variant(HoraSaida.timePart()) : nulo, ftTime},
               {"Sentido", FSentido.isEmpty() ? nulo : Variant(FSentido), ftString}});

    // The filter is used twice, by the main query and by the one for the seat maps. It refers to
    // the result table as R, so both queries must keep that alias.
    QString filtro = QStringLiteral("R.DataSaidaRef IS NOT NULL");
    if (MostrarSomenteHorarioEncomenda)
        filtro += QStringLiteral(" AND R.Conexao_Id IS NULL");
    else {
        // Outside the parcel search the two line types exclude each other, so a listing shows
        // either charter or regular lines. The parcel search ignores this choice and leaves out
        // connections in any case.
        filtro += MostrarSomenteHorarioFretamento ? QStringLiteral(" AND R.Linha_Tipo = \"Fretamento\"")
                                                  : QStringLiteral(" AND R.Linha_Tipo = \"Rodoviário\"");
        if (IgnoraHorarioConexao)
            filtro += QStringLiteral(" AND R.Conexao_Id IS NULL");
    }
    // The departures' own rows are read against the result table itself, one read per kind for
    // all of them.
    auto principal = KyOpenQuery(c, QStringLiteral(R"(
        SELECT R.*, IFNULL(Viagem.VizoPoltrona_Id, Horario.VizoPoltrona_Id) AS VizoPoltrona_IdCategorias
          FROM %1 AS R
          LEFT JOIN Viagem ON Viagem.Id = R.Viagem_Id
          LEFT JOIN Horario ON Horario.Id = Viagem.Horario_Id
         WHERE %2
         ORDER BY R.HoraViagem, R.Conexao_Id)")
                                        .arg(resultado, filtro));
    // The category lists once per seat map of the departures, not once per departure: the
    // departures of a search share a few maps, and each list is a stored function.
    std::map<int, std::pair<QString, QString>> categoriasMapa;
    {
        // Picks the seat map with the same IFNULL as the main query, the trip's own map before the
        // schedule's. The two must stay alike, or departures would look for a map that was never
        // read here.
        auto q = KyOpenQuery(c, QStringLiteral(R"(
        SELECT M.Id, Func_ViagemVizoPoltrona_Categoria(M.Id) AS CategoriaZVD_Lista,
               Func_ViagemVizoPoltrona_Categoria_DescricaoReduzida(M.Id) AS Categoria_DescricaoReduzida_Lista
          FROM (SELECT DISTINCT IFNULL(Viagem.VizoPoltrona_Id, Horario.VizoPoltrona_Id) AS Id
                  FROM %1 AS R
                  LEFT JOIN Viagem ON Viagem.Id = R.Viagem_Id
                  LEFT JOIN Horario ON Horario.Id = Viagem.Horario_Id
                 WHERE %2) AS M)")
                                    .arg(resultado, filtro));
        // Departures without a seat map give a NULL row here. It is skipped so that it doesn't
        // enter the map under a number.
        for (; !q->Eof(); q->Next())
            if (!q->FieldAt(0).IsNull())
                categoriasMapa[q->FieldAt(0).AsInteger()] = {q->FieldAt(1).AsString(), q->FieldAt(2).AsString()};
    }
    // The situations and stoppage written out as the routines Func_HorarioSituacao_Id,
    // Func_ViagemSituacao_Id and Func_HorarioParalisado give them: a stored function per row costs
    // more than the row.
    auto situacoes = KyOpenQuery(c,
                                 QStringLiteral(R"(
        SELECT DISTINCT R.Viagem_Id, HorarioSituacao.Situacao AS Horario_Situacao,
               HorarioSituacao.TipoBloqueio AS Horario_TipoBloqueio, ViagemSituacao.Situacao AS Viagem_Situacao,
               ViagemSituacao.TipoBloqueio AS Viagem_TipoBloqueio,
               EXISTS(SELECT 1 FROM HorarioParalisacao AS P
                       WHERE P.Horario_Id = R.Horario_Id AND R.DataSaidaRef BETWEEN P.DataInicial AND P.DataFinal)
                   AS Paralisado
          FROM %1 AS R
          LEFT JOIN HorarioSituacao ON HorarioSituacao.Id = (
                    SELECT MAX(S.Id) FROM HorarioSituacao AS S
                     WHERE S.Horario_Id = R.Horario_Id AND S.DataSituacao <= :DataRef)
          LEFT JOIN ViagemSituacao ON ViagemSituacao.Id = (
                    SELECT MAX(S.Id) FROM ViagemSituacao AS S
                     WHERE S.Viagem_Id = R.Viagem_Id AND S.DataSituacao <= :DataRef)
         WHERE R.Viagem_Id > 0)")
                                     .arg(resultado),
                                 {{"DataRef", DataViagem, ftDate}});
    // Two departures in the result may belong to the same trip, which would repeat its rows in the
    // join. DISTINCT removes those repeats, and having E.Id in the list keeps two separate records
    // with equal type and quantity from merging into one.
    auto quantidadesViagem = KyOpenQuery(c, QStringLiteral(R"(
        SELECT DISTINCT E.Id, E.Viagem_Id, E.Tipo, E.Quantidade
          FROM %1 AS R
          JOIN ViagemPoltronaEspecial AS E ON E.Viagem_Id = R.Viagem_Id
         WHERE R.Viagem_Id > 0
         ORDER BY E.Viagem_Id, E.Tipo, E.Id)")
                                                .arg(resultado));
    // The counterpart for departures that have no trip yet, marked by Viagem_Id 0. Their seats
    // come from the schedule, so a departure takes its quantities from one source or the other and
    // never from both.
    auto quantidadesHorario = KyOpenQuery(c, QStringLiteral(R"(
        SELECT DISTINCT E.Id, E.Horario_Id, E.Tipo, E.Quantidade
          FROM %1 AS R
          JOIN HorarioPoltronaEspecial AS E ON E.Horario_Id = R.Horario_Id
         WHERE R.Viagem_Id = 0
         ORDER BY E.Horario_Id, E.Tipo, E.Id)")
                                                 .arg(resultado));
    // The seat numbers follow the same split as the quantities: trip rows here, schedule rows in
    // the next query. N.Id plays the part that E.Id has above.
    auto numerosViagem = KyOpenQuery(c, QStringLiteral(R"(
        SELECT DISTINCT N.Id, E.Viagem_Id, E.Tipo, N.Poltrona
          FROM %1 AS R
          JOIN ViagemPoltronaEspecial AS E ON E.Viagem_Id = R.Viagem_Id
          JOIN ViagemPoltronaEspecialNumero AS N ON N.ViagemPoltronaEspecial_Id = E.Id
         WHERE R.Viagem_Id > 0
         ORDER BY E.Viagem_Id, E.Tipo, N.Poltrona)")
                                            .arg(resultado));
    auto numerosHorario = KyOpenQuery(c, QStringLiteral(R"(
        SELECT DISTINCT N.Id, E.Horario_Id, E.Tipo, N.Poltrona
          FROM %1 AS R
          JOIN HorarioPoltronaEspecial AS E ON E.Horario_Id = R.Horario_Id
          JOIN HorarioPoltronaEspecialNumero AS N ON N.HorarioPoltronaEspecial_Id = E.Id
         WHERE R.Viagem_Id = 0
         ORDER BY E.Horario_Id, E.Tipo, N.Poltrona)")
                                             .arg(resultado));
    // Ordered by Id within each schedule, since the loop below keeps only the first few names and
    // shows them in this order.
    auto viasHorario = KyOpenQuery(c, QStringLiteral(R"(
        SELECT DISTINCT HorarioVia.Id, HorarioVia.Horario_Id, Seccionamento.Nome
          FROM %1 AS R
          JOIN HorarioVia ON HorarioVia.Horario_Id = R.Horario_Id
          JOIN Seccionamento ON Seccionamento.Id = HorarioVia.Seccionamento_Id
         ORDER BY HorarioVia.Horario_Id, HorarioVia.Id)")
                                          .arg(resultado));
    auto viasLinha = KyOpenQuery(c, QStringLiteral(R"(
        SELECT DISTINCT LinhaVia.Id, LinhaVia.Linha_Id, Seccionamento.Nome
          FROM %1 AS R
          JOIN LinhaVia ON LinhaVia.Linha_Id = R.Linha_Id
          JOIN Seccionamento ON Seccionamento.Id = LinhaVia.Seccionamento_Id
         ORDER BY LinhaVia.Linha_Id, LinhaVia.Id)")
                                        .arg(resultado));

    struct Receita {
        Currency total, encomendas, km;
    };
    std::map<int, Receita> receitas;
    // The revenue procedure runs only on request. Otherwise the map stays empty, the lookup for
    // each departure finds nothing and its revenue fields aren't touched.
    if (LerReceitas) {
        KyExecSQL(c, QStringLiteral("CALL Proc_ConsHorariosReceitas(:Encomenda)"),
                  {{"Encomenda", MostrarSomenteHorarioEncomenda ? 1 : 0}});
        auto q = KyOpenQuery(
            c, QStringLiteral(
                   "SELECT Viagem_Id, ReceitaTotal, ReceitaEncomendas, KmTotal FROM Proc_ConsHorariosReceitas"));
        for (; !q->Eof(); q->Next())
            receitas[q->FieldAt(0).AsInteger()] = {q->FieldAt(1).AsCurrency(), q->FieldAt(2).AsCurrency(),
                                                   q->FieldAt(3).AsCurrency()};
    }

    // Filled below with a braced list, so the order of the fields must match the order of the
    // reads: the schedule's two texts, the trip's two, then the stoppage.
    struct Situacao {
        QString horario, horarioBloqueio, viagem, viagemBloqueio;
        bool paralisado = false;
    };
    // Keyed by trip alone, so if one trip came with several rows the last one read would hold.
    std::map<int, Situacao> porViagem;
    for (; !situacoes->Eof(); situacoes->Next())
        porViagem[situacoes->FieldByName("Viagem_Id").AsInteger()] = {
            situacoes->FieldByName("Horario_Situacao").AsString(),
            situacoes->FieldByName("Horario_TipoBloqueio").AsString(),
            situacoes->FieldByName("Viagem_Situacao").AsString(),
            situacoes->FieldByName("Viagem_TipoBloqueio").AsString(),
            situacoes->FieldByName("Paralisado").AsInteger() == 1};
    // A multimap keeps entries with the same key in the order they were inserted, so the ORDER BY
    // of the two queries carries through to equal_range below.
    std::multimap<int, QString> horarioVias, linhaVias;
    for (; !viasHorario->Eof(); viasHorario->Next())
        horarioVias.emplace(viasHorario->FieldByName("Horario_Id").AsInteger(),
                            viasHorario->FieldByName("Nome").AsString());
    for (; !viasLinha->Eof(); viasLinha->Next())
        linhaVias.emplace(viasLinha->FieldByName("Linha_Id").AsInteger(), viasLinha->FieldByName("Nome").AsString());

    // Each special-seat list by its trip or schedule, read once in its order: looking every
    // departure's rows up in the whole list made the listing quadratic in the departures.
    using TPorDono = std::map<int, std::vector<std::pair<QString, QString>>>;
    // Groups a query's rows by owner. The field references are looked up once and reused for every
    // row, which avoids a search by name per row. First puts the query at its start before the
    // loop.
    const auto porDono = [](TKyZReadOnlyQuery& q, const char* chave, const char* valor) {
        TPorDono r;
        const Field &dono = q.FieldByName(chave), &tipo = q.FieldByName("Tipo"), &v = q.FieldByName(valor);
        for (q.First(); !q.Eof(); q.Next())
            r[dono.AsInteger()].emplace_back(tipo.AsString(), v.AsString());
        return r;
    };
    const TPorDono qtdViagem = porDono(*quantidadesViagem, "Viagem_Id", "Quantidade"),
                   qtdHorario = porDono(*quantidadesHorario, "Horario_Id", "Quantidade"),
                   numViagem = porDono(*numerosViagem, "Viagem_Id", "Poltrona"),
                   numHorario = porDono(*numerosHorario, "Horario_Id", "Poltrona");
    // An owner without rows adds nothing, so the departure's list simply stays empty.
    const auto quantidades = [](const TPorDono& lista, int id, TKyHorario& h) {
        if (const auto l = lista.find(id); l != lista.end())
            for (const auto& [tipo, quantidade] : l->second) {
                TKyHorarioPoltronaEspecial* e = h.PoltronaEspecialLista().Add();
                e->Tipo = tipo;
                // The quantity went through the map as text so that one map type could hold
                // quantities and seat numbers alike. A text that isn't a number becomes 0.
                e->Quantidade = quantidade.toInt();
            }
    };
    // Sorts the seats into the four lists by type, ignoring case, and drops seats of any other
    // type. Seat "7" is stored as "07", so whoever looks a seat up in these lists has to use the
    // same two-character form.
    const auto numeros = [](const TPorDono& lista, int id, TKyHorario& h) {
        const auto l = lista.find(id);
        if (l == lista.end())
            return;
        for (const auto& [tipo, poltrona] : l->second) {
            const QString numero = doisDigitos(poltrona);
            if (TextEquals(tipo, QStringLiteral("Idoso")))
                h.PoltronaEspecialIdoso.append(numero);
            else if (TextEquals(tipo, QStringLiteral("Jovem")))
                h.PoltronaEspecialJovem.append(numero);
            else if (TextEquals(tipo, QStringLiteral("Deficiente")))
                h.PoltronaEspecialDeficiente.append(numero);
            else if (TextEquals(tipo, QStringLiteral("Ação promocional")))
                h.PoltronaEspecialAcaoPromocional.append(numero);
        }
    };

    for (; !principal->Eof(); principal->Next()) {
        const TKyZReadOnlyQuery& r = *principal;
        TKyHorario* h = FHorarios.Add();
        h->Id = r.FieldByName("Horario_Id").AsInteger();
        h->Viagem_Id = r.FieldByName("Viagem_Id").AsInteger();
        h->Conexao_Id = r.FieldByName("Conexao_Id").AsInteger();
        h->Tipo = r.FieldByName("Tipo").AsString();
        // Goes through the checking setter, so a row with a direction other than empty, "Ida" or
        // "Volta" ends the whole search with an error.
        h->setSentido(r.FieldByName("Sentido").AsString());
        h->Descricao = r.FieldByName("Descricao").AsString();
        h->DataSaidaRef = r.FieldByName("DataSaidaRef").AsDateTime();
        h->HoraSaidaRef = r.FieldByName("HoraSaidaRef").AsDateTime();
        h->DataSaidaInicial = r.FieldByName("DataSaidaInicial").AsDateTime();
        h->HoraSaidaInicial = r.FieldByName("HoraSaidaInicial").AsDateTime();
        h->HoraViagem = r.FieldByName("HoraViagem").AsDateTime();
        h->DataChegada = r.FieldByName("DataChegada").AsDateTime();
        h->HoraChegada = r.FieldByName("HoraChegada").AsDateTime();
        h->TempoViagem = r.FieldByName("TempoViagem").AsInteger();
        h->Linha().Id = r.FieldByName("Linha_Id").AsInteger();
        h->Linha().Codigo = r.FieldByName("Linha_Codigo").AsString();
        h->Linha().Descricao = r.FieldByName("Linha_Descricao").AsString();
        h->Linha().Tipo = r.FieldByName("Linha_Tipo").AsString();
        h->Linha().Recurso = r.FieldByName("Linha_Recurso").AsInteger();
        h->Empresa().Codigo = r.FieldByName("Empresa_Codigo").AsString();
        h->Empresa().Nome = r.FieldByName("Empresa_Nome").AsString();
        TKyHorarioTipoVeiculo& t = h->TipoVeiculo();
        t.Id = r.FieldByName("TipoVeiculo_Id").AsInteger();
        t.DescricaoEmpresa = r.FieldByName("TipoVeiculo_DescEmpresa").AsString();
        t.DescricaoReduzida = r.FieldByName("TipoVeiculo_DescReduzida").AsString();
        t.CategoriaZVD = r.FieldByName("TipoVeiculo_CategoriaZVD").AsString();
        t.Categoria_DescricaoReduzida = r.FieldByName("TipoVeiculo_Categoria_DescricaoReduzida").AsString();
        // With no seat map, or one that isn't in categoriasMapa, the two category lists are left
        // untouched and only the vehicle's own category is known.
        if (const Field& mapa = r.FieldByName("VizoPoltrona_IdCategorias"); !mapa.IsNull()) {
            if (const auto m = categoriasMapa.find(mapa.AsInteger()); m != categoriasMapa.end()) {
                t.CategoriaZVD_Lista = m->second.first;
                t.Categoria_DescricaoReduzida_Lista = m->second.second;
            }
        }

        // The r of this statement is an entry of receitas and hides the row r until the block
        // ends.
        if (const auto r = receitas.find(h->Viagem_Id); r != receitas.end()) {
            h->ReceitaTotal = r->second.total;
            h->ReceitaEncomendas = r->second.encomendas;
            h->KmTotal = r->second.km;
        }
        // A departure with a trip takes its situation and special seats from the trip. One without
        // a trip takes only the seats, from the schedule, and its situation fields aren't set
        // here.
        if (h->Viagem_Id > 0) {
            // A trip with no entry gets an empty one from the index operator, which reads as not
            // stopped, not blocked and without a situation.
            const Situacao& s = porViagem[h->Viagem_Id];
            h->Horario_Paralisado = s.paralisado;
            h->Viagem_Situacao = s.viagem;
            h->Viagem_TipoBloqueio = s.viagemBloqueio;
            // A blocked schedule makes its trip appear blocked even if the trip's own situation
            // says otherwise, which is why this comes after the trip's values are set. A block for
            // the internet alone isn't passed on, nor is any block for trips outside the regular
            // schedule.
            if (!foraDaGrade(h->Tipo) && bloqueado(s.horario, QStringLiteral("Bloqueado"), s.horarioBloqueio)) {
                h->Viagem_Situacao = QStringLiteral("Bloqueada");
                h->Viagem_TipoBloqueio = s.horarioBloqueio;
            }
            quantidades(qtdViagem, h->Viagem_Id, *h);
            numeros(numViagem, h->Viagem_Id, *h);
        } else {
            quantidades(qtdHorario, h->Id, *h);
            numeros(numHorario, h->Id, *h);
        }

        // The schedule's own stops replace those of its line entirely; the two are never mixed. A
        // schedule with one stop shows just that one, even if the line has four.
        const auto& vias = horarioVias.count(h->Id) ? horarioVias : linhaVias;
        const int dono = horarioVias.count(h->Id) ? h->Id : h->Linha().Id;
        // Stops after five names, so of seven only the first five by Id are shown.
        for (auto [i, fim] = vias.equal_range(dono); i != fim && h->Via.size() < 5; ++i)
            h->Via.append(i->second);
    }

    // Compares the values instead of subtracting them, because times are fractions of a day: 06:00
    // is 0.25 and 12:00 is 0.5, and their difference cut to an integer would be 0, as if they were
    // equal.
    FHorarios.Sort([](const TKyObjectListItem* a, const TKyObjectListItem* b) {
        const double x = static_cast<const TKyHorario*>(a)->HoraViagem.value();
        const double y = static_cast<const TKyHorario*>(b)->HoraViagem.value();
        return x < y ? -1 : (x > y ? 1 : 0);
    });
    return FHorarios.Count() > 0;
}

// ---- The sale checks ----

bool TKyHorarioVerifica::Executar(const TVerificaHorario& Pedido)
{
    // Checked before the new request is stored, so a wrong direction raises an error and leaves
    // the previous request and its result as they were.
    verificarSentido(Pedido.Sentido);
    // A copy is kept because later steps write into it: the search by travel date fills in
    // direction, departure date and category, and ExecutarPoltrona changes the seat.
    FPedido = Pedido;
    return executar();
}

bool TKyHorarioVerifica::executar()
{
    // Situations are read as of this date, so nothing can be judged without it. The error is
    // raised outside the try block and so reaches the caller instead of becoming FMsgErro.
    if (!TKyHorarioBusca::Definida(FPedido.DataRef) || FPedido.DataRef.isZero())
        RaiseError(SDataRefIndefinida);
    // Stays false until the very last step, so a failed check or an exception halfway makes the
    // next ExecutarPoltrona run the whole verification again.
    FVerificado = false;
    FHorario_Id = 0;
    FViagem_Id = 0;
    FMsgErro.clear();
    FCategHorarioDifCategVizo = false;
    // Holds unless a trip outside the regular schedule is found. A departure that exists only as a
    // schedule never changes it.
    FNaGrade = true;
    FViagemSituacao.clear();
    FViagemTipoBloqueio.clear();
    FHorarioSituacao.clear();
    FHorarioTipoBloqueio.clear();
    try {
        if (FPedido.Metodo == hvDataViagem)
            encontrarPorDataViagem();
        else
            encontrarPorDataSaida();

        // The trip's own state is judged before the schedule's, so a departure with both blocked
        // reports the trip. Every check here runs only if its validation was asked for.
        if (FPedido.Validacao.contains(hvBloqueio)
            && bloqueado(FViagemSituacao, QStringLiteral("Bloqueada"), FViagemTipoBloqueio))
            falhar(SViagemBloqueada);
        if (FPedido.Validacao.contains(hvCancelamento) && TextEquals(FViagemSituacao, QStringLiteral("Cancelada")))
            falhar(SViagemCancelada);
        if (FPedido.Validacao.contains(hvConclusao) && TextEquals(FViagemSituacao, QStringLiteral("Concluída")))
            falhar(SViagemConcluida);

        // An extra or relocation trip may run on a day its schedule doesn't, so the schedule's
        // state, stoppage and frequency don't count against it.
        if (FNaGrade) {
            if (FPedido.Validacao.contains(hvBloqueio)
                && bloqueado(FHorarioSituacao, QStringLiteral("Bloqueado"), FHorarioTipoBloqueio))
                falhar(SHorarioBloqueado);
            if (FPedido.Validacao.contains(hvCancelamento) && TextEquals(FHorarioSituacao, QStringLiteral("Cancelado")))
                falhar(SHorarioCancelado);
            SqlConnection& c = RequireConnection(FPedido.Connection);
            // Uses the departure date of the request, which the search by travel date has by now
            // replaced with the date of the departure it found.
            const SqlBinds dia = {{"Horario_Id", FHorario_Id}, {"DataSaida", FPedido.DataSaida, ftDate}};
            // The set is tested first, so the database function isn't called when the validation
            // wasn't asked for. A stoppage refuses the sale only on exactly 1, while the frequency
            // check below refuses on everything except 1.
            if (FPedido.Validacao.contains(hvParalisacao)
                && KyScalar(c, QStringLiteral("SELECT Func_HorarioParalisado(:Horario_Id, :DataSaida)"), dia).toInt()
                       == 1)
                falhar(SHorarioParalisado);
            if (FPedido.Validacao.contains(hvFrequencia)
                && KyScalar(c, QStringLiteral("SELECT Func_HorarioFrequencia(:Horario_Id, :DataSaida)"), dia).toInt()
                       != 1)
                falhar(SForaFrequencia);
        }

        // The stretch is checked only when both ends are given, since its order can't be judged
        // from a single stop.
        if (!FPedido.Origem.isEmpty() && !FPedido.Destino.isEmpty())
            verificarTrecho();
    } catch (const EKyHorarioVerifica& e) {
        // Only the message is kept. FVerificado is still false, and the ids and situations found
        // so far remain readable.
        FMsgErro = e.message();
        return false;
    }
    // From here on the calls stand outside the try block, so an objection by VerificarRecurso or
    // verificarRestricao is raised to the caller and doesn't end up in FMsgErro.
    if (!FPedido.Origem.isEmpty() && !FPedido.Destino.isEmpty())
        VerificarRecurso(RequireConnection(FPedido.Connection), FPedido.Linha, FPedido.Sentido, FPedido.Origem,
                         FPedido.Destino);
    verificarRestricao();
    FVerificado = true;
    return true;
}

// Repeats only the restriction check when the last full run passed, because that is the one check
// that takes the seat. Without such a run it does everything, now with the new seat. A restriction
// is raised, so after a full pass the result can only be true.
bool TKyHorarioVerifica::ExecutarPoltrona(int NovaPoltrona)
{
    FPedido.Poltrona = NovaPoltrona;
    if (!FVerificado)
        return executar();
    verificarRestricao();
    return true;
}

void TKyHorarioVerifica::encontrarPorDataViagem()
{
    TKyHorarioBusca busca;
    busca.Connection = FPedido.Connection;
    busca.Origem = FPedido.Origem;
    busca.Destino = FPedido.Destino;
    busca.Embarque = FPedido.Embarque;
    busca.Desembarque = FPedido.Desembarque;
    busca.DataViagem = FPedido.DataViagem;
    busca.Linha = FPedido.Linha;
    busca.HoraSaida = FPedido.HoraSaida;
    busca.IgnoraHorarioConexao = FPedido.IgnoraHorarioConexao;
    // An empty set makes the search include blocked, cancelled, stopped and concluded departures.
    // A departure in such a state is then found and refused by executar with the message that
    // fits, instead of as not available.
    busca.Validacao = TKyHorarioValidacaoLista();
    busca.IncluirCarroDigitado = true;
    if (!busca.Executar())
        falhar(SHorarioNaoDisponivel);
    // The list is sorted by HoraViagem, so when several departures match, the earliest is
    // verified.
    const TKyHorario* h = busca.Horarios().GetItem(0);
    FHorario_Id = h->Id;
    FViagem_Id = h->Viagem_Id;
    FConexao_Id = h->Conexao_Id;
    // The request may have come without a direction or departure date. The values of the departure
    // found are written back because the later checks on day, stretch and restriction read them
    // from FPedido.
    FPedido.Sentido = h->Sentido();
    FPedido.DataSaida = h->DataSaidaRef;
    FNaGrade = !foraDaGrade(h->Tipo);
    // The category is compared before the request takes over the one found; the other way round
    // the two would always be equal.
    if (FPedido.Validacao.contains(hvCategoria) && h->TipoVeiculo().CategoriaZVD != FPedido.Categoria)
        falhar(SCategoriaDiferente);
    FPedido.Categoria = h->TipoVeiculo().CategoriaZVD;
    lerSituacoes();
}

// Looks for a confirmed trip first and falls back to the schedule only when there is none, because
// a trip can have its own vehicle, seat map and stops. In both cases the lowest Id wins if several
// match.
void TKyHorarioVerifica::encontrarPorDataSaida()
{
    SqlConnection& c = RequireConnection(FPedido.Connection);
    auto viagem = KyOpenQuery(c, QStringLiteral(R"(
        SELECT Viagem.Id, Viagem.Horario_Id, Viagem.Tipo, TipoVeiculo.CategoriaZVD,
               Func_ViagemVizoPoltrona_Categoria(IFNULL(Viagem.VizoPoltrona_Id, Horario.VizoPoltrona_Id)) AS Categorias,
               Func_ViagemVizoPoltrona_Categoria_DescricaoReduzida(IFNULL(Viagem.VizoPoltrona_Id, Horario.VizoPoltrona_Id))
                   AS Descricoes
          FROM Viagem
          JOIN Horario ON Horario.Id = Viagem.Horario_Id
          JOIN Linha ON Linha.Id = Horario.Linha_Id
          LEFT JOIN TipoVeiculo ON TipoVeiculo.Id = Viagem.TipoVeiculo_Id
         WHERE Viagem.Confirmado = 1 AND Viagem.DataSaida = :DataSaida AND Viagem.HoraSaida = :HoraSaida
           AND Horario.Sentido = :Sentido AND Linha.Codigo = :Linha
         ORDER BY Viagem.Id
         LIMIT 1)"),
                              {{"DataSaida", FPedido.DataSaida, ftDate},
                               {"HoraSaida", FPedido.HoraSaida.timePart(), ftTime},
                               {"Sentido", FPedido.Sentido},
                               {"Linha", FPedido.Linha}});
    if (!viagem->IsEmpty()) {
        FViagem_Id = viagem->FieldByName("Id").AsInteger();
        FHorario_Id = viagem->FieldByName("Horario_Id").AsInteger();
        FNaGrade = !foraDaGrade(viagem->FieldByName("Tipo").AsString());
        // Read before the category is compared, so the situations are filled in even if the
        // category is then refused.
        lerSituacoes();
        if (FPedido.Validacao.contains(hvCategoria)) {
            const QString categoria = viagem->FieldByName("CategoriaZVD").AsString();
            const QString descricoes = viagem->FieldByName("Descricoes").AsString();
            // Counts the categories by their commas: an empty text or "A" gives 1 and "A,B" gives
            // 2. With at most one, the request must equal the vehicle's category. With several, it
            // may equal that category or appear in either of the map's lists.
            if (descricoes.count(QLatin1Char(',')) + 1 <= 1) {
                if (categoria != FPedido.Categoria)
                    falhar(SCategoriaDiferente);
            } else if (FPedido.Categoria != categoria
                       && !StrInList(FPedido.Categoria, viagem->FieldByName("Categorias").AsString())
                       && !StrInList(FPedido.Categoria, descricoes)) {
                // Set only when the seat map holds several categories and none fits, which lets
                // the caller tell this case from a plain difference of category.
                FCategHorarioDifCategVizo = true;
                falhar(SCategoriaDiferente);
            }
        }
        return;
    }
    // Reached only without a trip, so FViagem_Id stays 0, and verificarTrecho then measures the
    // stretch on the schedule's stops.
    auto horario = KyOpenQuery(
        c, QStringLiteral(R"(
        SELECT Horario.Id, TipoVeiculo.CategoriaZVD
          FROM Horario
          JOIN Linha ON Linha.Id = Horario.Linha_Id
          LEFT JOIN TipoVeiculo ON TipoVeiculo.Id = Horario.TipoVeiculo_Id
         WHERE Horario.Confirmado = 1 AND Linha.Codigo = :Linha AND Horario.HoraSaida = :HoraSaida
           AND Horario.Sentido = :Sentido
         ORDER BY Horario.Id
         LIMIT 1)"),
        {{"Linha", FPedido.Linha}, {"HoraSaida", FPedido.HoraSaida.timePart(), ftTime}, {"Sentido", FPedido.Sentido}});
    if (horario->IsEmpty())
        falhar(SHorarioNaoCadastrado);
    FHorario_Id = horario->FieldByName("Id").AsInteger();
    lerSituacoes();
    if (FPedido.Validacao.contains(hvCategoria) && horario->FieldByName("CategoriaZVD").AsString() != FPedido.Categoria)
        falhar(SCategoriaDiferente);
}

void TKyHorarioVerifica::lerSituacoes()
{
    // The inner SELECT has no table and gives exactly one row, and the LEFT JOINs keep it even
    // when neither situation exists. That is why the fields are read without testing for an empty
    // result.
    auto q =
        KyOpenQuery(RequireConnection(FPedido.Connection), QStringLiteral(R"(
        SELECT HorarioSituacao.Situacao AS Horario_Situacao, HorarioSituacao.TipoBloqueio AS Horario_TipoBloqueio,
               ViagemSituacao.Situacao AS Viagem_Situacao, ViagemSituacao.TipoBloqueio AS Viagem_TipoBloqueio
          FROM (SELECT Func_HorarioSituacao_Id(:Horario_Id, :DataRef) AS Horario,
                       Func_ViagemSituacao_Id(:Viagem_Id, :DataRef) AS Viagem) AS Situacao
          LEFT JOIN HorarioSituacao ON HorarioSituacao.Id = Situacao.Horario
          LEFT JOIN ViagemSituacao ON ViagemSituacao.Id = Situacao.Viagem)"),
                    {{"Horario_Id", FHorario_Id}, {"Viagem_Id", FViagem_Id}, {"DataRef", FPedido.DataRef, ftDate}});
    FHorarioSituacao = q->FieldByName("Horario_Situacao").AsString();
    FHorarioTipoBloqueio = q->FieldByName("Horario_TipoBloqueio").AsString();
    FViagemSituacao = q->FieldByName("Viagem_Situacao").AsString();
    FViagemTipoBloqueio = q->FieldByName("Viagem_TipoBloqueio").AsString();
}

// Gets each stop's kilometre and requires the four stops to lie in travel order. A stop that isn't
// found ends the check with a message naming its code.
void TKyHorarioVerifica::verificarTrecho()
{
    SqlConnection& c = RequireConnection(FPedido.Connection);
    const bool viagem = FViagem_Id != 0;
    // The stop's kilometre on the line in the schedule's direction; the first matching stop counts.
    const QString sql =
        viagem
            ? QStringLiteral(R"(
        SELECT LinhaKmTempo.KmPercurso
          FROM ViagemItem
          JOIN Viagem ON Viagem.Id = ViagemItem.Viagem_Id
          JOIN Horario ON Horario.Id = Viagem.Horario_Id
          JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
          JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
          JOIN ItinerarioLinhaRota ON ItinerarioLinhaRota.Linha_Id = Horario.Linha_Id
          JOIN LinhaKmTempo ON LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id
               AND LinhaKmTempo.ComplementoRota_Id = ViagemItem.ComplementoRota_Id
               AND LinhaKmTempo.Sentido = Horario.Sentido
         WHERE ViagemItem.Viagem_Id = :Id AND Seccionamento.Codigo = :Codigo
         ORDER BY ViagemItem.Id
         LIMIT 1)")
            : QStringLiteral("SELECT Parada.KmPercurso FROM (") + SKyParadasHorario
                  + QStringLiteral(") AS Parada WHERE Parada.Codigo = :Codigo ORDER BY Parada.HorarioItem_Id LIMIT 1");
    // One query serves all the stops. It is closed, bound to the next code and opened again, so
    // the SQL is chosen only once, for the trip or for the schedule.
    auto q = KyReadQuery(c, sql);
    auto km = [&](const QString& codigo) {
        q->Close();
        if (viagem)
            q->bind({{"Id", FViagem_Id}, {"Codigo", codigo}});
        else
            q->bind({{"Horario_Id", FHorario_Id}, {"Codigo", codigo}, {"DataSaida", FPedido.DataSaida, ftDate}});
        q->Open();
        if (q->IsEmpty())
            throw EKyHorarioVerifica(Format(viagem ? SNaoEstaNaViagem : SNaoEstaNoHorario, {codigo}));
        return q->FieldAt(0).AsCurrency();
    };
    const Currency origem = km(FPedido.Origem);
    const Currency destino = km(FPedido.Destino);
    const QString embarque = FPedido.EmbarqueOuOrigem();
    const QString desembarque = FPedido.DesembarqueOuDestino();
    // When boarding is at the origin, the kilometre already read is used again and one query is
    // saved; the same goes for alighting at the destination.
    const Currency kmEmbarque = TextEquals(embarque, FPedido.Origem) ? origem : km(embarque);
    const Currency kmDesembarque = TextEquals(desembarque, FPedido.Destino) ? destino : km(desembarque);
    // Equal kilometres are refused too, so the same stop can't be both origin and destination, and
    // a pair given against the direction of travel fails here.
    if (!(origem < destino))
        falhar(Format(SItinerarioIndisponivel, {FPedido.Origem, FPedido.Destino}));
    // Boarding and alighting must lie within the stretch sold and be apart. With origin at km 0
    // and destination at km 300, boarding at 50 and alighting at 300 passes, while boarding at 300
    // or alighting at 320 fails.
    if (!(origem <= kmEmbarque && kmEmbarque < kmDesembarque && kmDesembarque <= destino))
        falhar(Format(SItinerarioIndisponivel, {embarque, desembarque}));
}

void TKyHorarioVerifica::verificarRestricao()
{
    // A fare query is checked only if it asks for restrictions. Any other request is checked
    // unless origin, destination, boarding and alighting are all empty, so a single code is enough
    // to run it.
    if (FPedido.ConsultaTarifa ? !FPedido.VerificaRestricao
                               : (FPedido.Origem.isEmpty() && FPedido.Embarque.isEmpty() && FPedido.Destino.isEmpty()
                                  && FPedido.Desembarque.isEmpty()))
        return;
    SqlConnection& c = RequireConnection(FPedido.Connection);
    // Boarding and alighting fall back to origin and destination when not given. Seat 0 means none
    // and is sent as NULL, not as a seat number.
    KyExecSQL(c, QStringLiteral(R"(
        CALL Proc_VerificarRestricao(:Horario_Id, :Viagem_Id, :DataSaida, :Origem,   :Destino, :Embarque, :Desembarque,
                                     :Poltrona, :TipoRestricao))"),
              {{"Horario_Id", FHorario_Id},
               {"Viagem_Id", FViagem_Id},
               {"DataSaida", FPedido.DataSaida, ftDate},
               {"Origem", FPedido.Origem},
               {"Destino", FPedido.Destino},
               {"Embarque", FPedido.EmbarqueOuOrigem()},
               {"Desembarque", FPedido.DesembarqueOuDestino()},
               {"Poltrona", FPedido.Poltrona > 0 ? Variant(FPedido.Poltrona) : Variant::null(), ftInteger},
               {"TipoRestricao", QStringLiteral("Agência")}});
    auto q = KyOpenQuery(c, QStringLiteral("SELECT BloquearAproveitamento, Mensagem FROM Proc_VerificarRestricao"));
    // The first row that counts ends the loop with an exception, so later messages aren't shown.
    // Rows with an empty message never stop the sale. The others do if the request asks for
    // restrictions or the row itself has BloquearAproveitamento 1.
    for (; !q->Eof(); q->Next()) {
        const QString mensagem = q->FieldByName("Mensagem").AsString();
        if (!mensagem.isEmpty()
            && (FPedido.VerificaRestricao || q->FieldByName("BloquearAproveitamento").AsInteger() == 1))
            RaiseError(mensagem);
    }
}
